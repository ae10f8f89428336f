#pragma once
/// Conversions between epoch milliseconds and date-times, and the arithmetic of
/// durations shown in their most significant unit. Every epoch value counts from
/// 1970-01-01 00:00:00.000 UTC. All of it is pure except the two operations that
/// read "now", which take the clock.

#include <chrono>
#include <cstdint>

#include "CoreLib/Time/Clock.h"
#include "CoreLib/Time/DateTime.h"

namespace Core
{

class TimeUtil
{
public:
    static constexpr int MILLISECONDS_IN_SECOND = 1000;
    static constexpr int SECONDS_IN_MINUTE = 60;
    static constexpr int SECONDS_IN_HOUR = 3600;
    static constexpr int SECONDS_IN_DAY = 86400;
    static constexpr int SECONDS_IN_WEEK = 604800;
    static constexpr int SECONDS_IN_AVERAGE_GREGORIAN_MONTH = 2629746;
    static constexpr int SECONDS_IN_AVERAGE_GREGORIAN_YEAR = 31556952;

    enum class TimeUnit : int
    {
        NONE = 0,
        SECONDS = 1,
        MINUTES = 2,
        HOURS = 3,
        DAYS = 4,
        WEEKS = 5,
        MONTHS = 6,
        YEARS = 7,
    };

    struct SignificantTime
    {
        int amount = 0;
        TimeUnit unit = TimeUnit::NONE;
    };

    /// The epoch plus that many milliseconds, as local time of this device.
    static DateTime UnixTimeStampToDateTime(std::int64_t unixMilliseconds);
    /// Seconds from milliseconds, the remainder and the quotient each turned
    /// into a float on its own: 1500 gives 1.5, -1500 gives -1.5.
    static float FromMillisecondsToSeconds(std::int64_t milliseconds);
    /// Now (UTC) plus `deltaSeconds`, truncated to whole milliseconds.
    static DateTime GetDateTimeFromUtcNow(float deltaSeconds, const IClock& clock);
    /// Whole seconds plus whole milliseconds of the fraction, both truncated.
    static std::chrono::milliseconds GetTimespanFromSeconds(float seconds);
    static DateTime FromEpochTimeInMilliseconds(std::int64_t unixMilliseconds);
    /// Milliseconds from the epoch to the date-time taken as UTC, truncated
    /// toward zero.
    static std::int64_t GetEpochTimeInMilliseconds(DateTime utc);
    /// Whole seconds from the moment `unixMilliseconds` to `utc`, negative when
    /// `utc` is earlier, truncated toward zero.
    static std::int64_t GetTimePastBetweenInSeconds(std::int64_t unixMilliseconds, DateTime utc);

    /// The largest unit that fits; negative durations count in seconds.
    static TimeUnit GetSignificantTimeUnitOf(int seconds);
    static SignificantTime GetSignificantTimeAmount(int seconds);
    /// 0 for NONE; 2147483647 for a value outside the enumeration.
    static int GetSecondsInTimeUnit(TimeUnit unit);
    /// The next count of seconds at which the duration, shown in its most
    /// significant unit, changes its display step; never below `minimum`'s
    /// length.
    static int GetNextTimeDivision(int seconds, TimeUnit minimum);
};

} // namespace Core
