/*
 * Checks the choice of a display unit for a number of seconds, the next moment such a display
 * changes, and conversions between epoch milliseconds, seconds and DateTime. Conversions to whole
 * numbers drop the fraction toward zero, also for negative input. Functions that need the current
 * time take a clock, which the tests replace with a fake one.
 */
#include <gtest/gtest.h>

#include "CoreLib/Time/TimeUtil.h"
#include "Support/FakeClock.h"

using Core::DateTime;
using Core::TimeUtil;
using Unit = TimeUtil::TimeUnit;

TEST(TimeUtilTest, SignificantUnitIsTheLargestThatFits)
{
    // The pairs sit on both sides of a limit: a month is 2629746 s, and a year is twelve of them,
    // 31556952 s. A negative number has no fitting unit and falls back to seconds.
    const std::pair<int, Unit> CASES[] = {
        {59, Unit::SECONDS},      {60, Unit::MINUTES},     {86399, Unit::HOURS},
        {86400, Unit::DAYS},      {2629745, Unit::WEEKS},  {2629746, Unit::MONTHS},
        {31556951, Unit::MONTHS}, {31556952, Unit::YEARS}, {-5, Unit::SECONDS},
    };
    for (const auto& [seconds, unit] : CASES)
    {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(TimeUtil::GetSignificantTimeUnitOf(seconds), unit);
    }
}

TEST(TimeUtilTest, SignificantAmountTruncatesTowardZero)
{
    const struct
    {
        int seconds;
        int amount;
        Unit unit;
    } CASES[] = {{-5, -5, Unit::SECONDS}, {7199, 1, Unit::HOURS}, {2629746, 1, Unit::MONTHS}};
    // 7199 s is one second short of two hours and still counts as 1 hour.
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.seconds);
        const TimeUtil::SignificantTime result = TimeUtil::GetSignificantTimeAmount(c.seconds);
        EXPECT_EQ(result.amount, c.amount);
        EXPECT_EQ(result.unit, c.unit);
    }
    EXPECT_EQ(TimeUtil::GetSecondsInTimeUnit(Unit::NONE), 0);
    // A value outside the enum gives the largest int, where NONE gives 0.
    EXPECT_EQ(TimeUtil::GetSecondsInTimeUnit(static_cast<Unit>(9)), 2147483647);
}

TEST(TimeUtilTest, NextTimeDivision)
{
    const struct
    {
        int seconds;
        Unit minimum;
        int next;
    } CASES[] = {
        {30, Unit::NONE, 31},
        {59, Unit::NONE, 60},
        {61, Unit::NONE, 121},
        {3599, Unit::NONE, 3600},
        {3600, Unit::NONE, 7200},
        {30, Unit::MINUTES, 60},
        {5, static_cast<Unit>(12), 2147483647},
    };
    // The next division is one unit further on, but not beyond the start of the next larger unit:
    // 61 + 60 = 121, while 3599 stops at 3600, where hours begin. A minimum of MINUTES lifts 30 to
    // 60 instead of 31.
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeUtil::GetNextTimeDivision(c.seconds, c.minimum), c.next);
    }
}

TEST(TimeUtilTest, EpochConversionsTruncateTowardZero)
{
    EXPECT_FLOAT_EQ(TimeUtil::FromMillisecondsToSeconds(1500), 1.5f);
    EXPECT_FLOAT_EQ(TimeUtil::FromMillisecondsToSeconds(-1500), -1.5f);

    const DateTime epoch = TimeUtil::FromEpochTimeInMilliseconds(0);
    // A millisecond has 10,000 ticks, so these are +0.9 ms and -0.5 ms. Both give 0, where
    // rounding down would turn the second into -1.
    EXPECT_EQ(TimeUtil::GetEpochTimeInMilliseconds({epoch.ticks + 9'000, Core::DateTimeKind::Utc}), 0);
    EXPECT_EQ(TimeUtil::GetEpochTimeInMilliseconds({epoch.ticks - 5'000, Core::DateTimeKind::Utc}), 0);
    EXPECT_EQ(TimeUtil::GetEpochTimeInMilliseconds(TimeUtil::FromEpochTimeInMilliseconds(-1234)), -1234);

    // The difference runs from the first argument to the second: 1999 ms gives 1, and -1999 ms
    // gives -1 rather than -2.
    EXPECT_EQ(TimeUtil::GetTimePastBetweenInSeconds(1000, TimeUtil::FromEpochTimeInMilliseconds(2999)), 1);
    EXPECT_EQ(TimeUtil::GetTimePastBetweenInSeconds(3000, TimeUtil::FromEpochTimeInMilliseconds(1001)), -1);
}

TEST(TimeUtilTest, SpansAndNowFollowTheInjectedClock)
{
    EXPECT_EQ(TimeUtil::GetTimespanFromSeconds(2.75f).count(), 2750);
    EXPECT_EQ(TimeUtil::GetTimespanFromSeconds(-1.5f).count(), -1500);

    Testing::FakeClock clock(10'000);
    // The clock stands at 10,000 ms and 1.5 s is added, which gives exactly 11,500 whenever the
    // test runs.
    const DateTime later = TimeUtil::GetDateTimeFromUtcNow(1.5f, clock);
    EXPECT_EQ(later.ToUnixMilliseconds(), 11'500);
    EXPECT_EQ(later.kind, Core::DateTimeKind::Utc);

    // Only the kind is compared, because the local hour depends on the time zone of the machine.
    const DateTime local = TimeUtil::UnixTimeStampToDateTime(0);
    EXPECT_EQ(local.kind, Core::DateTimeKind::Local);
}
