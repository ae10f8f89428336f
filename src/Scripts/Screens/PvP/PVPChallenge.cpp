/*
 * Runs one PvP challenge as a frame routine: it asks the server, replays the fight from the
 * returned seed, shows the verdict and leaves the combat stage. The server call and the result
 * popup run as detached tasks, and the routine follows them by polling the flags of a shared
 * ChallengeState. The server's reply alone decides the popup and the rewards; the local fight is a
 * replay whose outcome is just logged beside it. A fight that cannot be set up is therefore
 * skipped, while a missing reply ends the routine early with the cached opponent list.
 */
#include "Scripts/Screens/PvP/PVPScreen.h"

#include <cmath>
#include <optional>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/PvP/PvPFight.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/FrameRoutine.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/States/DeltaTime.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Dungeons/HeadlessCombatPresenter.h"
#include "Scripts/Screens/PvP/PVPScreenServices.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

// The run of one challenge, from the server's verdict to the replay and its result on screen.

namespace Scripts
{

namespace
{
using Conversions = ModelBinding::ToModeContextConversions;
using Participant = std::shared_ptr<Core::LeaderboardParticipant>;
} // namespace

namespace
{
/// What a challenge knows as it goes: the server's reply, the fight shown from its seed, and the result popup
/// once it is up.
struct ChallengeState
{
    // Set at the end of AskServer, also after a failed call, so it means that the asking is over
    // and not that a reply exists.
    bool answered = false;
    // Null after a failed call or a reply of another type; the routine treats both as a refused
    // challenge.
    std::shared_ptr<Shared::NetMessages::ChallengeUserResponse> reply;
    /// The combat stage, once pushed; the fight runs unseen in a client without one.
    IStage* stage = nullptr;
    // Points either into the stage or at the unseen presenter below, and owns neither.
    Dungeons::ICombatPresenter* presenter = nullptr;
    // Declared before the fight, so it is destroyed after it; the fight is built with this
    // presenter's Aesthetic() when there is no stage.
    std::unique_ptr<Dungeons::HeadlessCombatPresenter> unseen;
    std::unique_ptr<Core::PvPFight> fight;
    // Empty until StartCombat has returned a task. If that call throws it stays empty, and the
    // routine skips the wait for the fight's end.
    std::optional<Core::Task<Core::ICombatSimulation*>> running;
    bool popupPushed = false;
    Engine::Handle<UIScreen> popup;

    ChallengeState() = default;
    ChallengeState(const ChallengeState&) = delete;
    ChallengeState& operator=(const ChallengeState&) = delete;
    ~ChallengeState()
    {
        // A fight still running belongs to its worker until the stage's clear has ended it.
        if (fight != nullptr && (!running.has_value() || running->IsCompleted()))
        {
            fight->Release();
        }
    }

