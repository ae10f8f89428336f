#include "TypeModel/Definitions/CalendarData.h"

#include <gtest/gtest.h>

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

} // namespace
