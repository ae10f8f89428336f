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

class InventoryContext
{
public:
    /// Opens a scope of `inventory` (the same as `inventory.GetContext()`).
    explicit InventoryContext(IInventoryManager& inventory);
    /// Opens a scope over the manager's own session and store; the manager's `GetContext` makes these.
    InventoryContext(IInventoryManager& inventory, InternalInventorySessionData& session,
                     InternalInventoryStorageData& storage);
    /// Closes the scope, writing the queue when it was the outermost.
    ~InventoryContext();

    InventoryContext(InventoryContext&& other) noexcept;
    InventoryContext(const InventoryContext&) = delete;
    InventoryContext& operator=(const InventoryContext&) = delete;
    InventoryContext& operator=(InventoryContext&&) = delete;

private:
    IInventoryManager* m_inventoryManager = nullptr;
    InternalInventorySessionData* m_session = nullptr;
    InternalInventoryStorageData* m_storage = nullptr;
};

} // namespace Core
