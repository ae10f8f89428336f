#include "ClientLib/Dungeons/QuarrinDungeonManager.h"

#include <algorithm>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace Quarrin
{

QuarrinDungeonManager::QuarrinDungeonManager(Core::IBlobManager& blobs, std::int64_t playerId)
    : m_blobs(blobs), m_playerId(playerId)
{
}

void QuarrinDungeonManager::StartDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session)
{
    m_currentSession = session;
    UpdateDungeonSession(*session);
}

void QuarrinDungeonManager::UpdateDungeonSession(const QuarrinDungeonSession& session)
{
    if (!m_savesHeld)
    {
        Save(session.Stored());
    }
}

void QuarrinDungeonManager::Save(const StoredWalk& walk)
{
    auto record = std::make_shared<Core::Storage::QuarrinDungeonSession>();
    record->itemCreatedFromID = walk.itemCreatedFromID;
    record->tilesEntered = walk.tilesEntered;
    record->cachedTileResults = walk.cachedTileResults;
    record->recordedChoices = walk.recordedChoices;
    m_blobs.Save(m_playerId, STORAGE_KEY, std::move(record));
}

void QuarrinDungeonManager::EndDungeonSession(const QuarrinDungeonSession& session)
{
    if (m_currentSession.get() == &session)
    {
        m_currentSession = nullptr;
    }
    m_blobs.Delete(m_playerId, STORAGE_KEY);
}

std::optional<StoredWalk> QuarrinDungeonManager::LoadStoredWalk(Core::IInventoryManager& inventory)
{
    const auto record = m_blobs
                            .Load<Core::Storage::QuarrinDungeonSession>(m_playerId, std::string(STORAGE_KEY),
                                                                        Core::LoadRequestOptions::FetchFromStorage)
                            .Get();
    if (record == nullptr)
    {
        return std::nullopt;
    }
    // Looked for among all rows rather than by id: a row being gone is expected here, not an error.
    const Core::InventoryRows rows = inventory.GetInstances();
    const bool held = std::any_of(rows.begin(), rows.end(), [&record](const Core::InventoryRow& row)
                                  { return row != nullptr && row->id == record->itemCreatedFromID; });
    if (!held)
    {
        Core::Debug::LogWarningF("The stored walk's item {} is gone; the walk is dropped", record->itemCreatedFromID);
        m_blobs.Delete(m_playerId, STORAGE_KEY);
        return std::nullopt;
    }
    return StoredWalk{record->itemCreatedFromID, record->tilesEntered, record->cachedTileResults,
                      record->recordedChoices};
}

} // namespace Quarrin
