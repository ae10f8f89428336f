// Dungeon walks in the offline client: the frames of a walk under way (the lantern stepping from tile to tile,
// the fog lifting, the rooms entered), and the resident memory over twenty whole walks from the village to the
// exit and home again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchWalk.h"
#include "CoreLib/Random/CoreRandom.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"

namespace
{

using Bench::BenchClient;
using Bench::FRAME_SECONDS;
using Bench::ResidentMegabytes;
using Bench::RunUntil;
using Bench::StartWalk;
using Bench::TapSomewhere;
using Core::Systems::GameSystems;

// One frame of a walk under way at 9 by 16 pixels, where the software rasteriser has next to nothing to fill:
// the client's own work, the figure the 4 ms goal applies to. The walk taps a random lit tile whenever it is
// idle, so the frames hold steps, reveals, redrawn tiling rules and rooms.
void BM_DungeonFrame(benchmark::State& state)
{
    BenchClient client("dungeon", static_cast<int>(state.range(0)));
    Bench::RunToVillagePastFirstWalk(client);
    Scripts::DungeonStage* stage = StartWalk(client);
    if (stage == nullptr)
    {
        state.SkipWithError("the walk did not start");
        return;
    }
    Core::CoreRandom random(7);
    std::vector<double> milliseconds;
    for (auto _ : state)
    {
        TapSomewhere(*stage, random);
        const auto start = std::chrono::steady_clock::now();
        client.App().Frame(FRAME_SECONDS);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(BM_DungeonFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Twenty walks, each from the village to its exit and home again; the resident memory after the first and
// after the last.
void BM_TwentyWalks(benchmark::State& state)
{
    BenchClient client("walks", 9);
    Bench::RunToVillagePastFirstWalk(client);
    double first = 0.0;
    double last = 0.0;
    for (auto _ : state)
    {
        for (int walk = 0; walk < 20; ++walk)
        {
            Scripts::DungeonStage* stage = StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError("a walk did not start");
                return;
            }
            // Leave at once through the withdrawal's free exit: the whole start and end of a walk, rooms aside.
            Bench::LeaveWalk(client, *stage);
            (walk == 0 ? first : last) = ResidentMegabytes();
        }
    }
    state.counters["first_MB"] = first;
    state.counters["last_MB"] = last;
}
BENCHMARK(BM_TwentyWalks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
