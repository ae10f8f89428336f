#include "SharedLib/Calendar/CalendarService.h"

#include <limits>

#include "CoreLib/Math/Arithmetic.h"

namespace Core::Calendar
{

void CalendarService::Describe(Systems::SystemDescription&) {}

namespace
{

using Math::WrappingAdd;
using Math::WrappingMul;
using Math::WrappingSub;

std::int64_t Period(const Data::CalendarData& calendar)
{
    return WrappingAdd(calendar.DurationMilliseconds, calendar.RepeatCooldownMilliseconds);
}

/// Truncating division that never traps: by 0 it gives 0, and the one quotient that does not fit wraps.
std::int64_t Quotient(std::int64_t dividend, std::int64_t divisor)
{
    if (divisor == 0)
    {
        return 0;
    }
    if (divisor == -1)
    {
        return Math::WrappingNeg(dividend);
    }
    return dividend / divisor;
}

/// The remainder to go with Quotient: the dividend itself for a divisor of 0.
std::int64_t Remainder(std::int64_t dividend, std::int64_t divisor)
{
    if (divisor == 0)
    {
        return dividend;
    }
    if (divisor == -1)
    {
        return 0;
    }
    return dividend % divisor;
}

/// The span from the epoch to `moment` in milliseconds, worked as the server works it: its ticks as a real,
/// times a ten-thousandth. Instants of this century lie past 2^53 ticks, so the real is rounded to two ticks
/// and a moment a tick short of a millisecond can come out on it; both sides must round alike.
double TotalMilliseconds(DateTime moment)
{
    constexpr double MILLISECONDS_PER_TICK = 0.0001;
    return static_cast<double>(WrappingSub(moment.ticks, DateTime::EPOCH_TICKS)) * MILLISECONDS_PER_TICK;
}

/// Toward zero; a real beyond the 64-bit range (or not a number) gives the range's low end, as the
/// server's conversion does, instead of undefined behaviour.
std::int64_t TruncateMilliseconds(double milliseconds)
{
    constexpr double LIMIT = 9223372036854775808.0; // 2^63
    if (!(milliseconds > -LIMIT && milliseconds < LIMIT))
    {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(milliseconds);
}

} // namespace

CalendarState CalendarService::GetState(const Data::CalendarData* calendar) const
{
    std::int64_t untilNext = 0;
    std::int64_t elapsed = 0;
    return GetState(calendar, untilNext, elapsed);
}

CalendarState CalendarService::GetState(const Data::CalendarData* calendar, std::int64_t& millisecondsUntilNext,
                                        std::int64_t& millisecondsElapsed) const
{
    millisecondsUntilNext = 0;
    millisecondsElapsed = 0;
    if (calendar == nullptr)
    {
        return CalendarState::Error;
    }

    const std::int64_t now = WrappingAdd(m_clock->UtcNowMilliseconds(), m_timeDifference);
    const std::int64_t start = calendar->StartTimeMillisecondsEpochUTC;
    if (now < start)
    {
        millisecondsUntilNext = WrappingSub(start, now);
        return CalendarState::NotStarted;
    }

    const std::int64_t period = Period(*calendar);
    // The last window's first instant still counts as a window, so the end itself is not yet finished.
    if (now > WrappingAdd(start, WrappingMul(calendar->RepeatNumber, period)))
    {
        return CalendarState::Finished;
    }

    const std::int64_t elapsed = Remainder(WrappingSub(now, start), period);
    millisecondsElapsed = elapsed;
    millisecondsUntilNext = WrappingSub(period, elapsed);
    if (calendar->RepeatCooldownMilliseconds < 1 || elapsed <= calendar->DurationMilliseconds)
    {
        return CalendarState::Active;
    }
    return CalendarState::Cooldown;
}

std::int64_t CalendarService::GetTickCountBetween(const Data::CalendarData& calendar, std::int64_t startMilliseconds,
                                                  std::int64_t endMilliseconds) const
{
    const std::int64_t start = WrappingAdd(startMilliseconds, m_timeDifference);
    const std::int64_t period = Period(calendar);
    // This compares a moment with a length (the calendar's whole span), not with the calendar's end. It looks
    // wrong, and it makes every calendar whose span is shorter than its start date count 0, but the server
    // guards the same way and both sides must agree on every count.
    if (start >= WrappingAdd(WrappingMul(calendar.RepeatNumber, period), std::int64_t{1}))
    {
        return 0;
    }

    const std::int64_t span = WrappingSub(WrappingAdd(endMilliseconds, m_timeDifference), start);
    if (span < calendar.DurationMilliseconds)
    {
        return 0;
    }
    if (span < period)
    {
        return 1;
    }
    const std::int64_t windows = Quotient(span, period);
    if (WrappingAdd(calendar.DurationMilliseconds, WrappingMul(windows, period)) >= span)
    {
        return WrappingAdd(windows, std::int64_t{1});
    }
    return windows;
}

std::int64_t CalendarService::GetTickCountBetween(const Data::CalendarData& calendar,
                                                  std::int64_t epochMilliseconds) const
{
    return GetTickCountBetween(calendar, calendar.StartTimeMillisecondsEpochUTC, epochMilliseconds);
}

std::int64_t CalendarService::GetTotalTickCount(const Data::CalendarData& calendar) const
{
    return GetTickCountBetween(calendar, calendar.StartTimeMillisecondsEpochUTC, m_clock->UtcNowMilliseconds());
}

std::int64_t CalendarService::GetMilliFromEpoch(DateTime moment) const
{
    return TruncateMilliseconds(TotalMilliseconds(moment));
}

std::int64_t CalendarService::GetTimePastBetweenInSeconds(std::int64_t unixTimeMilliseconds, DateTime moment) const
{
    return TruncateMilliseconds(TotalMilliseconds(moment) - static_cast<double>(unixTimeMilliseconds)) /
           MillisecondsInSecond;
}

std::int64_t CalendarService::GetSecondsForNextState(const Data::CalendarData* calendar) const
{
    std::int64_t untilNext = 0;
    std::int64_t elapsed = 0;
    switch (GetState(calendar, untilNext, elapsed))
    {
    case CalendarState::Cooldown:
    case CalendarState::NotStarted:
        return untilNext / MillisecondsInSecond;
    case CalendarState::Active:
        return WrappingSub(calendar->DurationMilliseconds, elapsed) / MillisecondsInSecond;
    default:
        return -1;
    }
}

} // namespace Core::Calendar
