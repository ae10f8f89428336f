#pragma once
/// The save scope: everything that changes rows and belongs together (a
/// client action, a grant of rewards, a reconciliation, an id minting) runs
/// inside one, and the queued row changes are written once, when the
/// outermost scope closes.
///
/// Scopes nest by counting: opening adds one to the session's count, closing
/// takes one away, and only the close that brings it to zero writes. A failed
/// write is logged and the session is reloaded from the stored rows, so the
/// changes that could not be written are undone in memory too.
///
/// Open and close a scope on the thread that owns the inventory; the count is
/// not guarded.

namespace Core
{

class IInventoryManager;
class InternalInventorySessionData;
class InternalInventoryStorageData;
class SyncManager;

class InventoryContext
{
public:
    /// Opens a scope of `inventory` (the same as `inventory.GetContext()`).
    explicit InventoryContext(IInventoryManager& inventory);
    /// Opens a scope over the manager's own session and store; the manager's `GetContext` makes these, and
    /// hands on its sync log (none when the game has none).
    InventoryContext(IInventoryManager& inventory, InternalInventorySessionData& session,
                     InternalInventoryStorageData& storage, SyncManager* syncManager = nullptr);
    /// Closes the scope, writing the queue when it was the outermost.
    ~InventoryContext();

    InventoryContext(InventoryContext&& other) noexcept;
    InventoryContext(const InventoryContext&) = delete;
    InventoryContext& operator=(const InventoryContext&) = delete;
    InventoryContext& operator=(InventoryContext&&) = delete;

    /// The sync log the scope may write to in builds that keep one; none otherwise.
    SyncManager* syncManager() const { return m_syncManager; }

private:
    IInventoryManager* m_inventoryManager = nullptr;
    InternalInventorySessionData* m_session = nullptr;
    InternalInventoryStorageData* m_storage = nullptr;
    SyncManager* m_syncManager = nullptr;
};

} // namespace Core
