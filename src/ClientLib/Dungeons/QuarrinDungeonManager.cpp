/*
 * Keeps the walk in two forms: the live session, and the copy that the start job read from the
 * blob. Starting or updating a session makes it current and writes its state to the blob, but
 * leaves the copy as it was read. RestorableWalk checks that copy against the inventory before a
 * replay uses it. Ending a walk clears both forms and deletes the blob, while stopping the system
 * clears them and leaves the blob alone.
 */
#include "ClientLib/Dungeons/QuarrinDungeonManager.h"

#include <algorithm>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace Quarrin
{

namespace
{

constexpr std::int32_t DUNGEON_TYPE = Core::GetID("Dungeon");
constexpr std::int32_t SCROLL_TYPE = Core::GetID("Scroll");

StoredWalk FromRecord(const Core::Storage::QuarrinDungeonSession& record)
{
    return StoredWalk{record.itemCreatedFromID, record.tilesEntered, record.cachedTileResults, record.recordedChoices};
}

} // namespace

void QuarrinDungeonManager::Describe(Core::Systems::SystemDescription& description)
{
    DungeonManager::Describe(description);
    description.Inject(&QuarrinDungeonManager::m_connectionManager);
    description.Inject(&QuarrinDungeonManager::m_blobManager);
}

QuarrinDungeonManager::QuarrinDungeonManager() = default;

QuarrinDungeonManager::QuarrinDungeonManager(Core::IBlobManager& blobs, Core::IConnectionManager& connection)
    : m_connectionManager(&connection), m_blobManager(&blobs)
{
}

// Falls back to 0 without a connection, so the blob operations then use 0 as the player id.
std::int64_t QuarrinDungeonManager::PlayerId() const
{
    return m_connectionManager != nullptr ? m_connectionManager->storageData().userId.Value() : 0;
}

Core::Task<> QuarrinDungeonManager::StartWork()
{
    Core::Task<> dungeons = DungeonManager::StartWork();
    // LoadStored logs a failed read instead of passing it on, so the shared work is still awaited
    // after it.
    co_await LoadStored();
    co_await std::move(dungeons);
}

Core::Task<> QuarrinDungeonManager::LoadStored()
{
    // Cleared before the read, so a missing record or a failed read leaves no walk rather than an
    // older one.
    m_storedWalk.reset();
    try
    {
        const auto record = co_await m_blobManager->Load<Core::Storage::QuarrinDungeonSession>(
            PlayerId(), std::string(STORAGE_KEY), Core::LoadRequestOptions::FetchFromStorage);
        if (record != nullptr)
        {
            m_storedWalk = FromRecord(*record);
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

void QuarrinDungeonManager::StopSystem(Core::ResetSettings reset)
{
    m_currentSession = nullptr;
    m_storedWalk.reset();
    DungeonManager::StopSystem(reset);
}

void QuarrinDungeonManager::ResetSession()
{
    DungeonManager::ResetSession();
    // The live walk takes precedence and is stored through UpdateDungeonSession, so held saves
    // apply to it. The stored copy is written directly.
    if (m_currentSession != nullptr)
    {
        m_currentSession->Reset();
        UpdateDungeonSession(m_currentSession);
    }
    else if (m_storedWalk.has_value())
    {
        // Only the origin row survives: a walk from row 7 with tiles 1 and 2 and one answer
        // becomes row 7 with three empty lists.
        m_storedWalk = StoredWalk{m_storedWalk->itemCreatedFromID, {}, {}, {}};
        Save(*m_storedWalk);
    }
}

void QuarrinDungeonManager::StartDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session)
{
    UpdateDungeonSession(session);
}

void QuarrinDungeonManager::UpdateDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session)
{
    m_currentSession = session;
    // The session becomes current even while saves are held; only the write is skipped. A null
    // session just clears the current one. The acquire pairs with the release in HoldSaves.
    if (session != nullptr && !m_savesHeld.load(std::memory_order_acquire))
    {
        Save(session->Stored());
    }
}

void QuarrinDungeonManager::Save(const StoredWalk& walk)
{
    auto record = std::make_shared<Core::Storage::QuarrinDungeonSession>();
    record->itemCreatedFromID = walk.itemCreatedFromID;
    record->tilesEntered = walk.tilesEntered;
    record->cachedTileResults = walk.cachedTileResults;
    record->recordedChoices = walk.recordedChoices;
    // A walk is saved from the worker that runs an entered tile, where a failure would have no one to catch it.
    // The store has said why and warned the player; the walk goes on, and its next step saves it whole again.
    try
    {
        m_blobManager->Save(PlayerId(), STORAGE_KEY, std::move(record));
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

void QuarrinDungeonManager::EndDungeonSession(const QuarrinDungeonSession& /*session*/)
{
    m_currentSession = nullptr;
    // The copy must go together with the blob, or a later ResetSession would find it and write the
    // ended walk back.
    m_storedWalk.reset();
    m_blobManager->Delete(PlayerId(), STORAGE_KEY);
}

std::optional<StoredWalk> QuarrinDungeonManager::RestorableWalk(Core::IInventoryManager& inventory)
{
    if (!m_storedWalk.has_value())
    {
        return std::nullopt;
    }
    // Looked for among all rows rather than by id: a row being gone is expected here, not an error.
    const Core::InventoryRows rows = inventory.GetInstances();
    // Null rows are skipped, and the lambda may read the stored walk because an empty one has
    // already returned above.
    const auto held = std::find_if(rows.begin(), rows.end(), [this](const Core::InventoryRow& row)
                                   { return row != nullptr && row->id == m_storedWalk->itemCreatedFromID; });
    if (held == rows.end())
    {
        // Kept, stored and current: the row may be missing only until the next sync brings it back.
        Core::Debug::LogErrorF("Could not find dungeon/scroll item type from Id {} in inventory",
                               m_storedWalk->itemCreatedFromID);
        return std::nullopt;
    }
    // The row may be of either type, since starting an expedition turns its scroll into a dungeon
    // row.
    if ((*held)->type != DUNGEON_TYPE && (*held)->type != SCROLL_TYPE)
    {
        Core::Debug::LogErrorF("{} was not found to be a dungeon or scroll type", (*held)->ToString());
        return std::nullopt;
    }
    return m_storedWalk;
}

std::optional<StoredWalk> QuarrinDungeonManager::LoadStoredWalk(Core::IInventoryManager& inventory)
{
    // The read has to finish first, because RestorableWalk looks only at the copy in memory. A
    // failed read therefore gives none.
    LoadStored().Get();
    return RestorableWalk(inventory);
}

} // namespace Quarrin
