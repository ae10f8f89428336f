// Fights as the player sees them in the offline client: the frames in which the combat stage is shown, from
// the fights that random walks run into.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchWalk.h"
#include "FrameTimes.h"

namespace
{

using Bench::BenchClient;
using Bench::EndWalk;

constexpr int WALK_FRAMES = 6000;
constexpr int WALKS = 60;

// One frame of a fight under way (set-up, the fight itself and its end, with every animation, effect, number
// and gauge), at the client's own size (0) or at 9 by 16 pixels, where the software rasteriser has next to
// nothing to fill: the client's own work, the figure the 4 ms goal applies to. Random walks of Mossy Hollow are
// tapped about until the second argument's count of fights has been seen whole, each closed as a player closes
// it; only the frames in which the combat stage is shown are counted.
void BM_CombatFrame(benchmark::State& state)
{
    BenchClient client("combat", static_cast<int>(state.range(0)), Bench::Time::PerFrame);
    if (!Bench::RunToVillagePastFirstWalk(client))
    {
        state.SkipWithError("the village never took input");
        return;
    }
    const int fights = static_cast<int>(state.range(1));
    Core::CoreRandom random(11);
    Bench::FrameTimes times;
    Bench::WalkCount count;
    const auto measured = [&] { times.Measure([&] { client.Frame(); }); };
    for (auto _ : state)
    {
        for (int walk = 0; walk < WALKS && count.fights < fights; ++walk)
        {
            Scripts::DungeonStage* stage = Bench::StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError("a walk did not start");
                return;
            }
            Bench::WalkAbout(client, *stage, random, WALK_FRAMES, count, measured);
            EndWalk(client, *stage);
        }
    }
    if (times.Count() == 0)
    {
        state.SkipWithError("no walk ran into a fight");
        return;
    }
    times.Report(state, Bench::FrameGoalMilliseconds(static_cast<int>(state.range(0))));
    state.counters["fights"] = count.fights;
    state.counters["defeats"] = count.defeats;
}
BENCHMARK(BM_CombatFrame)->Args({0, 3})->Args({9, 12})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
