/*
 * Checks the frame clock of a fight: FrameStep finds the shortest wait among the leaders who can
 * act, and Advance moves their gauges by a given number of steps and picks who acts. Each gauge is
 * written as its progress, its gain per step and whether the leader can act.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SharedLib/Combat/TurnGauge.h"

namespace Quarrin::Simulation
{
namespace
{

constexpr std::int32_t TARGET = 100;

TEST(TurnGaugeTest, FrameStepIsTheShortestWait)
{
    struct Case
    {
        const char* name;
        std::vector<LeaderGauge> gauges;
        std::int32_t step;
    };
    // In the first case the waits are (100 - 50) / 10 + 1 = 6 and 100 / 30 + 1 = 4, so 4 wins; in
    // the fourth, 100 / 7 + 1 = 15.
    const std::vector<Case> cases = {
        {"wait rounds down and adds one", {{50, 10, true}, {0, 30, true}}, 4},
        {"a full gauge waits for nothing", {{100, 10, true}, {0, 30, true}}, 0},
        {"a stalled leader waits one step", {{0, 0, true}}, 1},
        {"leaders that cannot act are left out", {{99, 100, false}, {0, 7, true}}, 15},
        {"nobody can act", {{0, 10, false}}, TurnGauge::NO_STEP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TurnGauge::FrameStep(c.gauges, TARGET), c.step);
    }
}

TEST(TurnGaugeTest, FurthestPastTheTargetActsAndTheLaterOneWinsATie)
{
    std::vector<LeaderGauge> gauges = {{90, 10, true}, {50, 50, false}, {70, 20, true}, {95, 5, true}};
    std::vector<std::size_t> told;
    const std::int32_t step = TurnGauge::FrameStep(gauges, TARGET);
    ASSERT_EQ(step, 2);

    const GaugeAdvance advance = TurnGauge::Advance(gauges, TARGET, step, [&](std::size_t i) { told.push_back(i); });

    // 90 + 2 * 10 and 70 + 2 * 20 both reach 110, an overflow of 10, and the tie goes to index 2.
    // The leader who cannot act stays at 50 and is not told.
    EXPECT_EQ(gauges[0].progress, 110);
    EXPECT_EQ(gauges[1].progress, 50);
    EXPECT_EQ(gauges[2].progress, 110);
    EXPECT_EQ(gauges[3].progress, 105);
    ASSERT_TRUE(advance.actingLeader.has_value());
    EXPECT_EQ(*advance.actingLeader, 2U);
    EXPECT_EQ(advance.bestOverflow, 10);
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 2, 3}));
}

TEST(TurnGaugeTest, StalledLeadersNeverReachTheTarget)
{
    std::vector<LeaderGauge> gauges = {{10, 0, true}, {20, 0, true}};
    for (int frame = 0; frame < 3; ++frame)
    {
        const GaugeAdvance advance =
            TurnGauge::Advance(gauges, TARGET, TurnGauge::FrameStep(gauges, TARGET), [](std::size_t) {});
        EXPECT_FALSE(advance.actingLeader.has_value());
    }
    EXPECT_EQ(gauges[0].progress, 10);
}

TEST(TurnGaugeTest, GaugeArithmeticWraps)
{
    // 2147483600 + 1000 passes the 32-bit maximum of 2147483647 and wraps to -2147482696, far
    // below the target, so nobody acts.
    std::vector<LeaderGauge> gauges = {{2147483600, 1000, true}};
    const GaugeAdvance advance = TurnGauge::Advance(gauges, TARGET, 1, [](std::size_t) {});
    EXPECT_LT(gauges[0].progress, 0);
    EXPECT_FALSE(advance.actingLeader.has_value());
}

} // namespace
} // namespace Quarrin::Simulation
