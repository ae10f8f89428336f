#pragma once
/// What the inventory uses to make the live building of a Building row.

#include "SharedLib/Buildings/BuildingServices.h"
#include "SharedLib/Inventory/InventoryManager.h"

namespace Core
{

/// Makes buildings with `services`; the inventory's own is used where `services` names none.
InventoryManager::BuildingFactory MakeBuildingFactory(BuildingServices services);

} // namespace Core
