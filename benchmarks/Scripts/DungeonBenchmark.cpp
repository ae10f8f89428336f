// Dungeon walks in the offline client: the frames of a walk under way (the lantern stepping from tile to tile,
// the fog lifting, the rooms entered), and the resident memory over twenty whole walks from the village through
// their rooms and fights and home again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchWalk.h"
#include "CoreLib/Random/CoreRandom.h"
#include "FrameTimes.h"
#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"

namespace
{

constexpr int WALKS = 20;
/// The walk's frames that one run of the frame benchmark measures.
constexpr size_t MEASURED_FRAMES = 3000;
/// Long enough for a walk of Mossy Hollow to reach its exit by random taps, fights included.
constexpr int WALK_FRAMES = 6000;

using Bench::BenchClient;
using Bench::EndWalk;
using Bench::ResidentMegabytes;
using Bench::StartWalk;
using Core::Systems::GameSystems;

/// Closes a room's choice over the walk, as a player who picks nothing closes it: the room takes that as no
/// choice and the walk goes on, where a choice left open would hold it for the rest of its frames.
void CloseChoice()
{
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    Scripts::IScreenStack* layer = screens->GetLayer({});
    if (!screens->AnyScreenTransitioning() && dynamic_cast<Scripts::ChoiceScreen*>(layer->GetTop()) != nullptr)
    {
        layer->PopScreen(nullptr, {});
    }
}

// The frames in which a walk is shown (steps, reveals, redrawn tiling rules, rooms, the covers of the fights'
// transitions), at the client's own size (0) or at 9 by 16 pixels, where the software rasteriser has next to
// nothing to fill: the client's own work. Walks are tapped about on random lit tiles whenever they are idle, each
// one home again when it ends and a room's choice closed as it comes up, until enough of their frames have been
// measured. The frames of their fights are the fight benchmark's: they run unmeasured and undrawn, so that a fight
// costs its own work only.
void BM_DungeonFrame(benchmark::State& state)
{
    const int pixels = static_cast<int>(state.range(0));
    BenchClient client("dungeon", pixels, Bench::Time::PerFrame);
    if (!Bench::RunToVillagePastFirstWalk(client))
    {
        state.SkipWithError("the village never took input");
        return;
    }
    Core::CoreRandom random(7);
    Bench::FrameTimes times;
    Bench::WalkCount count;
    const auto walkFrame = [&]
    {
        CloseChoice();
        times.Measure([&] { client.Frame(); });
    };
    const auto fightFrame = [&]
    {
        client.App().SetRasterising(false);
        client.Frame();
        client.App().SetRasterising(true);
    };
    for (auto _ : state)
    {
        for (int walk = 0; walk < WALKS && times.Count() < MEASURED_FRAMES; ++walk)
        {
            Scripts::DungeonStage* stage = StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError(("a walk did not start: " + Bench::Describe()).c_str());
                return;
            }
            const auto frames = static_cast<int>(MEASURED_FRAMES - times.Count());
            Bench::WalkAbout(client, *stage, random, frames, count, fightFrame, walkFrame);
            EndWalk(client, *stage);
        }
    }
    times.Report(state, Bench::FrameGoalMilliseconds(pixels));
    state.counters["rooms"] = count.rooms;
    state.counters["fights"] = count.fights;
}
BENCHMARK(BM_DungeonFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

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
