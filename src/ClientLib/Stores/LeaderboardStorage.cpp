/*
 * Keeps leaderboard participants and boards in two tables of one database file and writes their
 * changes in batches. LoadAll opens the tables, reads the rows and notes which ids the file holds.
 * Change and Delete then only queue work in memory, and SaveAll writes the queues together with
 * the boards in one transaction. The noted ids decide between insert and update, so LoadAll has to
 * succeed before SaveAll can write.
 */
#include "ClientLib/Stores/LeaderboardStorage.h"

#include <fmt/format.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreError.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"

namespace Core
{

// The base keeps no rows.

void InternalLeaderboardStorage::Change(const ParticipantPtr& /*participant*/) {}

// Looks the player up by the player part of the id, then searches that player's list for the whole
// id. True means an entry was removed. Removing the last entry leaves an empty list under the
// player, so a repeated call returns false without logging.
bool InternalLeaderboardStorage::Delete(const ParticipantPtr& participant)
{
    const std::int32_t player = PlayerPartOf(participant->id);
    auto found = participationByPlayer.find(player);
    if (found == participationByPlayer.end())
    {
        Debug::LogError(Format("Leaderboard Storage asked to remove a user [{0}] not registered on a leaderboard [{1}]",
                               player, BoardPartOf(participant->id)));
        return false;
    }
    auto& list = found.value();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if ((*it)->id == participant->id)
        {
            list.erase(it);
            return true;
        }
    }
    return false;
}

void InternalLeaderboardStorage::LoadAll(std::vector<ParticipantPtr>& participants, std::vector<BoardPtr>& boards)
{
    participants.clear();
    boards.clear();
}

// The store.

EngineLeaderboardStorage::EngineLeaderboardStorage(std::filesystem::path dataFolder)
    : m_dataFolder(std::move(dataFolder))
{
}

// A row the file already holds is queued as an update, others as an insert. Repeated changes to
// one id collapse into one write of the latest pointer. Dropping the id from the delete queue lets
// a participant deleted and changed again before a save survive as an update.
void EngineLeaderboardStorage::Change(const ParticipantPtr& participant)
{
    auto& queue = m_participantsInDb.contains(participant->id) ? m_forChange : m_forAdd;
    queue.insert_or_assign(participant->id, participant);
    m_forDelete.erase(participant->id);
}

// The in-memory removal goes first: when it finds nothing, no delete is queued.
bool EngineLeaderboardStorage::Delete(const ParticipantPtr& participant)
{
    if (!InternalLeaderboardStorage::Delete(participant))
    {
        return false;
    }
    m_forDelete.insert_or_assign(participant->id, participant);
    m_forAdd.erase(participant->id);
    m_forChange.erase(participant->id);
    return true;
}

void EngineLeaderboardStorage::LoadAll(std::vector<ParticipantPtr>& participants, std::vector<BoardPtr>& boards)
{
    const std::filesystem::path folder = DBUtils::DirectoryPath(m_dataFolder);
    // Must be read before the tables are created: creating the first puts the file there, and a
    // later check would skip the second.
    const bool fresh = !std::filesystem::exists(DBUtils::LeaderboardsDbPath(m_dataFolder));
    participants.clear();
    boards.clear();
    try
    {
        std::filesystem::create_directories(folder);
        const std::string file(DBUtils::LEADERBOARDS_DB_NAME);
        m_participantsTable = std::make_unique<Platform::DatabaseTable<LeaderboardParticipant>>(
            folder, file, std::string(PARTICIPANTS_TABLE));
        if (fresh)
        {
            m_participantsTable->CreateTable();
        }
        m_boardsTable = std::make_unique<Platform::DatabaseTable<Storage::LeaderboardPersistence>>(
            folder, file, std::string(BOARDS_TABLE));
        if (fresh)
        {
            m_boardsTable->CreateTable();
        }
        const auto connection = m_participantsTable->Open();
        m_participantsTable->SelectAll(*connection, participants);
        m_boardsTable->SelectAll(*connection, boards);
    }
    catch (const std::exception& error)
    {
        // Without its tables SaveAll refuses to run, so a file that failed to load is not written
        // to.
        m_participantsTable.reset();
        m_boardsTable.reset();
        participants.clear();
        boards.clear();
        throw StoreError(fmt::format("The stored leaderboards cannot be read: {}", error.what()));
    }
    for (const ParticipantPtr& participant : participants)
    {
        m_participantsInDb.insert(participant->id);
    }
    for (const BoardPtr& board : boards)
    {
        m_boardsInDb.insert(board->leaderboardId);
    }
}

bool EngineLeaderboardStorage::SaveAll()
{
    if (m_participantsTable == nullptr || m_boardsTable == nullptr)
    {
        Debug::LogError("The leaderboards were saved before they were loaded");
        return false;
    }
    // The sets change only once the transaction has committed, so a failed save is retried whole.
    std::unordered_set<std::int64_t> participantsInDb = m_participantsInDb;
    std::unordered_set<std::int32_t> boardsInDb = m_boardsInDb;
    try
    {
        const auto connection = m_participantsTable->Open();
        Platform::SqliteTransaction transaction(*connection);
        Platform::DatabaseTableBatch boards(*m_boardsTable, *connection);
        Platform::DatabaseTableBatch participants(*m_participantsTable, *connection);
        for (const auto& [id, board] : boardPersistenceById)
        {
            // Boards have no change queue: each save writes every one.
            if (boardsInDb.contains(id))
            {
                boards.Update(*board);
            }
            else
            {
                boards.Insert(*board);
                boardsInDb.insert(id);
            }
        }
        for (const auto& [id, participant] : m_forDelete)
        {
            // A participant added and deleted between two saves, say id 7, is queued here but
            // absent from the set, so erase returns 0 and no delete is issued.
            if (participantsInDb.erase(id) > 0)
            {
                participants.Delete(*participant);
            }
        }
        for (const auto& [id, participant] : m_forAdd)
        {
            participants.Insert(*participant);
            participantsInDb.insert(id);
        }
        for (const auto& [id, participant] : m_forChange)
        {
            participants.Update(*participant);
        }
        transaction.Commit();
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
        return false;
    }
    m_participantsInDb = std::move(participantsInDb);
    m_boardsInDb = std::move(boardsInDb);
    m_forDelete.clear();
    m_forAdd.clear();
    m_forChange.clear();
    return true;
}

} // namespace Core
