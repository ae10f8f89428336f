/*
 * Tests the service that keeps players' points and ranks on boards whose periods follow a
 * calendar. Each test picks a storage, either in memory or backed by a temporary folder, and
 * builds a service over it. Points go in through AddPoints, and ranks, counting from 0 at the top,
 * are read back from the participants. Advancing the fake clock ends a period, and a new service
 * that loads from the same folder shows what was saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ClientLib/Offline/LeaderboardService.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

using namespace Core;

namespace
{

// The calendar starts 1000 ms in the past, so advancing by this much crosses exactly one period
// boundary.
constexpr std::int64_t PERIOD = 60'000;

class LeaderboardServiceTest : public ::testing::Test
{
protected:
    LeaderboardServiceTest()
    {
        calendar = data.Add<Data::CalendarData>("Weekly");
        calendar->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - 1000;
        calendar->DurationMilliseconds = PERIOD;
        // Enough repeats that the whole span outlasts the start date, which the tick count asks for.
        calendar->RepeatNumber = 1'000'000'000;
        data.Add<Data::LeaderboardDefinition>("Arena")->calendar = "Weekly";
    }

    // The data center is left null here; the one test that needs it constructs its own service.
    std::unique_ptr<LeaderboardService> Service(std::shared_ptr<InternalLeaderboardStorage> storage)
    {
        return std::make_unique<LeaderboardService>(nullptr, data.reference, std::move(storage), calendars, clock);
    }

    // Returns a new storage object over the same folder each time, so a reload sees what was
    // written to disk and nothing held in memory.
    std::shared_ptr<EngineLeaderboardStorage> Stored()
    {
        return std::make_shared<EngineLeaderboardStorage>(folder.Path());
    }

    /// The board's ranked participants, checked to sit in their own rank's slot.
    std::vector<ParticipantPtr> Ranked(LeaderboardService& service)
    {
        // Asks from the top with a range far above the number of participants in these tests,
        // which returns the whole board.
        const std::vector<ParticipantPtr> ranked = service.GetParticipants(BOARD, 0, 100000);
        for (std::size_t i = 0; i < ranked.size(); ++i)
        {
            EXPECT_EQ(ranked[i]->rank, static_cast<std::int32_t>(i));
        }
        return ranked;
    }

    // Must be the id of the name used for the definition above, since the service finds a board's
    // calendar through it.
    static constexpr std::int32_t BOARD = GetID("Arena");
    Testing::TempFolder folder;
    Testing::TestGameData data;
    Testing::FakeClock clock;
    Calendar::CalendarService calendars{clock};
    // Kept so that a test can move the start date after the fixture has set it.
    std::shared_ptr<Data::CalendarData> calendar;
};

std::vector<std::int64_t> Points(const std::vector<ParticipantPtr>& participants)
{
    std::vector<std::int64_t> points;
    for (const auto& participant : participants)
    {
        points.push_back(participant->points);
    }
    return points;
}

} // namespace

TEST_F(LeaderboardServiceTest, RanksEqualAPlainSortAfterRandomUpdatesAndAReload)
{
    auto service = Service(Stored());
    service->Load();
    // The fixed seed makes each run draw the same updates. With 300 participants and 3000 updates,
    // each gets about ten, rising and falling.
    std::mt19937 draws(7);
    std::uniform_int_distribution<std::int32_t> who(1, 300);
    std::uniform_int_distribution<std::int64_t> delta(-50, 100);
    std::map<std::int32_t, std::int64_t> expected;
    for (int i = 0; i < 3000; ++i)
    {
        const std::int32_t participant = who(draws);
        const std::int64_t points = delta(draws);
        expected[participant] += points;
        EXPECT_EQ(service->AddPoints(BOARD, participant, points)->points, expected[participant]);
    }
    std::vector<std::int64_t> sorted;
    for (const auto& [participant, points] : expected)
    {
        sorted.push_back(points);
    }
    // Sorting through reverse iterators puts the highest points first. Points alone are compared,
    // because a plain sort does not say how tied participants are ordered.
    std::sort(sorted.rbegin(), sorted.rend());
    EXPECT_EQ(Points(Ranked(*service)), sorted);
    ASSERT_TRUE(service->SaveAll());

    auto reloaded = Service(Stored());
    reloaded->Load();
    EXPECT_EQ(Points(Ranked(*reloaded)), sorted);
    EXPECT_EQ(reloaded->GetParticipant(BOARD, 5)->points, expected[5]);
}

TEST_F(LeaderboardServiceTest, APeriodThatEndsFinishesItsParticipantsAndTheNextStartsAfresh)
{
    auto service = Service(std::make_shared<InternalLeaderboardStorage>());
    service->AddPoints(BOARD, 1, 50);
    service->AddPoints(BOARD, 2, 70);
    EXPECT_EQ(service->GetParticipant(BOARD, 1)->rank, 1);
    // Finishing is refused while the period still runs.
    EXPECT_FALSE(service->Finish(service->GetParticipant(BOARD, 1)));

    clock.Advance(PERIOD);
    // Nothing told the service that time has passed; the participant must still come back as
    // finished on this call.
    const auto participation = service->GetParticipation(1);
    ASSERT_EQ(participation.size(), 1u);
    EXPECT_TRUE(participation[0]->finished);
    EXPECT_EQ(service->AddPoints(BOARD, 1, 10)->points, 50) << "a finished participant gains nothing";

    // Finishing releases the old standing: the player's next points start from 0, giving 5 and not
    // 55.
    ASSERT_TRUE(service->Finish(participation[0]));
    EXPECT_TRUE(service->GetParticipants(BOARD, 0, 10).empty());
    const ParticipantPtr fresh = service->AddPoints(BOARD, 1, 5);
    EXPECT_EQ(fresh->points, 5);
    EXPECT_EQ(fresh->rank, 0);
    EXPECT_EQ(service->GetParticipants(BOARD, 0, 10).size(), 1u);
}

// Before its calendar begins a board starts again at every call, and its first period counts the same tick as the
// participants that joined meanwhile: they are finished, so none of them holds a rank it no longer has.
TEST_F(LeaderboardServiceTest, ParticipantsOfABoardThatHadNotBegunAreFinishedWhenItBegins)
{
    calendar->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() + PERIOD;
    auto service = Service(std::make_shared<InternalLeaderboardStorage>());
    service->AddPoints(BOARD, 1, 1000);
    service->AddPoints(BOARD, 2, 100);
    EXPECT_TRUE(service->GetParticipants(BOARD, 0, 10).empty()) << "a board that has not begun ranks nobody";

    // One millisecond into the first period, so the board has only just begun.
    clock.Advance(PERIOD + 1);
    EXPECT_EQ(service->AddPoints(BOARD, 1, -100)->points, 1000) << "the early participant is finished";
    EXPECT_TRUE(service->Finish(service->GetParticipant(BOARD, 1)));
    EXPECT_TRUE(service->Finish(service->GetParticipant(BOARD, 2)));
    service->AddPoints(BOARD, 3, 500);
    service->AddPoints(BOARD, 1, 1000);
    // Once finished, player 1 starts again: 1000 - 800 leaves 200, below player 3's 500. The early
    // 1000 points play no part.
    service->AddPoints(BOARD, 1, -800);
    EXPECT_EQ(Points(Ranked(*service)), (std::vector<std::int64_t>{500, 200}));
}

TEST_F(LeaderboardServiceTest, ABoardWithoutItsRecordOrWithTooHighACountStillRanksWhatItHas)
{
    auto storage = std::make_shared<InternalLeaderboardStorage>();
    // Four empty rank slots without a board record: the slots' number must not be taken for a
    // number of participants.
    storage->ranksByBoard.insert_or_assign(BOARD, std::vector<ParticipantPtr>(4));
    auto service = Service(storage);
    {
        Testing::ExpectLog missing("Ranks were defined but no persistent leaderboard data?");
        EXPECT_EQ(service->AddPoints(BOARD, 1, 10)->rank, 0);
    }
    EXPECT_EQ(storage->boardPersistenceById.at(BOARD)->totalParticipants, 1);
    service->AddPoints(BOARD, 2, 20);
    service->AddPoints(BOARD, 3, 30);

    // A stored count above the stored rows: the rows read back are what is ranked.
    auto written = Stored();
    std::vector<ParticipantPtr> none;
    std::vector<BoardPtr> boards;
    // The new storage is loaded, while still empty, before rows are put into it by hand.
    written->LoadAll(none, boards);
    for (const auto& participant : service->GetParticipants(BOARD, 0, 10))
    {
        written->participationByPlayer[PlayerPartOf(participant->id)].push_back(participant);
        // Each row goes into the player's list and is also marked as changed, so that SaveAll
        // writes it.
        written->Change(participant);
    }
    written->boardPersistenceById.insert_or_assign(BOARD, storage->boardPersistenceById.at(BOARD));
    // Claims ten participants where three rows are saved.
    written->boardPersistenceById.at(BOARD)->totalParticipants = 10;
    ASSERT_TRUE(written->SaveAll());

    auto reloaded = Service(Stored());
    reloaded->Load();
    EXPECT_EQ(Points(Ranked(*reloaded)), (std::vector<std::int64_t>{30, 20, 10}));
    // Behind 30, 20 and 10 the newcomer takes rank 3; trusting the stored count would have placed
    // it at 10.
    EXPECT_EQ(reloaded->AddPoints(BOARD, 4, 5)->rank, 3);
}

TEST_F(LeaderboardServiceTest, TiesRankPercentsWindowsAndAFullRankArray)
{
    auto storage = std::make_shared<InternalLeaderboardStorage>();
    auto service = Service(storage);
    const ParticipantPtr a = service->AddPoints(BOARD, 1, 10);
    EXPECT_EQ(a->rank, 0);
    EXPECT_EQ(a->rankPercent, 0.0f);
    const ParticipantPtr b = service->AddPoints(BOARD, 2, 20);
    EXPECT_EQ(b->rank, 0);
    // The earlier pointer shows the new rank without being fetched again, because the service
    // updates the participant in place.
    EXPECT_EQ(a->rank, 1);
    // The percent is the rank over the number of participants: 1 of 2 gives 0.5.
    EXPECT_EQ(a->rankPercent, 0.5f);

    const ParticipantPtr c = service->AddPoints(BOARD, 3, 20);
    EXPECT_EQ(c->rank, 0) << "equal points: the one changed last ranks higher";
    service->AddPoints(BOARD, 3, 0);
    EXPECT_EQ(c->rank, 0) << "no points lost: it stays above the one it ties with";
    // 20 - 15 leaves 5, below the others' 20 and 10, so it drops two places at once.
    service->AddPoints(BOARD, 3, -15);
    EXPECT_EQ(c->rank, 2) << "it falls past everyone with more points";

    for (std::int32_t id = 4; id <= 10; ++id)
    {
        service->AddPoints(BOARD, id, 1);
    }
    std::vector<std::int32_t> window;
    // Rank 1000 lies past the end, so the window centres on the last of the ten, rank 9, and
    // reaches two ranks up: 7, 8 and 9.
    for (const ParticipantPtr& participant : service->GetParticipants(BOARD, 1000, 2))
    {
        window.push_back(participant->rank);
    }
    EXPECT_EQ(window, (std::vector<std::int32_t>{7, 8, 9}));

    const auto full = static_cast<std::int32_t>(LeaderboardService::STARTING_RANKS_SIZE);
    for (std::int32_t id = 11; id <= full + 1; ++id)
    {
        // Points fall as the id grows, so each newcomer lands at the bottom. The last one exceeds
        // the starting array by one, which makes it double.
        service->AddPoints(BOARD, id, -id);
    }
    EXPECT_EQ(storage->ranksByBoard.at(BOARD).size(), 2 * LeaderboardService::STARTING_RANKS_SIZE);
    EXPECT_EQ(service->GetParticipant(BOARD, full + 1)->rank, full);
}

TEST_F(LeaderboardServiceTest, ABoardOfAnEndedPeriodLoadsWithoutRanksAndItsParticipantsFinished)
{
    {
        auto service = Service(Stored());
        service->Load();
        service->AddPoints(BOARD, 1, 10);
        service->AddPoints(BOARD, 2, 20);
        ASSERT_TRUE(service->SaveAll());
    }
    clock.Advance(PERIOD);
    auto reloaded = Service(Stored());
    reloaded->Load();
    // The ended period leaves no ranks, but the standings survive as finished ones so that they
    // can still be claimed.
    EXPECT_TRUE(reloaded->GetParticipants(BOARD, 0, 10).empty());
    for (const std::int32_t id : {1, 2})
    {
        const auto participation = reloaded->GetParticipation(id);
        ASSERT_EQ(participation.size(), 1u);
        EXPECT_TRUE(participation[0]->finished);
    }
}

TEST_F(LeaderboardServiceTest, AForgottenPlayerLeavesEveryBoardAndThoseBelowMoveUp)
{
    auto service = Service(Stored());
    service->Load();
    service->AddPoints(BOARD, 1, 30);
    service->AddPoints(BOARD, 2, 20);
    service->AddPoints(BOARD, 3, 10);
    ASSERT_TRUE(service->SaveAll());

    service->ForgetPlayer(2);
    EXPECT_EQ(service->GetParticipant(BOARD, 2), nullptr);
    EXPECT_EQ(Points(Ranked(*service)), (std::vector<std::int64_t>{30, 10}));
    // After the removal 30 and 10 hold ranks 0 and 1, so 5 comes in at 2; an unchanged count would
    // give 3.
    EXPECT_EQ(service->AddPoints(BOARD, 4, 5)->rank, 2) << "the count went down with it";
    ASSERT_TRUE(service->SaveAll());

    auto reloaded = Service(Stored());
    reloaded->Load();
    EXPECT_EQ(reloaded->GetParticipant(BOARD, 2), nullptr) << "the forgetting was saved";
    EXPECT_EQ(Points(Ranked(*reloaded)), (std::vector<std::int64_t>{30, 10, 5}));
    reloaded->ForgetPlayer(9);
    EXPECT_EQ(Points(Ranked(*reloaded)), (std::vector<std::int64_t>{30, 10, 5})) << "an unknown player changes nothing";
}

TEST_F(LeaderboardServiceTest, TheStoreIsPublishedInTheDataCenterAndClearEmptiesIt)
{
    DataCenter center;
    auto storage = std::make_shared<InternalLeaderboardStorage>();
    LeaderboardService service(&center, data.reference, storage, calendars, clock);
    const auto published = center.RetrieveData<ILeaderboardStorageData>();
    ASSERT_NE(published, nullptr);
    // The published reference is the very storage passed in, so readers in the data center see the
    // service's changes.
    EXPECT_EQ(published->Ref().get(), storage.get());

    service.AddPoints(BOARD, 1, 30);
    service.Clear();
    EXPECT_TRUE(storage->ranksByBoard.empty());
    EXPECT_TRUE(storage->participationByPlayer.empty());
    EXPECT_TRUE(storage->boardPersistenceById.empty());
    EXPECT_EQ(service.AddPoints(BOARD, 2, 5)->rank, 0) << "the board starts again from nothing";
}
