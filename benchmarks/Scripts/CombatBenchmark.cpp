// Fights as the player sees them in the offline client: the frames in which the combat stage is shown, from
// the fights that random walks run into.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchWalk.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Stages/Combat/CombatStage.h"

namespace
{

using Bench::BenchClient;
using Bench::FRAME_SECONDS;
using Bench::RunUntil;
using Bench::ThreadMilliseconds;
using Core::Systems::GameSystems;

constexpr std::size_t COMBAT_FRAMES = 3000;
constexpr int WALK_FRAMES = 6000;
constexpr int WALKS = 60;

bool InFight()
{
    return dynamic_cast<Scripts::CombatStage*>(GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage()) !=
           nullptr;
}

/// Closes what a walk shows between its steps: a fight's rewards and any popup of the overlay (a celebration, a
/// choice left unanswered). False when the walk has ended or shows something else, so it is given up.
bool KeepWalking(Scripts::DungeonStage& stage)
{
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    Scripts::IScreenStack* main = screens->GetLayer({});
    if (screens->AnyScreenTransitioning() || stage.executingRoom())
    {
        return true;
    }
    if (overlay->GetTop() != nullptr)
    {
        overlay->PopScreen(nullptr, {});
        return true;
    }
    Scripts::UIScreen* top = main->GetTop();
    if (top != nullptr && top->Object().Name() == "CombatRewardsScreen")
    {
        main->PopScreen(nullptr, {});
        return true;
    }
    return dynamic_cast<Scripts::ExpeditionScreen*>(top) != nullptr;
}

/// Home again: a walk still under way is given up, one that a defeat ended goes home from its results.
void EndWalk(BenchClient& client, Scripts::DungeonStage& stage)
{
    RunUntil(client,
             [] { return !InFight() && !GameSystems::Get<Scripts::IScreenManager>()->AnyScreenTransitioning(); });
    if (GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage() == &stage)
    {
        Bench::LeaveWalk(client, stage);
        return;
    }
    Scripts::UIScreen* top = GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop();
    if (auto* results = dynamic_cast<Scripts::DungeonResultsScreen*>(top))
    {
        results->GoToVillage();
    }
    RunUntil(client, [] { return Bench::VillageTakesInput(); });
}

/// The mean, the 99th percentile and the longest of `frames`, as counters named after `what`.
void Percentiles(benchmark::State& state, const std::string& what, std::vector<double> frames)
{
    std::sort(frames.begin(), frames.end());
    double sum = 0.0;
    for (const double value : frames)
    {
        sum += value;
    }
    state.counters[what + "_mean_ms"] = sum / static_cast<double>(frames.size());
    state.counters[what + "_p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters[what + "_max_ms"] = frames.back();
}

// One frame of a fight under way (set-up, the fight itself and its end, with every animation, effect, number
// and gauge), at the client's own size (0) or at 9 by 16 pixels, where the software rasteriser has next to
// nothing to fill: the client's own work, the figure the 4 ms goal applies to.
void BM_CombatFrame(benchmark::State& state)
{
    BenchClient client("combat", static_cast<int>(state.range(0)));
    Bench::RunToVillagePastFirstWalk(client);
    Core::CoreRandom random(11);
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    int fights = 0;
    for (auto _ : state)
    {
        for (int walk = 0; walk < WALKS && milliseconds.size() < COMBAT_FRAMES; ++walk)
        {
            Scripts::DungeonStage* stage = Bench::StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError("a walk did not start");
                return;
            }
            bool fighting = false;
            for (int frame = 0; frame < WALK_FRAMES && milliseconds.size() < COMBAT_FRAMES; ++frame)
            {
                if (InFight())
                {
                    fights += fighting ? 0 : 1;
                    fighting = true;
                    const auto start = std::chrono::steady_clock::now();
                    const double cpuStart = ThreadMilliseconds();
                    client.App().Frame(FRAME_SECONDS);
                    cpuMilliseconds.push_back(ThreadMilliseconds() - cpuStart);
                    milliseconds.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    continue;
                }
                fighting = false;
                if (!KeepWalking(*stage))
                {
                    break;
                }
                Bench::TapSomewhere(*stage, random);
                client.App().Frame(FRAME_SECONDS);
            }
            EndWalk(client, *stage);
        }
    }
    if (milliseconds.empty())
    {
        state.SkipWithError("no walk ran into a fight");
        return;
    }
    state.counters["frames"] = static_cast<double>(milliseconds.size());
    state.counters["fights"] = fights;
    Percentiles(state, "wall", milliseconds);
    Percentiles(state, "cpu", cpuMilliseconds);
}
BENCHMARK(BM_CombatFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
