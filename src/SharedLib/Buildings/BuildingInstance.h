#pragma once
/// One live building of the player's village, made from its Building row and
/// kept by the inventory for as long as the row is loaded.
///
/// A building produces goods on timers (its collections) and owns upgrade
/// tracks, each stored as its own BuildingUpgrade row. The boosts of a track's
/// level are in the building's boost map and the player's exactly while the
/// track is in the building's list; they are withdrawn before the building is
/// dropped, so that a reload, which makes every building anew, adds them only
/// once. The server replays the player's building requests with these rules,
/// so every amount, draw and order is part of the contract.
///
/// Used on the main thread; no lock of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "SharedLib/Buildings/BuildingCollectionInstance.h"
#include "SharedLib/Buildings/BuildingServices.h"
#include "SharedLib/Buildings/BuildingUpgradeInstance.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Buildings/BuildingDefinition.h"

namespace Core
{

class BuildingInstance : public NamedResourceInstance<Data::BuildingDefinition>,
                         public std::enable_shared_from_this<BuildingInstance>
{
public:
    /// Makes the building of `buildingRow` with its collections and the tracks the inventory holds for it;
    /// a track whose first level is free and not yet owned is bought at once.
    BuildingInstance(const InventoryRow& buildingRow, BuildingServices services,
                     std::shared_ptr<BoostMap> incomingBoostMap, ContextContainer& context);

    /// A new Building row of the building as it is now.
    InventoryRow ConvertToInventory() const;

    /// Buys the next level of the track `upgradeName` (its first level makes the track); false, with nothing
    /// taken, when the building has no such upgrade, the track is at its top, its condition fails or the
    /// cost cannot be paid whole.
    bool Upgrade(std::string_view upgradeName, ContextContainer& context, bool isPremium);

    /// Attaches the track and adds its level's boosts; the track goes last in the list.
    void AddUpgrade(const std::shared_ptr<BuildingUpgradeInstance>& upgrade);
    /// Withdraws the track's boosts and takes it out of the list.
    void RemoveUpgrade(const std::shared_ptr<BuildingUpgradeInstance>& upgrade);
    /// Withdraws every track, as the inventory does before it drops its buildings.
    void RemoveAllUpgrades();

    std::shared_ptr<BuildingUpgradeInstance> GetUpgradeInstance(std::int32_t upgradeDefinitionId) const;
    std::shared_ptr<BuildingUpgradeInstance> GetUpgradeInstance(std::string_view upgradeName) const;
    bool ValidateUpgrade(std::string_view upgradeName) const;
    bool ValidateUpgrade(std::int32_t upgradeDefinitionId) const;

    std::int32_t level = 0;
    std::int64_t playerId = -1;
    std::int64_t persistentId = 0;
    std::shared_ptr<BoostMap> boostMap;
    std::shared_ptr<BoostMap> rootBoostMap;
    std::vector<std::shared_ptr<BuildingCollectionInstance>> collections;
    std::vector<std::shared_ptr<BuildingUpgradeInstance>> upgrades;

    const BuildingServices& Services() const { return m_services; }

private:
    bool BuyFirstLevel(const Data::BuildingUpgradeDefinition& upgrade, ContextContainer& context, bool isPremium);
    std::string Name() const;

    BuildingServices m_services;
};

} // namespace Core
