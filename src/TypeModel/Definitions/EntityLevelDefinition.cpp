/*
 * Registers the wire tables of a level table and of its per-level entries.
 */
#include "TypeModel/Definitions/EntityLevelDefinition.h"

namespace Core::Data
{

// A void base leaves the entry a plain record without name or id, while EntityLevelDefinition
// builds on NamedResource and inherits both.
QUARRIN_DEFINE_RECORD(EntityProgression, "Core.Data.EntityProgression", void,
                      {Field<&EntityProgression::stats>("stats", 1),
                       Field<&EntityProgression::experienceRequired>("experienceRequired", 2),
                       Field<&EntityProgression::cost>("cost", 3),
                       Field<&EntityProgression::condition>("condition", 4)})

QUARRIN_DEFINE_RECORD(EntityLevelDefinition, "Core.Data.EntityLevelDefinition", NamedResource,
                      {Field<&EntityLevelDefinition::levels>("levels", 1)})

} // namespace Core::Data
