#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

namespace
{
/// Ends the walk, then takes its stage and screens away. The stage goes last: popping it cancels the walk's
/// playback, which the end runs on, so a pop first would leave the run unsettled and its scroll held.
Core::Task<> EndWalkThenLeave(std::function<Core::Task<>()> exitAction)
{
    try
    {
        co_await exitAction();
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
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
} // namespace

QUARRIN_DEFINE_COMPONENT(DungeonResultsScreen, "Scripts.DungeonResultsScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&DungeonResultsScreen::GoToVillage>("GoToVillage")))

void DungeonResultsScreen::GoToVillage()
{
    std::function<Core::Task<>()> exitAction = m_setupParameters.onExitAction;
    const auto transitions = Core::Systems::GameSystems::Get<ITransitionManager>();
    if (!exitAction || transitions == nullptr)
    {
        PopScreenWithLayer();
        return;
    }
    m_setupParameters = {};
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
                                    if ((screen != nullptr && screen->isPushed()) ||
                                        (screens != nullptr && screens->AnyScreenTransitioning()) ||
                                        (connection != nullptr && connection->pendingRequestCount.Value() > 0))
                                    {
                                        return false;
                                    }
                                    return !ending->has_value() || (*ending)->IsCompleted();
                                });
}

void DungeonResultsScreen::OnPop()
{
    m_setupParameters = {};
    UIScreen::OnPop();
}

} // namespace Scripts
