/*
 * Registers five button and click components and implements them. The hold button is driven by two
 * entry points: press messages only set a flag, and the per-frame update moves the timer, fills
 * the sprite and raises the events. The other four react to click, press or lifecycle messages and
 * reach shared services, such as the screen manager and the audio manager, at the moment of the
 * click, so those may be absent and are checked first. Object references are handles that are
 * resolved again at each use, because a target can be destroyed between two messages.
 */
#include "Scripts/UI/Widgets/UIButtons.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Audio/AudioAssets.h"
#include "EngineLib/Audio/AudioHandler.h"
#include "EngineLib/Audio/AudioManager.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

// The cast on SetEnabled picks the overload without parameters. The class also brings in the
// component's own SetEnabled, which takes a bool, so the bare name would be ambiguous here.
QUARRIN_DEFINE_COMPONENT(
    UIHoldButton, "Scripts.UIHoldButton", Engine::UIButton,
    QUARRIN_FIELDS(Field<&UIHoldButton::m_holdDuration>("m_holdDuration", 0),
                   Field<&UIHoldButton::m_holdSprite>("m_holdSprite", 0),
                   Field<&UIHoldButton::m_holdDelay>("m_holdDelay", 0),
                   Field<&UIHoldButton::onValueChanged>("onValueChanged", 0),
                   Field<&UIHoldButton::onPressElapsed>("onPressElapsed", 0),
                   Field<&UIHoldButton::onPressElapsedEvent>("onPressElapsedEvent", 0)),
    QUARRIN_OPERATIONS(Operation<&UIHoldButton::UnpressButton>("UnpressButton"),
                       Operation<&UIHoldButton::ResetPressedState>("ResetPressedState"),
                       Operation<static_cast<void (UIHoldButton::*)()>(&UIHoldButton::SetEnabled)>("SetEnabled"),
                       Operation<&UIHoldButton::SetDisabled>("SetDisabled")))

