/*
 * Tests countdowns, elapsed periods and coroutine delays on a fake clock, so time moves only when
 * a test advances it or pumps a frame. The clock counts in milliseconds, while the countdown types
 * work in seconds.
 */
#include <gtest/gtest.h>

#include "CoreLib/Time/CountdownTime.h"
#include "CoreLib/Time/Timers.h"
#include "Support/FakeClock.h"
#include "Support/FramePump.h"

namespace
{
// The second delay starts when the first one has resumed the coroutine, so any lateness of the
// first adds to the total. The timers must outlive the task, which keeps only a pointer.
Core::Task<int> WaitsTwice(Core::Timers* timers)
{
    co_await Core::Delay(*timers, 100);
    co_await Core::Delay(*timers, 50);
    co_return 2;
}
} // namespace

TEST(CountdownTimeTest, CountsDownOnRealTimeAndStaysAtZero)
{
    Testing::FakeClock clock;
    const Core::ClockTime time(clock);
    const Core::CountdownTime countdown(10.0f, time);
    EXPECT_FLOAT_EQ(countdown.Remaining(), 10.0f);
    clock.Advance(6'000);
    EXPECT_FLOAT_EQ(countdown.Remaining(), 4.0f);
    clock.Advance(6'000);
    EXPECT_FLOAT_EQ(countdown.Remaining(), 0.0f);
    EXPECT_TRUE(countdown.IsFinished());
    // This is the 6 + 6 = 12 s that have passed, not the 10 s the countdown was given.
    EXPECT_FLOAT_EQ(countdown.TotalDuration(), 12.0f);
}

TEST(CountdownTimeTest, ElapsedTimeClampsItsRemainderIntoThePeriod)
{
    Testing::FakeClock clock;
    const Core::ClockTime time(clock);
    // The remainder of 150 is cut to the period of 100, so elapsed is 100 - 100 = 0 and not -50.
    const Core::ElapsedTime overfull(100.0f, 150.0f, time);
    EXPECT_FLOAT_EQ(overfull.Elapsed(), 0.0f);

    const Core::ElapsedTime partly(100.0f, 40.0f, time);
    EXPECT_FLOAT_EQ(partly.Elapsed(), 60.0f);
    EXPECT_FLOAT_EQ(partly.ElapsedPercentage(), 0.6f);
    clock.Advance(50'000);
    // Elapsed runs on past the period, 60 + 50 = 110, while the percentage stops at 1.
    EXPECT_FLOAT_EQ(partly.Elapsed(), 110.0f);
    EXPECT_FLOAT_EQ(partly.ElapsedPercentage(), 1.0f);

    // A period of zero counts as complete, which avoids dividing 0 by 0.
    const Core::ElapsedTime empty(0.0f, 0.0f, time);
    EXPECT_FLOAT_EQ(empty.ElapsedPercentage(), 1.0f);
}

TEST(CountdownTimeTest, DelaysEndWhenTheClockHasMovedFarEnough)
{
    Testing::FakeClock clock;
    Testing::FramePump pump(&clock, 40);
    Core::Timers timers(clock);
    pump.PumpTimers(&timers);
    Core::Task<int> waiting = WaitsTwice(&timers);

    // Frames of 40 ms end at 40, 80, 120, 160 and 200. The first delay, due at 100, ends at 120;
    // the second is then due at 170 and ends at 200. Counted from 100 it would already have ended
    // at 160.
    pump.Frames(2);
    EXPECT_FALSE(waiting.IsCompleted()) << "80 ms of 100";
    pump.Frame();
    EXPECT_FALSE(waiting.IsCompleted()) << "at 120 ms the first delay ended and the second began";
    pump.Frame();
    EXPECT_FALSE(waiting.IsCompleted()) << "160 ms: 40 of the second 50";
    pump.Frame();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Get(), 2);
}
