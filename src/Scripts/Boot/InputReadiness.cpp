/*
 * Keeps nothing between calls: each answer is read afresh from the service registry. TakesInput
 * starts from PlayerWaits and adds demands of its own, so the two are not opposites; with no
 * screen manager registered, both can answer false.
 */
#include "Scripts/Boot/InputReadiness.h"

#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

bool InputReadiness::PlayerWaits()
{
    if (GameLoader::State() != LoadingState::Loaded)
    {
        return true;
    }
    std::shared_ptr<IScreenManager> screens;
    std::shared_ptr<ITransitionManager> transitions;
    Core::Systems::GameSystems::TryGet(screens);
    Core::Systems::GameSystems::TryGet(transitions);
    if (transitions != nullptr && transitions->isTransitioning())
    {
        return true;
    }
    if (screens == nullptr)
    {
        return false;
    }
    // The block count is read from the concrete ScreenManager; with another IScreenManager behind
    // the interface, only the transition check applies.
    const auto* manager = dynamic_cast<const ScreenManager*>(screens.get());
    if (screens->AnyScreenTransitioning() || (manager != nullptr && manager->InputBlockCount() > 0))
    {
        return true;
    }
    // Under a loading cover the flows make the next screen ready a step a frame, with nothing for the player to do.
    const IScreenStack* overlay = screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
    return overlay != nullptr && overlay->ContainsScreen<LoadingScreen>();
}

bool InputReadiness::TakesInput()
{
    std::shared_ptr<IScreenManager> screens;
    std::shared_ptr<IStageManager> stages;
    // PlayerWaits goes first and ends the test early. The lookups must stay ahead of their null
    // tests, since they fill the pointers used here and below.
    if (PlayerWaits() || !Core::Systems::GameSystems::TryGet(screens) || screens == nullptr ||
        !Core::Systems::GameSystems::TryGet(stages) || stages == nullptr || stages->GetCurrentStage() == nullptr)
    {
        return false;
    }
    const IScreenStack* overlay = screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
    // One alert on the overlay gives a count of 1 and so false, even while PlayerWaits is false
    // too.
    return overlay == nullptr || overlay->GetStackCount() == 0;
}

std::string InputReadiness::CurrentStageName()
{
    std::shared_ptr<IStageManager> stages;
    Core::Systems::GameSystems::TryGet(stages);
    const IStage* stage = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    return stage != nullptr ? stage->debugSceneName() : std::string();
}

} // namespace Scripts
