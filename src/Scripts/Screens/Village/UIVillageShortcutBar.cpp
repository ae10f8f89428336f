/*
 * Turns the first scroll in the inventory into a question on screen and, on agreement, into a run
 * of the use action, and ties the bar's visibility to the stage. OnStart hides the bar and puts
 * off its wiring until loading is done; AfterLoad then subscribes to stage changes and screen
 * pushes, and OnDestroy takes both subscriptions back. A press on the scroll button goes from
 * UseBestScroll into the UseScroll coroutine, which fills and publishes the context before
 * AskToSetOut asks. Objects that may vanish during a wait are held as handles and resolved again
 * afterwards.
 */
#include "Scripts/Screens/Village/UIVillageShortcutBar.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Stores/VillageStoresScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UIVillageShortcutBar, "Scripts.UIVillageShortcutBar", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIVillageShortcutBar::m_modelContext>("m_modelContext", 0),
                                        Field<&UIVillageShortcutBar::m_scrollVariable>("m_scrollVariable", 0),
                                        Field<&UIVillageShortcutBar::m_shortcutBarTweens>("m_shortcutBarTweens", 0),
                                        Field<&UIVillageShortcutBar::m_useAction>("m_useAction", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIVillageShortcutBar::UseBestScroll>("UseBestScroll"),
                                            Operation<&UIVillageShortcutBar::CloseAllScreensAboveVillageScreen>(
                                                "CloseAllScreensAboveVillageScreen")))

namespace
{
// Together with the bar's address this names its one stage listener. Adding and removing must use
// the same pair, or the listener would outlive the bar.
constexpr std::uint64_t STAGE_LISTENER_KEY = 1;
} // namespace

// Prefers the variable the template gives and otherwise creates one on first use. The fallback is
// kept in a member, so later calls return the same variable and the reference stays valid as long
// as the bar does.
EngineLib::ModelContextVariable& UIVillageShortcutBar::scrollVariable()
{
    if (m_scrollVariable.value != nullptr)
    {
        return *m_scrollVariable.value;
    }
    if (m_ownScroll == nullptr)
    {
        m_ownScroll = std::make_shared<EngineLib::ModelContextVariable>("shortcutScroll");
    }
    return *m_ownScroll;
}

void UIVillageShortcutBar::OnStart()
{
    // Falls back to a context on the bar's own object. When there is none either, the handle stays
    // empty and UseScroll ends before it publishes anything.
    if (!m_modelContext)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_modelContext = own->HandleAs<EngineLib::ModelContext>();
        }
    }
    // Hidden until AfterLoad has learned the current stage, so the bar does not show over some
    // other stage while loading.
    Object().SetActive(false);
    // The callback may run long after this method. It holds the flag weakly, so once the bar's
    // memory is gone the flag has expired and the captured pointer is not touched.
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            if (!alive.expired())
            {
                AfterLoad();
            }
        });
}

void UIVillageShortcutBar::AfterLoad()
{
    const auto stages = Core::Systems::GameSystems::Get<IStageManager>();
    ScreenManager* screens = ScreenManager::Instance().Get();
    // Without both services nothing is subscribed and the bar stays as OnStart left it, hidden.
    // The flag stops a second call from adding the listeners twice.
    if (stages == nullptr || screens == nullptr || m_subscribed)
    {
        return;
    }
    m_subscribed = true;
    stages->StageChanged().Add({this, STAGE_LISTENER_KEY, [this](IStage* stage) { StageChangedHandler(stage); }});
    m_pushedKey = screens->onScreenPushedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                                     { ScreenPushedHandler(from, to, layer); });
    // The event only tells of later changes, so the stage that is already current is handled by
    // hand once.
    StageChangedHandler(stages->GetCurrentStage());
}

void UIVillageShortcutBar::OnDestroy()
{
    *m_alive = false;
    // The flag is set just before both listeners are added, so while it is false there is nothing
    // to remove and m_pushedKey holds no key.
    if (!m_subscribed)
    {
        return;
    }
    // Both listeners capture the bar's raw pointer and so must go before it does. Each service is
    // looked up separately and may be absent, and one missing does not keep the other listener
    // from being removed.
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        if (const auto stages = Actions::Optional<IStageManager>(*systems))
        {
            stages->StageChanged().Remove({this, STAGE_LISTENER_KEY, nullptr});
        }
    }
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        screens->onScreenPushedEvent().Remove(m_pushedKey);
    }
}

// A null stage fails the cast just as a stage of another type does, so both hide the bar.
void UIVillageShortcutBar::StageChangedHandler(IStage* stage)
{
    // Read before SetActive changes it. Going from another stage to the village gives false here
    // and true for show, so the tweens are reset; a change from village to village gives true for
    // both and leaves running tweens alone.
    const bool wasActive = Object().ActiveInHierarchy();
    const bool show = dynamic_cast<VillageStage*>(stage) != nullptr;
    Object().SetActive(show);
    if (show && !wasActive)
    {
        RunActionOnTweens([](Engine::UITweener& tween) { tween.ResetToBeginning(); });
    }
}

