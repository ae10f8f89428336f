/*
 * Shows what a walk brought home and takes the player back to the village. On push, the reward
 * screen gathers the spoils, converts them and writes them to its model once they are ready.
 * GoToVillage hands two steps to the transition manager: one starts the walk's end, the other is
 * asked whether the cover may lift. Both share one task slot, and the end itself removes the stage
 * and the screens. Without an exit action the button merely closes the screen.
 */
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"

#include <algorithm>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Rewards/EngineRewardContainer.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

namespace
{
/// Ends the walk, then takes its stage and screens away. The stage goes last: popping it cancels the walk's
/// playback, which the end runs on, so a pop first would leave the run unsettled and its scroll held.
Core::Task<> EndWalkThenLeave(std::function<Core::Task<>()> exitAction)
{
    // A failing end is logged and goes no further, so the stage and the screens are still removed
    // and the player is not held on the results.
    try
    {
        co_await exitAction();
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // The exit action may finish on another thread, while stages and screens are handled on the
    // main one.
    co_await Core::ToMainThread();
    if (const auto stages = Core::Systems::GameSystems::Get<IStageManager>())
    {
        stages->PopStage();
    }
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        screens->GetLayer({})->PopAllScreensAbove<ExpeditionScreen>(true);
    }
}
constexpr const char* BODY_KEY = "DungeonRewardBody";
constexpr const char* EMPTY_HANDED = "DungeonRewardEmptyHanded";

/// What the run brings home: what it secured on the way and what its end gives, one entry per kind.
std::vector<Core::Data::Obtainable> Spoils()
{
    std::vector<Core::Data::Obtainable> spoils;
    // The model-binding container is asked for by cast because both reward lists are read from it;
    // any other kind yields no spoils.
    const auto container = std::dynamic_pointer_cast<ModelBinding::EngineRewardContainer>(
        Core::Systems::GameSystems::Get<Core::IRewardContainer>());
    if (container == nullptr)
    {
        return spoils;
    }
    // Secured and insecure rewards are merged by type and subtype: 5 of a kind secured and 3 of it
    // insecure become one entry of 8. Entries keep the order in which their kind first appeared.
    for (const auto& list : {container->securedRewards.Value(), container->insecureRewards.Value()})
    {
        for (const Core::Data::Obtainable& reward : list != nullptr ? *list : std::vector<Core::Data::Obtainable>())
        {
            auto same = std::ranges::find_if(spoils, [&reward](const Core::Data::Obtainable& kept)
                                             { return kept.type == reward.type && kept.subType == reward.subType; });
            if (same == spoils.end())
            {
                spoils.push_back(reward);
            }
            else
            {
                same->amount += reward.amount;
            }
        }
    }
    return spoils;
}

// Takes a handle instead of a pointer because the screen may be gone when the conversion ends; it
// is resolved only after the wait.
Core::Task<> ShowSpoils(Engine::Handle<EngineLib::ModelContext> model)
{
    ModelBinding::DisplayList shown;
    try
    {
        shown = co_await ModelBinding::ToModeContextConversions::ToModelContext(Spoils());
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        co_return;
    }
    if (EngineLib::ModelContext* target = model.Get(); target != nullptr && shown != nullptr)
    {
        target->SetValue(DungeonResultsScreen::REWARDS_KEY, Core::Value(shown));
        // "Back with its spoils" over an empty list would promise what is not there.
        target->SetValue(BODY_KEY, Core::Value(Core::Data::GameText::Get(shown->empty() ? EMPTY_HANDED : BODY_KEY)));
    }
}
} // namespace

QUARRIN_DEFINE_COMPONENT(DungeonResultsScreen, "Scripts.DungeonResultsScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&DungeonResultsScreen::GoToVillage>("GoToVillage")))

void DungeonResultsScreen::GoToVillage()
{
    // Copied out first, because the set-up is cleared below while the exit action still has to
    // run.
    std::function<Core::Task<>()> exitAction = m_setupParameters.onExitAction;
    const auto transitions = Core::Systems::GameSystems::Get<ITransitionManager>();
    if (!exitAction || transitions == nullptr)
    {
        PopScreenWithLayer();
        return;
    }
    // Once cleared, a second press finds no exit action and cannot start the walk's end again.
    m_setupParameters = {};
    // A scoped enum has no "or" of its own, so the two flags are joined as bytes and cast back.
    transitions->SetNextLoadingOperation(
        static_cast<TransitionOperation>(static_cast<std::uint8_t>(TransitionOperation::ClearCache) |
                                         static_cast<std::uint8_t>(TransitionOperation::SendPendingRequests)));
    // The walk's end is kept by both steps: the loading starts it, the condition waits for it.
    auto ending = std::make_shared<std::optional<Core::Task<>>>();
    Engine::Handle<DungeonResultsScreen> self = HandleAs<DungeonResultsScreen>();
    transitions->PlayTransition([ending, exitAction] { *ending = EndWalkThenLeave(exitAction); },
                                [ending, self]
                                {
                                    const DungeonResultsScreen* screen = self.Get();
                                    ScreenManager* screens = ScreenManager::Instance().Get();
                                    const auto connection = Core::Systems::GameSystems::Get<Core::IConnectionManager>();
                                    // The cover stays while this screen is still pushed, a screen
                                    // is moving or requests are pending. The end's own task is
                                    // looked at last.
                                    if ((screen != nullptr && screen->isPushed()) ||
                                        (screens != nullptr && screens->AnyScreenTransitioning()) ||
                                        (connection != nullptr && connection->pendingRequestCount.Value() > 0))
                                    {
                                        return false;
                                    }
                                    // An empty slot means that no end was started, which leaves
                                    // nothing to wait for.
                                    return !ending->has_value() || (*ending)->IsCompleted();
                                });
}

void DungeonResultsScreen::OnPush()
{
    UIScreen::OnPush();
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    // An empty list goes in first, so the spoils of an earlier showing are not seen while the
    // conversion runs or when it fails.
    model->SetValue(REWARDS_KEY, Core::Value(std::make_shared<Core::ValueList>()));
    // The same component serves both screens and tells them apart by object name; the fail screen
    // keeps its empty list.
    if (Object().Name() == REWARD_SCREEN)
    {
        static_cast<void>(ShowSpoils(model->HandleAs<EngineLib::ModelContext>()));
    }
}

std::vector<ScreenDebugParameters> DungeonResultsScreen::DebugParameters()
{
    // m_debug carries no exit action, so the button of a screen tried out this way just closes it.
    return {ScreenDebugParameters{"Debug", std::make_shared<SetupParameters>(m_debug)}};
}

void DungeonResultsScreen::SetupWithDebugParameter(const IScreenSetupParameters& parameters)
{
    // Parameters of another screen's type fail the cast and are ignored.
    if (const auto* offered = dynamic_cast<const SetupParameters*>(&parameters))
    {
        Setup(*offered);
    }
}

void DungeonResultsScreen::OnPop()
{
    // Lets go of the exit action and whatever it captured, so the next use does not inherit it.
    m_setupParameters = {};
    UIScreen::OnPop();
}

} // namespace Scripts
