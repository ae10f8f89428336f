#pragma once
/// The inventory the client registers: the shared inventory over the device's
/// store, which at start asks the server for the player's rows and, while the
/// game runs, takes over the rows that synchronising replies carry.
///
/// The server is authoritative, but the device's rows are never given up on a
/// guess: with no inventory reply the stored rows are loaded, and with none
/// stored the start fails as a connection failure rather than granting a new
/// player over rows the server still has. A store that cannot be read is
/// never written over: online it is set aside under a name that says so and
/// the server's rows fill a new one; offline, where it is the only save, the
/// start fails and the file stays until the player chooses to start again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "SharedLib/Inventory/InventoryManager.h"

namespace Core
{

enum class InventoryLoadState : std::uint8_t
{
    /// The start has not ended yet.
    Loading,
    Loaded,
    /// No inventory reply and no stored rows: the player must connect to play.
    NoConnection,
    /// The stored rows cannot be read (offline) or could not be stored; the file is kept.
    StoreFailed,
};

class QuarrinInventoryManager final : public InventoryManager
{
public:
    QUARRIN_SYSTEM(QuarrinInventoryManager, "Core.QuarrinInventoryManager")

    /// `offline`: the store is the only copy of the rows, so a wipe that keeps the player keeps them too.
    QuarrinInventoryManager(IDataCenter& dataCenter, std::shared_ptr<EngineInventoryStorage> storage,
                            IConnectionManager& connection, bool offline);
    ~QuarrinInventoryManager() override;

    /// Opens the store, then fetches the rows; the job ends when the first load is over, however it went.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem() override;
    /// With WipeClientData the stored rows are deleted, except offline when KeepPlayerID is set too.
    void StopSystem(ResetSettings reset) override;

    /// Moves a store that cannot be read aside ("local.damaged.db"), so that the next start begins a new one.
    /// The new path, or empty when there was nothing to move or it could not be moved.
    std::filesystem::path SetAsideUnreadableStore();

    /// How the latest start went; the screens tell the player when it failed.
    ObservedVariable<InventoryLoadState> loadState{InventoryLoadState::Loading};
    /// Rebuilds the session's views of the inventory (the session data lives in a layer above this one); run
    /// once the rows of a synchronising reply have been taken over.
    std::function<void()> updateInventoryViews;

private:
    Task<> FetchInventory(std::int64_t playerId);
    /// Sets the unreadable store aside and opens a new one in its place; false when either failed.
    bool OpenAfresh();
    void LoadFetched(std::int64_t playerId, const ResponsePtr& reply);
    void InventorySyncListener(const ResponsePtr& reply);
    /// A cached live entity whose row the server changed takes the row's level, or it writes the old one back.
    void RefreshCachedEntities(const InventoryRows& serverRows);

    std::shared_ptr<EngineInventoryStorage> m_storage;
    IConnectionManager& m_connectionManager;
    bool m_offline;
    bool m_listening = false;
};

} // namespace Core
