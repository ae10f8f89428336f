/*
 * Keeps the title bar in step with one layer of the screen stack, and flies granted rewards from
 * where they were earned to the currency display. Start-up has two stages: OnStart hides the bar
 * and waits for loading to end, then AfterLoad finds the screen manager, subscribes to its push
 * and pop events and builds the emitter pool. Pushes and pops then lead to UpdateUI, which sets
 * the depth, visibility, title and counts from the layer's top screen. The same update tracks
 * which screens handle back themselves, and BackButtonPressed reads that count. Work that finishes
 * later holds handles or a life token, since the bar, a screen or an emitter may be gone by then.
 */
#include "Scripts/UI/Widgets/UICommonHUD.h"

#include <algorithm>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UISystem.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/UITypes.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UICommonHUD, "Scripts.UICommonHUD", Engine::Component,
                         QUARRIN_FIELDS(Field<&UICommonHUD::m_panel>("m_panel", 0),
                                        Field<&UICommonHUD::m_modelContext>("m_modelContext", 0),
                                        Field<&UICommonHUD::m_backButtonPressed>("m_backButtonPressed", 0),
                                        Field<&UICommonHUD::m_layer>("m_layer", 0),
                                        Field<&UICommonHUD::m_currencyCollection>("m_currencyCollection", 0),
                                        Field<&UICommonHUD::m_rewardEmitterTemplate>("m_rewardEmitterTemplate", 0)),
                         QUARRIN_OPERATIONS(Operation<&UICommonHUD::BackButtonPressed>("BackButtonPressed"),
                                            Operation<&UICommonHUD::HomeButtonPressed>("HomeButtonPressed"),
                                            Operation<&UICommonHUD::SettingsButtonPressed>("SettingsButtonPressed")))

void UICommonHUD::BehaviourConstructor()
{
    // References set by the template are kept; only empty ones are filled from the bar's own
    // object. Both may still be empty afterwards, which is why later code checks them before use.
    if (!m_panel)
    {
        if (auto* own = Object().GetComponent<Engine::UIPanel>())
        {
            m_panel = own->HandleAs<Engine::UIPanel>();
        }
    }
    if (!m_modelContext)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_modelContext = own->HandleAs<EngineLib::ModelContext>();
        }
    }
    // Screens that handle back themselves listen to the bar's variable; without one from the template the bar
    // keeps its own, so a back press still reaches them.
    if (m_backButtonPressed.value == nullptr)
    {
        m_backButtonPressed.name = BACK_BUTTON_VARIABLE;
        m_backButtonPressed.value = std::make_shared<EngineLib::BoolScriptableVariable>(BACK_BUTTON_VARIABLE);
    }
}

// The bar stays hidden until AfterLoad has looked at the layer. The callback holds only a weak
// token, so a bar destroyed during loading is not touched, and the token itself does not keep
// anything alive.
void UICommonHUD::OnStart()
{
    Object().SetActive(false);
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

void UICommonHUD::AfterLoad()
{
    std::shared_ptr<IScreenManager> manager = Core::Systems::GameSystems::Get<IScreenManager>();
    if (manager == nullptr)
    {
        Core::Debug::LogError("The title bar found no screen manager");
        return;
    }
    // The rest of the class takes a null pointer here to mean that loading has not finished or no
    // manager was found, and does nothing in that case.
    m_screenManager = manager.get();
    // The bar moves under the manager's object when the manager is a component. Other
    // implementations of the interface leave it where it is.
    if (auto* component = dynamic_cast<Engine::Component*>(m_screenManager))
    {
        Object().SetParent(&component->Object());
    }
    // One less than the gap between screens puts the bar above its screen but below the next one.
    // With a gap of 10, a screen at depth 20 gets the bar at 29, and the next screen at 30 covers
    // it.
    m_floatAboveScreenDepth = m_screenManager->depthBetweenScreens() - 1;
    m_poppedKey = m_screenManager->onScreenPoppedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                                             { OnScreenPoppedEvent(from, to, layer); });
    m_pushedKey = m_screenManager->onScreenPushedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                                             { OnScreenPushedEvent(from, to, layer); });
    if (IScreenStack* layer = m_screenManager->GetLayer(m_layer))
    {
        // The events report only later changes, so a screen that is already on top is applied here
        // by hand.
        UpdateUI(nullptr, layer->GetTop(), layer);
    }
    FillRewardEmitterPool();
    if (ScreenManager* screens = ScreenManager::Instance().Get(); screens != nullptr && screens->messageHub != nullptr)
    {
        m_granted = screens->messageHub->Subscribe<BuildingCollectionGrantedMessage>(
            [this](const BuildingCollectionGrantedMessage& message) { HandleObtainableGrantedEventMessage(message); });
    }
}