    void PopCombatStage(IStageManager* stages) const
    {
        // Pops only while this challenge's own stage is the current one, so a stage pushed over
        // it, or a second call after the pop, does not remove somebody else's stage.
        if (stage != nullptr && stages != nullptr && stages->GetCurrentStage() == stage)
        {
            stages->PopStage();
        }
    }
};

IScreenStack* DefaultLayer()
{
    return Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
}

/// The arena's look; none, with a warning, when it cannot be loaded, since the fight can be shown without it.
Core::Task<std::shared_ptr<EngineLib::AestheticData>> ArenaLook(std::string name)
{
    // No name means no look was asked for, so this returns null without the warning.
    if (name.empty())
    {
        co_return nullptr;
    }
    try
    {
        co_return co_await ModelBinding::ToModeContextConversions::GetAestheticData(name);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogWarningF("The PvP fight is shown without the arena's look {}: {}", name, error.what());
    }
    co_return nullptr;
}

/// Pushes the combat stage and hands it the fight of the reply's seed. Whatever fails here is logged and leaves
/// no fight: the verdict is the server's and is shown all the same.
Core::Task<> PrepareFight(std::shared_ptr<PVPScreen::Services> services, std::shared_ptr<ChallengeState> state,
                          std::string arenaLook)
{
    // Checked before anything is pushed: returning here leaves no stage to pop and no fight, and
    // the routine goes straight on to the result.
    const auto loadout = services->sessionData->playerLoadout.Value();
    if (loadout == nullptr || state->reply->opponentLoadout == nullptr)
    {
        Core::Debug::LogError("The PvP fight cannot be shown without both parties");
        co_return;
    }
    try
    {
        state->stage =
            services->stages != nullptr ? services->stages->PushStage(Dungeons::ICombatPresenter::STAGE_NAME) : nullptr;
        // The cast fails both when no stage was pushed and when the pushed stage is no combat
        // presenter. The unseen presenter steps in for both, so the code below can rely on a
        // presenter.
        state->presenter = dynamic_cast<Dungeons::ICombatPresenter*>(state->stage);
        if (state->presenter == nullptr)
        {
            state->unseen = std::make_unique<Dungeons::HeadlessCombatPresenter>(
                Dungeons::HeadlessCombatPresenter::Mode::NoStage, nullptr);
            state->presenter = state->unseen.get();
        }
        state->fight = Core::BuildPvPFight(static_cast<std::uint64_t>(state->reply->seed), *loadout,
                                           *state->reply->opponentLoadout, state->presenter->Aesthetic(),
                                           services->Boosts(), *services->utilityFunctions, *services->systems);
        const std::shared_ptr<EngineLib::AestheticData> look = co_await ArenaLook(std::move(arenaLook));
        const auto& fight = state->fight->parameters;
        // The fight is already stored in the state while this waits, but the routine cannot start
        // it yet, because AskServer sets the answered flag only after PrepareFight has finished.
        co_await state->presenter->Setup(look, look, fight.simulator, *fight.combatContextContainer,
                                         fight.playerInstance, fight.enemyInstance);
    }
    catch (const std::exception& failure)
    {
        Core::Debug::LogException(failure);
        // Undoes what was done so far. Clearing the stage keeps the routine's last step from
        // popping again, and resetting the fight is what tells the routine to skip the replay; the
        // presenter is then no longer read.
        state->PopCombatStage(services->stages.get());
        state->stage = nullptr;
        if (state->fight != nullptr)
        {
            state->fight->Release();
            state->fight.reset();
        }
    }
}

/// The loading step: asks the server and, with a reply, clears the screens above the village and sets the fight
/// up behind the cover.
Core::Task<> AskServer(std::shared_ptr<PVPScreen::Services> services, std::int64_t userId,
                       std::shared_ptr<ChallengeState> state, std::string arenaLook)
{
    try
    {
        const Core::ResponsePtr reply = co_await services->pvpManager->ChallengeUser(userId);
        // The code below touches screens and stages, so it must run on the main thread whatever
        // thread the reply resumed on.
        co_await Core::ToMainThread();
        state->reply = std::dynamic_pointer_cast<Shared::NetMessages::ChallengeUserResponse>(reply);
    }
    catch (const std::exception& failure)
    {
        Core::Debug::LogException(failure);
    }
    if (state->reply != nullptr)
    {
        if (IScreenStack* layer = DefaultLayer())
        {
            // Done before PrepareFight pushes the combat stage, and only with a reply: a refused
            // challenge needs the PvP screen still in the stack for ShowCachedList.
            layer->PopAllScreensAbove<VillageScreen>(false);
        }
        co_await PrepareFight(services, state, std::move(arenaLook));
    }
    // Whatever happened, the transition ends: the cover and the input come back.
    state->answered = true;
}

/// The combat HUD when it is the default layer's top screen.
Dungeons::ICombatPresentationScreen* TopHud()
{
    // Looked up anew for each presentation, since the top screen can change during the fight. Null
    // makes the caller skip that presentation.
    IScreenStack* layer = DefaultLayer();
    return layer != nullptr ? dynamic_cast<Dungeons::ICombatPresentationScreen*>(layer->GetTop()) : nullptr;
}

/// A refused challenge leaves the player on the PvP screen with the cached list.
Core::Task<> ShowCachedList(std::shared_ptr<Core::IPVPManager> pvp)
{
    IScreenStack* layer = DefaultLayer();
    PVPScreen* screen = layer != nullptr ? layer->GetScreenInStack<PVPScreen>() : nullptr;
    if (screen == nullptr)
    {
        co_return;
    }
    // The choice of opponent is cleared before the list is shown again, so the player starts with
    // none selected.
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->ClearValue("Selected");
    }
    co_await screen->Refresh(pvp->GetAvailablePlayersList(), false);
}

Core::Task<ModelBinding::DisplayDictionary> Standing(Core::LeaderboardParticipant participant,
                                                     Core::ContextContainer* loadout)
{
    // The participant is taken by value and copied into a shared object, so the conversion does
    // not depend on the caller's variable while it is suspended.
    co_return co_await ModelBinding::ToModeContextConversions::ToModelContext(
        std::make_shared<Core::LeaderboardParticipant>(participant), loadout);
}

/// The popup of the server's verdict, over the fight that was shown.
Core::Task<> ShowResult(std::shared_ptr<PVPScreen::Services> services, std::shared_ptr<ChallengeState> state,
                        Core::LeaderboardParticipant previous, std::shared_ptr<Core::ValueMap> opponent,
                        std::shared_ptr<Core::ValueMap> self)
{
    const auto reply = state->reply;
    ModelBinding::SessionData& session = *services->sessionData;
    const bool won = reply->won;
    // Without an updated standing the old one is used for both sides, which gives a point delta of
    // 0 and no rank change. With 1200 points before and 1225 after, the delta is 25.
    const Core::LeaderboardParticipant current =
        reply->updatedParticipation != nullptr ? *reply->updatedParticipation : previous;
    std::vector<Core::Data::Obtainable> rewards;
    for (const auto& reward : reply->rewards)
    {
        if (reward != nullptr)
        {
            rewards.push_back(*reward);
        }
    }
    Core::ContextContainer* loadoutContext = PVPScreen::Services::LoadoutContext(session);
    // Stays null when there are no rewards, and the popup's setup then leaves "Rewards" unset.
    const ModelBinding::DisplayList shownRewards =
        rewards.empty() ? nullptr : co_await Conversions::ToModelContext(rewards);
    const ModelBinding::DisplayDictionary before = co_await Standing(previous, loadoutContext);
    const ModelBinding::DisplayDictionary after = co_await Standing(current, loadoutContext);
    // The opponent's outcome is worked out from their side, hence the inverted verdict: when the
    // player won, false is passed. The player's points from before the fight are used. A missing
    // or unconvertible rating leaves "OutcomePoints" unset.
    if (const auto rating = opponent->find("rating"); rating != opponent->end())
    {
        const auto points = Core::ConvertValue<std::int64_t>(rating->second);
        if (points.Ok())
        {
            (*opponent)["OutcomePoints"] = Core::Value(
                points.value + services->utilityFunctions->GetSkillBasedPoints(points.value, previous.points, !won));
        }
    }
    IScreenStack* layer = DefaultLayer();
    if (layer != nullptr)
    {
        ScreenRequest popup = ScreenRequest::Named(won ? PVPScreen::VICTORY_POPUP : PVPScreen::DEFEAT_POPUP);
        const bool rankChanged = current.rank != previous.rank;
        const std::int64_t delta = current.points - previous.points;
        // Captures values and shared pointers, no references, so the setup does not depend on this
        // coroutine's locals. The opponent map is shared and already holds "OutcomePoints" by now.
        popup.setup = [self, shownRewards, opponent, before, after, rankChanged, delta](UIScreen& screen)
        {
            EngineLib::ModelContext* model = screen.modelContext();
            if (model == nullptr)
            {
                return;
            }
            if (self != nullptr)
            {
                model->SetValue("Self", Core::Value(self));
            }
            if (shownRewards != nullptr)
            {
                model->SetValue("Rewards", Core::Value(shownRewards));
            }
            model->SetValue("Opponent", Core::Value(opponent));
            model->SetValue("PreviousLeaderboard", Core::Value(before));
            model->SetValue("CurrentLeaderboard", Core::Value(after));
            model->SetValue("NewRankedAcquired", Core::Value(rankChanged));
            model->SetValue("PointDelta", Core::Value(delta));
        };
        // The push is started here but awaited only after the rewards have been added, so adding
        // them does not wait for the popup to be up.
        auto token = layer->PushScreen(std::move(popup));
        if (!rewards.empty())
        {
            // The rewards are added in the challenge's own context (its seed, generator and "PvP"), with the
            // verdict; a fight that could not be set up leaves a context of the challenge alone.
            Core::ContextContainer unseen;
            unseen.Set(Core::Data::Consts::PvP, Core::Value(true));
            // The fight's context is used only if both the fight and its context exist; a fight
            // dropped by PrepareFight falls back to the local one, which carries just the "PvP"
            // mark and the verdict.
            Core::ContextContainer& context = state->fight != nullptr && state->fight->callingContext != nullptr
                                                  ? *state->fight->callingContext
                                                  : unseen;
            context.Set(Core::GetID("Victory"), Core::Value(won));
            const Core::InventoryContext scope = services->inventoryManager->GetContext();
            services->inventoryManager->Add(rewards, context);
        }
        state->popup = co_await token;
    }
    // Set also when there was no layer to show a popup on. The routine waits for this flag, then
    // finds an empty popup handle and goes on at once.
    state->popupPushed = true;
}
} // namespace

