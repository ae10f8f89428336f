/*
 * Rebuilds a building from its stored row and buys levels on its upgrade tracks. The constructor
 * pairs the saved times with the defined collections, attaches the tracks the inventory holds for
 * this building and buys free first levels. Upgrade then either raises a track that is already
 * attached or goes through BuyFirstLevel to create one. Both ways end in AddUpgrade, which puts
 * the boosts of the track's current level into the building's map and the player's, so a track's
 * level may change only while the track is detached.
 */
#include "SharedLib/Buildings/BuildingInstance.h"

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

// Stands in for the times of a row that carries no stored data.
const std::vector<std::int64_t>& DefaultSavedLastCollected()
{
    // Static, so the reference handed out stays valid after the call.
    static const std::vector<std::int64_t> none;
    return none;
}

// Adding and withdrawing share one walk over the same list, so what was added for a level is what
// is taken back. A null map or a null boost is passed over.
void ApplyBoosts(const Data::DefinitionList<Data::Boost>& boosts, BoostMap* map, bool add)
{
    if (map == nullptr)
    {
        return;
    }
    for (const auto& boost : boosts)
    {
        if (boost == nullptr)
        {
            continue;
        }
        if (add)
        {
            map->Add(boost->Parts());
        }
        else
        {
            map->Remove(boost->Parts());
        }
    }
}

} // namespace

// Members are initialised in the order they are declared, boostMap before rootBoostMap, so the
// building's own map is made from incomingBoostMap before that pointer is moved away. The base
// class likewise copies the game data reference before services is moved.
BuildingInstance::BuildingInstance(const InventoryRow& buildingRow, BuildingServices services,
                                   std::shared_ptr<BoostMap> incomingBoostMap, ContextContainer& context)
    : NamedResourceInstance(buildingRow->subType, services.gameDataRef),
      boostMap(std::make_shared<BoostMap>(incomingBoostMap)), rootBoostMap(std::move(incomingBoostMap)),
      m_services(std::move(services))
{
    level = buildingRow->level;
    playerId = buildingRow->playerId;
    persistentId = buildingRow->id;
    const auto stored = buildingRow->GetMetaData<Storage::BuildingStoredData>();
    const std::vector<std::int64_t>& times =
        stored != nullptr ? stored->lastCollectSeconds : DefaultSavedLastCollected();
    const auto definition = GetData();
    if (definition == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < definition->collections.size(); ++i)
    {
        // Times are matched to collections by position, the order ConvertToInventory writes them
        // in, so reordering a definition's collections would swap their timers. With 3 collections
        // and 2 saved times the third starts at 0, which reads as a last collection in 1970 and
        // normally makes it collectable up to its limit at once.
        collections.push_back(
            std::make_shared<BuildingCollectionInstance>(definition->collections[i], i < times.size() ? times[i] : 0));
    }
    for (const auto& upgrade : definition->upgrades)
    {
        if (upgrade == nullptr)
        {
            continue;
        }
        InventoryRow owned;
        if (m_services.inventory != nullptr)
        {
            const InventoryRowList tracks =
                m_services.inventory->GetInstances(Data::Consts::BuildingUpgrade, upgrade->id);
            for (const InventoryRow& row : *tracks)
            {
                // A track's row keeps the id of the building it belongs to in value, which tells
                // apart the same upgrade owned by two buildings.
                if (row->value == persistentId)
                {
                    owned = row;
                    break;
                }
            }
        }
        if (owned != nullptr)
        {
            AddUpgrade(std::make_shared<BuildingUpgradeInstance>(owned, GameDataReference()));
            continue;
        }
        const Data::BuildingUpgradeLevel* first = upgrade->levels.has_value() ? upgrade->levels->Find(1) : nullptr;
        // Missing costs and an empty cost list both count as free. Owned tracks never get here,
        // because of the continue above, so loading a building again does not buy the level twice.
        if (first != nullptr && (first->costs == nullptr || first->costs->obtainables.empty()))
        {
            Upgrade(upgrade->name.str(), context, false);
        }
    }
}

