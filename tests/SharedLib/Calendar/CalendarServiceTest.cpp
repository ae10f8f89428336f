/*
 * Checks how a calendar of repeating windows is read at a given moment: its state, the time to the
 * next change, and the number of ticks reached. A window is an active part followed by a cooldown,
 * and the span is that period times the repeat number. The tests place a fake clock at an offset
 * from the calendar's start and compare results at the edges. The last ones cover a shifted clock
 * and the rounding of moments to milliseconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "SharedLib/Calendar/CalendarService.h"
#include "Support/FakeClock.h"

namespace Core::Calendar
{
namespace
{

// The default time of the fake clock, so a clock built without arguments stands exactly at this
// start.
constexpr std::int64_t START = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS;

Data::CalendarData MakeCalendar(std::int64_t start, std::int64_t duration, std::int64_t cooldown, std::int64_t repeats)
{
    Data::CalendarData calendar;
    calendar.StartTimeMillisecondsEpochUTC = start;
    calendar.DurationMilliseconds = duration;
    calendar.RepeatCooldownMilliseconds = cooldown;
    calendar.RepeatNumber = repeats;
    return calendar;
}

struct StateCase
{
    const char* name;
    Data::CalendarData calendar;
    std::int64_t offsetFromStart;
    CalendarState state;
    std::int64_t untilNext;
    std::int64_t elapsed;
};

// With 1000 ms active and 500 ms cooling, a period is 1500 ms and three repeats span 4500 ms. Both
// the active part and the span include their last instant: 1000 is still active and 1001 cools,
// 4500 opens a window and 4501 is finished. While active, the time to the next state runs to the
// end of the whole period, cooldown included.
TEST(CalendarServiceTest, StateAtTheEdgesOfEachWindow)
{
    const auto ordinary = MakeCalendar(START, 1000, 500, 3);
    const std::vector<StateCase> cases = {
        {"before the start", ordinary, -1999, CalendarState::NotStarted, 1999, 0},
        {"the start instant", ordinary, 0, CalendarState::Active, 1500, 0},
        {"the last active instant", ordinary, 1000, CalendarState::Active, 500, 1000},
        {"the first cooling instant", ordinary, 1001, CalendarState::Cooldown, 499, 1001},
        {"the second window", ordinary, 1500, CalendarState::Active, 1500, 0},
        {"the end instant is a window", ordinary, 4500, CalendarState::Active, 1500, 0},
        {"just past the end", ordinary, 4501, CalendarState::Finished, 0, 0},
        {"no repeats, at the start", MakeCalendar(START, 1000, 500, 0), 0, CalendarState::Active, 1500, 0},
        {"no repeats, after the start", MakeCalendar(START, 1000, 500, 0), 1, CalendarState::Finished, 0, 0},
        {"no cooldown is always active", MakeCalendar(START, 1000, 0, 3), 2999, CalendarState::Active, 1, 999},
        {"a zero period keeps the whole span", MakeCalendar(START, 0, 0, 3), 0, CalendarState::Active, 0, 0},
    };
    for (const StateCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        Testing::FakeClock clock(START + test.offsetFromStart);
        const CalendarService service(clock);
        // A value no case expects, so an output that was left unwritten would show.
        std::int64_t untilNext = -7;
        std::int64_t elapsed = -7;
        EXPECT_EQ(service.GetState(&test.calendar, untilNext, elapsed), test.state);
        EXPECT_EQ(untilNext, test.untilNext);
        EXPECT_EQ(elapsed, test.elapsed);
    }
}

TEST(CalendarServiceTest, MissingCalendarIsAnErrorWithNoNextState)
{
    Testing::FakeClock clock;
    const CalendarService service(clock);
    std::int64_t untilNext = -7;
    std::int64_t elapsed = -7;
    EXPECT_EQ(service.GetState(nullptr, untilNext, elapsed), CalendarState::Error);
    EXPECT_EQ(untilNext, 0);
    EXPECT_EQ(elapsed, 0);
    EXPECT_EQ(service.GetSecondsForNextState(nullptr), -1);
}

// While active, this counts to the end of the active part, unlike the GetState output: at 500 of
// 2000 ms it is 1500 ms, cut to 1 second. A wait below one second gives 0, and -1 means there is
// no next state.
TEST(CalendarServiceTest, SecondsForNextStateTruncate)
{
    const auto calendar = MakeCalendar(START, 2000, 500, 3);
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {-1999, 1},  // not started: whole seconds until the start
        {500, 1},    // active with 1500 ms left of the window's active part
        {2100, 0},   // cooling down with 400 ms to the next window
        {99999, -1}, // finished
    };
    for (const auto& [offset, seconds] : cases)
    {
        SCOPED_TRACE(offset);
        Testing::FakeClock clock(START + offset);
        EXPECT_EQ(CalendarService(clock).GetSecondsForNextState(&calendar), seconds);
    }
}

// The count stays 0 until the first 1000 ms are complete. The second window lifts it from 1 to 2
// at 1500, and its cooldown drops it back to 1 at 2501. The first cooldown keeps its 1, as at
// 1499, and a moment before the start counts 0.
TEST(CalendarServiceTest, TickCountsRiseWithEachActivePartAndFallBackInTheCooldown)
{
    // A start near the epoch, so the calendar's span exceeds its start and the counts are not all zero.
    const auto calendar = MakeCalendar(10, 1000, 500, 100);
    Testing::FakeClock clock;
    const CalendarService service(clock);
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {0, 0}, {999, 0}, {1000, 1}, {1499, 1}, {1500, 2}, {2500, 2}, {2501, 1}, {3000, 3}, {4001, 2}, {-5, 0},
    };
    for (const auto& [offset, count] : cases)
    {
        SCOPED_TRACE(offset);
        EXPECT_EQ(service.GetTickCountBetween(calendar, 10 + offset), count);
        EXPECT_EQ(service.GetTickCountBetween(calendar, 10, 10 + offset), count);
    }
}

TEST(CalendarServiceTest, TickCountGuardComparesTheStartWithTheSpan)
{
    // Started in 2026 and only 150 s long: the start date is larger than the span, so it never counts.
    const auto calendar = MakeCalendar(START, 1000, 500, 100);
    Testing::FakeClock clock(START + 3000);
    const CalendarService service(clock);
    EXPECT_EQ(service.GetTotalTickCount(calendar), 0);

    // With START repeats the span is 1500 times the start value, so the guard lets it through;
    // 3000 ms in, the third window has just opened and the count is 3.
    const auto longCalendar = MakeCalendar(START, 1000, 500, START);
    EXPECT_EQ(service.GetTotalTickCount(longCalendar), 3);
}

TEST(CalendarServiceTest, TimeDifferenceMovesNowAndBothMomentsOfACount)
{
    const auto calendar = MakeCalendar(START, 1000, 500, START);
    Testing::FakeClock clock(START);
    // The difference of 1001 ms puts "now" just past the active part, although the clock stands at
    // the start.
    const CalendarService late(clock, 1001);
    EXPECT_EQ(late.GetState(&calendar), CalendarState::Cooldown);
    // Both ends move, so the length between them, and the count, stays.
    EXPECT_EQ(late.GetTickCountBetween(calendar, START, START + 1500), 2);
    // Converting a moment does not apply the difference.
    EXPECT_EQ(late.GetMilliFromEpoch(clock.UtcNow()), START);
}

TEST(CalendarServiceTest, MomentsBecomeWholeMillisecondsTowardZero)
{
    Testing::FakeClock clock;
    const CalendarService service(clock);
    // A millisecond is 10,000 ticks, so this is 1.9999 ms and becomes 1. Its mirror before the
    // epoch becomes -1, where rounding down would give -2.
    const DateTime justAfter{DateTime::EPOCH_TICKS + 19'999, DateTimeKind::Utc};
    const DateTime justBefore{DateTime::EPOCH_TICKS - 19'999, DateTimeKind::Utc};
    EXPECT_EQ(service.GetMilliFromEpoch(justAfter), 1);
    EXPECT_EQ(service.GetMilliFromEpoch(justBefore), -1);
    EXPECT_EQ(service.GetTimePastBetweenInSeconds(START - 2999, clock.UtcNow()), 2);

    // Past 2^53 ticks the conversion goes through a real, as on the server: a moment one tick short of the
    // next millisecond of this century comes out on that millisecond.
    const DateTime tickShort{DateTime::EPOCH_TICKS + START * DateTime::TICKS_PER_MILLISECOND + 9'999,
                             DateTimeKind::Utc};
    EXPECT_EQ(service.GetMilliFromEpoch(tickShort), START + 1);
    // The rounded moment makes the distance 1000 ms, a whole second; without that rounding it
    // would be 999 ms and give 0.
    EXPECT_EQ(service.GetTimePastBetweenInSeconds(START - 999, tickShort), 1);
}

} // namespace
} // namespace Core::Calendar
