/*
 * Converts between epoch milliseconds, ticks and seconds, and picks the unit in which a duration
 * is shown. The unit functions build on one another: rising thresholds choose the unit, and its
 * length in seconds then gives the amount and the next step.
 */
#include "CoreLib/Time/TimeUtil.h"

#include <ctime>
#include <limits>

#include "CoreLib/Math/Arithmetic.h"

namespace Core
{
namespace
{
// The device's offset from UTC at the given instant, in seconds.
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds)
{
    const std::time_t instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // The reentrant call fills this function's own struct, so threads share no buffer. When it
    // fails, the offset of 0 leaves the time as UTC.
    if (localtime_r(&instant, &local) == nullptr)
    {
        return 0;
    }
    return local.tm_gmtoff;
}

// Rounds toward negative infinity where the built-in division truncates: -1500 by 1000 gives -2,
// not -1. The divisor must not be zero.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}
} // namespace

DateTime TimeUtil::UnixTimeStampToDateTime(std::int64_t unixMilliseconds)
{
    const DateTime utc = FromEpochTimeInMilliseconds(unixMilliseconds);
    // The offset is looked up for the instant itself, not for now, so the daylight saving in force
    // at that time applies. The floor places -1 ms in second -1, before the epoch, where
    // truncation would give second 0.
    const std::int64_t offset = LocalOffsetSeconds(FloorDiv(unixMilliseconds, MILLISECONDS_IN_SECOND));
    // The ticks themselves move by the offset, so this value must not go to functions that take
    // their date-time as UTC.
    return {utc.ticks + offset * DateTime::TICKS_PER_SECOND, DateTimeKind::Local};
}

float TimeUtil::FromMillisecondsToSeconds(std::int64_t milliseconds)
{
    return static_cast<float>(milliseconds % MILLISECONDS_IN_SECOND) / 1000.0f +
           static_cast<float>(milliseconds / MILLISECONDS_IN_SECOND);
}

DateTime TimeUtil::GetDateTimeFromUtcNow(float deltaSeconds, const IClock& clock)
{
    // The shift passes through an int of milliseconds, so it cannot exceed about 24.8 days either
    // way.
    const int deltaMilliseconds = Math::Saturate<int>(static_cast<double>(deltaSeconds * 1000.0f));
    return FromEpochTimeInMilliseconds(clock.UtcNowMilliseconds() + deltaMilliseconds);
}

std::chrono::milliseconds TimeUtil::GetTimespanFromSeconds(float seconds)
{
    const int whole = Math::Saturate<int>(static_cast<double>(seconds));
    // The fraction keeps the sign of the input: 2.5 gives 2 s and 500 ms, and -2.5 gives -2 s and
    // -500 ms.
    const int fraction = Math::Saturate<int>(static_cast<double>((seconds - static_cast<float>(whole)) * 1000.0f));
    return std::chrono::seconds(whole) + std::chrono::milliseconds(fraction);
}

DateTime TimeUtil::FromEpochTimeInMilliseconds(std::int64_t unixMilliseconds)
{
    return DateTime::FromUnixMilliseconds(unixMilliseconds);
}

std::int64_t TimeUtil::GetEpochTimeInMilliseconds(DateTime utc)
{
    return (utc.ticks - DateTime::EPOCH_TICKS) / DateTime::TICKS_PER_MILLISECOND;
}

std::int64_t TimeUtil::GetTimePastBetweenInSeconds(std::int64_t unixMilliseconds, DateTime utc)
{
    const std::int64_t sinceEpochTicks = utc.ticks - DateTime::EPOCH_TICKS;
    // Subtracts in ticks and divides afterwards, so parts of a millisecond in `utc` still count
    // and only the difference is truncated: 1999 ms apart gives 1.
    const std::int64_t elapsedTicks = sinceEpochTicks - unixMilliseconds * DateTime::TICKS_PER_MILLISECOND;
    return elapsedTicks / DateTime::TICKS_PER_MILLISECOND / MILLISECONDS_IN_SECOND;
}

TimeUtil::TimeUnit TimeUtil::GetSignificantTimeUnitOf(int seconds)
{
    // The first threshold above the value decides, so the order must stay ascending. Each bound is
    // exclusive: 59 is SECONDS, 60 is MINUTES.
    if (seconds < SECONDS_IN_MINUTE)
    {
        return TimeUnit::SECONDS;
    }
    if (seconds < SECONDS_IN_HOUR)
    {
        return TimeUnit::MINUTES;
    }
    if (seconds < SECONDS_IN_DAY)
    {
        return TimeUnit::HOURS;
    }
    if (seconds < SECONDS_IN_WEEK)
    {
        return TimeUnit::DAYS;
    }
    if (seconds < SECONDS_IN_AVERAGE_GREGORIAN_MONTH)
    {
        return TimeUnit::WEEKS;
    }
    if (seconds < SECONDS_IN_AVERAGE_GREGORIAN_YEAR)
    {
        return TimeUnit::MONTHS;
    }
    return TimeUnit::YEARS;
}

TimeUtil::SignificantTime TimeUtil::GetSignificantTimeAmount(int seconds)
{
    const TimeUnit unit = GetSignificantTimeUnitOf(seconds);
    // The chosen unit is never NONE, so the divisor is never 0. The amount is truncated: 5400
    // gives 1 HOURS.
    return {seconds / GetSecondsInTimeUnit(unit), unit};
}

int TimeUtil::GetSecondsInTimeUnit(TimeUnit unit)
{
    switch (unit)
    {
    case TimeUnit::NONE:
        return 0;
    case TimeUnit::SECONDS:
        return 1;
    case TimeUnit::MINUTES:
        return SECONDS_IN_MINUTE;
    case TimeUnit::HOURS:
        return SECONDS_IN_HOUR;
    case TimeUnit::DAYS:
        return SECONDS_IN_DAY;
    case TimeUnit::WEEKS:
        return SECONDS_IN_WEEK;
    case TimeUnit::MONTHS:
        return SECONDS_IN_AVERAGE_GREGORIAN_MONTH;
    case TimeUnit::YEARS:
        return SECONDS_IN_AVERAGE_GREGORIAN_YEAR;
    }
    return std::numeric_limits<int>::max();
}

int TimeUtil::GetNextTimeDivision(int seconds, TimeUnit minimum)
{
    const TimeUnit unit = GetSignificantTimeUnitOf(seconds);
    // Durations near the top of the range wrap, as 32-bit arithmetic does.
    const int next = Math::WrappingAdd(seconds, GetSecondsInTimeUnit(unit));
    const TimeUnit nextUnit = GetSignificantTimeUnitOf(next);
    const int minimumSeconds = GetSecondsInTimeUnit(minimum);
    // A duration short of the minimum goes straight to it: 10 with MINUTES gives 60. With NONE the
    // bound is 0, so only negative durations stop here.
    if (seconds < minimumSeconds)
    {
        return minimumSeconds;
    }
    // Within the same unit the step is one whole unit from the given duration: 90 gives 150.
    if (unit == nextUnit)
    {
        return next;
    }
    // The step crossed into a larger unit, so the answer is where that unit begins: 3590 + 60 =
    // 3650 counts in HOURS, which gives 3600.
    return GetSecondsInTimeUnit(nextUnit);
}

} // namespace Core