QUARRIN_DEFINE_COMPONENT(UIDisabledButton, "Scripts.UIDisabledButton", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIDisabledButton::m_button>("m_button", 0),
                                        Field<&UIDisabledButton::m_additionalComponents>("m_additionalComponents", 0),
                                        Field<&UIDisabledButton::m_titleLocId>("m_titleLocId", 0),
                                        Field<&UIDisabledButton::m_descLocId>("m_descLocId", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ButtonOnOff, "Scripts.ButtonOnOff", Engine::Component,
                         QUARRIN_FIELDS(Field<&ButtonOnOff::target>("target", 0),
                                        Field<&ButtonOnOff::startActive>("startActive", 0),
                                        Field<&ButtonOnOff::isPressed>("isPressed", 0)),
                         QUARRIN_OPERATIONS(Operation<&ButtonOnOff::ButtonPressed>("ButtonPressed"),
                                            Operation<&ButtonOnOff::ButtonUnpressed>("ButtonUnpressed")))

QUARRIN_DEFINE_COMPONENT(UIButtonAudio, "Scripts.UIButtonAudio", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIButtonAudio::onClickSFX>("onClickSFX", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIBackground, "Scripts.UIBackground", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIBackground::m_screen>("m_screen", 0),
                                        Field<&UIBackground::m_widget>("m_widget", 0),
                                        Field<&UIBackground::m_popOnClick>("m_popOnClick", 0),
                                        Field<&UIBackground::OnBGClicked>("OnBGClicked", 0)),
                         QUARRIN_OPERATIONS())

// ---------------------------------------------------------------------------

float UIHoldButton::value() const
{
    // A zero duration would divide by zero below, so the progress jumps from 0 to 1 as soon as the
    // delay has passed.
    if (m_holdDuration <= 0.0F)
    {
        return m_holdTimer > m_holdDelay ? 1.0F : 0.0F;
    }
    // The delay counts as no progress. With a delay of 0.1 and a duration of 1.0, a timer of 0.05
    // gives 0, 0.6 gives 0.5, and 1.1 or more gives 1.
    return std::clamp((m_holdTimer - m_holdDelay) / m_holdDuration, 0.0F, 1.0F);
}

void UIHoldButton::OnPress(bool pressed, const Engine::UIEventData& event)
{
    Engine::UIButton::OnPress(pressed, event);
    // Only the change from released to pressed restarts the timer, so a repeated press message
    // does not lose progress. A new press during the drain starts again from zero and does not
    // resume.
    if (pressed && !m_isPressed)
    {
        m_holdTimer = 0.0F;
    }
    m_isPressed = pressed;
}

// Clears the flag, the timer and the fill together. It raises no onValueChanged, so a caller that
// needs listeners to see the zero must invoke that itself, as the drain in OnUpdate does.
void UIHoldButton::ResetPressedState()
{
    m_isPressed = false;
    m_holdTimer = 0.0F;
    if (Engine::UISprite* sprite = m_holdSprite.Get())
    {
        sprite->SetFillAmount(0.0F);
    }
}

void UIHoldButton::SetEnabled()
{
    SetState(State::Normal, true);
    SetIsEnabled(true);
}

void UIHoldButton::SetDisabled()
{
    SetState(State::Disabled, true);
    SetIsEnabled(false);
}

void UIHoldButton::OnUpdate()
{
    Engine::UIButton::OnUpdate();
    Engine::UISprite* sprite = m_holdSprite.Get();
    if (sprite == nullptr)
    {
        return;
    }
    const float delta = Manager().Clock().deltaTime;
    // While pressed, listeners are told every frame, with 0 during the delay. While released, they
    // are told only on frames where the timer really moved, so an idle button stays silent.
    if (m_isPressed)
    {
        m_holdTimer += delta;
        onValueChanged.Invoke(Core::Value(value()));
    }
    else
    {
        const float drained = std::max(m_holdTimer - delta, 0.0F);
        if (drained != m_holdTimer)
        {
            m_holdTimer = drained;
            // Once the timer is back within the delay, the code below no longer writes the fill.
            // Reaching zero is what clears the last sliver from the sprite.
            if (drained == 0.0F)
            {
                ResetPressedState();
            }
            onValueChanged.Invoke(Core::Value(value()));
        }
    }
    if (m_holdTimer > m_holdDelay)
    {
        sprite->SetFillAmount(value());
        if (value() >= 1.0F)
        {
            // The listeners run before the reset, so they still read a value of 1. The reset also
            // drops the pressed flag, so a finger that stays down does not complete a second time;
            // that takes a new press message.
            onPressElapsed.Invoke();
            onPressElapsedEvent.Invoke();
            ResetPressedState();
        }
    }
}

// ---------------------------------------------------------------------------

void UIDisabledButton::OnCreate()
{
    // A button set by the template wins; otherwise the one on the same object is used. With
    // neither, the handle stays empty and OnEnable skips the button but still turns off the
    // additional components.
    if (!m_button)
    {
        if (auto* own = Object().GetComponent<Engine::UIButton>())
        {
            m_button = own->HandleAs<Engine::UIButton>();
        }
    }
}

void UIDisabledButton::OnEnable()
{
    Engine::UIButton* button = m_button.Get();
    if (button != nullptr)
    {
        button->SetState(Engine::UIButton::State::Disabled, true);
    }
    for (const Engine::Handle<Engine::Component>& handle : m_additionalComponents)
    {
        if (Engine::Component* component = handle.Get())
        {
            component->SetEnabled(false);
        }
    }
    if (button != nullptr)
    {
        button->SetEnabled(false);
    }
}

void UIDisabledButton::OnClick()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    // The empty name asks for the default layer. Without a manager or that layer there is nowhere
    // to show the alert, and the click does nothing.
    IScreenStack* layer = manager != nullptr ? manager->GetLayer({}) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get(m_titleLocId), Core::Data::GameText::Get(m_descLocId));
    // The caption's view localises a button's text id, so the id goes in as it is.
    setup.AddButton("OKAY",
                    []
                    {
                        // The manager is looked up again because the alert may be answered much
                        // later. Capturing nothing also keeps the callback independent of this
                        // button's lifetime.
                        if (ScreenManager* alive = ScreenManager::Instance().Get())
                        {
                            alive->GetLayer({})->PopScreen();
                        }
                    });
    // The setup is captured by value, so the callback does not refer to a local of this method.
    layer->PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
}

// ---------------------------------------------------------------------------

