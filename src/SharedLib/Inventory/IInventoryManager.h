#pragma once
/// The one authority over what the player owns.
///
/// Everything the player has (currencies, materials, entities, buildings,
/// objectives, dungeon scrolls, the id counter) is a row, and every grant and
/// every payment of the game goes through here: `Add` places an obtainable
/// into rows under the item limits, `Remove` takes amounts out of rows, the
/// affordability queries answer whether costs can be paid. The server runs the
/// same rules on the player's inputs and must come to the same rows with the
/// same ids, so every order, limit and truncation is part of that contract.
///
/// Row ids carry the player id in the upper 32 bits and a per-player running
/// number in the lower 32, taken from the counter row. Every change of a row
/// is queued for storage at once and written when the outermost save scope
/// (`GetContext`) closes.
///
/// An impossible state (removing more than is owned, a massive mistrust of
/// the server's rows) calls `ErrorDetected`, which stops saving for the rest
/// of the run. An ordinary "can't afford" should not get that far: callers
/// test `CanAfford` before they remove a price, or use `Pay`, which tests the
/// whole cost first and takes nothing when it falls short.
///
/// Used from one thread at a time, except the two live-object caches, which
/// workers (combat, dungeon rooms) may reach under their own locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataContainers.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Inventory/IInventoryManagerSessionData.h"
#include "SharedLib/Inventory/InternalInventoryStorageData.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

class BuildingInstance;
class EntityInstance;

