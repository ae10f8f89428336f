/*
 * Checks that the calendar constructor turns its duration and cooldown from seconds into
 * milliseconds, while the start time is taken as given, and that an oversized product wraps
 * instead of being clamped.
 */
#include "TypeModel/Definitions/CalendarData.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"

namespace
{

TEST(CalendarDataTest, DurationsAreGivenInSecondsAndKeptInMilliseconds)
{
    const Core::Data::CalendarData calendar("WeeklyArena", 1'767'225'600'000, 3600, 4, 86'400);
    EXPECT_EQ(calendar.name.str(), "WeeklyArena");
    EXPECT_EQ(calendar.id, Core::GetID("WeeklyArena"));
    EXPECT_EQ(calendar.StartTimeMillisecondsEpochUTC, 1'767'225'600'000);
    EXPECT_EQ(calendar.DurationMilliseconds, 3'600'000);
    EXPECT_EQ(calendar.RepeatNumber, 4);
    EXPECT_EQ(calendar.RepeatCooldownMilliseconds, 86'400'000);
}

TEST(CalendarDataTest, SecondsPastTheMillisecondRangeWrap)
{
    // The smallest count whose product leaves the 64-bit range: 9,223,372,036,854,776 times 1000
    // is 193 above the maximum and wraps to a negative number. Negated, it wraps to a positive
    // one.
    constexpr std::int64_t seconds = std::numeric_limits<std::int64_t>::max() / 1000 + 1;
    const Core::Data::CalendarData calendar("Endless", 0, seconds, 1, -seconds);
    EXPECT_EQ(calendar.DurationMilliseconds, Core::Math::WrappingMul(seconds, std::int64_t{1000}));
    EXPECT_LT(calendar.DurationMilliseconds, 0);
    EXPECT_GT(calendar.RepeatCooldownMilliseconds, 0);
}

} // namespace