void ButtonOnOff::OnStart()
{
    if (Engine::SceneObject* object = target.Get())
    {
        object->SetActive(startActive);
    }
}

void ButtonOnOff::OnPress(bool pressed, const Engine::UIEventData&)
{
    if (pressed)
    {
        ButtonPressed();
    }
    else
    {
        ButtonUnpressed();
    }
}

void ButtonOnOff::ButtonPressed()
{
    Engine::SceneObject* object = target.Get();
    // The flag is set only when this press did the showing. A target that was already active is
    // left alone, and the release then leaves it visible too.
    if (object != nullptr && !object->ActiveSelf() && !isPressed)
    {
        object->SetActive(true);
        isPressed = true;
    }
}

void ButtonOnOff::ButtonUnpressed()
{
    Engine::SceneObject* object = target.Get();
    if (object != nullptr && object->ActiveSelf() && isPressed)
    {
        object->SetActive(false);
        isPressed = false;
    }
}

// ---------------------------------------------------------------------------

void UIButtonAudio::OnClick()
{
    // The handler is required even when the audio manager ends up playing the sound; without it
    // the click is silent and only a warning is logged.
    EngineLib::AudioHandler* handler = EngineLib::AudioHandler::Instance();
    if (handler == nullptr)
    {
        Core::Debug::LogWarning("AudioHandler Not Found");
        return;
    }
    if (onClickSFX == nullptr)
    {
        Core::Debug::LogWarning("UIButtonAudio is missing AudioItemDef");
        return;
    }
    if (auto audio = Core::Systems::GameSystems::Get<EngineLib::IAudioManager>())
    {
        audio->PlayRandomPitch(onClickSFX->clip, 0.25F);
        return;
    }
    // Without an audio manager the clip goes through the handler's shared source, replacing
    // whatever clip that source held.
    if (Engine::AudioSource* source = handler->GlobalSFXSource.Get())
    {
        source->clip = onClickSFX->clip;
        source->Play();
    }
}

// ---------------------------------------------------------------------------

void UIBackground::OnCreate()
{
    if (!m_screen)
    {
        if (auto* screen = Object().GetComponentInParent<UIScreen>())
        {
            m_screen = screen->HandleAs<UIScreen>();
        }
    }
    if (!m_widget)
    {
        if (auto* widget = Object().GetComponent<Engine::UIWidget>())
        {
            m_widget = widget->HandleAs<Engine::UIWidget>();
        }
    }
    // Clicks reach this component through a collider, so one is ensured whatever the template
    // provides.
    Engine::UICollider::Ensure(Object());
    if (UIScreen* screen = m_screen.Get())
    {
        // The background follows the screen: push and return switch the widget on, pop and leave
        // switch it off. Each key's index must match the removal in OnDestroy, since the callbacks
        // capture this component.
        m_keys[0] = screen->onPushEvent.Add([this] { SetWidgetEnabled(true); });
        m_keys[1] = screen->onReturnEvent.Add([this](UIScreen*) { SetWidgetEnabled(true); });
        m_keys[2] = screen->onPopEvent.Add([this] { SetWidgetEnabled(false); });
        m_keys[3] = screen->onLeaveEvent.Add([this](UIScreen*) { SetWidgetEnabled(false); });
    }
}

void UIBackground::OnDestroy()
{
    if (UIScreen* screen = m_screen.Get())
    {
        screen->onPushEvent.Remove(m_keys[0]);
        screen->onReturnEvent.Remove(m_keys[1]);
        screen->onPopEvent.Remove(m_keys[2]);
        screen->onLeaveEvent.Remove(m_keys[3]);
    }
}

void UIBackground::SetWidgetEnabled(bool enabled)
{
    if (Engine::UIWidget* widget = m_widget.Get())
    {
        widget->SetEnabled(enabled);
    }
}

void UIBackground::OnClick()
{
    UIScreen* screen = m_screen.Get();
    // A background still visible under another screen must not close its own screen, so a click
    // counts only on the top one.
    if (screen == nullptr || !screen->isTop())
    {
        return;
    }
    if (m_popOnClick)
    {
        screen->PopScreenWithLayer();
    }
    // Listeners are told after the pop was requested, and also when popping is turned off.
    OnBGClicked.Invoke();
}

} // namespace Scripts
