#pragma once
// Walks of the offline client for the dungeon and combat benchmarks: a walk started from the player's scroll and
// shown under the expedition screen, random taps that keep it going through its rooms and fights, and a walk
// given up or ended to start the next.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "CoreLib/Random/CoreRandom.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Boot/InputReadiness.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/Combat/CombatStage.h"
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
        client.Frame();
    }
    return done();
}

/// What a player closes as it comes up over the village, a walk or a fight: the celebrations, the offers and a
/// fight's rewards.
inline constexpr const char* CLOSED_AS_THEY_COME[] = {"AchievementCompletePopup", "ObjectiveCompletePopup",
                                                      "OfferScreen", "CombatRewardsScreen"};

/// Closes, as a player would, a celebration or a fight's rewards on top of the game's layer or the overlay. The
/// fight's stage and the room behind it wait for the rewards to close, and a fight pauses while anything covers
/// its screen. Nothing else is touched: the overlay also holds the loading screen of a transition under way, and
/// a transition whose screen is taken away never ends. Whether it closed anything.
inline bool CloseWhatCameUp()
{
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    if (screens->AnyScreenTransitioning())
    {
        return false;
    }
    for (const char* name : {Scripts::ScreenManager::OVERLAY_LAYER_NAME, ""})
    {
        Scripts::IScreenStack* layer = screens->GetLayer(name);
        Scripts::UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
        if (top != nullptr &&
            std::ranges::find(CLOSED_AS_THEY_COME, top->Object().Name()) != std::end(CLOSED_AS_THEY_COME))
        {
            layer->PopScreen(nullptr, {});
            return true;
        }
    }
    return false;
}

/// Whether nothing is on the village's screen or on its way there, what comes up closed as a player closes it. A
/// walk started while a celebration is coming up hides the celebration in place of the village's own screen,
/// which then shows through the walk.
inline bool NothingOverTheVillage()
{
    CloseWhatCameUp();
    Scripts::IScreenStack* layer = GameSystems::Get<Scripts::IScreenManager>()->GetLayer({});
    return !layer->IsPendingScreenPush() && dynamic_cast<Scripts::VillageScreen*>(layer->GetTop()) != nullptr;
}

/// A walk of the player's scroll (one is granted when none is left), shown under the expedition screen, started
/// once nothing is over the village.
inline Scripts::DungeonStage* StartWalk(BenchClient& client)
{
    RunUntil(client, NothingOverTheVillage);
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
    client.Frame();
}

/// The screens of every layer and the current stage, for a benchmark that gives up.
inline std::string Describe()
{
    std::string state;
    for (Scripts::IScreenStack* layer : GameSystems::Get<Scripts::IScreenManager>()->GetLayers())
    {
        std::vector<Scripts::UIScreen*> stacked;
        layer->GetScreens(stacked, nullptr);
        state += "[" + std::string(layer->layerName()) + ":";
        for (Scripts::UIScreen* screen : stacked)
        {
            state += " " + screen->Object().Name();
            state += screen->transitioner().isTransitioning() ? " (in transition)" : "";
        }
        state += layer->IsPendingScreenPush() ? " (a push pending)] " : "] ";
    }
    if (Scripts::IStage* stage = GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage())
    {
        state += "stage " + stage->debugSceneName();
    }
    if (Scripts::GameLoader::State() != Scripts::LoadingState::Loaded)
    {
        state += ", the game not loaded";
    }
    return state;
}

inline bool InFight()
{
    return dynamic_cast<Scripts::CombatStage*>(GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage()) !=
           nullptr;
}

/// The results screen that ends a walk (its rewards, or the fail screen after a lost fight), when it is on top.
inline Scripts::DungeonResultsScreen* WalkResultsOnTop()
{
    return dynamic_cast<Scripts::DungeonResultsScreen*>(
        GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop());
}

