/*
 * Turns presses, drags and taps on the button into screen pushes and published contexts. OnPress
 * and OnDrag record the pointer, its movement and whether it is down; OnUpdate reads that record
 * each frame, cancels on a restricted drag and advances the hold timer. Tap and hold share
 * m_sourceValue and both end in Push, which passes the value on through the function that
 * GiveSource builds. OnStart fills the handles the template left empty, which the later steps
 * read. A missing layer, source or observer skips its own step and leaves the others to run.
 */
#include "Scripts/UI/ModelViews/UIModelControllerButton.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/SceneManager.h"
#include "Scripts/UI/ScreenPushing/ConditionScreenButtons.h"
#include "Scripts/UI/ScreenPushing/EventsToScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(Restriction)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}};
    return NAMES;
}

float UIModelControllerButton::holdPercetange() const
{
    // A duration of zero cannot be divided by, so the result jumps from 0 to 1 as soon as the
    // delay has passed.
    if (m_holdDuration <= 0.0F)
    {
        return m_holdTimer > m_holdDelay ? 1.0F : 0.0F;
    }
    return std::clamp((m_holdTimer - m_holdDelay) / m_holdDuration, 0.0F, 1.0F);
}

void UIModelControllerButton::SetEnabled()
{
    SetState(State::Normal, true);
    SetIsEnabled(true);
}

void UIModelControllerButton::SetDisabled()
{
    SetState(State::Disabled, true);
    SetIsEnabled(false);
}

// Ends a press entirely: on release, on a restricted drag and after a completed hold. Clearing
// m_touch lets the next press choose its pointer. The indicator is emptied here because OnUpdate
// does not touch it while the timer is within the delay.
void UIModelControllerButton::ResetPressedState()
{
    m_isPressed = false;
    m_holdTimer = 0.0F;
    m_touch.reset();
    m_touchMovement = glm::vec2(0.0F);
    if (Engine::UISprite* indicator = m_holdSprite.Get())
    {
        indicator->SetFillAmount(0.0F);
    }
}

// Null when there is no screen manager, which Push takes as nothing to do. A screen with an empty
// layer name is treated like no screen at all.
IScreenStack* UIModelControllerButton::GetUILayer() const
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    if (manager == nullptr)
    {
        return nullptr;
    }
    const UIScreen* screen = m_screen.Get();
    return manager->GetLayer(screen != nullptr && !screen->currentLayer.empty() ? screen->currentLayer
                                                                                : ScreenManager::DEFAULT_LAYER_NAME);
}

void UIModelControllerButton::OnStart()
{
    UIButton::OnStart();
    if (m_screen.Get() == nullptr)
    {
        if (UIScreen* screen = Object().GetComponentInParent<UIScreen>())
        {
            m_screen = screen->HandleAs<UIScreen>();
        }
    }
    // What a template leaves unset takes the component's defaults: the context on its own object as the source,
    // and the nearest observer above.
    if (m_sourceValue.modelContext() == nullptr)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_sourceValue.SetTarget(own);
        }
    }
    if (m_observer.Get() == nullptr)
    {
        if (auto* observer = Object().GetComponentInParent<EngineLib::ModelContextObserver>())
        {
            m_observer = observer->HandleAs<EngineLib::ModelContextObserver>();
        }
    }
    if (m_startDisabled)
    {
        SetDisabled();
    }
    if (tweenTarget.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::UIWidget>())
        {
            tweenTarget = own->HandleAs<Engine::UIWidget>();
        }
    }
}

void UIModelControllerButton::OnPress(bool pressed, const Engine::UIEventData& event)
{
    UIButton::OnPress(pressed, event);
    if (!m_touch.has_value())
    {
        m_touch = event.pointerId;
        m_touchMovement = event.totalDelta;
    }
    if (m_isPressed && !pressed)
    {
        ResetPressedState();
    }
    m_holdTimer = 0.0F;
    m_isPressed = pressed;
}

void UIModelControllerButton::OnDrag(const Engine::UIEventData& event)
{
    if (m_touch.has_value() && *m_touch == event.pointerId)
    {
        m_touchMovement = event.totalDelta;
    }
}

void UIModelControllerButton::OnUpdate()
{
    UIButton::OnUpdate();
    if (m_touch.has_value())
    {
        const float dx = std::abs(m_touchMovement.x);
        const float dy = std::abs(m_touchMovement.y);
        // The larger component decides the direction. With Vertical, a movement of (3, -10)
        // cancels the press and (10, 3) does not; equal components, including no movement, do not
        // cancel. This stands before the indicator check, so it also works on buttons without a
        // hold sprite.
        if ((restriction == Restriction::Vertical && dx < dy) || (restriction == Restriction::Horizontal && dx > dy))
        {
            ResetPressedState();
        }
    }
    // Holding depends on the sprite: without one the timer does not advance, and neither the hold
    // variable nor the hold screen is reached.
    Engine::UISprite* indicator = m_holdSprite.Get();
    if (indicator == nullptr)
    {
        return;
    }
    const float frame = Manager().Clock().deltaTime;
    // After UnpressButton the timer runs down as fast as it ran up; the floor of 0 keeps a long
    // frame from leaving a negative time.
    m_holdTimer = m_isPressed ? m_holdTimer + frame : std::max(0.0F, m_holdTimer - frame);
    if (m_holdTimer <= m_holdDelay)
    {
        return;
    }
    const Engine::UIWidget* widget = Object().GetComponent<Engine::UIWidget>();
    // A quarter of width plus height: a 100 by 60 widget allows 40 units of movement. Beyond that
    // the timer restarts but the press stays, so the hold can still complete once the pointer is
    // back within range.
    const float slack = widget != nullptr ? (widget->Width() + widget->Height()) * 0.25F : 0.0F;
    if (m_touch.has_value() && glm::length(m_touchMovement) > slack)
    {
        m_holdTimer = 0.0F;
    }
    indicator->SetFillAmount(holdPercetange());
    if (holdPercetange() < 1.0F)
    {
        return;
    }
    if (m_onHoldScriptableVariable)
    {
        // Unlike a tap, a hold sets the variable even when the source has no context, so null can
        // be passed here.
        m_onHoldScriptableVariable->SetContext(m_sourceValue.modelContext());
    }
    if (!EventsToScreen::ScreenName(m_onHoldScreenTemplate).empty())
    {
        ScreenManager* manager = ScreenManager::Instance().Get();
        Push(manager != nullptr ? manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr,
             m_onHoldScreenTemplate);
    }
    // Without this the full timer would fire the hold again on the next frame.
    ResetPressedState();
}