Engine::Routine PVPScreen::ChallengeUserRoutine(std::shared_ptr<Services> services, std::string arenaLook,
                                                std::int64_t userId, Core::LeaderboardParticipant previous,
                                                std::shared_ptr<Core::ValueMap> opponent,
                                                std::shared_ptr<Core::ValueMap> self)
{
    // Shared, because the detached tasks and the waiting conditions hold it too and may outlast a
    // single step of the routine.
    auto state = std::make_shared<ChallengeState>();
    const auto catalog = services->catalog;
    const auto ready = [state, catalog]
    {
        // The order of the tests matters: the presenter may still be in setup until the answer
        // flag is set. With the flag set and 2 loads pending this is false; at 0 loads it is true
        // without a fight, and otherwise depends on the presenter.
        if (!state->answered || (catalog != nullptr && catalog->GetPendingLoadCount() > 0))
        {
            return false;
        }
        return state->fight == nullptr || state->presenter->isReady();
    };
    // The task is let go here, and its progress is seen through the state alone. Its arguments are
    // passed by value, so they live as long as the task does.
    const auto load = [services, userId, state, arenaLook]
    { static_cast<void>(AskServer(services, userId, state, arenaLook)); };
    if (services->transitions != nullptr)
    {
        services->transitions->SetNextLoadingOperation(static_cast<TransitionOperation>(3));
        co_yield services->transitions->PlayUIScreenTransitionRoutine(LOADING_SCREEN, load, ready);
    }
    else
    {
        // Without a transition manager the same load and the same condition are used, only without
        // a loading screen over them.
        load();
        co_yield Engine::Waits::Until{ready};
    }
    // The reply is read next, so the routine makes sure the asking is over, even if the transition
    // came back sooner. After the plain wait above this passes at once.
    co_yield Engine::Waits::Until{[state] { return state->answered; }};
    // Without a reply PrepareFight was never called, so there is no stage or fight to clear up
    // before leaving.
    if (state->reply == nullptr)
    {
        static_cast<void>(ShowCachedList(services->pvpManager));
        co_return;
    }
    if (state->fight != nullptr)
    {
        const auto screens = services->screens;
        // The fight waits until no screen is moving, so that the HUD lookup below does not run in
        // the middle of a screen change.
        co_yield Engine::Waits::Until{[screens] { return screens == nullptr || !screens->AnyScreenTransitioning(); }};
        if (Dungeons::ICombatPresentationScreen* hud = TopHud())
        {
            co_yield hud->CombatStartPresentation();
        }
        try
        {
            // An exception from the start leaves the task empty, and one during the fight ends up
            // in the task. Either is logged, and the routine goes on to the result.
            state->running = state->presenter->StartCombat();
        }
        catch (const std::exception& failure)
        {
            Core::Debug::LogException(failure);
        }
        if (state->running.has_value())
        {
            co_yield Engine::Waits::Until{[state] { return state->running->IsCompleted(); }};
            if (state->running->IsCompletedSuccessfully())
            {
                // Records the server's verdict next to the replay's own winner. A difference, such
                // as true and false, changes nothing the player is shown.
                Services::ReplayLog().push_back({state->reply->won, state->fight->PlayerWon()});
            }
            else
            {
                Core::Debug::LogException(state->running->Exception());
            }
        }
        // Reached after a failed fight as well, so a HUD that is still on top gets its closing
        // presentation either way.
        if (Dungeons::ICombatPresentationScreen* hud = TopHud())
        {
            co_yield hud->CombatFinishedPresentation();
        }
    }
    // Started without awaiting it; the popupPushed flag tells when the popup handle may be read.
    static_cast<void>(ShowResult(services, state, previous, opponent, self));
    co_yield Engine::Waits::Until{[state] { return state->popupPushed; }};
    // Holds the combat stage under the popup until the player is done with it. A popup that was
    // never created or is already destroyed counts as closed.
    co_yield Engine::Waits::Until(
        [state]
        {
            const UIScreen* popup = state->popup.Get();
            return popup == nullptr || !popup->isPushed();
        });
    // Comes after the popup has closed, by which time ShowResult has added the rewards to the
    // inventory.
    Actions::RefreshInventoryViews(*services->systems);
    const auto stages = services->stages;
    // Run inside the transition if there is one, and directly otherwise. It does nothing when the
    // fight had no stage or its setup failed, since the stage pointer is then null.
    const auto leave = [state, stages] { state->PopCombatStage(stages.get()); };
    if (services->transitions != nullptr)
    {
        co_yield services->transitions->PlayTransitionRoutine(leave, {});
    }
    else
    {
        leave();
    }
}

} // namespace Scripts
