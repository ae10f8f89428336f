#include "Scripts/UI/Widgets/UICommonHUD.h"

#include <algorithm>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UICommonHUD, "Scripts.UICommonHUD", Engine::Component,
                         QUARRIN_FIELDS(Field<&UICommonHUD::m_panel>("m_panel", 0),
                                        Field<&UICommonHUD::m_modelContext>("m_modelContext", 0),
                                        Field<&UICommonHUD::m_backButtonPressed>("m_backButtonPressed", 0),
                                        Field<&UICommonHUD::m_layer>("m_layer", 0),
                                        Field<&UICommonHUD::m_currencyCollection>("m_currencyCollection", 0)),
                         QUARRIN_OPERATIONS(Operation<&UICommonHUD::BackButtonPressed>("BackButtonPressed"),
                                            Operation<&UICommonHUD::HomeButtonPressed>("HomeButtonPressed"),
                                            Operation<&UICommonHUD::SettingsButtonPressed>("SettingsButtonPressed")))

void UICommonHUD::BehaviourConstructor()
{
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
}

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
    m_screenManager = manager.get();
    if (auto* component = dynamic_cast<Engine::Component*>(m_screenManager))
    {
        Object().SetParent(&component->Object());
    }
    m_floatAboveScreenDepth = m_screenManager->depthBetweenScreens() - 1;
    m_poppedKey = m_screenManager->onScreenPoppedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                                             { OnScreenPoppedEvent(from, to, layer); });
    m_pushedKey = m_screenManager->onScreenPushedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                                             { OnScreenPushedEvent(from, to, layer); });
    if (IScreenStack* layer = m_screenManager->GetLayer(m_layer))
    {
        UpdateUI(nullptr, layer->GetTop(), layer);
    }
}

void UICommonHUD::OnDestroy()
{
    *m_alive = false;
    // The registry's manager lives as long as the process; a manager component destroyed first took its
    // events with it.
    if (m_screenManager != nullptr && ScreenManager::Instance())
    {
        m_screenManager->onScreenPoppedEvent().Remove(m_poppedKey);
        m_screenManager->onScreenPushedEvent().Remove(m_pushedKey);
    }
}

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
    if (from == nullptr || !from->transitioner().isTransitioning())
    {
        UpdateUI(from, to, layer);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    Engine::Handle<UIScreen> fromHandle = from->HandleAs<UIScreen>();
    Engine::Handle<UIScreen> toHandle = to != nullptr ? to->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();
    from->transitioner().popTransitionFinishedEvent().Add(
        [this, alive, fromHandle, toHandle, layer]
        {
            if (!alive.expired())
            {
                UpdateUI(fromHandle.Get(), toHandle.Get(), layer);
            }
        });
}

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
            }
            break;
        case UIScreen::TitleBarDisplay::Off:
            if (panel != nullptr)
            {
                panel->alpha = 0.0F;
            }
            break;
        case UIScreen::TitleBarDisplay::DoNothing:
            break;
        }
    }

    CountOverride(from, to);

    if (context != nullptr && layer != nullptr)
    {
        m_auxilar.clear();
        layer->GetScreens(m_auxilar, [](const UIScreen& screen) { return screen.hidePreviousScreen(); });
        context->SetValue("ScreenCount", Core::Value(static_cast<std::int32_t>(m_auxilar.size())));
        m_auxilar.clear();
        layer->GetScreens(m_auxilar, [](const UIScreen& screen) { return !screen.hidePreviousScreen(); });
        context->SetValue("PopupCount", Core::Value(static_cast<std::int32_t>(m_auxilar.size())));
    }
}

void UICommonHUD::CountOverride(UIScreen* from, UIScreen* to)
{
    if (from != nullptr && from->overrideBackButton())
    {
        const auto counted =
            std::ranges::find_if(m_counted, [from](const Engine::Handle<UIScreen>& at) { return at.Get() == from; });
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
        m_backButtonPressed.value->InvokeChangeEvent();
    }
    if (m_backButtonOverrideCount != 0)
    {
        return;
    }
    IScreenStack* layer = m_screenManager->GetLayer(m_layer);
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
    if (IScreenStack* layer = m_screenManager->GetLayer({}))
    {
        layer->PopAllScreensAbove(std::string_view(HOME_SCREEN_NAME), false);
    }
}

} // namespace Scripts