std::string BuildingInstance::Name() const
{
    return GetDataName().value_or(std::to_string(DefinitionId()));
}

InventoryRow BuildingInstance::ConvertToInventory() const
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->id = persistentId;
    row->playerId = playerId;
    row->type = Data::Consts::Building;
    row->subType = DefinitionId();
    row->level = level;
    row->value = 1;
    auto stored = std::make_shared<Storage::BuildingStoredData>();
    // Written in list order, since the constructor reads the times back by index.
    for (const auto& collection : collections)
    {
        stored->lastCollectSeconds.push_back(collection->lastCollectedSeconds);
    }
    row->SetMetaData(stored);
    return row;
}

bool BuildingInstance::ValidateUpgrade(std::int32_t upgradeDefinitionId) const
{
    const auto definition = GetData();
    if (definition == nullptr || definition->upgrades.empty())
    {
        Debug::LogError("Tried to upgrade a building [" + Name() + "] with no upgrades? That seems very silly");
        return false;
    }
    return std::any_of(definition->upgrades.begin(), definition->upgrades.end(),
                       [&](const auto& upgrade) { return upgrade != nullptr && upgrade->id == upgradeDefinitionId; });
}

bool BuildingInstance::ValidateUpgrade(std::string_view upgradeName) const
{
    return ValidateUpgrade(GetID(upgradeName));
}

std::shared_ptr<BuildingUpgradeInstance> BuildingInstance::GetUpgradeInstance(std::int32_t upgradeDefinitionId) const
{
    const auto found = std::find_if(upgrades.begin(), upgrades.end(),
                                    [&](const auto& upgrade) { return upgrade->definitionId == upgradeDefinitionId; });
    return found != upgrades.end() ? *found : nullptr;
}

std::shared_ptr<BuildingUpgradeInstance> BuildingInstance::GetUpgradeInstance(std::string_view upgradeName) const
{
    return GetUpgradeInstance(GetID(upgradeName));
}

// The name must belong to the building's definition before anything else is looked at. An attached
// track is tested with CanUpgrade, and cannotAfford, filled only when the price is the obstacle,
// picks the message; a track not yet attached is bought through BuyFirstLevel.
bool BuildingInstance::Upgrade(std::string_view upgradeName, ContextContainer& context, bool isPremium)
{
    if (!ValidateUpgrade(upgradeName))
    {
        Debug::LogError("Tried to upgrade a building [" + Name() + "] with an upgrade it doesn't have defined");
        return false;
    }
    if (const auto track = GetUpgradeInstance(upgradeName); track != nullptr)
    {
        std::optional<std::vector<Data::Obtainable>> cannotAfford;
        if (track->CanUpgrade(*this, isPremium, cannotAfford) && m_services.inventory != nullptr)
        {
            // A level that passed the test counts as bought, as on the server, whatever the track's payment says.
            track->Upgrade(*m_services.inventory, m_services.objectives, context, *this, isPremium);
            return true;
        }
        Debug::LogError(
            "Building [" + Name() + "] tried to upgrade [" + std::string(upgradeName) +
            (cannotAfford.has_value() ? "] but the player couldn't afford it" : "] but it was already max level"));
        return false;
    }
    const auto gameData = GameDataReference() != nullptr ? GameDataReference()->Ref() : nullptr;
    const auto upgrade =
        gameData != nullptr ? gameData->GetData<Data::BuildingUpgradeDefinition>(upgradeName) : nullptr;
    if (upgrade == nullptr || m_services.inventory == nullptr)
    {
        return false;
    }
    return BuyFirstLevel(*upgrade, context, isPremium);
}

