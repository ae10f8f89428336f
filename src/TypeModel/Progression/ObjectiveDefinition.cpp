/*
 * Describes an objective's event filter, target and target scaling to the record system.
 */
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core::Data
{

// `subType`, `targetNumber` and `targetScaleValue` are optional, so an absent value is not
// confused with a stored 0.
QUARRIN_DEFINE_RECORD(ObjectiveDefinition, "Core.Data.ObjectiveDefinition", NamedResource,
                      {Field<&ObjectiveDefinition::type>("type", 1), Field<&ObjectiveDefinition::subType>("subType", 2),
                       Field<&ObjectiveDefinition::condition>("condition", 3),
                       Field<&ObjectiveDefinition::targetNumber>("targetNumber", 4),
                       Field<&ObjectiveDefinition::targetScaleType>("targetScaleType", 5),
                       Field<&ObjectiveDefinition::targetScaleValue>("targetScaleValue", 6)})

} // namespace Core::Data
