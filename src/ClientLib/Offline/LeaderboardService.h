#pragma once
/// Time-limited leaderboards kept the way the game server keeps them, for the
/// offline server: points added to participants, every board's participants
/// ordered by points in a rank array, periods that end with the board's
/// calendar, finished participants removed, and a board rebuilt when its
/// calendar moves to a new period. The state lives in the leaderboard store,
/// which writes it to "leaderboards.db" on `SaveAll`.
///
/// Among equal points the participant changed last ranks higher. Every call
/// takes the service's lock, so any thread may call it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <tsl/ordered_map.h>

#include "ClientLib/Stores/LeaderboardStorage.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Time/Clock.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class ILeaderboardService
{
public:
    virtual ~ILeaderboardService() = default;

    /// Adds each entry's points to the participant its key names (board in the high 32 bits), in order.
    virtual void AddDeltas(const tsl::ordered_map<std::int64_t, std::int64_t>& deltas) = 0;
    virtual ParticipantPtr AddPoints(std::int64_t id, std::int64_t points) = 0;
    virtual ParticipantPtr AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points) = 0;
    virtual ParticipantPtr GetParticipant(std::int32_t leaderboardId, std::int32_t participantId) = 0;
    /// The participants ranked from `rank - range` to `rank + range`, in rank order.
    virtual std::vector<ParticipantPtr> GetParticipants(std::int32_t leaderboardId, std::int32_t rank,
                                                        std::int32_t range) = 0;
    /// The participant's records on every board, their period checked first.
    virtual std::vector<ParticipantPtr> GetParticipation(std::int32_t participantId) = 0;
    /// Removes a participant whose period is over; false when it is not over or the participant is unknown.
    virtual bool Finish(const ParticipantPtr& participant) = 0;
    virtual void Load() = 0;
    /// False when the store could not write; it keeps the changes for the next save.
    virtual bool SaveAll() = 0;
};

class LeaderboardService final : public ILeaderboardService
{
public:
    static constexpr std::size_t STARTING_RANKS_SIZE = 65536;

    /// Publishes `storage` in `dataCenter` (when given) as the data behind `ILeaderboardStorageData`.
    LeaderboardService(IDataCenter* dataCenter, std::shared_ptr<DataRef<Data::IGameData>> gameDataRef,
                       std::shared_ptr<InternalLeaderboardStorage> storage, const Calendar::ICalendarService& calendars,
                       const IClock& clock);

    void AddDeltas(const tsl::ordered_map<std::int64_t, std::int64_t>& deltas) override;
    ParticipantPtr AddPoints(std::int64_t id, std::int64_t points) override;
    ParticipantPtr AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points) override;
    ParticipantPtr GetParticipant(std::int32_t leaderboardId, std::int32_t participantId) override;
    std::vector<ParticipantPtr> GetParticipants(std::int32_t leaderboardId, std::int32_t rank,
                                                std::int32_t range) override;
    std::vector<ParticipantPtr> GetParticipation(std::int32_t participantId) override;
    bool Finish(const ParticipantPtr& participant) override;
    /// Takes the player off every board, those below moving up a rank, and saves: offline, forgetting the player
    /// erases the only record of its standings.
    void ForgetPlayer(std::int32_t playerId);
    void Load() override;
    bool SaveAll() override;
    /// Empties the boards, the participations and the board records, in memory only.
    void Clear();

    InternalLeaderboardStorage& Storage() { return *m_storage; }

private:
    using Ranks = std::vector<ParticipantPtr>;

    /// The board's calendar, or null when its definition or calendar is missing.
    Data::DefinitionPtr<Data::CalendarData> CalendarOf(std::int32_t leaderboardId) const;
    std::int64_t Now() const;
    bool IsActive(const Data::CalendarData* calendar) const;
    std::int64_t TickAt(const Data::CalendarData* calendar, std::int64_t epochMilliseconds) const;
    bool IsFinished(LeaderboardParticipant& participant, std::int32_t leaderboardId) const;
    bool LeaderboardNeedsRebuilding(Storage::LeaderboardPersistence& board) const;
    ParticipantPtr AddPointsLocked(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points,
                                   std::int64_t id);
    static void Place(const ParticipantPtr& participant, Ranks& ranks, std::int32_t slot, std::int32_t total);
    static void RaiseRanking(const ParticipantPtr& participant, Ranks& ranks, std::int32_t total);
    static void LowerRanking(const ParticipantPtr& participant, Ranks& ranks, std::int32_t total);
    /// An empty rank array of the same length for a board that starts again. The participants it ranked are
    /// finished: a board whose calendar has not begun, or rests between periods, starts again at every call, and
    /// the period that follows counts the same tick as the participants that joined meanwhile, which would
    /// otherwise pass for current without a rank (one of them then took the first place of the board).
    static Ranks Restart(const Ranks& oldRanks);
    static Ranks RebuildRanking(const Ranks& oldRanks);

    std::mutex m_storageLock;
    std::shared_ptr<DataRef<Data::IGameData>> m_gameDataRef;
    std::shared_ptr<InternalLeaderboardStorage> m_storage;
    std::shared_ptr<DataRef<InternalLeaderboardStorage>> m_internalStorageData;
    const Calendar::ICalendarService& m_calendarService;
    const IClock& m_clock;
};

} // namespace Core