// The caller must have checked that the inventory is not null, as it is dereferenced at once.
bool BuildingInstance::BuyFirstLevel(const Data::BuildingUpgradeDefinition& upgrade, ContextContainer& context,
                                     bool isPremium)
{
    IInventoryManager& inventory = *m_services.inventory;
    const Data::BuildingUpgradeLevel* first = upgrade.levels.has_value() ? upgrade.levels->Find(1) : nullptr;
    if (first == nullptr)
    {
        Debug::LogError("Building [" + Name() + "] tried to upgrade [" + upgrade.name.str() +
                        "] but it has no first level");
        return false;
    }
    // The cost is tested before the track's row is made, so a first level that cannot be paid leaves no row
    // behind and takes no id.
    const std::vector<Data::Obtainable> costs = BuildingUpgradeInstance::CostsOf(*first, *this, isPremium);
    if (!inventory.CanAfford(costs))
    {
        // The rules refuse a first level they cannot take the price of without a word.
        return false;
    }
    const InventoryContext saveScope = inventory.GetContext();
    Data::Obtainable trackRow(Data::Consts::BuildingUpgrade, upgrade.id, 1);
    const InventoryRow row = inventory.Add(trackRow, context);
    // No price has been taken yet, so there is nothing to give back.
    if (row == nullptr)
    {
        return false;
    }
    auto track = std::make_shared<BuildingUpgradeInstance>(row, GameDataReference());
    // Both fields must be set before the track is saved and attached: AddUpgrade picks the boosts
    // by level, and appliedTo becomes the row's value, by which the constructor finds the track
    // again.
    track->level = 1;
    track->appliedTo = persistentId;
    // Payment follows the making of the row, so a failed payment has to take the row out again.
    // The boosts are added only after it succeeds.
    if (!inventory.Pay(costs, context))
    {
        inventory.Remove(row, context);
        return false;
    }
    track->inventoryInstance = track->ConvertToInventory();
    inventory.Update(track->inventoryInstance);
    AddUpgrade(track);
    // The level is set on a child context, so it reaches the objective event without staying in
    // the caller's context.
    ContextHandle child = context.CreateChild();
    child->Set(Data::Consts::Level, Value(track->level));
    if (m_services.objectives != nullptr)
    {
        m_services.objectives->Event("BuildingUpgrade", 1, child.Get(), track->definitionId);
    }
    return true;
}

// A track whose level has no definition adds no boosts but is still listed, so GetUpgradeInstance
// finds it.
void BuildingInstance::AddUpgrade(const std::shared_ptr<BuildingUpgradeInstance>& upgrade)
{
    if (const Data::BuildingUpgradeLevel* current = upgrade->GetCurrentLevelData(); current != nullptr)
    {
        ApplyBoosts(current->buildingBoosts, boostMap.get(), true);
        ApplyBoosts(current->globalBoosts, rootBoostMap.get(), true);
    }
    upgrades.push_back(upgrade);
}

// The boosts to withdraw are looked up by the track's present level, so it must still be the level
// it was attached with. They are withdrawn before the list is searched; pass only a track that is
// attached.
void BuildingInstance::RemoveUpgrade(const std::shared_ptr<BuildingUpgradeInstance>& upgrade)
{
    if (const Data::BuildingUpgradeLevel* current = upgrade->GetCurrentLevelData(); current != nullptr)
    {
        ApplyBoosts(current->buildingBoosts, boostMap.get(), false);
        ApplyBoosts(current->globalBoosts, rootBoostMap.get(), false);
    }
    const auto found = std::find_if(upgrades.begin(), upgrades.end(),
                                    [&](const auto& owned) { return owned->persistentId == upgrade->persistentId; });
    if (found != upgrades.end())
    {
        upgrades.erase(found);
    }
}

void BuildingInstance::RemoveAllUpgrades()
{
    while (!upgrades.empty())
    {
        // A copy of the pointer, not a reference to the front element: RemoveUpgrade erases that
        // element while still holding its argument by reference.
        const std::shared_ptr<BuildingUpgradeInstance> first = upgrades.front();
        const std::size_t before = upgrades.size();
        RemoveUpgrade(first);
        if (upgrades.size() == before)
        {
            // Makes the list shrink on every pass, so the loop is sure to end.
            upgrades.erase(upgrades.begin());
        }
    }
}

} // namespace Core
