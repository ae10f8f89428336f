#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(DungeonResultsScreen, "Scripts.DungeonResultsScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&DungeonResultsScreen::GoToVillage>("GoToVillage")))

void DungeonResultsScreen::GoToVillage()
{
    std::function<Core::Task<>()> exitAction = m_setupParameters.onExitAction;
    if (!exitAction)
    {
        PopScreenWithLayer();
        return;
    }
    m_setupParameters = {};
    // The screen goes with the walk, so the way home runs on the scheduler, not on the screen.
    EngineLib::BehaviourExtensions::StartCoroutineEx(*this, GoToVillageRoutine(std::move(exitAction)));
}

Engine::Routine DungeonResultsScreen::GoToVillageRoutine(std::function<Core::Task<>()> exitAction)
{
    using Core::Systems::GameSystems;
    ScreenManager* manager = ScreenManager::Instance().Get();
    if (manager == nullptr)
    {
        co_return;
    }
    IScreenStack* cover = manager->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
    auto shown = cover->PushScreen<LoadingScreen>();
    co_yield EngineLib::Coroutines::Await(shown);

    if (const auto stages = GameSystems::Get<IStageManager>())
    {
        stages->PopStage();
    }
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        screens->GetLayer({})->PopAllScreensAbove<ExpeditionScreen>(true);
    }
    Core::Task<> ending = exitAction();
    co_yield Engine::Waits::Until{[ending]
                                  {
                                      ScreenManager* screens = ScreenManager::Instance().Get();
                                      const auto connection = GameSystems::Get<Core::IConnectionManager>();
                                      const bool moving = screens != nullptr && screens->AnyScreenTransitioning();
                                      const bool sending =
                                          connection != nullptr && connection->pendingRequestCount.Value() > 0;
                                      return ending.IsCompleted() && !moving && !sending;
                                  }};
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME)->PopScreen<LoadingScreen>();
    }
}

void DungeonResultsScreen::OnPop()
{
    m_setupParameters = {};
    UIScreen::OnPop();
}

} // namespace Scripts
