#include "TypeModel/Probability/ProbabilityChanceData.h"

namespace Core::Data
{

// The chance has no wire number: the record is only shown, never encoded.
QUARRIN_DEFINE_RECORD(ProbabilityChanceData, "Core.Data.ProbabilityChanceData", ProbabilityData,
                      {Field<&ProbabilityChanceData::Chance>("Chance", 0, NO_WIRE)})

} // namespace Core::Data
