/*
 * Asks one CalendarActive condition of two condition libraries, one given a calendar service and
 * one given none, while a fake clock moves past the end of a run and on to the next start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/Condition.h"

namespace Core
{
namespace
{

TEST(CalendarActiveTest, HoldsOnlyWhileTheNamedCalendarIsActive)
{
    Testing::TestGameData game;
    Testing::FakeClock clock;
    Calendar::CalendarService calendars(clock);
    auto festival = game.Add<Data::CalendarData>("Festival");
    festival->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds();
    festival->DurationMilliseconds = 1000;
    festival->RepeatCooldownMilliseconds = 1000;
    festival->RepeatNumber = 5;
    // The services are given by position, with the calendars fifth; the second library stops after
    // two, so it has no service to ask and the condition fails.
    ConditionLibrary library({game.reference.get(), nullptr, nullptr, nullptr, &calendars});
    ConditionLibrary withoutCalendars({game.reference.get(), nullptr});
    ContextContainer context;
    const auto holds = [&](ConditionLibrary& conditions, const std::string& calendar)
    { return conditions.Evaluate(Data::Condition("CalendarActive", calendar, "Equal", 1), context); };

    EXPECT_TRUE(holds(library, "Festival"));
    EXPECT_FALSE(holds(library, "Elsewhen")) << "a calendar the data lacks, without a message";
    EXPECT_FALSE(holds(withoutCalendars, "Festival"));
    // 1500 ms lies in the cooldown from 1000 to 2000; 500 more lands exactly on 2000, which
    // already belongs to the second run.
    clock.Advance(1500);
    EXPECT_FALSE(holds(library, "Festival")) << "cooling down";
    clock.Advance(500);
    EXPECT_TRUE(holds(library, "Festival"));
}

} // namespace
} // namespace Core
