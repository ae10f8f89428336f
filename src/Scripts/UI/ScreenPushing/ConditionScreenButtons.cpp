/*
 * Decides by named conditions on the player whether a button may open a screen. PlayerPasses is
 * the common test; the two components here use it before they push to the default layer. When a
 * menu button's condition fails, ShowConditionFailed converts the condition to display values and
 * pushes a screen that receives them. Without a screen manager there is no layer, and nothing is
 * pushed.
 */
#include "Scripts/UI/ScreenPushing/ConditionScreenButtons.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/ScreenPushing/EventsToScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_RECORD(PushScreenOnCondition::ScreenConditionPair, "Scripts.PushScreenOnCondition.ScreenConditionPair",
                      void,
                      {Field<&ScreenConditionPair::condition>("condition", 0),
                       Field<&ScreenConditionPair::screenTemplate>("screenTemplate", 0)})

QUARRIN_DEFINE_COMPONENT(PushScreenOnCondition, "Scripts.PushScreenOnCondition", Engine::Component,
                         QUARRIN_FIELDS(Field<&PushScreenOnCondition::conditionScreens>("conditionScreens", 0)),
                         QUARRIN_OPERATIONS(Operation<&PushScreenOnCondition::OnButtonPress>("OnButtonPress")))

QUARRIN_DEFINE_COMPONENT(UIPushMenuScreenButton, "Scripts.UIPushMenuScreenButton", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIPushMenuScreenButton::_uiScreen>("_uiScreen", 0),
                                        Field<&UIPushMenuScreenButton::m_pushScreenCondition>("m_pushScreenCondition",
                                                                                              0)),
                         QUARRIN_OPERATIONS(Operation<&UIPushMenuScreenButton::OnClick>("OnClick")))

namespace
{
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
}
} // namespace

// Null while there is no player entity or it has no context; PlayerPasses turns that into a failed
// condition.
Core::ContextContainer* PlayerLoadoutContext()
{
    const auto loadout = ModelBinding::Conversions::PlayerEntity();
    return loadout != nullptr ? loadout->context.Get() : nullptr;
}

// Anything that prevents an answer counts as a failure: a missing library, a missing context or an
// exception is logged and gives false. Callers therefore cannot tell "not met" from "could not be
// evaluated".
bool PlayerPasses(const std::string& conditionName)
{
    const auto conditions = Core::Systems::GameSystems::Get<Core::IConditionLibrary>();
    Core::ContextContainer* context = PlayerLoadoutContext();
    if (conditions == nullptr || context == nullptr)
    {
        Core::Debug::LogError("The condition " + conditionName +
                              " cannot be evaluated before the player has a loadout");
        return false;
    }
    try
    {
        return conditions->Evaluate(conditionName, *context);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        return false;
    }
}

// Screens are pushed in list order. If the first and third of three pairs pass, two screens are
// pushed, the third pair's last.
void PushScreenOnCondition::OnButtonPress()
{
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr)
    {
        return;
    }
    // Every pair that passes pushes its screen; the first pass does not end the walk.
    for (const ScreenConditionPair& pair : conditionScreens)
    {
        if (PlayerPasses(pair.condition))
        {
            layer->PushScreen(EventsToScreen::ScreenName(pair.screenTemplate));
        }
    }
}

// This only reports the missing template. A click on such a button still does nothing, because
// MenuScreen then returns an empty name.
void UIPushMenuScreenButton::OnStart()
{
    if (!_uiScreen.IsSet())
    {
        Core::Debug::LogError("Menu Button " + Object().Name() + " is not assigned a UIScreen");
    }
}

// Gives the template's name and the type name of its screen, read from the prototypes without
// creating the screen. Only components on the template's root are looked at, and the first screen
// found is used; with none, the type stays empty.
std::pair<std::string, std::string> UIPushMenuScreenButton::MenuScreen() const
{
    std::shared_ptr<const Engine::TemplateDefinition> definition = _uiScreen.Get();
    if (definition == nullptr)
    {
        return {};
    }
    for (const auto& component : definition->Root().components)
    {
        if (const auto* screen = dynamic_cast<const UIScreen*>(component.prototype.get()))
        {
            return {definition->Name(), screen->TypeName()};
        }
    }
    return {definition->Name(), {}};
}

void UIPushMenuScreenButton::OnClick()
{
    IScreenStack* layer = DefaultLayer();
    const auto [screenName, screenType] = MenuScreen();
    if (layer == nullptr || screenName.empty())
    {
        return;
    }
    UIScreen* top = layer->GetTop();
    // The comparison is by type and not by template name, so two templates with the same screen
    // type count as the same menu. Clicking the button of the menu on top neither reopens it nor
    // evaluates the condition.
    if (top != nullptr && top->TypeName() == screenType)
    {
        return;
    }
    if (!m_pushScreenCondition.empty() && !PlayerPasses(m_pushScreenCondition))
    {
        PushConditionFailedScreen();
        return;
    }
    // A menu on top is replaced, while any other screen stays below the new one. The pop waits
    // until the condition has passed, so a refused click leaves the current menu open.
    if (top != nullptr && top->HasTag(ScreenManager::MENU_SCREEN_TAG))
    {
        layer->PopScreen();
    }
    layer->PushScreen(screenName);
}

void UIPushMenuScreenButton::PushConditionFailedScreen()
{
    if (!Object().ActiveInHierarchy())
    {
        return;
    }
    StartRoutine(ShowConditionFailed(m_pushScreenCondition));
}

// Takes the name by value, since the routine runs on after the caller's string may have changed or
// gone.
Engine::Routine ShowConditionFailed(std::string conditionName)
{
    std::shared_ptr<const Core::Data::ConditionData> condition;
    try
    {
        condition = ModelBinding::Conversions::GameData()->GetData<Core::Data::ConditionData>(conditionName);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // A condition the game data lacks fails its conversion, which says so, and nothing is pushed.
    Core::Task<ModelBinding::DisplayDictionary> conversion =
        ModelBinding::ToModeContextConversions::ToModelContext(condition, PlayerLoadoutContext());
    co_yield EngineLib::Coroutines::Await(conversion);
    // The result may be read only after a successful conversion; a failed one is logged and ends
    // the routine.
    if (!conversion.IsCompletedSuccessfully())
    {
        Core::Debug::LogException(conversion.Exception());
        co_return;
    }
    ModelBinding::DisplayDictionary values = conversion.Get();
    // The layer is looked up after the wait, so it is the one that exists now and not when the
    // click happened.
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr || values == nullptr)
    {
        co_return;
    }
    // The function keeps its own copy of the values handle, so it does not rely on the routine's
    // local variable when the screen is set up.
    auto token = layer->PushScreen<UIScreen>(UIPushMenuScreenButton::CONDITION_FAILED_SCREEN,
                                             [values](UIScreen& screen)
                                             {
                                                 if (EngineLib::ModelContext* context = screen.modelContext())
                                                 {
                                                     context->SetValues(*values);
                                                 }
                                             });
    // The routine stays alive until the token of the push completes.
    co_yield EngineLib::Coroutines::Await(token);
}

} // namespace Scripts
