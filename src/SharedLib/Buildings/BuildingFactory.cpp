/*
 * Captures the services by value in the returned function, so that function outlives the caller's
 * copy; the systems they point to must outlive the buildings.
 */
#include "SharedLib/Buildings/BuildingFactory.h"

#include "SharedLib/Buildings/BuildingInstance.h"

namespace Core
{

InventoryManager::BuildingFactory MakeBuildingFactory(BuildingServices services)
{
    return [services](const InventoryRow& row, Systems::IGameSystems*, std::shared_ptr<BoostMap> boostMap,
                      ContextContainer& context) -> std::shared_ptr<BuildingInstance>
    { return std::make_shared<BuildingInstance>(row, services, std::move(boostMap), context); };
}

} // namespace Core
