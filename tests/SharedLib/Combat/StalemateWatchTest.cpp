/*
 * Checks when a stalemate watch calls a fight over: after its limit of counted rounds, or after an
 * unbroken run of fruitless frames. Progress is judged per leader id, against the lowest value
 * known for that id since it was opened. Opening ids and recording progress leave the round count
 * as it was.
 */
#include <gtest/gtest.h>

#include "SharedLib/Combat/StalemateWatch.h"

namespace Quarrin::Simulation
{
namespace
{

TEST(StalemateWatchTest, OnlyANewLowIsProgress)
{
    StalemateWatch watch(3);
    watch.Open(7, 100.0);

    EXPECT_FALSE(watch.RecordProgress(7, 100.0));
    EXPECT_TRUE(watch.RecordProgress(7, 60.0));
    EXPECT_FALSE(watch.RecordProgress(7, 90.0));
    EXPECT_FALSE(watch.RecordProgress(7, 75.0));
    EXPECT_TRUE(watch.RecordProgress(7, 59.0));
}

TEST(StalemateWatchTest, LeadersSharingAnIdShareOneEntry)
{
    StalemateWatch watch(3);
    watch.Open(7, 100.0);
    // The second opening lowers the shared entry from 100 to 40; had 100 stayed, 50 would count as
    // progress.
    watch.Open(7, 40.0);
    EXPECT_FALSE(watch.RecordProgress(7, 50.0));
}

TEST(StalemateWatchTest, RoundsAddUpOverTheWholeFight)
{
    StalemateWatch watch(3);
    watch.CountRound();
    watch.CountRound();
    watch.Open(1, 10.0);
    EXPECT_TRUE(watch.RecordProgress(1, 5.0));
    EXPECT_FALSE(watch.Reached());
    watch.CountRound();
    EXPECT_TRUE(watch.Reached());
}

TEST(StalemateWatchTest, ALimitOfNoneIsReachedAtOnce)
{
    EXPECT_TRUE(StalemateWatch(0).Reached());
    EXPECT_TRUE(StalemateWatch(-2).Reached());
}

TEST(StalemateWatchTest, EndlessFruitlessFramesEndTheFight)
{
    StalemateWatch watch(5);
    for (int i = 1; i < StalemateWatch::FRUITLESS_FRAME_LIMIT; ++i)
    {
        ASSERT_FALSE(watch.CountFruitlessFrame());
    }
    // Resets the run one frame short of the limit, so the next run needs its full length again.
    watch.CountFruitfulFrame();
    for (int i = 1; i < StalemateWatch::FRUITLESS_FRAME_LIMIT; ++i)
    {
        ASSERT_FALSE(watch.CountFruitlessFrame());
    }
    EXPECT_FALSE(watch.Reached());
    EXPECT_TRUE(watch.CountFruitlessFrame());
    EXPECT_TRUE(watch.Reached());
}

} // namespace
} // namespace Quarrin::Simulation