class IInventoryManager : public ISessionDataContainer<IInventoryManagerSessionData>,
                          public IStorageDataContainer<IInventoryManagerStorageData>,
                          public IDebuggable
{
public:
    QUARRIN_SYSTEM_NAME(IInventoryManager, "Core.IInventoryManager")

    ~IInventoryManager() override = default;

    // Queries; none of them changes anything.

    /// One obtainable per definition of the kind, in bag order, each with the summed values of its rows.
    virtual std::vector<Data::Obtainable> GetAllOfType(std::int32_t type) const = 0;
    /// The kinds in the bag, also those whose lists are all empty.
    virtual std::vector<std::int32_t> GetAllOwnedTypes() const = 0;
    virtual std::vector<Data::Obtainable> GetAllObtainables() const = 0;
    /// Every row: kinds, then definitions, then list order. The server's rows are compared in this order.
    virtual InventoryRows GetInstances() const = 0;
    /// The objects of the same rows, in the same order, written into `rows` in place of what it held; true when
    /// no two rows share an id. A walk over every row that changes few of them reads them where the bag keeps
    /// them, without taking and dropping a reference to each; an object stays valid while its row is in the bag.
    virtual bool GetInstanceObjects(std::vector<Storage::InventoryInstance*>& rows) const = 0;
    virtual InventoryRows GetInstances(std::int32_t type) const = 0;
    /// The bag's own list of the pair (a change to it is a change to the bag), or a new empty list that is not
    /// in the bag.
    virtual InventoryRowList GetInstances(std::int32_t type, std::int32_t subType) const = 0;
    /// The first row of the pair; logs when there is more than one.
    virtual bool GetUniqueInstance(std::int32_t type, std::int32_t subType, InventoryRow& row) const = 0;
    /// The row with this id, or null (logged).
    virtual InventoryRow GetFromInstanceId(std::int64_t id) const = 0;

    // Live objects of rows. Safe from any thread: each cache has its own lock.

    /// The one live entity of an Entity row, made from the row when asked to and missing; null otherwise.
    virtual std::shared_ptr<EntityInstance>
    GetPersistentEntity(const InventoryRow& row, Systems::IGameSystems* gameSystems, ContextContainer& context,
                        std::shared_ptr<BoostMap> boostMap, bool createIfMissing) = 0;
    /// The one live building of a Building row, made from the row when asked to and missing; null otherwise.
    virtual std::shared_ptr<BuildingInstance>
    GetPersistentBuilding(const InventoryRow& row, Systems::IGameSystems* gameSystems, ContextContainer& context,
                          std::shared_ptr<BoostMap> boostMap, bool createIfMissing) = 0;

    // Changing rows.

    /// Makes `row` the object kept under its id and in its pair's list, and queues it for writing.
    virtual void Update(const InventoryRow& row) = 0;
    /// Moves the row to another kind, keeping its definition.
    virtual void ChangeType(const InventoryRow& row, std::int32_t newType) = 0;
    /// Moves the row to another kind and definition; a row whose pair is not in the bag is logged and left.
    virtual void ChangeType(const InventoryRow& row, std::int32_t newType, std::int32_t newSubType) = 0;

    // Amounts and affordability.

    /// The pair with the summed values of its rows (0 when absent).
    virtual Data::Obtainable GetCurrent(std::int32_t type, std::int32_t subType) const = 0;
    virtual bool CanAfford(const Data::Obtainable& obtainable) const = 0;
    /// When short, `couldNotAfford` holds the pair with the missing amount.
    virtual bool CanAfford(const Data::Obtainable& obtainable,
                           std::optional<Data::Obtainable>& couldNotAfford) const = 0;
    /// Whether the whole list can be paid at once: amounts of the same pair are summed before the test.
    virtual bool CanAfford(std::span<const Data::Obtainable> costs) const = 0;
    /// As above; `couldNotAfford` lists what is missing per pair, in the order the pairs first appear (empty when
    /// everything is affordable).
    virtual bool CanAfford(std::span<const Data::Obtainable> costs,
                           std::vector<Data::Obtainable>& couldNotAfford) const = 0;
    /// Whether the pair has any room left.
    virtual bool CanAdd(const Data::Obtainable& obtainable) const = 0;
    /// The room left for the pair under its boosted limits; 64-bit arithmetic that wraps as the server's does.
    virtual std::int64_t CapacityRemaining(std::int32_t type, std::int32_t subType) const = 0;

    // Grants and payments.

    /// Places the obtainable into rows and returns the last row touched or made, or null. The obtainable's
    /// amount is changed by the top-up and the clipping, as the server's is; callers that reuse it see that.
    virtual InventoryRow Add(Data::Obtainable& obtainable, ContextContainer& context) = 0;
    /// As above; `overflow` holds what did not fit, or nothing.
    virtual InventoryRow Add(Data::Obtainable& obtainable, ContextContainer& context,
                             std::optional<Data::Obtainable>& overflow) = 0;
    /// Adds each in order; the rows that were made or topped up.
    virtual InventoryRows Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context) = 0;
    virtual InventoryRows Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context,
                              std::vector<Data::Obtainable>& overflow) = 0;
    /// Pays the whole list inside one save scope, or, when it cannot be afforded (`CanAfford` of the list),
    /// pays nothing and returns false.
    virtual bool Pay(std::span<const Data::Obtainable> costs, ContextContainer& context) = 0;
    /// Takes the amount out of the pair's rows, oldest first. Taking more than is owned is an impossible state:
    /// it calls `ErrorDetected`, logs and takes nothing.
    virtual bool Remove(const Data::Obtainable& obtainable, ContextContainer& context) = 0;
    /// Removes in order and stops at the first failure (earlier removals stay).
    virtual bool Remove(std::span<const Data::Obtainable> obtainables, ContextContainer& context) = 0;
    /// Deletes the row.
    virtual bool Remove(const InventoryRow& row, ContextContainer& context) = 0;

    /// A new row id: the player id in the upper 32 bits, the counter row's number in the lower 32.
    virtual std::int64_t GenerateUniqueID() = 0;
    /// Opens a save scope; keep it for the duration of the change.
    virtual InventoryContext GetContext() = 0;
    /// The bag itself, for memory views.
    virtual const InventoryBag& GetMemoryObject() const = 0;

    // Loading and recovery.

    /// Loads the rows stored on the device for the player (a player with none is set up as new).
    virtual void LoadFromLocalStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap) = 0;
    /// Replaces the stored rows of the player by the server's, then loads them.
    virtual void LoadFromServerStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap,
                                       InventoryRows inventoryInstances) = 0;
    /// Makes `rows` the session's rows; they are already stored.
    virtual void LoadSession(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap, InventoryRows rows) = 0;
    /// Loads the stored rows again for the current player and boosts, dropping what was not written.
    virtual void ReloadFromLocalStorage() = 0;
    /// Removes every row, each as a deletion with its "Consume" event.
    virtual void ClearStorage() = 0;
    /// An inconsistency was found: nothing more is written this run, live entities lose their statuses and
    /// buildings their upgrades, and both caches are emptied. The rows in memory stay.
    virtual void ErrorDetected() = 0;
};

} // namespace Core
