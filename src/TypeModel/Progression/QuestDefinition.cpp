/*
 * Describes a quest's objective, its rewards and their scaling flag to the record system.
 */
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data
{

// `scaleRewards` is false unless set, so rewards do not scale by default.
QUARRIN_DEFINE_RECORD(QuestDefinition, "Core.Data.QuestDefinition", NamedResource,
                      {Field<&QuestDefinition::objective>("objective", 1),
                       Field<&QuestDefinition::rewards>("rewards", 2),
                       Field<&QuestDefinition::scaleRewards>("scaleRewards", 3)})

} // namespace Core::Data
