/*
 * Holds one upgrade track of a building: its level, its row and a table of the levels its
 * definition offers. CanUpgrade answers whether the next level may be bought, and Upgrade takes
 * the price, raises the level, saves the row and raises the objective event. Upgrade does not
 * repeat the condition test, so CanUpgrade has to be asked first. The level also decides which
 * boosts the building carries for this track, so the two must change together.
 */
#include "SharedLib/Buildings/BuildingUpgradeInstance.h"

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core
{

BuildingUpgradeInstance::BuildingUpgradeInstance(const InventoryRow& upgradeRow, GameDataRef gameDataRef)
    : NamedResourceInstance(upgradeRow->subType, std::move(gameDataRef)), definitionId(upgradeRow->subType),
      level(upgradeRow->level), playerId(upgradeRow->playerId), persistentId(upgradeRow->id),
      appliedTo(upgradeRow->value), inventoryInstance(upgradeRow)
{
    if (const auto definition = GetData(); definition != nullptr && definition->levels.has_value())
    {
        for (const auto& [number, levelDefinition] : definition->levels->ToDictionary())
        {
            levelData.emplace_back(number, levelDefinition);
        }
    }
}

// Searches by level number, not by position, and returns a pointer to the stored entry rather than
// a copy. Null means the number is not defined.
const Data::BuildingUpgradeLevel* BuildingUpgradeInstance::LevelData(std::int32_t number) const
{
    for (const auto& [key, levelDefinition] : levelData)
    {
        if (key == number)
        {
            return &levelDefinition;
        }
    }
    return nullptr;
}

const Data::BuildingUpgradeLevel* BuildingUpgradeInstance::GetCurrentLevelData() const
{
    return LevelData(level);
}

// On a track with levels 1 to 3, level 3 looks for 4 and gets null, which callers take as the top.
const Data::BuildingUpgradeLevel* BuildingUpgradeInstance::GetNextLevelData() const
{
    return LevelData(level + 1);
}

// Premium costs apply only when asked for and defined; otherwise the ordinary ones do. The price
// goes through the building's boosts as they stand at the call, so it must be worked out before a
// track is detached.
std::vector<Data::Obtainable> BuildingUpgradeInstance::CostsOf(const Data::BuildingUpgradeLevel& levelDefinition,
                                                               const BuildingInstance& building, bool isPremium)
{
    const auto& costs =
        isPremium && levelDefinition.costsPremium != nullptr ? levelDefinition.costsPremium : levelDefinition.costs;
    if (costs == nullptr)
    {
        return {};
    }
    const BoostMap unboosted;
    return Data::DictionaryExtensions::Convert(costs->obtainables,
                                               building.boostMap != nullptr ? *building.boostMap : unboosted);
}

// A false result with cannotAfford empty means there is no next level or its condition failed;
// with a list in it, the price was the obstacle.
bool BuildingUpgradeInstance::CanUpgrade(const BuildingInstance& building, bool isPremium,
                                         std::optional<std::vector<Data::Obtainable>>& cannotAfford) const
{
    cannotAfford.reset();
    const Data::BuildingUpgradeLevel* next = GetNextLevelData();
    if (next == nullptr)
    {
        return false;
    }
    const BuildingServices& services = building.Services();
    if (!next->condition.str().empty() && services.conditions != nullptr)
    {
        ContextContainer context;
        // Unlike shared_from_this, this does not throw when no shared_ptr owns the building yet;
        // the condition is then evaluated without a Target.
        if (const auto self = std::const_pointer_cast<BuildingInstance>(building.weak_from_this().lock()))
        {
            context.Set(Data::Consts::Target, Value(self));
        }
        if (!services.conditions->Evaluate(next->condition.str(), context))
        {
            return false;
        }
    }
    if (next->costs == nullptr || services.inventory == nullptr)
    {
        return true;
    }
    std::vector<Data::Obtainable> missing;
    if (services.inventory->CanAfford(CostsOf(*next, building, isPremium), missing))
    {
        return true;
    }
    cannotAfford = std::move(missing);
    return false;
}

bool BuildingUpgradeInstance::Upgrade(IInventoryManager& inventory, IObjectiveSystem* objectives,
                                      ContextContainer& context, BuildingInstance& building, bool isPremium)
{
    const Data::BuildingUpgradeLevel* next = GetNextLevelData();
    if (next == nullptr)
    {
        return false;
    }
    ContextHandle child = context.CreateChild();
    const InventoryContext saveScope = inventory.GetContext();
    // The price is taken entry by entry, and a shortfall stops at the entry that cannot be paid with the earlier
    // ones kept: the server takes it the same way. A level without costs is free.
    if (!inventory.Remove(CostsOf(*next, building, isPremium), context))
    {
        return false;
    }
    // The shared pointer keeps the track alive while it is out of the building's list. It is null
    // when the building does not list this upgrade, and then the level rises without touching any
    // boosts.
    const std::shared_ptr<BuildingUpgradeInstance> self = building.GetUpgradeInstance(definitionId);
    if (self != nullptr)
    {
        building.RemoveUpgrade(self);
    }
    // Raised between the two calls, so RemoveUpgrade withdraws the old level's boosts and
    // AddUpgrade adds the new one's. Going from 2 to 3 takes back those of 2 and puts in those of
    // 3.
    ++level;
    if (self != nullptr)
    {
        building.AddUpgrade(self);
    }
    // Converted after the raise, so the saved row carries the new level.
    inventoryInstance = ConvertToInventory();
    inventory.Update(inventoryInstance);
    child->Set(Data::Consts::Level, Value(level));
    if (objectives != nullptr)
    {
        objectives->Event("BuildingUpgrade", 1, child.Get(), definitionId);
    }
    return true;
}

InventoryRow BuildingUpgradeInstance::ConvertToInventory() const
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->id = persistentId;
    row->playerId = playerId;
    row->type = Data::Consts::BuildingUpgrade;
    row->subType = definitionId;
    row->level = level;
    row->value = appliedTo;
    return row;
}

} // namespace Core
