/*
 * Holds an instant as a tick count with a kind tag, and converts to and from Unix milliseconds by
 * shifting to the 1970 epoch and scaling by 10,000. The kind is only a label: no conversion or
 * comparison here reads it.
 */
#pragma once
/// A calendar instant in ticks (100 ns) since 0001-01-01 00:00:00, with its kind,
/// as stored records and messages carry it.

#include <compare>
#include <cstdint>

namespace Core
{

enum class DateTimeKind : std::uint8_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

struct DateTime
{
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = 864'000'000'000;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t EPOCH_TICKS = 621'355'968'000'000'000;
    /// Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr DateTime Min() { return {}; }
    static constexpr DateTime Max() { return {MAX_TICKS, DateTimeKind::Unspecified}; }
    static constexpr DateTime FromUnixMilliseconds(std::int64_t ms)
    {
        return {EPOCH_TICKS + ms * TICKS_PER_MILLISECOND, DateTimeKind::Utc};
    }
    // The division truncates toward zero, so an instant 5,000 ticks before the epoch gives 0, not
    // -1.
    constexpr std::int64_t ToUnixMilliseconds() const { return (ticks - EPOCH_TICKS) / TICKS_PER_MILLISECOND; }

    // Equal ticks are enough: a UTC and a local value compare equal even where their kinds make
    // them different moments.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

} // namespace Core
