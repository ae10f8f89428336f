#include "Scripts/Screens/PvP/PVPScreen.h"

#include <cmath>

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
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/States/DeltaTime.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/TestAffordability.h"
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
/// What a challenge knows as it goes: the server's reply, and the result popup once it is up.
struct ChallengeState
{
    bool answered = false;
    std::shared_ptr<Shared::NetMessages::ChallengeUserResponse> reply;
    bool popupPushed = false;
    Engine::Handle<UIScreen> popup;
};

IScreenStack* DefaultLayer()
{
    return Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
}

/// The loading step: asks the server and, with a reply, clears the screens above the village behind the cover.
Core::Task<> AskServer(std::shared_ptr<Core::IPVPManager> pvp, std::int64_t userId,
                       std::shared_ptr<ChallengeState> state)
{
    try
    {
        const Core::ResponsePtr reply = co_await pvp->ChallengeUser(userId);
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
            layer->PopAllScreensAbove<VillageScreen>(false);
        }
    }
    // Whatever happened, the transition ends: the cover and the input come back.
    state->answered = true;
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
    if (EngineLib::ModelContext* model = screen->modelContext())
    {
        model->ClearValue("Selected");
    }
    co_await screen->Refresh(pvp->GetAvailablePlayersList(), false);
}

Core::Task<ModelBinding::DisplayDictionary> Standing(Core::LeaderboardParticipant participant,
                                                     Core::ContextContainer* loadout)
{
    co_return co_await ModelBinding::ToModeContextConversions::ToModelContext(
        std::make_shared<Core::LeaderboardParticipant>(participant), loadout);
}

/// The fight, played again from the reply's seed, and the popup of the server's verdict.
Core::Task<> ShowResult(std::shared_ptr<PVPScreen::Services> services, std::shared_ptr<ChallengeState> state,
                        Core::LeaderboardParticipant previous, std::shared_ptr<Core::ValueMap> opponent,
                        std::shared_ptr<Core::ValueMap> self)
{
    const auto reply = state->reply;
    ModelBinding::SessionData& session = *services->sessionData;
    const auto loadout = session.playerLoadout.Value();
    if (loadout != nullptr && reply->opponentLoadout != nullptr)
    {
        // The animated stage takes this fight's place once it exists; the result is the same either way.
        std::unique_ptr<Core::PvPFight> fight;
        try
        {
            fight = Core::BuildPvPFight(static_cast<std::uint64_t>(reply->seed), *loadout, *reply->opponentLoadout,
                                        std::make_shared<Core::DummyCombatAesthetic>(), services->Boosts(),
                                        *services->utilityFunctions, *services->systems);
            co_await fight->Run();
            co_await Core::ToMainThread();
            PVPScreen::Services::ReplayLog().push_back({reply->won, fight->PlayerWon()});
        }
        catch (const std::exception& failure)
        {
            Core::Debug::LogException(failure);
        }
        if (fight != nullptr)
        {
            fight->Release();
        }
    }
    const bool won = reply->won;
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
    const ModelBinding::DisplayList shownRewards =
        rewards.empty() ? nullptr : co_await Conversions::ToModelContext(rewards);
    const ModelBinding::DisplayDictionary before = co_await Standing(previous, loadoutContext);
    const ModelBinding::DisplayDictionary after = co_await Standing(current, loadoutContext);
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
        auto token = layer->PushScreen(std::move(popup));
        if (!rewards.empty())
        {
            Core::ContextContainer context;
            context.Set(Core::Data::Consts::Source, std::string("PvP"));
            context.Set(Core::GetID("Victory"), Core::Value(won));
            const Core::InventoryContext scope = services->inventoryManager->GetContext();
            services->inventoryManager->Add(rewards, context);
        }
        state->popup = co_await token;
    }
    state->popupPushed = true;
}
} // namespace

Engine::Routine PVPScreen::ChallengeUserRoutine(std::shared_ptr<Services> services, std::int64_t userId,
                                                Core::LeaderboardParticipant previous,
                                                std::shared_ptr<Core::ValueMap> opponent,
                                                std::shared_ptr<Core::ValueMap> self)
{
    auto state = std::make_shared<ChallengeState>();
    const auto pvp = services->pvpManager;
    if (services->transitions != nullptr)
    {
        services->transitions->SetNextLoadingOperation(static_cast<TransitionOperation>(3));
        co_yield Engine::Waits::Nested{
            std::make_shared<Engine::Routine>(services->transitions->PlayUIScreenTransitionRoutine(
                LOADING_SCREEN, [pvp, userId, state] { static_cast<void>(AskServer(pvp, userId, state)); },
                [state] { return state->answered; }))};
    }
    else
    {
        static_cast<void>(AskServer(pvp, userId, state));
    }
    co_yield Engine::Waits::Until{[state] { return state->answered; }};
    if (state->reply == nullptr)
    {
        static_cast<void>(ShowCachedList(pvp));
        co_return;
    }
    static_cast<void>(ShowResult(services, state, previous, opponent, self));
    co_yield Engine::Waits::Until{[state] { return state->popupPushed; }};
    co_yield Engine::Waits::Until(
        [state]
        {
            const UIScreen* popup = state->popup.Get();
            return popup == nullptr || !popup->isPushed();
        });
    Actions::RefreshInventoryViews(*services->systems);
}

} // namespace Scripts
