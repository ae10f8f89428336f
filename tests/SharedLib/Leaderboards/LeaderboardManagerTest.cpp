/*
 * These tests cover the leaderboard manager in three areas: collecting point deltas, deciding
 * whether a participation is over, and paying out a claimed reward. The fixture builds one
 * "Weekly" leaderboard with a calendar and three reward tiers. Each test then sets the clock or
 * builds a participant by hand and calls the manager. Points wait in the manager until
 * TryGetDeltas hands them over, while claims end up in the player's inventory, which world.Amount
 * reads back. A claim depends on IsFinished-style state, so claim tests either mark the
 * participant finished or place the clock inside a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Quests/ProgressionWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

constexpr std::int32_t WEEKLY = GetID("Weekly");
constexpr std::int32_t PLAYER = static_cast<std::int32_t>(Testing::InventoryWorld::PLAYER);

// Builds a participation of PLAYER with its id packed the same way as a point delta key. With
// finished left false, only the calendar can end the participation. Rank and rank percent keep
// their defaults, so claim tests that need a tier set them afterwards.
LeaderboardParticipant Participant(std::int32_t leaderboard, std::int64_t joined, bool finished = false)
{
    LeaderboardParticipant participant;
    participant.id = LeaderboardManager::DeltaKey(leaderboard, PLAYER);
    participant.joinEpochMilliseconds = joined;
    participant.finished = finished;
    return participant;
}

class LeaderboardManagerTest : public ::testing::Test
{
protected:
    LeaderboardManagerTest()
    {
        // Windows of 100 s with 50 s of cooldown between them, from the epoch.
        world.Calendar("Weeks", 100, 50);
        auto weekly = world.Data().Add<Data::LeaderboardDefinition>("Weekly");
        weekly->calendar.Set("Weeks");
        Data::LeaderboardReward top;
        // A rank bound is an absolute position, whereas the two tiers below are bounded by
        // percentage of the field.
        top.rankThreshold = 10;
        top.rewardTree.Set("TopTree");
        Data::LeaderboardReward elite;
        elite.rankPercentThreshold = 5.0f;
        elite.rewardTree.Set("EliteTree");
        Data::LeaderboardReward half;
        half.rankPercentThreshold = 50.0f;
        half.rewardTree.Set("HalfTree");
        // The order of this list decides the payout, because a claim takes the first tier that
        // fits. A player at rank 3 with 0.1 per cent meets all three bounds and still gets the
        // "TopTree" reward alone.
        weekly->rewards = {top, elite, half};
        world.RewardTree("TopTree", "Crown", 3);
        world.RewardTree("EliteTree", "Medal", 2);
        world.RewardTree("HalfTree", "Ribbon", 1);
        world.owned.world.StartNewPlayer();
        // Claims are passed this context. Probability::GenerateObtainables throws
        // std::invalid_argument when the context holds no boost map, so an empty one is supplied.
        world.context.Set(Data::Consts::BoostMap, Value(std::make_shared<BoostMap>()));
    }

    Testing::ProgressionWorld world;
};

TEST_F(LeaderboardManagerTest, PointsAddUpByParticipationAndAreHandedOverOnce)
{
    // Two additions under the same leaderboard and player merge into one entry of 5 + 3 = 8, while
    // "Daily" gets an entry of its own.
    world.leaderboards.AddPoints(WEEKLY, PLAYER, 5);
    world.leaderboards.AddPoints(WEEKLY, PLAYER, 3);
    world.leaderboards.AddPoints(GetID("Daily"), PLAYER, 4);
    // A negative participant id keeps its sign, as the server's key does.
    world.leaderboards.AddPoints(1, -2, 1);

    std::shared_ptr<LeaderboardPointDeltas> deltas;
    ASSERT_TRUE(world.leaderboards.TryGetDeltas(deltas));
    // Copied into a vector so that the comparison also checks the iteration order, which here is
    // the order in which the keys first scored.
    const std::vector<std::pair<std::int64_t, std::int64_t>> handed(deltas->begin(), deltas->end());
    // The key holds the leaderboard in the upper 32 bits and the player in the lower ones. For
    // leaderboard 1 and player -2 the sign extension fills the upper half with ones, so the
    // leaderboard's bit is swallowed and the whole key is -2.
    EXPECT_EQ(handed,
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{(std::int64_t{WEEKLY} << 32) | PLAYER, 8},
                                                                  {(std::int64_t{GetID("Daily")} << 32) | PLAYER, 4},
                                                                  {-2, 1}}));

    // The first call emptied the manager, so a second one reports false and also resets the
    // caller's pointer, which still held the earlier deltas.
    EXPECT_FALSE(world.leaderboards.TryGetDeltas(deltas));
    EXPECT_EQ(deltas, nullptr);
}

TEST_F(LeaderboardManagerTest, AParticipationEndsWithTheServerTheCalendarOrItsPeriod)
{
    // Times are in seconds to match the calendar's windows and are turned into milliseconds when
    // used.
    struct Case
    {
        const char* name;
        std::int64_t nowSeconds;
        std::int64_t joinedSeconds;
        bool finishedByServer;
        bool finished;
    };
    // One period lasts 150 s: the first window runs from 0 to 100, its cooldown to 150, and the
    // second window from 150 to 250. At 160 s a window is running again, yet a player who joined
    // at 10 s belongs to the earlier one and is finished. Joining at 155 s and asking at 180 s
    // falls within the same window, so that participation is still open.
    const Case cases[] = {
        {"joined in the running window", 60, 10, false, false},
        {"closed by the server while the window runs", 60, 10, true, true},
        {"the window is cooling down", 120, 10, false, true},
        {"joined in an earlier window", 160, 10, false, true},
        {"joined in this later window", 180, 155, false, false},
    };
    for (const Case& test : cases)
    {
        world.clock.SetUtc(test.nowSeconds * 1000);
        EXPECT_EQ(world.leaderboards.IsFinished(Participant(WEEKLY, test.joinedSeconds * 1000, test.finishedByServer)),
                  test.finished)
            << test.name;
    }
}

TEST_F(LeaderboardManagerTest, AClaimDrawsFromTheFirstTierTheRankMeetsAndGrantsIt)
{
    // The reward is optional because a claim that meets no tier returns nullopt rather than an
    // empty list.
    struct Case
    {
        const char* name;
        std::int32_t rank;
        float rankPercent;
        std::optional<std::vector<Data::Obtainable>> reward;
    };
    const std::int32_t resource = Testing::InventoryWorld::RESOURCE;
    // rankPercent is a fraction while the tier bounds are percentages: 0.04 means 4 per cent and
    // passes the bound of 5. The value 0.5 equals the bound of 50 and still counts, so the bound
    // is inclusive. At 0.6 no tier is left.
    const Case cases[] = {
        {"a rank below the first bound", 3, 0.001f, std::vector{Data::Obtainable(resource, GetID("Crown"), 3)}},
        {"the top five per cent", 40, 0.04f, std::vector{Data::Obtainable(resource, GetID("Medal"), 2)}},
        {"the top half", 300, 0.5f, std::vector{Data::Obtainable(resource, GetID("Ribbon"), 1)}},
        {"no tier", 400, 0.6f, std::nullopt},
    };
    for (const Case& test : cases)
    {
        // The finished flag ends the participation whatever the clock says, so these claims are
        // not refused as still running.
        LeaderboardParticipant participant = Participant(WEEKLY, 0, true);
        participant.rank = test.rank;
        participant.rankPercent = test.rankPercent;
        EXPECT_EQ(world.leaderboards.ClaimRewards(participant, world.context), test.reward) << test.name;
    }
    // The totals show that each claim paid from one tier only: had the first claim also drawn from
    // the lower tiers it meets, Medal and Ribbon would be higher.
    EXPECT_EQ(world.Amount("Crown"), 3);
    EXPECT_EQ(world.Amount("Medal"), 2);
    EXPECT_EQ(world.Amount("Ribbon"), 1);
}

TEST_F(LeaderboardManagerTest, AClaimKeepsNoRecordSoASecondOneGrantsAgain)
{
    LeaderboardParticipant participant = Participant(WEEKLY, 0, true);
    participant.rank = 1;
    // The same unchanged participant is claimed twice, and 3 + 3 Crowns arrive. Preventing a
    // repeated claim is therefore up to the caller.
    const auto first = world.leaderboards.ClaimRewards(participant, world.context);
    const auto second = world.leaderboards.ClaimRewards(participant, world.context);
    EXPECT_EQ(first, second);
    EXPECT_EQ(world.Amount("Crown"), 6);
}

TEST_F(LeaderboardManagerTest, ClaimsOnARunningOrUnknownLeaderboardAreLoggedAndRefused)
{
    // 60 s lies inside the first window, and the participant below joined at 10 s without being
    // closed by the server, so the participation is still running.
    world.clock.SetUtc(60'000);
    {
        const Testing::ExpectLog expected("the leaderboard isn't finished! PlayerID [7] Leaderboard [Weekly]");
        EXPECT_EQ(world.leaderboards.ClaimRewards(Participant(WEEKLY, 10'000), world.context), std::nullopt);
    }
    {
        // "Gone" has no definition. The participant is marked finished so that the refusal comes
        // from the unknown leaderboard and not from the check for a running one.
        const Testing::ExpectLog expected("refused a claim on leaderboard");
        EXPECT_EQ(world.leaderboards.ClaimRewards(Participant(GetID("Gone"), 0, true), world.context), std::nullopt);
    }
    EXPECT_EQ(world.Amount("Crown"), 0);
}

} // namespace
} // namespace Core
