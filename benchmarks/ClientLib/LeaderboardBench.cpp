// Points added on a board of 65,000 participants, each moving one participant by about 100 places. Goal: under
// 0.1 ms per call.

#include <benchmark/benchmark.h>

#include "ClientLib/Offline/LeaderboardService.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/FakeClock.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace
{

constexpr std::int32_t PARTICIPANTS = 65000;

void BM_AddPointsMovesAHundredPlaces(benchmark::State& state)
{
    Testing::TestGameData data;
    Testing::FakeClock clock;
    auto calendar = data.Add<Core::Data::CalendarData>("Weekly");
    calendar->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - 1000;
    calendar->DurationMilliseconds = 7 * 24 * 3600 * 1000LL;
    calendar->RepeatNumber = 1'000'000'000;
    data.Add<Core::Data::LeaderboardDefinition>("Arena")->calendar = "Weekly";
    Core::Calendar::CalendarService calendars(clock);
    Core::LeaderboardService service(nullptr, data.reference, std::make_shared<Core::InternalLeaderboardStorage>(),
                                     calendars, clock);
    const std::int32_t board = Core::GetID("Arena");
    // Distinct points, most first, so that each join lands at the end.
    for (std::int32_t i = 0; i < PARTICIPANTS; ++i)
    {
        service.AddPoints(board, i, 2 * (PARTICIPANTS - i));
    }
    const std::int32_t mover = PARTICIPANTS / 2;
    std::int64_t step = 200;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(service.AddPoints(board, mover, step));
        step = -step;
    }
}
BENCHMARK(BM_AddPointsMovesAHundredPlaces)->Unit(benchmark::kMicrosecond);

} // namespace
