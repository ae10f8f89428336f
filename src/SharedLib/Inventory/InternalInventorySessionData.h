#pragma once
/// The inventory's state for the running session: the bag of rows, the index
/// of rows by id, the caches of live entities and buildings made from rows,
/// the loaded player, the boosts in force, the count of open save scopes and
/// the counter row from which new row ids are minted.
///
/// Only the inventory manager changes it, and it keeps these invariants: a row
/// is in the index exactly when it is in one list of the bag, the list of its
/// own kind and definition; row ids are unique per player. The object has no
/// lock of its own: the manager guards the entity cache, and the building
/// cache is guarded by `BuildingCacheLock()`.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <tsl/ordered_map.h>

#include "SharedLib/Inventory/IInventoryManagerSessionData.h"
#include "SharedLib/Inventory/InventoryBag.h"

namespace Core
{

class BuildingInstance;
class EntityInstance;
class IInventoryManager;

class InternalInventorySessionData final : public IInventoryManagerSessionData
{
public:
    using EntityCache = tsl::ordered_map<std::int64_t, std::shared_ptr<EntityInstance>>;
    using BuildingCache = tsl::ordered_map<std::int64_t, std::shared_ptr<BuildingInstance>>;
    using LoadedCallback = std::function<void(IInventoryManager&)>;

    std::int64_t PlayerId() const override { return m_playerId; }
    void SetPlayerId(std::int64_t playerId) override { m_playerId = playerId; }
    std::shared_ptr<BoostMap> GetBoostMap() const override { return m_boostMap; }
    void SetBoostMap(std::shared_ptr<BoostMap> boostMap) { m_boostMap = std::move(boostMap); }
    void SwapGameDataBindings(const std::shared_ptr<Data::IGameData>& gameData) override;

    InventoryBag& Bag() { return m_bag; }
    const InventoryBag& Bag() const { return m_bag; }
    std::unordered_map<std::int64_t, InventoryRow>& InstanceById() { return m_instanceById; }
    const std::unordered_map<std::int64_t, InventoryRow>& InstanceById() const { return m_instanceById; }
    EntityCache& EntityById() { return m_entityById; }
    BuildingCache& BuildingById() { return m_buildingById; }
    /// Re-entrant: building a building can complete a quest whose grant asks for a building on the same thread.
    std::recursive_mutex& BuildingCacheLock() { return m_buildingLock; }

    /// Called at the end of every session load; a load's reset drops it.
    const LoadedCallback& OnLoaded() const { return m_onLoaded; }
    void SetOnLoaded(LoadedCallback callback) { m_onLoaded = std::move(callback); }

    /// The number of save scopes open now.
    std::int32_t ContextStack() const { return m_contextStack; }
    void SetContextStack(std::int32_t count) { m_contextStack = count; }

    /// The counter row (kind "Internal", definition "InventoryCount"); null, with an error logged, before
    /// a player was loaded.
    InventoryRow CountItem() const;
    bool CountItemInitialized() const;
    /// The running number the next minted id will carry (the counter row's value); 0 before a load.
    std::int64_t LastUniqueId() const;
    /// Advances the counter row; queuing the change for storage is the caller's.
    void IncrementCountItem();

    /// Empties every map in place (they stay the same objects) and forgets the player, the boosts, the load
    /// callback and the count of open scopes.
    void Reset();
    /// Takes every row with this id out of the bag (its list stays, even when empty), the index and both
    /// caches; an absent id changes nothing.
    void RemoveInventoryItem(std::int64_t id);

private:
    InventoryBag m_bag;
    std::unordered_map<std::int64_t, InventoryRow> m_instanceById;
    EntityCache m_entityById;
    BuildingCache m_buildingById;
    std::recursive_mutex m_buildingLock;
    std::shared_ptr<BoostMap> m_boostMap;
    LoadedCallback m_onLoaded;
    std::int64_t m_playerId = NO_PLAYER;
    std::int32_t m_contextStack = 0;
};

} // namespace Core
