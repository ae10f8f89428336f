/*
 * Describes a kind of room as a record over NamedResource, with entry and exit rules as separate
 * lists under numbers 1 and 2.
 */
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(RoomDefinition, "Core.Data.RoomDefinition", NamedResource,
                      {Field<&RoomDefinition::entryRules>("entryRules", 1),
                       Field<&RoomDefinition::exitRules>("exitRules", 2), Field<&RoomDefinition::type>("type", 3),
                       Field<&RoomDefinition::content>("content", 4),
                       Field<&RoomDefinition::exitEvents>("exitEvents", 5)})

} // namespace Core::Data
