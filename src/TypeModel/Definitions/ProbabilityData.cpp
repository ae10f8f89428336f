/*
 * Registers the three fields of a draw's outcome as a plain record, without a definition's name or
 * id.
 */
#include "TypeModel/Definitions/ProbabilityData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(ProbabilityData, "Core.Data.ProbabilityData", void,
                      {Field<&ProbabilityData::type>("Type", 1), Field<&ProbabilityData::Reference>("Reference", 2),
                       Field<&ProbabilityData::Value>("Value", 3)})

} // namespace Core::Data