// Clones the template next to itself under the same parent. A pool that already has entries is
// left as it is, so a second call adds nothing.
void UICommonHUD::FillRewardEmitterPool()
{
    UIRewardEmitter* source = m_rewardEmitterTemplate.Get();
    if (source == nullptr || !m_rewardEmitterPool.empty())
    {
        return;
    }
    for (int i = 0; i < REWARD_EMITTER_COUNT; ++i)
    {
        Engine::SceneObject& clone =
            Engine::CloneObject(source->Object(), source->Object().Parent(), GameComponentRegistry());
        auto* emitter = clone.GetComponent<UIRewardEmitter>();
        // A clone without an emitter is left out, so the pool can hold fewer than
        // REWARD_EMITTER_COUNT entries. Code that walks the pool must use its real size.
        if (emitter == nullptr)
        {
            continue;
        }
        // The template stays put away; its clones are the ones that fly.
        clone.SetActive(true);
        emitter->GenerateBuffer();
        m_rewardEmitterPool.push_back(emitter->HandleAs<UIRewardEmitter>());
    }
}

void UICommonHUD::HandleObtainableGrantedEventMessage(const BuildingCollectionGrantedMessage& message)
{
    if (message.rewards.empty())
    {
        return;
    }
    // The work starts a frame later, when the message reference may no longer be valid, so the
    // message is copied and the bar is held by handle.
    auto self = HandleAs<UICommonHUD>();
    StartRoutine(
        EngineLib::Coroutines::DelayAfterOneFrame([self, message] { static_cast<void>(FlyRewards(self, message)); }));
}

// The handle and the message are taken by value because the coroutine outlives its caller. Any
// pointer obtained from a handle is stale after a co_await and must be fetched again before use;
// if the bar or the emitter is gone, the remaining rewards are dropped.
Core::Task<> UICommonHUD::FlyRewards(Engine::Handle<UICommonHUD> self, BuildingCollectionGrantedMessage message)
{
    const auto gameData = Core::Systems::GameSystems::Get<Core::DataRef<Core::Data::IGameData>>();
    for (const Core::Data::Obtainable& reward : message.rewards)
    {
        UICommonHUD* bar = self.Get();
        if (bar == nullptr || bar->m_rewardEmitterPool.empty() || gameData == nullptr || gameData->Ref() == nullptr)
        {
            co_return;
        }
        // The emitters are used in turn; a reward beyond the pool takes over the oldest, flying or not.
        const Engine::Handle<UIRewardEmitter> emitter =
            bar->m_rewardEmitterPool[static_cast<size_t>(bar->m_rewardEmitterIndex)];
        // The turn moves on before the package is looked up, so a reward without a package still
        // uses up its place. With three emitters the index runs 0, 1, 2, 0.
        bar->m_rewardEmitterIndex = (bar->m_rewardEmitterIndex + 1) % static_cast<int>(bar->m_rewardEmitterPool.size());
        const auto package = gameData->Ref()->GetData<Core::Data::DisplayPackageData>(reward.subType);
        if (package == nullptr)
        {
            continue;
        }
        // A package that names an aesthetic has its data awaited before the emitter is placed; the
        // result itself is not used here. An empty entry skips the wait.
        if (const std::string look =
                ModelBinding::Conversions::PackageEntry(package.get(), ModelBinding::DisplayKeys::PACKAGE_AESTHETIC);
            !look.empty())
        {
            co_await ModelBinding::ToModeContextConversions::GetAestheticData(look);
        }
        bar = self.Get();
        UIRewardEmitter* flying = emitter.Get();
        if (bar == nullptr || flying == nullptr)
        {
            co_return;
        }
        // The emitter must be moved before the target is computed, because TargetOf answers in the
        // emitter's local space and a later move would shift the goal. Without an origin it starts
        // from wherever it was last.
        if (const Engine::SceneObject* origin = message.origin.Get())
        {
            bar->PlaceOver(*flying, *origin);
        }
        const glm::vec3 target = bar->TargetOf(*flying, reward);
        // A resource passes its amount as the count, so 50 of one gives 50; any other kind of
        // reward counts as one, whatever its amount.
        const int count =
            reward.type == Core::GetID("Resource") ? static_cast<int>(static_cast<std::int32_t>(reward.amount)) : 1;
        const ModelBinding::DisplayDictionary values =
            co_await ModelBinding::ToModeContextConversions::ToModelContext(reward);
        flying = emitter.Get();
        if (self.Get() == nullptr || flying == nullptr)
        {
            co_return;
        }
        if (auto* model = flying->Object().GetComponent<EngineLib::ModelContext>();
            model != nullptr && values != nullptr)
        {
            model->SetValues(*values);
        }
        // The callback clears the model values that were set for this reward. It holds the handle
        // and not the pointer, since the emitter may be destroyed before the callback runs.
        flying->EmitTo(target, count,
                       [emitter]
                       {
                           if (UIRewardEmitter* done = emitter.Get())
                           {
                               if (auto* arrived = done->Object().GetComponent<EngineLib::ModelContext>())
                               {
                                   arrived->ClearValues(true);
                               }
                           }
                       });
    }
}

