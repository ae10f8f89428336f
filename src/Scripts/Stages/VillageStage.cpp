/*
 * Decides when the village accepts input, starts its music when it is pushed, and passes taps on
 * to the interactible that was hit. OnSelect remembers that object in m_currentSelection so that
 * OnDeselect can later tell the same one.
 */
#include "Scripts/Stages/VillageStage.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Audio/AudioManager.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(VillageStage, "Scripts.VillageStage", Stage, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

namespace
{
// A layer that does not exist counts as showing nothing.
bool LayerShowsAScreen(IScreenManager& screens, std::string_view layer)
{
    IScreenStack* stack = screens.GetLayer(layer);
    return stack != nullptr && stack->GetTop() != nullptr;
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
    // The cast also yields null for a null top, so an empty or absent layer refuses input just as
    // another screen does.
    return dynamic_cast<VillageScreen*>(top) != nullptr;
}

void VillageStage::OnStagePushed()
{
    Stage::OnStagePushed();
    std::shared_ptr<EngineLib::IAudioManager> audio;
    if (Core::Systems::GameSystems::TryGet(audio) && audio != nullptr)
    {
        // Without an audio manager or a clip of this name the current music is left alone, and the
        // checkpoint below is still invoked.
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
    // A repeated tap on the same object does not reach its interactible again.
    if (selected == nullptr || selected == previous)
    {
        return;
    }
    if (auto* interactible = selected->GetComponent<IStageInteractible>())
    {
        // Stored only for objects with an interactible; selecting anything else leaves the earlier
        // selection in place.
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
    // Cleared even when the object is gone, so a second call notifies nobody.
    m_currentSelection = {};
}

} // namespace Scripts
