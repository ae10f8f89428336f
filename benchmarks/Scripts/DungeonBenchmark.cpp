// Dungeon walks in the offline client: the frames of a walk under way (the lantern stepping from tile to tile,
// the fog lifting, the rooms entered), and the resident memory over twenty whole walks from the village to the
// exit and home again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchClient.h"
#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "CoreLib/Random/CoreRandom.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace
{

using Bench::BenchClient;
using Bench::FRAME_SECONDS;
using Bench::ResidentMegabytes;
using Core::Systems::GameSystems;

constexpr std::int32_t SCROLL = Core::GetID("Scroll");

bool RunUntil(BenchClient& client, const std::function<bool()>& done, int limit = 3000)
{
    for (int frame = 0; frame < limit; ++frame)
    {
        if (done())
        {
            return true;
        }
        client.App().Frame(FRAME_SECONDS);
    }
    return done();
}

/// A walk of the player's scroll (one is granted when none is left), shown under the expedition screen.
Scripts::DungeonStage* StartWalk(BenchClient& client)
{
    auto inventory = GameSystems::Get<Core::IInventoryManager>();
    auto data = GameSystems::Get<ModelBinding::SessionData>();
    Core::InventoryRow scroll;
    for (const auto& row : inventory->GetInstances())
    {
        scroll = row->type == SCROLL ? row : scroll;
    }
    if (scroll == nullptr)
    {
        Core::Data::Obtainable more{SCROLL, Core::GetID("MossyHollow"), 1};
        const Core::InventoryContext scope = inventory->GetContext();
        scroll = inventory->Add(more, *data->playerLoadout.Value()->context);
    }
    auto party = std::shared_ptr<Core::PartyVariable>(data, &data->playerLoadout);
    auto start = Quarrin::StartExpeditionRun(*GameSystems::StaticInstance(), party, scroll);
    if (!RunUntil(client, [&] { return start.IsCompleted(); }) || start.Get() == nullptr)
    {
        return nullptr;
    }
    const auto walk = start.Get();
    auto* stage = GameSystems::Get<Scripts::IStageManager>()->PushStage<Scripts::DungeonStage>();
    const Core::AwaitToken<bool> shown = stage->Setup(walk);
    GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->PushScreen<Scripts::ExpeditionScreen>(
        [walk](Scripts::ExpeditionScreen& screen) { screen.Setup({walk, 1}); });
    const bool ready = RunUntil(client,
                                [&]
                                {
                                    auto* top = GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop();
                                    return shown.IsComplete() && dynamic_cast<Scripts::ExpeditionScreen*>(top);
                                });
    return ready ? stage : nullptr;
}

/// One tap on a lit tile of the map, picked by `random`, when the walk is idle.
void TapSomewhere(Scripts::DungeonStage& stage, Core::CoreRandom& random)
{
    if (stage.isMoving() || !stage.pendingSteps().empty() || stage.executingRoom())
    {
        return;
    }
    const std::int32_t count = stage.tileStates().size();
    for (int attempt = 0; attempt < 8 && count > 0; ++attempt)
    {
        const std::int32_t tile = random.Range(0, count);
        if (stage.IsTileState(tile, Scripts::Bits(Scripts::TileState::Traversable)) && stage.MoveTo(tile))
        {
            return;
        }
    }
}

// One frame of a walk under way at 9 by 16 pixels, where the software rasteriser has next to nothing to fill:
// the client's own work, the figure the 4 ms goal applies to. The walk taps a random lit tile whenever it is
// idle, so the frames hold steps, reveals, redrawn tiling rules and rooms.
void BM_DungeonFrame(benchmark::State& state)
{
    BenchClient client("dungeon", static_cast<int>(state.range(0)));
    client.RunToVillage();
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
    client.RunToVillage();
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
            static_cast<void>(stage->Playback().PlayerDeath());
            GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->PopAllScreensAbove<Scripts::ExpeditionScreen>(
                true);
            GameSystems::Get<Scripts::IStageManager>()->PopStage();
            RunUntil(client, [] { return Bench::VillageTakesInput(); });
            client.App().Frame(FRAME_SECONDS);
            (walk == 0 ? first : last) = ResidentMegabytes();
        }
    }
    state.counters["first_MB"] = first;
    state.counters["last_MB"] = last;
}
BENCHMARK(BM_TwentyWalks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
