/*
 * Describes a status as a record over NamedResource, numbering its event names, nested rules,
 * boosts, stacking data and ability from 1 to 10.
 */
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core::Data
{

// Stored statuses know a member by its number, so entries may be added but not renumbered.
QUARRIN_DEFINE_RECORD(
    StatusDefinition, "Core.Data.StatusDefinition", NamedResource,
    {Field<&StatusDefinition::ruleEvent>("ruleEvent", 1), Field<&StatusDefinition::rules>("rules", 2),
     Field<&StatusDefinition::boosts>("boosts", 3), Field<&StatusDefinition::stackData>("stackData", 4),
     Field<&StatusDefinition::cooldownEvent>("cooldownEvent", 5), Field<&StatusDefinition::cooldown>("cooldown", 6),
     Field<&StatusDefinition::removeEvent>("removeEvent", 7), Field<&StatusDefinition::duration>("duration", 8),
     Field<&StatusDefinition::instantRemoveEvents>("instantRemoveEvents", 9),
     Field<&StatusDefinition::activeAbility>("activeAbility", 10)})

} // namespace Core::Data
