/*
 * Describes the authored grant or cost as a record without a base; its amount is field 3.
 */
#include "TypeModel/Definitions/BoostableObtainable.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(BoostableObtainable, "Core.Data.BoostableObtainable", void,
                      {Field<&BoostableObtainable::type>("type", 1), Field<&BoostableObtainable::subType>("subType", 2),
                       Field<&BoostableObtainable::amount>("amount", 3)})

} // namespace Core::Data
