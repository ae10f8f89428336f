#pragma once
/// The working state of the offline leaderboard service, and its store.
///
/// `InternalLeaderboardStorage` holds the maps that the service fills and
/// reads and persists nothing. `EngineLeaderboardStorage` keeps participants
/// and boards in "leaderboards.db" (tables "Participants" and "Boards"): the
/// service reports each change, and `SaveAll` writes boards and pending
/// changes in one transaction. A failed write leaves the file as it was and
/// keeps the pending changes for the next save; a failed read throws.
///
/// The service calls the store under its own lock; the store takes none.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Systems/SystemName.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

using ParticipantPtr = std::shared_ptr<LeaderboardParticipant>;
using BoardPtr = std::shared_ptr<Storage::LeaderboardPersistence>;

class ILeaderboardStorageData
{
    QUARRIN_SYSTEM_NAME(ILeaderboardStorageData, "Core.ILeaderboardStorageData")

public:
    virtual ~ILeaderboardStorageData() = default;

    virtual void Change(const ParticipantPtr& participant) = 0;
    /// Whether the participant was registered for its player, and so is removed.
    virtual bool Delete(const ParticipantPtr& participant) = 0;
    /// False when the write failed; the stored state is then as before.
    virtual bool SaveAll() = 0;
    virtual void LoadAll(std::vector<ParticipantPtr>& participants, std::vector<BoardPtr>& boards) = 0;
};

/// A participant id: the leaderboard id in the upper 32 bits, the player id in the lower 32.
inline std::int32_t PlayerPartOf(std::int64_t participantId)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(participantId)));
}
inline std::int32_t BoardPartOf(std::int64_t participantId)
{
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(participantId) >> 32);
}

class InternalLeaderboardStorage : public ILeaderboardStorageData
{
public:
    void Change(const ParticipantPtr& participant) override;
    bool Delete(const ParticipantPtr& participant) override;
    bool SaveAll() override { return true; }
    void LoadAll(std::vector<ParticipantPtr>& participants, std::vector<BoardPtr>& boards) override;

    /// Leaderboard id to its participants by rank.
    tsl::ordered_map<std::int32_t, std::vector<ParticipantPtr>> ranksByBoard;
    /// Player id to that player's participations.
    tsl::ordered_map<std::int32_t, std::vector<ParticipantPtr>> participationByPlayer;
    tsl::ordered_map<std::int32_t, BoardPtr> boardPersistenceById;
};

class EngineLeaderboardStorage final : public InternalLeaderboardStorage
{
public:
    static constexpr std::string_view PARTICIPANTS_TABLE = "Participants";
    static constexpr std::string_view BOARDS_TABLE = "Boards";

    explicit EngineLeaderboardStorage(std::filesystem::path dataFolder);

    void Change(const ParticipantPtr& participant) override;
    bool Delete(const ParticipantPtr& participant) override;
    bool SaveAll() override;
    /// Opens the file (made with its tables when missing) and reads every participant and board; throws
    /// StoreError when it cannot, leaving the file untouched.
    void LoadAll(std::vector<ParticipantPtr>& participants, std::vector<BoardPtr>& boards) override;

private:
    std::filesystem::path m_dataFolder;
    std::unique_ptr<Platform::DatabaseTable<LeaderboardParticipant>> m_participantsTable;
    std::unique_ptr<Platform::DatabaseTable<Storage::LeaderboardPersistence>> m_boardsTable;
    std::unordered_set<std::int64_t> m_participantsInDb;
    std::unordered_set<std::int32_t> m_boardsInDb;
    tsl::ordered_map<std::int64_t, ParticipantPtr> m_forDelete;
    tsl::ordered_map<std::int64_t, ParticipantPtr> m_forAdd;
    tsl::ordered_map<std::int64_t, ParticipantPtr> m_forChange;
};

} // namespace Core
