// The client's start and its village: from making the client to a village that takes input, with a fresh data
// folder each time (the first run's grant and store creation included, and the new player's first walk given up
// as soon as it takes input), the resident memory once it is there, and the frames of the idle village after that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "CoreLib/Tasks/MainThreadContext.h"

#include "BenchWalk.h"
#include "FrameTimes.h"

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
    const int pixels = static_cast<int>(state.range(0));
    BenchClient client("village", pixels);
    Bench::RunToVillagePastFirstWalk(client);
    Bench::FrameTimes times;
    for (auto _ : state)
    {
        times.Measure([&] { client.App().Frame(FRAME_SECONDS); });
    }
    times.Report(state, Bench::FrameGoalMilliseconds(pixels));
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_VillageFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// Processor time of the whole process, in seconds: every thread, the pool's included.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
}

// A screen left to the frame loop itself, as a player leaves the game open and looks away: the village (0) or a
// walk standing on its first tile (1), as a new player meets them, or the village with the tutorials off (2), where
// nothing covers its sheep. What is measured is the share of one core that the process uses over 30 s
// of wall time, the goal being 2% where nothing moves; the loop's own pacing decides what is drawn and how often.
void BM_StillScreen(benchmark::State& state)
{
    BenchClient client("still", 0, Bench::Time::Machine, state.range(0) != 2);
    Bench::RunToVillagePastFirstWalk(client);
    if (state.range(0) == 1 && Bench::StartWalk(client) == nullptr)
    {
        state.SkipWithError("the walk never took input");
        return;
    }
    constexpr auto SETTLE = std::chrono::seconds(3);
    constexpr auto MEASURED = std::chrono::seconds(30);
    double share = 0.0;
    double drawn = 0.0;
    for (auto _ : state)
    {
        Engine::Application& app = client.App();
        // The readings are taken, and the quit asked for, on the main thread, where posted work runs between the
        // loop's frames.
        double cpuBefore = 0.0;
        uint64_t framesBefore = 0;
        auto wallBefore = std::chrono::steady_clock::now();
        std::thread timer(
            [&]
            {
                std::this_thread::sleep_for(SETTLE);
                Core::MainThreadContext::Post(
                    [&]
                    {
                        cpuBefore = ProcessSeconds();
                        framesBefore = app.FramesDrawn();
                        wallBefore = std::chrono::steady_clock::now();
                    });
                std::this_thread::sleep_for(MEASURED);
                Core::MainThreadContext::Post(
                    [&]
                    {
                        const double wall =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
                        share = (ProcessSeconds() - cpuBefore) / wall;
                        drawn = static_cast<double>(app.FramesDrawn() - framesBefore) / wall;
                        app.RequestQuit();
                    });
            });
        app.Run();
        timer.join();
    }
    state.counters["core_percent"] = share * 100.0;
    state.counters["goal_ratio"] = share * 100.0 / 2.0;
    state.counters["drawn_per_s"] = drawn;
}
BENCHMARK(BM_StillScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
