/*
 * Binds the members of a rule to names and field numbers 1 to 17, with NamedResource as the base
 * record. The `rules` entry holds further RuleDefinition objects, so nested rules are described by
 * this same table.
 */
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Data
{

// The number ties stored data to a member. Renumbering `critical` from 16, say, would break the
// reading of existing rules, and a new member needs a number outside 1 to 17.
QUARRIN_DEFINE_RECORD(
    RuleDefinition, "Core.Data.RuleDefinition", NamedResource,
    {Field<&RuleDefinition::function>("function", 1), Field<&RuleDefinition::valueString>("valueString", 2),
     Field<&RuleDefinition::rules>("rules", 3), Field<&RuleDefinition::value>("value", 4),
     Field<&RuleDefinition::valueScale>("valueScale", 5), Field<&RuleDefinition::valueScaleType>("valueScaleType", 6),
     Field<&RuleDefinition::valueScaleKey>("valueScaleKey", 7), Field<&RuleDefinition::target>("target", 8),
     Field<&RuleDefinition::source>("source", 9), Field<&RuleDefinition::condition>("condition", 10),
     Field<&RuleDefinition::targetEvents>("targetEvents", 11), Field<&RuleDefinition::sourceEvents>("sourceEvents", 12),
     Field<&RuleDefinition::aestheticEvent>("aestheticEvent", 13),
     Field<&RuleDefinition::beforeTargetEvents>("beforeTargetEvents", 14),
     Field<&RuleDefinition::beforeSourceEvents>("beforeSourceEvents", 15),
     Field<&RuleDefinition::critical>("critical", 16), Field<&RuleDefinition::objectiveEvents>("objectiveEvents", 17)})

} // namespace Core::Data