// The arguments go unused: the handler draws no distinction between layers or screens.
void UIVillageShortcutBar::ScreenPushedHandler(UIScreen*, UIScreen*, IScreenStack*)
{
    RunActionOnTweens([](Engine::UITweener& tween) { tween.PlayReverse(); });
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Handles whose
// tween is gone are skipped.
void UIVillageShortcutBar::RunActionOnTweens(void (*action)(Engine::UITweener&))
{
    for (const Engine::Handle<Engine::UITweener>& handle : m_shortcutBarTweens)
    {
        if (Engine::UITweener* tween = handle.Get())
        {
            action(*tween);
        }
    }
}

void UIVillageShortcutBar::CloseAllScreensAboveVillageScreen()
{
    ScreenManager* screens = ScreenManager::Instance().Get();
    if (IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr)
    {
        layer->PopAllScreensAbove<VillageScreen>(false);
    }
}

void UIVillageShortcutBar::UseBestScroll()
{
    // The task is dropped, so the button returns at once while the coroutine goes on by itself.
    static_cast<void>(UseScroll(HandleAs<UIVillageShortcutBar>()));
}

// Static, with a handle in place of the object, because the bar can be destroyed while the
// coroutine is suspended; members are reached only through the handle after the wait.
Core::Task<> UIVillageShortcutBar::UseScroll(Engine::Handle<UIVillageShortcutBar> self)
{
    const auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    if (inventory == nullptr || layer == nullptr)
    {
        co_return;
    }
    const Core::InventoryRows scrolls = inventory->GetInstances(Core::GetID("Scroll"));
    if (scrolls.empty())
    {
        AlertScreen::SetupParameters alert(Core::Data::GameText::Get(NO_SCROLL_TITLE_ID),
                                           Core::Data::GameText::Get(NO_SCROLL_TEXT_ID));
        // The buttons look the layer up again when pressed: the screens may have been rebuilt since.
        alert.AddButton("Store",
                        []
                        {
                            // The alert goes first, so the store opens on the layer without the
                            // alert left underneath it.
                            Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME);
                            if (IScreenStack* game = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME))
                            {
                                game->PushScreen<VillageStoresScreen>();
                            }
                        });
        alert.AddButton("Cancel", [] { Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME); });
        // The parameters are captured by copy, so the setup does not depend on this coroutine's
        // locals still being there when it runs.
        layer->PushScreen<AlertScreen>([alert](AlertScreen& shown) { shown.Setup(alert); });
        co_return;
    }
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(scrolls.front());
    // The bar and its context are resolved only now, after the suspension. If either is gone, or
    // the conversion gave no values, nothing is published.
    UIVillageShortcutBar* bar = self.Get();
    EngineLib::ModelContext* context = bar != nullptr ? bar->m_modelContext.Get() : nullptr;
    if (context == nullptr || values == nullptr)
    {
        co_return;
    }
    // Values go in before the context is published, so whoever reads the variable finds this
    // scroll and not the one before.
    context->SetValues(*values);
    bar->scrollVariable().SetContext(context);
    if (bar->m_useAction.Get() != nullptr)
    {
        bar->AskToSetOut(*layer, *context);
    }
}

void UIVillageShortcutBar::AskToSetOut(IScreenStack& layer, EngineLib::ModelContext& scroll)
{
    // The walk spends the scroll, so the player is told which dungeon it opens and agrees first.
    std::string nameId;
    // The name is looked up in two steps: the key leads to a text id, and the id to the text. If
    // the key is missing or its id is empty, the dungeon is an empty string, so the title is blank
    // and the placeholder is replaced by nothing.
    const std::string dungeon = scroll.SearchWithKey(std::string(SCROLL_NAME_KEY), nameId) && !nameId.empty()
                                    ? Core::Data::GameText::Get(nameId)
                                    : std::string();
    AlertScreen::SetupParameters alert(
        dungeon, Core::Data::GameText::GetSubstitution(
                     SET_OUT_TEXT_ID, tsl::ordered_map<std::string, std::string>{{"{Dungeon}", dungeon}}));
    // The question can stay open for any length of time, so the bar and the context are captured
    // as handles and checked when the button is pressed.
    const Engine::Handle<UIVillageShortcutBar> self = HandleAs<UIVillageShortcutBar>();
    const Engine::Handle<EngineLib::ModelContext> target = scroll.HandleAs<EngineLib::ModelContext>();
    alert.AddButton(SET_OUT_BUTTON_ID,
                    [&layer, self, target]
                    {
                        // The question is closed before the action runs, so a screen the action
                        // may open does not land on top of it.
                        layer.PopScreen();
                        UIVillageShortcutBar* bar = self.Get();
                        RunActionLibrary* action = bar != nullptr ? bar->m_useAction.Get() : nullptr;
                        if (action != nullptr && target.Get() != nullptr)
                        {
                            // The action is run without arguments, so its context has to be set
                            // beforehand.
                            action->targetContext = target;
                            action->RunParameterlessAction();
                        }
                    });
    alert.AddButton("Cancel", [&layer] { layer.PopScreen(); });
    layer.PushScreen<AlertScreen>([alert](AlertScreen& shown) { shown.Setup(alert); });
}

} // namespace Scripts
