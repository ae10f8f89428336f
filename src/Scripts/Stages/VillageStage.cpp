#include "Scripts/Stages/VillageStage.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Audio/AudioManager.h"
#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(VillageStage, "Scripts.VillageStage", Stage, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

namespace
{
bool LayerShowsAScreen(IScreenManager& screens, std::string_view layer)
{
    IScreenStack* stack = screens.GetLayer(layer);
    return stack != nullptr && stack->GetTop() != nullptr;
}

/// The screen's name without the instance marks a pooled copy may carry.
bool IsVillageScreen(const UIScreen& screen)
{
    return screen.Object().Name().starts_with(VillageStage::VILLAGE_SCREEN);
}
} // namespace

bool VillageStage::enableInput()
{
    auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    if (screens == nullptr || screens->AnyScreenTransitioning() ||
        LayerShowsAScreen(*screens, ScreenManager::OVERLAY_LAYER_NAME) ||
        LayerShowsAScreen(*screens, ScreenManager::TUTORIAL_LAYER_NAME))
    {
        return false;
    }
    IScreenStack* game = screens->GetLayer({});
    UIScreen* top = game != nullptr ? game->GetTop() : nullptr;
    // The list of recent rewards stays up a few seconds after a collection and covers little of the village; the
    // player goes on tapping buildings under it, and their rewards join the list.
    if (top != nullptr && dynamic_cast<RecentRewardsCollectionScreen*>(top) != nullptr)
    {
        m_screens.clear();
        game->GetScreens(m_screens, nullptr);
        top = m_screens.size() >= 2 ? m_screens[m_screens.size() - 2] : nullptr;
    }
    return top != nullptr && IsVillageScreen(*top);
}

void VillageStage::OnStagePushed()
{
    Stage::OnStagePushed();
    std::shared_ptr<EngineLib::IAudioManager> audio;
    if (Core::Systems::GameSystems::TryGet(audio) && audio != nullptr)
    {
        if (EngineLib::IAudioManager::Clip clip = audio->GetRandomClip(std::string(STAGE_NAME) + "_BGM"))
        {
            audio->TransitionBGM(clip, 1.0F);
        }
    }
    safeCheckpoint().Invoke();
}

void VillageStage::OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                            const Engine::RaycastHit2D& /*hit*/)
{
    if (selected == nullptr || selected == previous)
    {
        return;
    }
    if (auto* interactible = selected->GetComponent<IStageInteractible>())
    {
        m_currentSelection = selected->GetHandle();
        interactible->OnSelected();
    }
}

void VillageStage::OnDeselect()
{
    if (Engine::SceneObject* current = m_currentSelection.Get())
    {
        if (auto* interactible = current->GetComponent<IStageInteractible>())
        {
            interactible->OnDeselected();
        }
    }
    m_currentSelection = {};
}

} // namespace Scripts
