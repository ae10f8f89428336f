/*
 * Brings up the village and then takes the loading screens away, and keeps the flow that is
 * current. The default flow waits for the village stage, pushes stage and screen, lets that frame
 * end and only then clears the overlay layer. The stage, screen and catalogue services are looked
 * up at each use, so a push or pop whose service is absent is skipped, while the wait simply goes
 * on.
 */
#include "Scripts/Flows/GameFlows.h"

#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

namespace
{
using Core::Systems::GameSystems;

constexpr const char* VILLAGE_SCREEN = "VillageScreen";

/// Whether the content holds the template of a screen, so that nothing is pushed that cannot be shown.
bool ScreenTemplateExists(const std::string& name)
{
    auto catalog = GameSystems::GetAs<EngineLib::IAssetCatalogManager, EngineLib::AssetCatalogManager>();
    // No catalogue counts as no template, so the village screen is left out instead of requested.
    return catalog != nullptr && catalog->Content().Find(ScreenManager::TemplateAddress(name)) != nullptr;
}

} // namespace

void DefaultFlow::PopOverlay()
{
    if (auto screens = GameSystems::Get<IScreenManager>())
    {
        if (IScreenStack* overlay = screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME))
        {
            overlay->PopAllScreens();
        }
    }
}

bool DefaultFlow::HasVillageScreen()
{
    return ScreenTemplateExists(VILLAGE_SCREEN);
}

void GameFlowManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Start("StartSystem", &GameFlowManager::StartSystem);
    description.Stop("StopSystem", &GameFlowManager::StopSystem);
}

// Starting with a flow that does nothing means current() is not null before the first SetFlow.
GameFlowManager::GameFlowManager() : m_current(std::make_shared<NullFlow>()) {}

std::shared_ptr<Core::Dependency::JobExecutionState> GameFlowManager::StartSystem()
{
    return Core::Dependency::JobExecutionState::Completed();
}

void GameFlowManager::StopSystem(Core::ResetSettings /*reset*/)
{
    // The flow stays until the boot loader sets the next one.
}

Engine::Routine NullFlow::ApplicationStart()
{
    // This statement is what makes the body a coroutine; an empty body would return no Routine at
    // all.
    co_return;
}

Engine::Routine DefaultFlow::WaitForVillageStage()
{
    co_yield Engine::Waits::Until{[]
                                  {
                                      // Looked up afresh on each check, because the stage manager
                                      // itself may not be registered when the wait begins.
                                      auto stages = GameSystems::Get<IStageManager>();
                                      return stages != nullptr && stages->GetStageInstance<VillageStage>() != nullptr;
                                  }};
}

void DefaultFlow::ShowVillage()
{
    if (auto stages = GameSystems::Get<IStageManager>())
    {
        stages->PushStage<VillageStage>();
    }
    auto screens = GameSystems::Get<IScreenManager>();
    if (screens == nullptr || !ScreenTemplateExists(VILLAGE_SCREEN))
    {
        return;
    }
    ScreenRequest request = ScreenRequest::Named(VILLAGE_SCREEN);
    request.setup = [](UIScreen& screen) { screen.transitioner().Skip(); };
    screens->GetLayer({})->PushScreen(std::move(request));
}

Engine::Routine DefaultFlow::ApplicationStart()
{
    co_yield WaitForVillageStage();
    ShowVillage();
    // The overlay still covers the view during the frame in which stage and screen are pushed;
    // popping it earlier could uncover a village not yet drawn.
    co_yield Engine::Waits::EndOfFrame{};
    PopOverlay();
}

} // namespace Scripts
