#pragma once
// Walks of the offline client for the dungeon and combat benchmarks: a walk started from the player's scroll and
// shown under the expedition screen, random taps that keep it going, and a walk given up to start the next.

#include <functional>

#include "BenchClient.h"
#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "CoreLib/Random/CoreRandom.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Bench
{

using Core::Systems::GameSystems;

inline constexpr std::int32_t SCROLL = Core::GetID("Scroll");

inline bool RunUntil(BenchClient& client, const std::function<bool()>& done, int limit = 3000)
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
inline Scripts::DungeonStage* StartWalk(BenchClient& client)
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
inline void TapSomewhere(Scripts::DungeonStage& stage, Core::CoreRandom& random)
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

/// Gives the walk up through the withdrawal's free exit and waits for the village.
inline void LeaveWalk(BenchClient& client, Scripts::DungeonStage& stage)
{
    static_cast<void>(stage.Playback().PlayerDeath());
    GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->PopAllScreensAbove<Scripts::ExpeditionScreen>(true);
    GameSystems::Get<Scripts::IStageManager>()->PopStage();
    RunUntil(client, [] { return VillageTakesInput(); });
    client.App().Frame(FRAME_SECONDS);
}

/// Frames until the village takes input, giving up on the way the first walk a new player starts in, so that
/// what is measured next is not drawn over a walk. Whether the village took input.
inline bool RunToVillagePastFirstWalk(BenchClient& client)
{
    const auto walkTakesInput = []() -> Scripts::DungeonStage*
    {
        auto stages = GameSystems::Get<Scripts::IStageManager>();
        auto screens = GameSystems::Get<Scripts::IScreenManager>();
        if (stages == nullptr || screens == nullptr || Scripts::GameLoader::State() != Scripts::LoadingState::Loaded)
        {
            return nullptr;
        }
        auto* stage = dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage());
        Scripts::IScreenStack* layer = screens->GetLayer({});
        Scripts::UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
        return dynamic_cast<Scripts::ExpeditionScreen*>(top) != nullptr && !screens->AnyScreenTransitioning() ? stage
                                                                                                              : nullptr;
    };
    RunUntil(client, [&] { return VillageTakesInput() || walkTakesInput() != nullptr; });
    if (Scripts::DungeonStage* walk = walkTakesInput())
    {
        LeaveWalk(client, *walk);
    }
    return VillageTakesInput();
}

} // namespace Bench
