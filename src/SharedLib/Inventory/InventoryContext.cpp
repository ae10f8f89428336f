/*
 * Counts save scopes and, when the last one closes, writes the queued row changes or falls back to
 * the stored rows. The constructor raises the session's count and the destructor lowers it, so a
 * nested scope leaves the writing to the outer one.
 */
#include "SharedLib/Inventory/InventoryContext.h"

#include <exception>

#include "CoreLib/Log/Debug.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InternalInventorySessionData.h"

namespace Core
{

namespace
{
constexpr const char* SAVE_FAILED = "Saving inventory failed, reloading from last known good state";
}

InventoryContext::InventoryContext(IInventoryManager& inventory) : InventoryContext(inventory.GetContext()) {}

InventoryContext::InventoryContext(IInventoryManager& inventory, InternalInventorySessionData& session,
                                   InternalInventoryStorageData& storage, SyncManager* syncManager)
    : m_inventoryManager(&inventory), m_session(&session), m_storage(&storage), m_syncManager(syncManager)
{
    m_session->SetContextStack(m_session->ContextStack() + 1);
}

InventoryContext::InventoryContext(InventoryContext&& other) noexcept
    : m_inventoryManager(other.m_inventoryManager), m_session(other.m_session), m_storage(other.m_storage),
      m_syncManager(other.m_syncManager)
{
    // A null session marks the moved-from scope as closed, so its destructor returns early and the
    // count drops once per opened scope, not twice.
    other.m_inventoryManager = nullptr;
    other.m_session = nullptr;
    other.m_storage = nullptr;
}

InventoryContext::~InventoryContext()
{
    if (m_session == nullptr)
    {
        return;
    }
    m_session->SetContextStack(m_session->ContextStack() - 1);
    if (m_session->ContextStack() > 0)
    {
        return;
    }

    // Stays false when SaveAll throws, so an exception and a reported failure both lead to the
    // reload. Neither call may let an exception out, because one leaving a destructor ends the
    // program.
    bool saved = false;
    try
    {
        saved = m_storage->SaveAll();
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
    }
    if (saved)
    {
        return;
    }
    // What could not be written must not live on in memory either: the stored rows are the last state both
    // sides agree on.
    Debug::LogError(SAVE_FAILED);
    try
    {
        m_inventoryManager->ReloadFromLocalStorage();
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
    }
}

} // namespace Core
