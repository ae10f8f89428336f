/*
 * Tests a leaderboard store whose maps of participants and boards are filled by the caller and
 * written to a database file by SaveAll. Results are read back through a second storage on the
 * same folder, so they come from the disk and not from memory. One test follows changes, adds and
 * deletes through two saves. The other fails the writes of a save in turn and checks that the file
 * keeps its old state until a repeated save succeeds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/FaultyFiles.h"
#include "ClientLib/Stores/LeaderboardStorage.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

using Core::EngineLeaderboardStorage;
using Core::ParticipantPtr;

namespace
{

ParticipantPtr Participant(std::int32_t board, std::int32_t player, std::int64_t points)
{
    auto participant = std::make_shared<Core::LeaderboardParticipant>();
    // The board fills the upper 32 bits and the player the lower: board 7 and player 99 give 7 *
    // 4294967296 + 99 = 30064771171. The unsigned cast keeps a negative player from spreading its
    // sign into the board's bits.
    participant->id = static_cast<std::int64_t>((static_cast<std::uint64_t>(board) << 32) | std::uint32_t(player));
    participant->points = points;
    participant->rank = player;
    participant->rankPercent = 0.5f;
    participant->joinEpochMilliseconds = 1'700'000'000'000;
    return participant;
}

Core::BoardPtr Board(std::int32_t id, std::int32_t total)
{
    auto board = std::make_shared<Core::Storage::LeaderboardPersistence>();
    board->leaderboardId = id;
    board->calendarTicks = 3;
    board->totalParticipants = total;
    return board;
}

// (id, points) of every stored participant, and (board id, total) of every board, sorted.
using Snapshot = std::pair<std::vector<std::pair<std::int64_t, std::int64_t>>, std::vector<std::pair<int, int>>>;

Snapshot Read(const std::filesystem::path& dataFolder)
{
    // A storage of its own sees only what has been written, even while the one under test still
    // holds unsaved changes.
    EngineLeaderboardStorage storage(dataFolder);
    std::vector<ParticipantPtr> participants;
    std::vector<Core::BoardPtr> boards;
    storage.LoadAll(participants, boards);
    Snapshot snapshot;
    for (const auto& p : participants)
    {
        snapshot.first.emplace_back(p->id, p->points);
    }
    for (const auto& b : boards)
    {
        snapshot.second.emplace_back(b->leaderboardId, b->totalParticipants);
    }
    // Sorted so that comparisons do not depend on the order in which rows are loaded.
    std::sort(snapshot.first.begin(), snapshot.first.end());
    std::sort(snapshot.second.begin(), snapshot.second.end());
    return snapshot;
}

// Registers the participants with the base maps as the service does, and reports them changed.
void Join(EngineLeaderboardStorage& storage, const std::vector<ParticipantPtr>& participants)
{
    for (const auto& participant : participants)
    {
        // Delete refuses a participant that is not registered on its board, so reporting the
        // change alone would not be enough.
        storage.participationByPlayer[Core::PlayerPartOf(participant->id)].push_back(participant);
        storage.Change(participant);
    }
}

} // namespace

TEST(LeaderboardStorageTest, SavedChangesAddsAndDeletesComeBackAfterAReload)
{
    Testing::TempFolder folder;
    EngineLeaderboardStorage storage(folder.Path());
    std::vector<ParticipantPtr> participants;
    std::vector<Core::BoardPtr> boards;
    storage.LoadAll(participants, boards);
    EXPECT_TRUE(participants.empty());

    const auto a = Participant(7, 1234, 10);
    const auto b = Participant(7, 99, 20);
    Join(storage, {a, b});
    storage.boardPersistenceById.insert_or_assign(7, Board(7, 2));
    ASSERT_TRUE(storage.SaveAll());

    a->points = 15;
    storage.Change(a);
    EXPECT_TRUE(storage.Delete(b));
    // The board is edited in place with no call to report it, so the next SaveAll has to pick up
    // the new total by itself.
    storage.boardPersistenceById.at(7)->totalParticipants = 1;
    {
        Testing::ExpectLog unknown(
            "Leaderboard Storage asked to remove a user [5] not registered on a leaderboard [7]");
        // Player 5 was never joined: the call logs, returns false and must leave the following
        // save unaffected.
        EXPECT_FALSE(storage.Delete(Participant(7, 5, 0)));
    }
    ASSERT_TRUE(storage.SaveAll());

    const Snapshot stored = Read(folder.Path());
    EXPECT_EQ(stored.first, (std::vector<std::pair<std::int64_t, std::int64_t>>{{a->id, 15}}));
    EXPECT_EQ(stored.second, (std::vector<std::pair<int, int>>{{7, 1}}));
    // A snapshot holds only ids and points, so the remaining fields are checked on a load of their
    // own. 0.5 is exact in binary, which allows the plain comparison.
    std::vector<ParticipantPtr> again;
    EngineLeaderboardStorage reader(folder.Path());
    reader.LoadAll(again, boards);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->rankPercent, 0.5f);
    EXPECT_EQ(again[0]->joinEpochMilliseconds, 1'700'000'000'000);
}

TEST(LeaderboardStorageTest, AFailedSaveLeavesTheOldStateAndTheNextSaveWritesItAll)
{
    Testing::TempFolder folder;
    const auto file = Core::DBUtils::DatabasePath(folder.Path(), "leaderboards.db");
    Testing::FaultyFiles faults;
    for (int n = 1;; ++n)
    {
        SCOPED_TRACE(n);
        // Every round starts without a database, so that write n falls at the same place in the
        // same sequence. The storage of the round before is already destroyed.
        std::filesystem::remove_all(folder.Path() / "LocalData");
        EngineLeaderboardStorage storage(folder.Path());
        std::vector<ParticipantPtr> participants;
        std::vector<Core::BoardPtr> boards;
        storage.LoadAll(participants, boards);
        Join(storage, {Participant(7, 1, 1), Participant(7, 2, 2)});
        storage.boardPersistenceById.insert_or_assign(7, Board(7, 2));
        ASSERT_TRUE(storage.SaveAll());
        // Read before the fault is armed, so that this load's own file calls are not counted.
        const Snapshot before = Read(folder.Path());

        // The second save mixes a new participant on an old board, a new board with its first
        // participant, and a changed total.
        Join(storage, {Participant(7, 3, 3), Participant(8, 1, 4)});
        storage.boardPersistenceById.insert_or_assign(8, Board(8, 1));
        storage.boardPersistenceById.at(7)->totalParticipants = 3;
        faults.FailWrite(n);
        bool saved = false;
        {
            Testing::ExpectLog failure("I/O error", 0);
            saved = storage.SaveAll();
        }
        // Read before FailWrite(0) clears it. The fault is then disarmed so that the checks and
        // the second save can write.
        const bool failed = faults.Failed();
        faults.FailWrite(0);
        EXPECT_EQ(Testing::IntegrityOf(file), "ok");
        if (!saved)
        {
            EXPECT_EQ(Read(folder.Path()), before);
            // Nothing is reported again before this save, so the failed one must have kept its
            // pending changes.
            ASSERT_TRUE(storage.SaveAll());
        }
        const Snapshot after = Read(folder.Path());
        // Holds whether the save worked at once or on the second try: two participants from the
        // first save and two from the next.
        EXPECT_EQ(after.first.size(), 4u);
        EXPECT_EQ(after.second, (std::vector<std::pair<int, int>>{{7, 3}, {8, 1}}));
        // The save had fewer than n writes, so each of them has had its turn at failing.
        if (!failed)
        {
            break;
        }
    }
}
