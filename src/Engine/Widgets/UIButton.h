#pragma once
/// A clickable widget with a colour (and optionally a sprite) per state:
/// normal, hover, pressed, disabled.
///
/// The state colours apply to the target widget (its own object's widget by
/// default), easing over `duration`. A click runs `onClick`, a list that
/// templates and code may add to, replace or empty. A disabled button shows its
/// disabled state and ignores pointers; a disabled component as well.

#include <memory>

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UIWidget;

class UIButton : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIButton)

public:
    enum class State
    {
        Normal,
        Hover,
        Pressed,
        Disabled,
    };

    /// The widget that changes colour; null uses the widget of this object.
    Handle<UIWidget> tweenTarget;
    Color hover{0.88F, 0.88F, 0.88F, 1.0F};
    Color pressed{0.72F, 0.72F, 0.72F, 1.0F};
    Color disabledColor{0.5F, 0.5F, 0.5F, 1.0F};
    /// Seconds to ease from one state colour to the next.
    float duration = 0.2F;
    /// Sprites swapped in by state on a sprite target; null keeps the sprite.
    std::shared_ptr<Sprite> hoverSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    CallList onClick;

    /// The colour of the normal state (the target's colour when the button started).
    Color DefaultColor() const { return m_normal; }
    void SetDefaultColor(const Color& color);
    State GetState() const { return m_state; }
    void SetState(State state, bool immediate);
    bool IsEnabled() const { return IsActiveAndEnabled() && m_interactable; }
    /// Enables or disables the button, showing the matching state at once.
    void SetIsEnabled(bool enabled);

    /// The button whose click callbacks are running, or null.
    static UIButton* Current() { return s_current; }

    void OnHover(bool over) override;
    void OnPress(bool down, const UIEventData& event) override;
    void OnClick() override;
    void OnDragStart(const UIEventData& event) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    UIWidget* Target() const;
    Color ColorOf(State state) const;

    Color m_normal;
    std::shared_ptr<Sprite> m_normalSprite;
    bool m_captured = false;
    State m_state = State::Normal;
    bool m_interactable = true;
    bool m_hovered = false;
    Color m_from;
    Color m_to;
    float m_elapsed = 0.0F;
    bool m_easing = false;
    static UIButton* s_current;
};

} // namespace Engine
