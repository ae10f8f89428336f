/*
 * Keeps leaderboards in memory as arrays of shared participant records, where a record's index is
 * its rank and slot 0 is the top. Points come in through AddPoints or AddDeltas, which create
 * missing records and boards, then move the record past its neighbours. A board's ranking belongs
 * to one calendar tick. No timer ends it: calls that use the board notice the new tick, mark the
 * old records finished and start with empty slots. Finished records stay in their player's list
 * for Finish to delete. Helpers that change records or slots rely on the caller holding
 * m_storageLock.
 */
#include "ClientLib/Offline/LeaderboardService.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Core
{
namespace
{

// Packs the board into the high 32 bits and the participant into the low 32: board 2 and
// participant 5 give 2 * 4294967296 + 5 = 8589934597. Going through unsigned types keeps a
// negative participant id from spreading its sign bits over the board half.
std::int64_t IdOf(std::int32_t leaderboardId, std::int32_t participantId)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(leaderboardId)) << 32) |
                                     static_cast<std::uint32_t>(participantId));
}

// Rank 0 gives 0 and the last rank stays below 1: with a total of 4, ranks 0 to 3 give 0, 0.25,
// 0.5 and 0.75. An empty board gives 0 instead of dividing by zero.
float Percent(std::int32_t rank, std::int32_t total)
{
    return total > 0 ? static_cast<float>(rank) / static_cast<float>(total) : 0.0f;
}

} // namespace

LeaderboardService::LeaderboardService(IDataCenter* dataCenter, std::shared_ptr<DataRef<Data::IGameData>> gameDataRef,
                                       std::shared_ptr<InternalLeaderboardStorage> storage,
                                       const Calendar::ICalendarService& calendars, const IClock& clock)
    : m_gameDataRef(std::move(gameDataRef)), m_storage(std::move(storage)), m_calendarService(calendars), m_clock(clock)
{
    // Without a data center the service works on the same storage; it is just not published.
    if (dataCenter != nullptr)
    {
        m_internalStorageData = dataCenter->CreateData<ILeaderboardStorageData, InternalLeaderboardStorage>(m_storage);
    }
}

// Periods

Data::DefinitionPtr<Data::CalendarData> LeaderboardService::CalendarOf(std::int32_t leaderboardId) const
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        return nullptr;
    }
    const auto board = gameData->GetData<Data::LeaderboardDefinition>(leaderboardId, false);
    if (board == nullptr)
    {
        return nullptr;
    }
    return gameData->GetData<Data::CalendarData>(board->calendar.str(), false);
}

std::int64_t LeaderboardService::Now() const
{
    return m_clock.UtcNowMilliseconds();
}

bool LeaderboardService::IsActive(const Data::CalendarData* calendar) const
{
    return calendar != nullptr && m_calendarService.GetState(calendar) == Calendar::CalendarState::Active;
}

std::int64_t LeaderboardService::TickAt(const Data::CalendarData* calendar, std::int64_t epochMilliseconds) const
{
    return calendar != nullptr ? m_calendarService.GetTickCountBetween(*calendar, epochMilliseconds) : 0;
}

// Despite being const, this stores its answer in the record, and a finished record stays finished.
// The period still runs only if the calendar is active and the join time falls in the current
// tick: joined in tick 4 and asked in tick 5, the record is finished.
bool LeaderboardService::IsFinished(LeaderboardParticipant& participant, std::int32_t leaderboardId) const
{
    if (participant.finished)
    {
        return true;
    }
    const auto calendar = CalendarOf(leaderboardId);
    if (IsActive(calendar.get()) &&
        TickAt(calendar.get(), participant.joinEpochMilliseconds) == TickAt(calendar.get(), Now()))
    {
        return false;
    }
    participant.finished = true;
    return true;
}

// True means the board's record has already been moved to the current tick with a count of zero,
// so the caller must replace the slots under the same lock. The next call in that tick answers
// false if the calendar is active, and a skipped restart would leave old ranks beside a zero
// count. While the calendar is inactive, each call answers true.
bool LeaderboardService::LeaderboardNeedsRebuilding(Storage::LeaderboardPersistence& board) const
{
    const auto calendar = CalendarOf(board.leaderboardId);
    const std::int64_t tick = TickAt(calendar.get(), Now());
    if (tick == board.calendarTicks && IsActive(calendar.get()))
    {
        return false;
    }
    board.calendarTicks = tick;
    board.totalParticipants = 0;
    return true;
}