// Finds the currency item that shows the reward's subtype and returns its position in the
// emitter's local space. An unmatched reward goes to the collection's own position; with no
// collection the result is zero, the emitter's own origin.
glm::vec3 UICommonHUD::TargetOf(const UIRewardEmitter& emitter, const Core::Data::Obtainable& reward) const
{
    // The inverse matrix takes world positions into the emitter's space. For an unrotated,
    // unscaled emitter at (100, 0, 0), an item at (300, 50, 0) becomes (200, 50, 0).
    const glm::mat4 toEmitter = glm::inverse(emitter.Object().GetTransform().WorldMatrix());
    const auto local = [&](const Engine::SceneObject& object)
    { return glm::vec3(toEmitter * glm::vec4(object.GetTransform().WorldPosition(), 1.0F)); };
    const UICollection* currencies = m_currencyCollection.Get();
    if (currencies == nullptr)
    {
        return glm::vec3(0.0F);
    }
    for (int i = 0; i < currencies->Length(); ++i)
    {
        Engine::SceneObject* item = (*currencies)[i];
        auto* model = item != nullptr ? item->GetComponent<EngineLib::ModelContext>() : nullptr;
        std::shared_ptr<Core::Data::Obtainable> shown;
        // Items without a model, or whose model holds no Instance of this type, are passed over;
        // the first match wins.
        if (model != nullptr && model->SearchWithKey("Instance", shown) && shown != nullptr &&
            shown->subType == reward.subType)
        {
            return local(*item);
        }
    }
    return local(currencies->Object());
}

// Moves the emitter so that it appears over an object of the game world. The two are drawn by
// different cameras, so the position goes from the game world to the screen and from there into
// the interface's world.
void UICommonHUD::PlaceOver(UIRewardEmitter& emitter, const Engine::SceneObject& origin) const
{
    Engine::UISystem& system = Engine::UISystem::Of(Manager());
    const Engine::Camera* game = nullptr;
    for (const Engine::Camera* camera : Manager().Services().Get<Engine::DrawSystem>().Cameras())
    {
        // The first camera that sees the origin's layer is used, so the order of the camera list
        // decides when several do.
        if (camera->SeesLayer(origin.Layer()))
        {
            game = camera;
            break;
        }
    }
    const Engine::UICamera* ui = system.CameraForLayer(emitter.Object().Layer());
    // Without both cameras there is no way to convert the point, and the emitter keeps its place.
    if (game == nullptr || ui == nullptr)
    {
        return;
    }
    const glm::vec3 onScreen = game->WorldToScreen(origin.GetTransform().WorldPosition(), system.ScreenSize());
    glm::vec3 over = ui->ScreenToWorld(glm::vec2(onScreen), emitter.Object());
    // Only x and y come from the conversion. The emitter keeps its own z, so its depth within the
    // interface does not change.
    over.z = emitter.Object().GetTransform().WorldPosition().z;
    emitter.Object().GetTransform().SetWorldPosition(over);
}

