/*
 * Gathers the component types that templates may name into a single registry. One function lists
 * the getters of the user interface types in a static table. The other builds the registry on its
 * first call, adding the lists of the engine, the engine library, the model binding and the game
 * one after another, with that table among them. Both results live in function-local statics, so
 * callers may keep the span or the reference while the program runs. A new component class has to
 * stand in one of these lists to reach the registry.
 */
#include "Scripts/UI/UITypes.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Graphs/GraphsTypes.h"
#include "Engine/Particles/ParticlesTypes.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Tiles/TilesTypes.h"
#include "Engine/Widgets/WidgetTypes.h"
#include "EngineLib/Audio/AudioTypes.h"
#include "EngineLib/Behaviours/BehavioursTypes.h"
#include "EngineLib/DeviceScaler/DeviceScalerTypes.h"
#include "EngineLib/Materials/MaterialsTypes.h"
#include "EngineLib/Model/ModelTypes.h"
#include "EngineLib/Stages/StagesTypes.h"
#include "ModelBinding/ModelBindingTypes.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/Advisor/AdvisorTypes.h"
#include "Scripts/Boot/BootTypes.h"
#include "Scripts/Debug/DebugTypes.h"
#include "Scripts/Localization/LocalizationManager.h"
#include "Scripts/Localization/LocalizedRotatingText.h"
#include "Scripts/Localization/UIStaticLocLabel.h"
#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/Screens/Expedition/ChoiceScreen.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionPopups.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionWithdrawScreen.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/Screens/ScreenTypes.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/Combat/CombatTypes.h"
#include "Scripts/Tutorial/TutorialTypes.h"
#include "Scripts/UI/Collections/CollectionLayouts.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/ModelViews/ModelViewTypes.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"
#include "Scripts/UI/ScreenPushing/ConditionScreenButtons.h"
#include "Scripts/UI/ScreenPushing/EventsToScreen.h"
#include "Scripts/UI/ScreenPushing/ScreenAvailability.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Screens/ScreenTransitioners.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Tabs/UITabController.h"
#include "Scripts/UI/Widgets/CustomDragDropItem.h"
#include "Scripts/UI/Widgets/ScreenInputEffects.h"
#include "Scripts/UI/Widgets/UIButtons.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "Scripts/UI/Widgets/UILoadStatus.h"
#include "Scripts/UI/Widgets/WidgetUtilities.h"

namespace Scripts
{

// Returns a view of the table, not a copy. To add a type, include its header above and put its
// getter in the table; the length follows from the array.
std::span<const Engine::ComponentTypeGetter> UIComponentTypes()
{
    // Static because the returned span points into it; a plain local array would be gone when the
    // function returns. The entries are addresses of the getters, so building the table calls none
    // of them. A base class does not stand for its subclasses: AlertScreen has its own entry
    // beside UIScreen.
    static const Engine::ComponentTypeGetter TYPES[] = {
        &UIScreen::StaticComponentType,
        &UIScreenTransitioner::StaticComponentType,
        &UIScreenTweenTransitioner::StaticComponentType,
        &ScreenManager::StaticComponentType,
        &AlertScreen::StaticComponentType,
        &ResourceMissingScreen::StaticComponentType,
        &RunActionLibrary::StaticComponentType,
        &VillageScreen::StaticComponentType,
        &ExpeditionScreen::StaticComponentType,
        &ExpeditionConfirmationPopup::StaticComponentType,
        &ExpeditionWithdrawScreen::StaticComponentType,
        &DungeonExitPopup::StaticComponentType,
        &DungeonResultsScreen::StaticComponentType,
        &ExpeditionSelectionScreen::StaticComponentType,
        &AbilityChoiceScreen::StaticComponentType,
        &ChoiceScreen::StaticComponentType,
        &ChoiceListItem::StaticComponentType,
        &LoadingScreen::StaticComponentType,
        &UICollection::StaticComponentType,
        &UILayoutUpdater::StaticComponentType,
        &UIGridAutoFitContents::StaticComponentType,
        &GridToLine::StaticComponentType,
        &TweenOffset::StaticComponentType,
        &UITabController::StaticComponentType,
        &UICommonHUD::StaticComponentType,
        &EventsToScreen::StaticComponentType,
        &PushScreenOnCondition::StaticComponentType,
        &ShowWhenScreenExists::StaticComponentType,
        &UIPushMenuScreenButton::StaticComponentType,
        &UIHoldButton::StaticComponentType,
        &UIDisabledButton::StaticComponentType,
        &ButtonOnOff::StaticComponentType,
        &UIButtonAudio::StaticComponentType,
        &UIBackground::StaticComponentType,
        &UILoadingWidget::StaticComponentType,
        &UIAppStatus::StaticComponentType,
        &LocalizationManager::StaticComponentType,
        &UIStaticLocLabel::StaticComponentType,
        &EngineUIStaticLocLabel::StaticComponentType,
        &LocalizedRotatingText::StaticComponentType,
        &UIRewardEmitter::StaticComponentType,
        &TweenCtrl::StaticComponentType,
        &AddToTweenControl::StaticComponentType,
        &ResetTweensOnEnable::StaticComponentType,
        &UIRootTransfer::StaticComponentType,
        &ScreenInputEffects::StaticComponentType,
        &CustomDragDropItem::StaticComponentType,
        &CustomDropSurface::StaticComponentType,
    };
    return TYPES;
}

// The first call pays for the whole build and later calls return the same object. The language
// makes other threads wait while the first one builds. None of the list functions called below may
// ask for this registry, since entering the initialisation of a static again from within itself is
// undefined.
const Engine::ComponentRegistry& GameComponentRegistry()
{
    // The lambda runs at once, and its result initialises the constant. This way the registry can
    // be filled step by step and still be const for everyone afterwards, so types can be added
    // only inside this block.
    static const Engine::ComponentRegistry registry = []
    {
        Engine::ComponentRegistry made;
        // Each call adds the whole list of one module, so a type added to an existing list needs
        // no change here, while a module with a new list needs a line of its own.
        made.Add(Engine::RenderComponentTypes());
        made.Add(Engine::WidgetTypes());
        made.Add(Engine::AnimationTypes());
        made.Add(Engine::GraphComponentTypes());
        made.Add(Engine::AudioComponentTypes());
        made.Add(Engine::ParticleComponentTypes());
        made.Add(Engine::PhysicsComponentTypes());
        made.Add(Engine::TileComponentTypes());
        made.Add(EngineLib::AudioComponentTypes());
        made.Add(EngineLib::BehaviourComponentTypes());
        made.Add(EngineLib::DeviceScalerComponentTypes());
        made.Add(EngineLib::MaterialComponentTypes());
        made.Add(EngineLib::ModelComponentTypes());
        made.Add(EngineLib::StageComponentTypes());
        made.Add(ModelBinding::ModelBindingComponentTypes());
        // The table above enters here; the game's other modules follow with lists of their own.
        made.Add(UIComponentTypes());
        made.Add(ModelViewComponentTypes());
        made.Add(BootComponentTypes());
        made.Add(GameScreenTypes());
        made.Add(CombatComponentTypes());
        made.Add(DebugComponentTypes());
        made.Add(TutorialComponentTypes());
        made.Add(AdvisorComponentTypes());
        return made;
    }();
    return registry;
}

} // namespace Scripts
