#pragma once
/// Repeating time windows: whether a calendar is active, cooling down, not yet
/// started or over, how long until its next change, and how many of its
/// boundaries have passed (its tick count).
///
/// The server works the same sums, so every state and count is exact 64-bit
/// integer arithmetic on whole milliseconds since 1970-01-01 UTC. Callable
/// from any thread.

#include <cstdint>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Time/DateTime.h"
#include "TypeModel/Definitions/CalendarData.h"

namespace Core::Calendar
{

enum class CalendarState : std::int32_t
{
    Error = 0,
    Cooldown = 1,
    Active = 2,
    NotStarted = 3,
    Finished = 4,
};

class ICalendarService
{
public:
    QUARRIN_SYSTEM_NAME(ICalendarService, "Core.Calendar.ICalendarService")

    virtual ~ICalendarService() = default;

    /// The state of `calendar` now; `Error` for no calendar.
    virtual CalendarState GetState(const Data::CalendarData* calendar) const = 0;
    /// The state now, with the milliseconds until the next window starts (or until the start) and the
    /// milliseconds into the current window; both 0 when the calendar is missing or over.
    virtual CalendarState GetState(const Data::CalendarData* calendar, std::int64_t& millisecondsUntilNext,
                                   std::int64_t& millisecondsElapsed) const = 0;
    /// The tick count from `startMilliseconds` to `endMilliseconds`, both since the epoch.
    virtual std::int64_t GetTickCountBetween(const Data::CalendarData& calendar, std::int64_t startMilliseconds,
                                             std::int64_t endMilliseconds) const = 0;
    /// The tick count from the calendar's start to `epochMilliseconds`.
    virtual std::int64_t GetTickCountBetween(const Data::CalendarData& calendar,
                                             std::int64_t epochMilliseconds) const = 0;
    /// The tick count from the calendar's start to now.
    virtual std::int64_t GetTotalTickCount(const Data::CalendarData& calendar) const = 0;
    /// Whole milliseconds from the epoch to `moment`, truncated toward zero; no time difference added.
    virtual std::int64_t GetMilliFromEpoch(DateTime moment) const = 0;
    /// Whole seconds from `unixTimeMilliseconds` to `moment`, truncated toward zero.
    virtual std::int64_t GetTimePastBetweenInSeconds(std::int64_t unixTimeMilliseconds, DateTime moment) const = 0;
    /// Seconds until the state of `calendar` changes; -1 when it is missing or over.
    virtual std::int64_t GetSecondsForNextState(const Data::CalendarData* calendar) const = 0;
    /// Milliseconds from the epoch to now, without the time difference.
    virtual std::int64_t GetTicksFromEpoch() const = 0;
};

} // namespace Core::Calendar
