// Dungeon walks in the offline client: the frames of a walk under way (the lantern stepping from tile to tile,
// the fog lifting, the rooms entered), and the resident memory over twenty whole walks from the village through
// their rooms and fights and home again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchWalk.h"
#include "CoreLib/Random/CoreRandom.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"

namespace
{

constexpr int WALKS = 20;
/// Long enough for a walk of Mossy Hollow to reach its exit by random taps, fights included.
constexpr int WALK_FRAMES = 6000;

using Bench::BenchClient;
using Bench::EndWalk;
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
    std::vector<double> cpuMilliseconds;
    for (auto _ : state)
    {
        TapSomewhere(*stage, random);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = Bench::ThreadMilliseconds();
        client.App().Frame(FRAME_SECONDS);
        cpuMilliseconds.push_back(Bench::ThreadMilliseconds() - cpuStart);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(cpuMilliseconds.begin(), cpuMilliseconds.end());
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
    // The main thread's processor time: the frame's own work, whatever the machine's other load took from it.
    state.counters["cpu_p99_ms"] = cpuMilliseconds[cpuMilliseconds.size() * 99 / 100];
    state.counters["cpu_max_ms"] = cpuMilliseconds.back();
}
BENCHMARK(BM_DungeonFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Twenty walks from the village through their rooms and fights and home again, each as a player taps about the
// map: random lit tiles until the walk ends (its exit, a defeat) or its frames run out, then home from the results
// or by the free exit. The resident memory and the allocator's bytes in use are read at every walk's end, once the
// village takes input again; the label lists the resident megabytes walk by walk.
void BM_TwentyWalks(benchmark::State& state)
{
    BenchClient client("walks", 9, Bench::Time::PerFrame);
    if (!Bench::RunToVillagePastFirstWalk(client))
    {
        state.SkipWithError("the village never took input");
        return;
    }
    Core::CoreRandom random(5);
    std::vector<double> resident;
    std::vector<double> heap;
    Bench::WalkCount count;
    for (auto _ : state)
    {
        for (int walk = 0; walk < WALKS; ++walk)
        {
            Scripts::DungeonStage* stage = StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError(
                    ("walk " + std::to_string(walk + 1) + " did not start: " + Bench::Describe()).c_str());
                return;
            }
            Bench::WalkAbout(client, *stage, random, WALK_FRAMES, count);
            EndWalk(client, *stage);
            if (!Bench::VillageTakesInput())
            {
                state.SkipWithError(
                    ("walk " + std::to_string(walk + 1) + " did not come home: " + Bench::Describe()).c_str());
                return;
            }
            resident.push_back(ResidentMegabytes());
            heap.push_back(Bench::HeapMegabytes());
        }
    }
    std::string walks;
    for (const double megabytes : resident)
    {
        walks += std::to_string(static_cast<int>(megabytes + 0.5)) + " ";
    }
    state.SetLabel(walks);
    state.counters["rooms"] = count.rooms;
    state.counters["fights"] = count.fights;
    state.counters["defeats"] = count.defeats;
    state.counters["first_MB"] = resident.front();
    state.counters["fifth_MB"] = resident[4];
    state.counters["last_MB"] = resident.back();
    state.counters["max_MB"] = *std::max_element(resident.begin(), resident.end());
    state.counters["heap_fifth_MB"] = heap[4];
    state.counters["heap_last_MB"] = heap.back();
}
BENCHMARK(BM_TwentyWalks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
