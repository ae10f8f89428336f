#pragma once
/// The game's behaviours on top of the toolkit's button and click messages: a
/// button that must be held, a locked button that explains itself, a target
/// shown while pressed, a click sound, and the click-catching background of a
/// screen.

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/CallList.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UIEvents.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Audio/AudioData.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

/// Completes when held for `m_holdDelay` plus `m_holdDuration` seconds; released early, the progress drains at
/// the rate it filled. Without a hold sprite it never completes.
class UIHoldButton final : public Engine::UIButton
{
    QUARRIN_COMPONENT(UIHoldButton)

public:
    float m_holdDuration = 1.0F;
    Engine::Handle<Engine::UISprite> m_holdSprite;
    float m_holdDelay = 0.1F;
    Engine::CallList onValueChanged;
    Engine::CallList onPressElapsed;
    Engine::CallList onPressElapsedEvent;

    /// The progress from 0 to 1.
    float value() const;
    bool isPressed() const { return m_isPressed; }
    float holdTimer() const { return m_holdTimer; }

    void OnPress(bool pressed, const Engine::UIEventData& event) override;
    void UnpressButton() { m_isPressed = false; }
    void ResetPressedState();
    using Engine::Component::SetEnabled;
    /// The button's state becomes Normal at once and it takes clicks again.
    void SetEnabled();
    void SetDisabled();

protected:
    void OnUpdate() override;

private:
    bool m_isPressed = false;
    float m_holdTimer = 0.0F;
};

/// A locked button: its own button stays disabled while this component is enabled, and a click explains why in
/// an alert on the default layer.
class UIDisabledButton final : public Engine::Component, public Engine::IUIEventHandler
{
    QUARRIN_COMPONENT(UIDisabledButton)

public:
    Engine::Handle<Engine::UIButton> m_button;
    std::vector<Engine::Handle<Engine::Component>> m_additionalComponents;
    std::string m_titleLocId;
    std::string m_descLocId;

    void OnClick() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
};

/// Shows its target while pressed: the press and the release of its own object (which needs a collider) call
/// `ButtonPressed` and `ButtonUnpressed`, which templates may also bind elsewhere.
class ButtonOnOff final : public Engine::Component, public Engine::IUIEventHandler
{
    QUARRIN_COMPONENT(ButtonOnOff)

public:
    Engine::Handle<Engine::SceneObject> target;
    bool startActive = false;
    bool isPressed = false;

    void ButtonPressed();
    void ButtonUnpressed();
    void OnPress(bool pressed, const Engine::UIEventData& event) override;

protected:
    void OnStart() override;
};

/// Plays a sound on every click.
class UIButtonAudio final : public Engine::Component, public Engine::IUIEventHandler
{
    QUARRIN_COMPONENT(UIButtonAudio)

public:
    std::shared_ptr<EngineLib::AudioItemDefinition> onClickSFX;

    void OnClick() override;
};

/// The background of a screen: it takes taps only while the screen is shown, and a tap on it while the screen is
/// on top closes the screen (unless told not to) and raises `OnBGClicked`.
class UIBackground final : public Engine::Component, public Engine::IUIEventHandler
{
    QUARRIN_COMPONENT(UIBackground)

public:
    Engine::Handle<UIScreen> m_screen;
    Engine::Handle<Engine::UIWidget> m_widget;
    bool m_popOnClick = true;
    Engine::CallList OnBGClicked;

    void OnClick() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetWidgetEnabled(bool enabled);

    std::uint32_t m_keys[4] = {};
};

} // namespace Scripts
