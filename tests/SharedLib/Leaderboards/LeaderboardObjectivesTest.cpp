/*
 * These tests check how a leaderboard's objectives come and go as inventory rows while its
 * calendar moves on, and how completing them scores points. VerifyAt sets the clock and runs the
 * verification, which creates rows in a running window and withdraws them outside it. Items given
 * to the player then advance the rows, and completions reach the leaderboard manager as point
 * deltas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "SharedLib/Quests/ProgressionWorld.h"

namespace Core
{
namespace
{

constexpr std::int32_t SPRING = GetID("Spring");
constexpr std::int32_t PLAYER = static_cast<std::int32_t>(Testing::InventoryWorld::PLAYER);

using Rows = std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>>;

class LeaderboardObjectivesTest : public ::testing::Test
{
protected:
    LeaderboardObjectivesTest()
    {
        // From 10 s on: windows of 100 s, each followed by 50 s of cooldown.
        world.Calendar("SpringWeeks", 100, 50)->StartTimeMillisecondsEpochUTC = 10'000;
        world.Objective("GatherWood", "Acquire", 10, "Wood");
        world.Objective("MineOre", "Acquire", 4, "Ore");
        auto spring = world.Data().Add<Data::LeaderboardDefinition>("Spring");
        spring->calendar.Set("SpringWeeks");
        // GatherWood comes first and thereby decides whether the whole board counts as having its
        // rows. A completion of it is worth 5 points, one of MineOre 2.
        spring->objectives = {Data::ObjectivePoints(RecordText("GatherWood"), Data::BoostableNumber(5)),
                              Data::ObjectivePoints(RecordText("MineOre"), Data::BoostableNumber(2))};
        world.owned.world.StartNewPlayer();
    }

    // The clock has to move before the verification, since moving it alone changes no rows.
    void VerifyAt(std::int64_t seconds)
    {
        world.clock.SetUtc(seconds * 1000);
        world.leaderboardObjectives->VerifyRegisteredObjectives(world.context);
    }

    Testing::ProgressionWorld world;
};

TEST_F(LeaderboardObjectivesTest, RowsFollowTheCalendarFromVerificationToVerification)
{
    VerifyAt(1);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), Rows{}) << "not started";

    // Verifying twice within one window must leave a single row per objective, not add a second
    // one.
    VerifyAt(20);
    VerifyAt(30);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), (Rows{{1, 0, SPRING}}));
    EXPECT_EQ(world.ObjectiveRows("MineOre"), (Rows{{1, 0, SPRING}}));

    // This progress of 3 is lost with the withdrawn row, which is why the row of the next window
    // starts at 0 again.
    world.Give("Wood", 3);
    VerifyAt(130);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), Rows{}) << "cooling down";
    EXPECT_EQ(world.ObjectiveRows("MineOre"), Rows{});
    // Thirty Wood would complete the target of 10 three times and score 15 points if the row were
    // still tracked.
    world.Give("Wood", 30);
    std::shared_ptr<LeaderboardPointDeltas> deltas;
    EXPECT_FALSE(world.leaderboards.TryGetDeltas(deltas)) << "withdrawn rows score nothing";

    VerifyAt(170);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), (Rows{{1, 0, SPRING}})) << "a fresh row for the next window";
}

TEST_F(LeaderboardObjectivesTest, CompletionsScoreTheirBoostedPointsAndTheRowKeepsCounting)
{
    VerifyAt(20);
    world.Give("Wood", 25);
    world.Give("Ore", 4);

    std::shared_ptr<LeaderboardPointDeltas> deltas;
    ASSERT_TRUE(world.leaderboards.TryGetDeltas(deltas));
    // 25 Wood completes the target of 10 twice for 2 x 5 points, and 4 Ore completes its target
    // once for 2, which makes 12. The 5 Wood left over stay on the row.
    EXPECT_EQ(deltas->at(LeaderboardManager::DeltaKey(SPRING, PLAYER)), 2 * 5 + 2);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), (Rows{{1, 5, SPRING}}));
}

TEST_F(LeaderboardObjectivesTest, ABoardIsJudgedByTheRowsOfItsFirstObjective)
{
    // Takes a row out of both the objective index and the inventory, without the leaderboard's
    // verification knowing. The row is copied because front() refers into a list that the
    // verification or the removal may change.
    const auto withdraw = [&](std::string_view objective)
    {
        const InventoryRow row =
            world.Inventory().GetInstances(Testing::ProgressionWorld::OBJECTIVE, GetID(objective))->front();
        world.objectives.UnTrack(row);
        world.Inventory().Remove(row, world.context);
    };

    // While active, a present first row stands for all: a missing second one is not made again.
    VerifyAt(20);
    withdraw("MineOre");
    VerifyAt(30);
    EXPECT_EQ(world.ObjectiveRows("MineOre"), Rows{});

    // While inactive, a board without any row of its first objective counts as withdrawn already, and its
    // second objective's row stays.
    VerifyAt(130);
    // The verification at 130 s found a first row and withdrew the board, so this one at 170 s
    // makes both rows anew, including the MineOre row missing before.
    VerifyAt(170);
    ASSERT_EQ(world.ObjectiveRows("MineOre"), (Rows{{1, 0, SPRING}}));
    withdraw("GatherWood");
    VerifyAt(280);
    EXPECT_EQ(world.ObjectiveRows("MineOre"), (Rows{{1, 0, SPRING}}));
}

} // namespace
} // namespace Core
