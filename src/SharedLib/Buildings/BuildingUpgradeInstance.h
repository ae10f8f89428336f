#pragma once
/// One upgrade track of a building, stored as its own BuildingUpgrade row
/// whose value is the id of the building it belongs to.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

class BuildingInstance;
class IInventoryManager;
class IObjectiveSystem;

class BuildingUpgradeInstance : public NamedResourceInstance<Data::BuildingUpgradeDefinition>
{
public:
    BuildingUpgradeInstance(const InventoryRow& upgradeRow, GameDataRef gameDataRef);

    std::int32_t GetMaxLevel() const { return static_cast<std::int32_t>(levelData.size()); }
    const Data::BuildingUpgradeLevel* GetCurrentLevelData() const;
    const Data::BuildingUpgradeLevel* GetNextLevelData() const;

    /// Whether the next level exists, its condition holds with the building as target, and its cost can be
    /// paid; when the cost is the obstacle, `cannotAfford` lists what is missing.
    bool CanUpgrade(const BuildingInstance& building, bool isPremium,
                    std::optional<std::vector<Data::Obtainable>>& cannotAfford) const;
    /// Pays the next level and moves the track to it. The price is taken entry by entry; false at the first
    /// entry that cannot be paid, with the entries before it taken (callers test `CanUpgrade` first).
    bool Upgrade(IInventoryManager& inventory, IObjectiveSystem* objectives, ContextContainer& context,
                 BuildingInstance& building, bool isPremium);

    /// A new BuildingUpgrade row of the track as it is now.
    InventoryRow ConvertToInventory() const;

    /// The costs of `levelData` as the building's boosts make them: the premium costs when asked for and
    /// present, else the ordinary ones; empty when the level has none.
    static std::vector<Data::Obtainable> CostsOf(const Data::BuildingUpgradeLevel& level,
                                                 const BuildingInstance& building, bool isPremium);

    std::int32_t definitionId = 0;
    std::int32_t level = 0;
    std::int64_t playerId = -1;
    std::int64_t persistentId = 0;
    std::int64_t appliedTo = 0;
    std::vector<std::pair<std::int32_t, Data::BuildingUpgradeLevel>> levelData;
    InventoryRow inventoryInstance;

private:
    const Data::BuildingUpgradeLevel* LevelData(std::int32_t number) const;
};

} // namespace Core