// Points and ranks

void LeaderboardService::AddDeltas(const tsl::ordered_map<std::int64_t, std::int64_t>& deltas)
{
    // One lock covers the whole batch, so other callers see none or all of it. The order of the
    // deltas matters for ties, since the later of two equal gains ranks higher.
    const std::lock_guard lock(m_storageLock);
    for (const auto& [id, points] : deltas)
    {
        AddPointsLocked(BoardPartOf(id), PlayerPartOf(id), points, id);
    }
}

// Returns the stored record itself, not a copy, so a change made by the caller reaches the
// ranking.
ParticipantPtr LeaderboardService::AddPoints(std::int64_t id, std::int64_t points)
{
    const std::lock_guard lock(m_storageLock);
    return AddPointsLocked(BoardPartOf(id), PlayerPartOf(id), points, id);
}

ParticipantPtr LeaderboardService::AddPoints(std::int32_t leaderboardId, std::int32_t participantId,
                                             std::int64_t points)
{
    const std::lock_guard lock(m_storageLock);
    return AddPointsLocked(leaderboardId, participantId, points, IdOf(leaderboardId, participantId));
}

// Finds or creates the record and its board, applies the points, then restores the rank order with
// one upward or downward pass. The caller holds the lock, and `id` must be the packed form of the
// other two ids.
ParticipantPtr LeaderboardService::AddPointsLocked(std::int32_t leaderboardId, std::int32_t participantId,
                                                   std::int64_t points, std::int64_t id)
{
    InternalLeaderboardStorage& storage = *m_storage;
    std::vector<ParticipantPtr>& participation = storage.participationByPlayer[participantId];
    ParticipantPtr participant;
    for (const ParticipantPtr& record : participation)
    {
        if (record->id == id)
        {
            participant = record;
            break;
        }
    }
    // A finished record takes no more points. While it remains in the player's list it is returned
    // unchanged, even if a new period has begun on the board.
    if (participant != nullptr && IsFinished(*participant, leaderboardId))
    {
        return participant;
    }

    auto board = storage.boardPersistenceById.find(leaderboardId);
    auto ranks = storage.ranksByBoard.find(leaderboardId);
    if (ranks != storage.ranksByBoard.end() && board == storage.boardPersistenceById.end())
    {
        // Without its record the board has no count to rank by: it starts again, with a record.
        Debug::LogError(
            "Ranks were defined but no persistent leaderboard data? This is very wrong, should never happen");
        storage.ranksByBoard.erase(ranks);
        ranks = storage.ranksByBoard.end();
    }
    // Slots and board record are created as a pair, both empty. Any earlier board record is
    // replaced, so its count cannot claim participants that the new slots lack.
    if (ranks == storage.ranksByBoard.end())
    {
        ranks = storage.ranksByBoard.insert_or_assign(leaderboardId, Ranks(STARTING_RANKS_SIZE)).first;
        auto created = std::make_shared<Storage::LeaderboardPersistence>();
        created->leaderboardId = leaderboardId;
        created->calendarTicks = TickAt(CalendarOf(leaderboardId).get(), Now());
        board = storage.boardPersistenceById.insert_or_assign(leaderboardId, std::move(created)).first;
    }
    else if (LeaderboardNeedsRebuilding(*board->second))
    {
        ranks.value() = Restart(ranks->second);
    }
    // Taken after the branches above, since they may insert the slots or swap them for empty ones.
    Ranks& slots = ranks.value();
    Storage::LeaderboardPersistence& persistence = *board->second;

    if (participant != nullptr)
    {
        participant->points += points;
    }
    else
    {
        participant = std::make_shared<LeaderboardParticipant>();
        participant->id = id;
        // A newcomer starts one past the last rank: with three ranked at 0 to 2 it gets rank 3,
        // and the total becomes 4. Its slot is still empty here; the Place that ends RaiseRanking
        // or LowerRanking fills it.
        participant->rank = persistence.totalParticipants;
        participant->points = points;
        participant->joinEpochMilliseconds = Now();
        participation.push_back(participant);
        ++persistence.totalParticipants;
        // The first participant has no neighbour to compare with and goes straight into the top
        // slot.
        if (participant->rank == 0)
        {
            slots[0] = participant;
            storage.Change(participant);
            return participant;
        }
    }
    storage.Change(participant);
    // Must come before the ranking pass, which writes to the newcomer's slot. With 4 slots and a
    // fifth participant the array grows to 8. One doubling is enough because a call adds at most
    // one participant.
    if (static_cast<std::size_t>(persistence.totalParticipants) > slots.size())
    {
        slots = RebuildRanking(slots);
    }
    // The sign of the change picks the direction, as one change can break the order on one side
    // only. Zero takes the downward pass, so it does not lift a record over others with equal
    // points.
    if (points >= 1)
    {
        RaiseRanking(participant, slots, persistence.totalParticipants);
    }
    else
    {
        LowerRanking(participant, slots, persistence.totalParticipants);
    }
    return participant;
}

