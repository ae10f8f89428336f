/*
 * Binds the two stat names and the bonus type, all kept as text, to field numbers 1 to 3.
 */
#include "TypeModel/Definitions/CriticalDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(CriticalDefinition, "Core.Data.CriticalDefinition", NamedResource,
                      {Field<&CriticalDefinition::chanceStat>("chanceStat", 1),
                       Field<&CriticalDefinition::bonusStat>("bonusStat", 2),
                       Field<&CriticalDefinition::bonusType>("bonusType", 3)})

} // namespace Core::Data
