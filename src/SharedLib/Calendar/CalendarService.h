#pragma once
/// The calendar service: windows of `CalendarData` measured against one
/// injected clock, plus a fixed time difference that is added to "now" and to
/// the moments of a tick count. The client always runs with no difference.
///
/// Every sum and product wraps in 64 bits, as the server's do, and a division
/// or remainder by a period of 0 gives a quotient of 0 and leaves the dividend
/// as the remainder, so data with a zero period answers instead of failing.

#include <cstdint>

#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Time/Clock.h"
#include "SharedLib/Calendar/ICalendarService.h"

namespace Core::Calendar
{

class CalendarService final : public ICalendarService, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(CalendarService, "Core.Calendar.CalendarService")

    static constexpr std::int64_t MillisecondsInSecond = 1000;
    static constexpr std::int64_t SecondsInMinute = 60;
    static constexpr std::int64_t SecondsInHour = 3600;
    static constexpr std::int64_t SecondsInDay = 86400;
    static constexpr std::int64_t SecondsInWeek = 604800;
    static constexpr std::int64_t SecondsInAverageGregorianMonth = 2629746;
    static constexpr std::int64_t SecondsInAverageGregorianYear = 31556952;

    explicit CalendarService(const IClock& clock = SystemClock::Instance(), std::int64_t timeDifferenceMilliseconds = 0)
        : m_clock(&clock), m_timeDifference(timeDifferenceMilliseconds)
    {
    }

    CalendarState GetState(const Data::CalendarData* calendar) const override;
    CalendarState GetState(const Data::CalendarData* calendar, std::int64_t& millisecondsUntilNext,
                           std::int64_t& millisecondsElapsed) const override;
    std::int64_t GetTickCountBetween(const Data::CalendarData& calendar, std::int64_t startMilliseconds,
                                     std::int64_t endMilliseconds) const override;
    std::int64_t GetTickCountBetween(const Data::CalendarData& calendar, std::int64_t epochMilliseconds) const override;
    std::int64_t GetTotalTickCount(const Data::CalendarData& calendar) const override;
    std::int64_t GetMilliFromEpoch(DateTime moment) const override;
    std::int64_t GetTimePastBetweenInSeconds(std::int64_t unixTimeMilliseconds, DateTime moment) const override;
    std::int64_t GetSecondsForNextState(const Data::CalendarData* calendar) const override;
    std::int64_t GetTicksFromEpoch() const override { return m_clock->UtcNowMilliseconds(); }

    /// The current UTC moment, without the time difference.
    DateTime GetTimeNow() const { return m_clock->UtcNow(); }
    /// The moment `milliseconds` after the epoch.
    static DateTime GetTimeFromEpoch(std::int64_t milliseconds) { return DateTime::FromUnixMilliseconds(milliseconds); }
    /// Milliseconds from the epoch to now, or to `moment`; neither adds the time difference.
    std::int64_t GetTimeSpanFromEpoch() const { return m_clock->UtcNowMilliseconds(); }
    std::int64_t GetTimeSpanFromEpoch(DateTime moment) const { return GetMilliFromEpoch(moment); }

private:
    const IClock* m_clock;
    std::int64_t m_timeDifference;
};

} // namespace Core::Calendar
