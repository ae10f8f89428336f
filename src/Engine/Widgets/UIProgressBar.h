#pragma once
/// Value widgets: a progress bar (0 to 1, optionally in steps), a slider that
/// the pointer and the arrow keys move, and a toggle (a check box, or a radio
/// button within a group).
///
/// A bar shows its value on its foreground: a filled sprite's fill amount, or
/// otherwise the foreground's width (height) as a share of the background's.
/// Every change of value runs `onChange`.

#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UIWidget;

class UIProgressBar : public Component
{
    QUARRIN_COMPONENT(UIProgressBar)

public:
    enum class FillDirection
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    Handle<UIWidget> foregroundWidget;
    /// The full extent; the widget of this object when empty.
    Handle<UIWidget> backgroundWidget;
    /// Moved along the bar to the value's place, when set.
    Handle<SceneObject> thumb;
    FillDirection fillDirection = FillDirection::LeftToRight;
    /// 0 or 1: any value; otherwise values snap to this many evenly spaced steps.
    int numberOfSteps = 0;
    CallList onChange;

    float Value() const { return m_value; }
    void SetValue(float value);
    /// Shows the current value on the foreground and thumb again.
    void ForceUpdate();
    /// The bar whose change callbacks are running, or null.
    static UIProgressBar* Current() { return s_current; }

protected:
    void OnStart() override;
    UIWidget* Background() const;

private:
    float m_value = 1.0F;
    static UIProgressBar* s_current;
};

class UISlider : public UIProgressBar, public IUIEventHandler
{
    QUARRIN_COMPONENT(UISlider)

public:
    void OnPress(bool pressed, const UIEventData& event) override;
    void OnDrag(const UIEventData& event) override;
    void OnKey(Key key) override;

protected:
    void OnCreate() override;

private:
    void MoveTo(const UIEventData& event);
};

class UIToggle : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIToggle)

public:
    /// Toggles of the same group above 0 are radio buttons: one at most is on.
    int group = 0;
    /// Shown while on and hidden while off (by its alpha).
    Handle<UIWidget> activeSprite;
    bool startsActive = false;
    /// A radio button may be switched off by clicking it.
    bool optionCanBeNone = false;
    /// Seconds the check mark takes to appear or fade; 0 switches at once.
    float fadeDuration = 0.15F;
    CallList onChange;

    bool Value() const { return m_value; }
    void Set(bool state) { Apply(state, true); }
    void SetWithoutNotify(bool state) { Apply(state, false); }
    static UIToggle* Current() { return s_current; }

    void OnClick() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool state, bool notify);
    void Show(bool state, bool instant);

    bool m_value = false;
    bool m_started = false;
    static UIToggle* s_current;
};

} // namespace Engine