/// Closes what a walk shows between its steps (see `CloseWhatCameUp`). False when the walk has ended or shows
/// something else (its exit's question, its results), so it is given up or ended.
inline bool KeepWalking(Scripts::DungeonStage& stage)
{
    auto screens = GameSystems::Get<Scripts::IScreenManager>();
    if (CloseWhatCameUp() || screens->AnyScreenTransitioning())
    {
        return true;
    }
    if (GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage() != &stage)
    {
        return false;
    }
    Scripts::UIScreen* top = screens->GetLayer({})->GetTop();
    return stage.executingRoom() || dynamic_cast<Scripts::ExpeditionScreen*>(top) != nullptr;
}

/// Home again: a walk still under way is given up, one that ended on its results (a defeat's fail screen) goes
/// home from them.
inline void EndWalk(BenchClient& client, Scripts::DungeonStage& stage)
{
    RunUntil(client,
             []
             {
                 CloseWhatCameUp();
                 return WalkResultsOnTop() != nullptr ||
                        (!InFight() && !GameSystems::Get<Scripts::IScreenManager>()->AnyScreenTransitioning());
             });
    if (Scripts::DungeonResultsScreen* results = WalkResultsOnTop())
    {
        results->GoToVillage();
    }
    else if (GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage() == &stage)
    {
        LeaveWalk(client, stage);
        return;
    }
    RunUntil(client, [] { return VillageTakesInput(); });
}

/// What random walks ran into.
struct WalkCount
{
    int rooms = 0;
    int fights = 0;
    /// Walks that a lost fight ended.
    int defeats = 0;
};

/// Taps about the walk for `tapFrames` frames or until it ends (its exit, a defeat), closing what comes up on the
/// way, in fights too; a room it is in when the frames are up is played to its end. `onFightFrame` and
/// `onWalkFrame`, when given, run each frame of a fight and each of the walk's own in place of a plain frame.
/// `EndWalk` takes the player home after.
inline void WalkAbout(BenchClient& client, Scripts::DungeonStage& stage, Core::CoreRandom& random, int tapFrames,
                      WalkCount& count, const std::function<void()>& onFightFrame = {},
                      const std::function<void()>& onWalkFrame = {})
{
    bool fighting = false;
    bool inRoom = false;
    for (int frame = 0; frame < 3 * tapFrames; ++frame)
    {
        const bool nowFighting = InFight();
        count.fights += nowFighting && !fighting ? 1 : 0;
        fighting = nowFighting;
        if (fighting)
        {
            if (WalkResultsOnTop() != nullptr)
            {
                ++count.defeats;
                return;
            }
            CloseWhatCameUp();
            if (onFightFrame)
            {
                onFightFrame();
                continue;
            }
        }
        else
        {
            count.rooms += stage.executingRoom() && !inRoom ? 1 : 0;
            inRoom = stage.executingRoom();
            if (!KeepWalking(stage) || (frame >= tapFrames && !inRoom))
            {
                return;
            }
            if (frame < tapFrames)
            {
                TapSomewhere(stage, random);
            }
            if (onWalkFrame)
            {
                onWalkFrame();
                continue;
            }
        }
        client.Frame();
    }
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
        // The first walk's flow takes the title away last: until then the walk is not the player's.
        return dynamic_cast<Scripts::ExpeditionScreen*>(top) != nullptr && Scripts::InputReadiness::TakesInput()
                   ? stage
                   : nullptr;
    };
    RunUntil(client, [&] { return VillageTakesInput() || walkTakesInput() != nullptr; });
    if (Scripts::DungeonStage* walk = walkTakesInput())
    {
        LeaveWalk(client, *walk);
    }
    // Home from the first walk, the village celebrates an achievement a frame or two after it first takes
    // input: the player closes it, and the village is theirs once it has stood a few frames with nothing over it.
    constexpr int STOOD_FRAMES = 10;
    int stood = 0;
    RunUntil(client,
             [&]
             {
                 CloseWhatCameUp();
                 stood = VillageTakesInput() ? stood + 1 : 0;
                 return stood >= STOOD_FRAMES;
             });
    return VillageTakesInput();
}

} // namespace Bench