// Keeps slot and rank in step, which both ranking passes rely on to find their starting point. The
// percentage uses the total passed in at this moment.
void LeaderboardService::Place(const ParticipantPtr& participant, Ranks& ranks, std::int32_t slot, std::int32_t total)
{
    ranks[static_cast<std::size_t>(slot)] = participant;
    participant->rank = slot;
    participant->rankPercent = Percent(slot, total);
}

// Needs the record's rank to be its slot and the slots above it to be filled. With 90, 70 and 50
// points, the last gaining 20 has 70: it passes the equal 70, stops below 90 and ends at rank 1,
// while the other 70 moves to rank 2.
void LeaderboardService::RaiseRanking(const ParticipantPtr& participant, Ranks& ranks, std::int32_t total)
{
    std::int32_t slot = participant->rank;
    // Equal points pass: the participant changed last ranks higher.
    while (slot > 0 && participant->points >= ranks[static_cast<std::size_t>(slot) - 1]->points)
    {
        Place(ranks[static_cast<std::size_t>(slot) - 1], ranks, slot, total);
        --slot;
    }
    Place(participant, ranks, slot, total);
}

// Mirror of RaiseRanking, except that a tie stops the move. With 90, 70 and 50 points, the first
// dropping to 70 stays at rank 0; dropping to 60 it passes the 70 and ends at rank 1, above the
// 50.
void LeaderboardService::LowerRanking(const ParticipantPtr& participant, Ranks& ranks, std::int32_t total)
{
    std::int32_t slot = participant->rank;
    while (slot + 1 < total && static_cast<std::size_t>(slot) + 1 < ranks.size())
    {
        const ParticipantPtr& below = ranks[static_cast<std::size_t>(slot) + 1];
        if (below == nullptr || participant->points >= below->points)
        {
            break;
        }
        Place(below, ranks, slot, total);
        ++slot;
    }
    Place(participant, ranks, slot, total);
}

// Ends the period for the ranked records and returns empty slots of the same size. The records
// themselves live on in their players' lists. Stopping at the first empty slot is enough because
// ranked records are packed from slot 0 without gaps.
LeaderboardService::Ranks LeaderboardService::Restart(const Ranks& oldRanks)
{
    for (const ParticipantPtr& ranked : oldRanks)
    {
        if (ranked == nullptr)
        {
            break;
        }
        ranked->finished = true;
    }
    return Ranks(oldRanks.size());
}

// Doubles the slots and keeps each record at its index, so no rank changes. The copy can stop at
// the first empty slot because nothing is ranked after it.
LeaderboardService::Ranks LeaderboardService::RebuildRanking(const Ranks& oldRanks)
{
    Ranks ranks(oldRanks.size() * 2);
    for (std::size_t i = 0; i < oldRanks.size(); ++i)
    {
        ranks[i] = oldRanks[i];
        if (oldRanks[i] == nullptr)
        {
            break;
        }
    }
    return ranks;
}

// Queries

ParticipantPtr LeaderboardService::GetParticipant(std::int32_t leaderboardId, std::int32_t participantId)
{
    const std::lock_guard lock(m_storageLock);
    const auto found = m_storage->participationByPlayer.find(participantId);
    if (found == m_storage->participationByPlayer.end())
    {
        return nullptr;
    }
    const std::int64_t id = IdOf(leaderboardId, participantId);
    for (const ParticipantPtr& record : found->second)
    {
        if (record->id == id)
        {
            return record;
        }
    }
    return nullptr;
}

