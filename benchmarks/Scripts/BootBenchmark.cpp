// The client's start and its village: from making the client to a village that takes input, with a fresh data
// folder each time (the first run's grant and store creation included, and the new player's first walk given up
// as soon as it takes input), the resident memory once it is there, and the frames of the idle village after that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchWalk.h"

namespace
{

using Bench::BenchClient;
using Bench::FRAME_SECONDS;
using Bench::ResidentMegabytes;

void BM_StartToVillage(benchmark::State& state)
{
    double resident = 0.0;
    for (auto _ : state)
    {
        auto client = std::make_unique<BenchClient>("start");
        if (!Bench::RunToVillagePastFirstWalk(*client))
        {
            state.SkipWithError("the village never took input");
            return;
        }
        state.PauseTiming();
        resident = std::max(resident, ResidentMegabytes());
        // The client's teardown is not part of the start.
        client.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_StartToVillage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole frame at the client's own size, and at 9 by 16 pixels, where the software rasteriser has next to
// nothing to fill: what is left is the client's own work (the scene's update, the routines, the views, the sorted
// list of triangles and its hand-over).
void BM_VillageFrame(benchmark::State& state)
{
    BenchClient client("village", static_cast<int>(state.range(0)));
    Bench::RunToVillagePastFirstWalk(client);
    std::vector<double> milliseconds;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        client.App().Frame(FRAME_SECONDS);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_VillageFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
