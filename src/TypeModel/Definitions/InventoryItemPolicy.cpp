/*
 * Registers the two limits as a plain record; both are optional, so either may be unset.
 */
#include "TypeModel/Definitions/InventoryItemPolicy.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(InventoryItemPolicy, "Core.Data.InventoryItemPolicy", void,
                      {Field<&InventoryItemPolicy::valueLimit>("valueLimit", 1),
                       Field<&InventoryItemPolicy::stackLimit>("stackLimit", 2)})

} // namespace Core::Data