std::vector<ParticipantPtr> LeaderboardService::GetParticipants(std::int32_t leaderboardId, std::int32_t rank,
                                                                std::int32_t range)
{
    const std::lock_guard lock(m_storageLock);
    InternalLeaderboardStorage& storage = *m_storage;
    auto ranks = storage.ranksByBoard.find(leaderboardId);
    const auto board = storage.boardPersistenceById.find(leaderboardId);
    std::vector<ParticipantPtr> participants;
    if (ranks == storage.ranksByBoard.end() || board == storage.boardPersistenceById.end())
    {
        return participants;
    }
    // Even a read can start the new period, so the old period's ranking is not handed out after
    // its tick has passed.
    if (LeaderboardNeedsRebuilding(*board->second))
    {
        ranks.value() = Restart(ranks->second);
    }
    const std::int32_t total = board->second->totalParticipants;
    if (total <= 0)
    {
        return participants;
    }
    // A rank past the end is pulled back to the last one, and the window is cut at both ends. With
    // 10 participants, rank 50 and range 2, the centre is 9 and ranks 7 to 9 are returned.
    const std::int32_t around = std::min(rank, total - 1);
    const std::int32_t first = std::max(0, around - range);
    const std::int32_t last = std::min(total - 1, around + range);
    for (std::int32_t i = first; i <= last; ++i)
    {
        if (const ParticipantPtr& entry = ranks->second[static_cast<std::size_t>(i)])
        {
            participants.push_back(entry);
        }
    }
    return participants;
}

std::vector<ParticipantPtr> LeaderboardService::GetParticipation(std::int32_t participantId)
{
    const std::lock_guard lock(m_storageLock);
    std::vector<ParticipantPtr> copy;
    const auto found = m_storage->participationByPlayer.find(participantId);
    if (found == m_storage->participationByPlayer.end())
    {
        return copy;
    }
    for (const ParticipantPtr& record : found->second)
    {
        // Called for its side effect: it brings the record's finished flag up to date before the
        // caller sees it. The result is not needed, as finished and running records are both
        // returned.
        IsFinished(*record, BoardPartOf(record->id));
        // The list is a copy, but its entries are the stored records.
        copy.push_back(record);
    }
    return copy;
}

// Deletes a record whose period is over. While the period runs it changes nothing and returns
// false; otherwise it returns what the storage reports for the deletion.
bool LeaderboardService::Finish(const ParticipantPtr& participant)
{
    const std::lock_guard lock(m_storageLock);
    const std::int32_t leaderboardId = BoardPartOf(participant->id);
    if (!IsFinished(*participant, leaderboardId))
    {
        return false;
    }
    const bool removed = m_storage->Delete(participant);
    InternalLeaderboardStorage& storage = *m_storage;
    const auto board = storage.boardPersistenceById.find(leaderboardId);
    // The deleted record may still stand in the old period's slots if nothing has touched the
    // board since. Restarting drops those slots and marks the others in them finished.
    if (board != storage.boardPersistenceById.end() && LeaderboardNeedsRebuilding(*board->second))
    {
        const auto ranks = storage.ranksByBoard.find(leaderboardId);
        storage.ranksByBoard.insert_or_assign(
            leaderboardId, ranks != storage.ranksByBoard.end() ? Restart(ranks->second) : Ranks(STARTING_RANKS_SIZE));
    }
    return removed;
}

void LeaderboardService::ForgetPlayer(std::int32_t playerId)
{
    const std::lock_guard lock(m_storageLock);
    InternalLeaderboardStorage& storage = *m_storage;
    const auto found = storage.participationByPlayer.find(playerId);
    if (found == storage.participationByPlayer.end())
    {
        return;
    }
    // Iterating over a copy keeps the loop valid whatever Delete does to the stored list, and
    // keeps the records alive until the end.
    const std::vector<ParticipantPtr> records = found->second;
    for (const ParticipantPtr& record : records)
    {
        const std::int32_t leaderboardId = BoardPartOf(record->id);
        auto ranks = storage.ranksByBoard.find(leaderboardId);
        const auto board = storage.boardPersistenceById.find(leaderboardId);
        if (ranks != storage.ranksByBoard.end() && board != storage.boardPersistenceById.end())
        {
            Ranks& slots = ranks.value();
            // Searches for the record itself instead of using its rank: a record from an earlier
            // period still carries a rank, but that slot may now belong to someone else.
            const auto at = std::find(slots.begin(), slots.end(), record);
            if (at != slots.end())
            {
                // Lowered before the moves so that the new percentages use the new count. Removing
                // B from A, B, C, D moves C to rank 1 and D to rank 2, empties slot 3 and leaves a
                // total of 3, so C gets 1/3.
                const std::int32_t total = board->second->totalParticipants - 1;
                auto slot = static_cast<std::int32_t>(at - slots.begin());
                while (static_cast<std::size_t>(slot) + 1 < slots.size() &&
                       slots[static_cast<std::size_t>(slot) + 1] != nullptr)
                {
                    Place(slots[static_cast<std::size_t>(slot) + 1], slots, slot, total);
                    ++slot;
                }
                slots[static_cast<std::size_t>(slot)] = nullptr;
                board->second->totalParticipants = total;
            }
        }
        // Runs for records outside the current slots too, so finished ones are deleted as well.
        storage.Delete(record);
    }
    storage.SaveAll();
}