void UICommonHUD::OnDestroy()
{
    *m_alive = false;
    // The registry's manager lives as long as the process; a manager component destroyed first took its
    // events with it.
    if (m_screenManager != nullptr && ScreenManager::Instance())
    {
        // Both handlers capture this component, so each must be removed with the key its own event
        // returned.
        m_screenManager->onScreenPoppedEvent().Remove(m_poppedKey);
        m_screenManager->onScreenPushedEvent().Remove(m_pushedKey);
    }
}

// The manager reports events for all its layers, and the bar reacts only to its own. The layer is
// looked up by name on each call and compared by address; before AfterLoad the answer is false.
bool UICommonHUD::Follows(const IScreenStack* layer) const
{
    return m_screenManager != nullptr && layer != nullptr && m_screenManager->GetLayer(m_layer) == layer;
}

void UICommonHUD::OnScreenPushedEvent(UIScreen* from, UIScreen* to, IScreenStack* layer)
{
    if (Follows(layer))
    {
        UpdateUI(from, to, layer);
    }
}

void UICommonHUD::OnScreenPoppedEvent(UIScreen* from, UIScreen* to, IScreenStack* layer)
{
    if (!Follows(layer))
    {
        return;
    }
    // With no transition running, the bar changes at once. Otherwise it waits, so that it does not
    // switch to the uncovered screen's look while the popped one is still on its way out.
    if (from == nullptr || !from->transitioner().isTransitioning())
    {
        UpdateUI(from, to, layer);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Either screen may be destroyed before the transition ends, so both are held by handle and
    // can come back null, which UpdateUI accepts.
    Engine::Handle<UIScreen> fromHandle = from->HandleAs<UIScreen>();
    Engine::Handle<UIScreen> toHandle = to != nullptr ? to->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();
    from->transitioner().popTransitionFinishedEvent().Add(
        [this, alive, fromHandle, toHandle, layer]
        {
            if (alive.expired())
            {
                return;
            }
            // A screen pushed while the popped one shrank away has already taken the uncovered screen's place on
            // top, and that push found no mark of it to take away: the uncovered screen gets none now either.
            UIScreen* uncovered = toHandle.Get();
            UpdateUI(fromHandle.Get(), uncovered != nullptr && layer->GetTop() == uncovered ? uncovered : nullptr,
                     layer);
        });
}

// The look comes from the layer's current top and not from the to argument, which matters when a
// delayed pop arrives after another push. The from and to screens serve only the back-button
// count.
void UICommonHUD::UpdateUI(UIScreen* from, UIScreen* to, IScreenStack* layer)
{
    UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
    EngineLib::ModelContext* context = m_modelContext.Get();
    if (top == nullptr)
    {
        Object().SetActive(false);
    }
    else
    {
        Engine::UIPanel* panel = m_panel.Get();
        const int topDepth = top->panel() != nullptr ? top->panel()->Depth() : 0;
        if (top->aboveTitleBar())
        {
            if (panel != nullptr)
            {
                // A screen that wants to be above the bar gets it the same distance below: with an
                // offset of 9 and a screen at 20, the bar is at 11. The title is not written in
                // this case, so the bar keeps the previous one.
                panel->SetDepth(topDepth - m_floatAboveScreenDepth);
            }
        }
        else
        {
            if (panel != nullptr)
            {
                panel->SetDepth(topDepth + m_floatAboveScreenDepth);
            }
            if (context != nullptr)
            {
                context->SetValue("Title", Core::Value(top->titleLocNameId()));
                context->SetValue("ShowBackButton", Core::Value(true));
            }
        }
        switch (top->titleBarState())
        {
        case UIScreen::TitleBarDisplay::On:
            Object().SetActive(true);
            if (panel != nullptr)
            {
                panel->alpha = 1.0F;
                panel->SetEnabled(true);
            }
            break;
        case UIScreen::TitleBarDisplay::Off:
            // Hidden, the bar takes no taps either: its home and back buttons, unseen, would otherwise still pop
            // the screen that hid them (a walk's or a fight's, leaving their stage behind the village).
            if (panel != nullptr)
            {
                panel->alpha = 0.0F;
                panel->SetEnabled(false);
            }
            break;
        // The screen leaves visibility as the one before it set it; the depth above has still been
        // updated.
        case UIScreen::TitleBarDisplay::DoNothing:
            break;
        }
    }

    // This runs even when the layer is empty, so that the last screen popped is still taken out of
    // the count.
    CountOverride(from, to);

    if (context != nullptr && layer != nullptr)
    {
        // Screens that hide the one before them count as screens, the rest as popups: two of the
        // first kind and one of the second give 2 and 1. The list is a reused scratch buffer,
        // cleared before each query so that one count cannot carry into the other.
        m_auxilar.clear();
        layer->GetScreens(m_auxilar, [](const UIScreen& screen) { return screen.hidePreviousScreen(); });
        context->SetValue("ScreenCount", Core::Value(static_cast<std::int32_t>(m_auxilar.size())));
        m_auxilar.clear();
        layer->GetScreens(m_auxilar, [](const UIScreen& screen) { return !screen.hidePreviousScreen(); });
        context->SetValue("PopupCount", Core::Value(static_cast<std::int32_t>(m_auxilar.size())));
    }
}

// Counts the screens that handle back themselves. The screen being left is taken out and the one
// arriving is put in. If A overrides and B does not, showing A gives 1, pushing B over it gives 0,
// and popping B gives 1 again.
void UICommonHUD::CountOverride(UIScreen* from, UIScreen* to)
{
    if (from != nullptr && from->overrideBackButton())
    {
        const auto counted =
            std::ranges::find_if(m_counted, [from](const Engine::Handle<UIScreen>& at) { return at.Get() == from; });
        // Only a screen that was counted is taken off, so a from that never arrived as to cannot
        // push the count below zero. The list and the count must change together.
        if (counted != m_counted.end())
        {
            m_counted.erase(counted);
            --m_backButtonOverrideCount;
        }
    }
    if (to != nullptr && to->overrideBackButton())
    {
        const bool already =
            std::ranges::any_of(m_counted, [to](const Engine::Handle<UIScreen>& at) { return at.Get() == to; });
        // The same screen may be reported twice; counting it again would leave back blocked after
        // it is gone.
        if (!already)
        {
            m_counted.push_back(to->HandleAs<UIScreen>());
            ++m_backButtonOverrideCount;
        }
    }
}

void UICommonHUD::OnUpdate()
{
    const Engine::Input* input = Manager().Services().Find<Engine::Input>();
    if (input != nullptr && input->BackPressed())
    {
        BackButtonPressed();
    }
}

// Serves both the bar's button and the back input polled in OnUpdate. A press is dropped while any
// screen is transitioning or while the overlay layer shows something.
void UICommonHUD::BackButtonPressed()
{
    if (m_screenManager == nullptr || m_screenManager->AnyScreenTransitioning())
    {
        return;
    }
    if (IScreenStack* overlay = m_screenManager->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
        overlay != nullptr && overlay->GetTop() != nullptr)
    {
        return;
    }
    if (m_backButtonPressed.value != nullptr)
    {
        // The event is raised before the override check, because the screens that override back
        // depend on it. The variable's value is not set here; the event alone is the signal.
        m_backButtonPressed.value->InvokeChangeEvent();
    }
    // The count is read after the listeners have run, so a listener that changes screens can
    // affect whether the pop below still happens.
    if (m_backButtonOverrideCount != 0)
    {
        return;
    }
    IScreenStack* layer = m_screenManager->GetLayer(m_layer);
    // The last screen of the layer is never popped this way: with two screens one goes, with one
    // nothing happens.
    if (layer != nullptr && layer->GetStackCount() > 1)
    {
        layer->PopScreen();
    }
}

void UICommonHUD::HomeButtonPressed()
{
    if (m_screenManager == nullptr)
    {
        return;
    }
    // Home works on the default layer, whichever layer the bar follows, and takes away the screens
    // above the village. It checks neither transitions nor overrides, unlike back.
    if (IScreenStack* layer = m_screenManager->GetLayer({}))
    {
        layer->PopAllScreensAbove<VillageScreen>(false);
    }
}

} // namespace Scripts