void UIModelControllerButton::OnClick()
{
    UIButton::OnClick();
    // No click here comes from the right or the middle mouse button: the UI camera hears the left button alone.
    if (UIButton::Current() != nullptr || !IsEnabled())
    {
        return;
    }
    EngineLib::ModelContext* source = m_sourceValue.modelContext();
    if (source != nullptr)
    {
        if (EngineLib::ModelContextObserver* observer = m_observer.Get())
        {
            if (m_observerKey.empty())
            {
                observer->ListenFrom(source);
            }
            else
            {
                observer->ListenTo(m_observerKey, source);
            }
        }
    }
    // Runs without a source too; the screen then opens without receiving a value. The observer is
    // already pointed at the source by now, and the variable is set only after the push.
    PushScreenConditionally();
    if (source != nullptr && m_onClickScriptableVariable)
    {
        m_onClickScriptableVariable->SetContext(source);
    }
}

void UIModelControllerButton::PushScreenConditionally()
{
    if (EventsToScreen::ScreenName(m_screenTemplate).empty())
    {
        return;
    }
    // An empty condition counts as passed. When a condition fails on an inactive object, the tap
    // ends without the explaining screen.
    if (!m_pushScreenCondition.empty() && !PlayerPasses(m_pushScreenCondition))
    {
        if (Object().ActiveInHierarchy())
        {
            StartRoutine(ShowConditionFailed(m_pushScreenCondition));
        }
        return;
    }
    Push(GetUILayer(), m_screenTemplate);
}

// An empty function when the source has no context; otherwise one that writes the captured value
// into the new screen's context, or does nothing if that screen has none.
std::function<void(UIScreen&)> UIModelControllerButton::GiveSource() const
{
    if (m_sourceValue.modelContext() == nullptr)
    {
        return {};
    }
    // The value as it is at the tap: a later change of the list entry does not follow into the screen.
    return [value = m_sourceValue.GetValue()](UIScreen& screen)
    {
        if (EngineLib::ModelContext* context = screen.modelContext())
        {
            context->SetValuesOf(value);
        }
    };
}

void UIModelControllerButton::Push(IScreenStack* layer, const std::string& screenTemplate)
{
    if (layer != nullptr)
    {
        layer->PushScreen<UIScreen>(EventsToScreen::ScreenName(screenTemplate), GiveSource());
    }
}

// SetEnabled is overloaded, because the class also brings in the base component's version, so the
// cast picks the one without parameters.
QUARRIN_DEFINE_COMPONENT(
    UIModelControllerButton, "Scripts.UIModelControllerButton", Engine::UIButton,
    QUARRIN_FIELDS(Field<&UIModelControllerButton::restriction>("restriction", 0),
                   Field<&UIModelControllerButton::m_screen>("m_screen", 0),
                   Field<&UIModelControllerButton::m_sourceValue>("m_sourceValue", 0),
                   Field<&UIModelControllerButton::m_observer>("m_observer", 0),
                   Field<&UIModelControllerButton::m_observerKey>("m_observerKey", 0),
                   Field<&UIModelControllerButton::m_screenTemplate>("m_screenTemplate", 0),
                   Field<&UIModelControllerButton::m_pushScreenCondition>("m_pushScreenCondition", 0),
                   Field<&UIModelControllerButton::m_onClickScriptableVariable>("m_onClickScriptableVariable", 0),
                   Field<&UIModelControllerButton::m_onHoldScriptableVariable>("m_onHoldScriptableVariable", 0),
                   Field<&UIModelControllerButton::m_holdDuration>("m_holdDuration", 0),
                   Field<&UIModelControllerButton::m_holdDelay>("m_holdDelay", 0),
                   Field<&UIModelControllerButton::m_holdSprite>("m_holdSprite", 0),
                   Field<&UIModelControllerButton::m_onHoldScreenTemplate>("m_onHoldScreenTemplate", 0),
                   Field<&UIModelControllerButton::m_startDisabled>("m_startDisabled", 0)),
    QUARRIN_OPERATIONS(
        Operation<static_cast<void (UIModelControllerButton::*)()>(&UIModelControllerButton::SetEnabled)>("SetEnabled"),
        Operation<&UIModelControllerButton::SetDisabled>("SetDisabled"),
        Operation<&UIModelControllerButton::UnpressButton>("UnpressButton"),
        Operation<&UIModelControllerButton::ResetPressedState>("ResetPressedState"),
        Operation<&UIModelControllerButton::PushScreenConditionally>("PushScreenConditionally")))

} // namespace Scripts