// Loading and saving

void LeaderboardService::Load()
{
    std::vector<ParticipantPtr> participants;
    std::vector<BoardPtr> boards;
    // Read into local lists before locking, so other callers wait only while the results are
    // merged.
    m_storage->LoadAll(participants, boards);
    const std::lock_guard lock(m_storageLock);
    InternalLeaderboardStorage& storage = *m_storage;

    tsl::ordered_map<std::int32_t, std::vector<ParticipantPtr>> ranked;
    for (const BoardPtr& board : boards)
    {
        const auto calendar = CalendarOf(board->leaderboardId);
        if (IsActive(calendar.get()) && board->calendarTicks == TickAt(calendar.get(), Now()))
        {
            storage.boardPersistenceById.insert_or_assign(board->leaderboardId, board);
            // Adds an empty list even if no participant follows, so that a kept board also gets
            // its slots below.
            ranked[board->leaderboardId];
        }
    }
    for (const ParticipantPtr& participant : participants)
    {
        const std::int32_t leaderboardId = BoardPartOf(participant->id);
        const auto kept = ranked.find(leaderboardId);
        const auto calendar = CalendarOf(leaderboardId);
        // A record is ranked only if its board was kept and it joined in that board's tick. Others
        // are marked finished but still filed under their player, where Finish can find them.
        if (kept != ranked.end() && TickAt(calendar.get(), participant->joinEpochMilliseconds) ==
                                        storage.boardPersistenceById.at(leaderboardId)->calendarTicks)
        {
            ranked[leaderboardId].push_back(participant);
        }
        else
        {
            participant->finished = true;
        }
        storage.participationByPlayer[PlayerPartOf(participant->id)].push_back(participant);
    }
    for (auto it = ranked.begin(); it != ranked.end(); ++it)
    {
        const std::int32_t leaderboardId = it->first;
        std::vector<ParticipantPtr>& list = it.value();
        // The count is what was read back: a stored count above it would leave empty ranks among the ranked.
        const auto total = static_cast<std::int32_t>(list.size());
        storage.boardPersistenceById.at(leaderboardId)->totalParticipants = total;
        // Most points first; equal points in id order, so that a reload ranks them the same every time.
        std::sort(list.begin(), list.end(), [](const ParticipantPtr& a, const ParticipantPtr& b)
                  { return a->points != b->points ? a->points > b->points : a->id < b->id; });
        // Rounds up to the next multiple of the starting size above the total, leaving at least
        // one free slot. If that size were 4, totals of 0 and 3 would give 4 slots and a total of
        // 4 would give 8.
        Ranks slots(STARTING_RANKS_SIZE * (static_cast<std::size_t>(total) / STARTING_RANKS_SIZE + 1));
        for (std::int32_t i = 0; i < total; ++i)
        {
            Place(list[static_cast<std::size_t>(i)], slots, i, total);
        }
        storage.ranksByBoard.insert_or_assign(leaderboardId, std::move(slots));
    }
}

// Empties the three maps together, since slots without a board record count as an error in
// AddPointsLocked. It does not save.
void LeaderboardService::Clear()
{
    const std::lock_guard lock(m_storageLock);
    m_storage->ranksByBoard.clear();
    m_storage->participationByPlayer.clear();
    m_storage->boardPersistenceById.clear();
}

bool LeaderboardService::SaveAll()
{
    // Holding the lock keeps points and ranks from changing while they are being saved.
    const std::lock_guard lock(m_storageLock);
    return m_storage->SaveAll();
}

} // namespace Core
