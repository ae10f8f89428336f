/*
 * Turns pointer events and enabling into one of four states, shown on a target widget as a tint
 * and, for a sprite, a picture. The handlers pick a state from m_interactable and m_hovered and
 * pass it to SetState, which swaps the sprite at once and either sets the colour or leaves an ease
 * for OnUpdate to carry on. State tints multiply m_normal, so OnStart reads the target's own
 * colour before the first tint is applied, and m_captured records that a normal colour is known.
 */
#include "Engine/Widgets/UIButton.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

UIButton* UIButton::s_current = nullptr;

namespace
{
Color Lerp(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// Resolved on each call, so the button falls back to its own widget whenever the handle yields
// none. The result may still be null, and callers check for that.
UIWidget* UIButton::Target() const
{
    if (UIWidget* target = tweenTarget.Get())
    {
        return target;
    }
    return Object().GetComponent<UIWidget>();
}

void UIButton::OnCreate()
{
    UICollider::Ensure(Object());
}

void UIButton::OnStart()
{
    // Captured only once: a later reading could pick up a colour already tinted by a state, and
    // the tints would pile up.
    if (!m_captured)
    {
        if (const UIWidget* target = Target())
        {
            m_normal = target->color;
            if (const auto* sprite = dynamic_cast<const UISprite*>(target))
            {
                m_normalSprite = sprite->sprite;
            }
        }
        m_captured = true;
    }
    // Immediate, so a button that starts out disabled does not fade into that look.
    SetState(m_interactable ? State::Normal : State::Disabled, true);
}

void UIButton::OnEnable()
{
    // Before the capture m_normal is not yet the target's colour, and applying it would overwrite
    // the one OnStart still has to read.
    if (m_captured)
    {
        SetState(m_interactable ? (m_hovered ? State::Hover : State::Normal) : State::Disabled, true);
    }
}

void UIButton::OnDisable()
{
    // Forgotten here, so enabling the button again shows the normal state until a new hover
    // arrives.
    m_hovered = false;
    if (m_captured)
    {
        SetState(State::Normal, true);
    }
}

void UIButton::SetDefaultColor(const Color& color)
{
    m_normal = color;
    m_captured = true;
    // In another state the new colour shows at the next SetState.
    if (m_state == State::Normal)
    {
        SetState(State::Normal, true);
    }
}

Color UIButton::ColorOf(State state) const
{
    switch (state)
    {
    case State::Hover:
        return m_normal * hover;
    case State::Pressed:
        return m_normal * pressed;
    case State::Disabled:
        return m_normal * disabledColor;
    case State::Normal:
        break;
    }
    return m_normal;
}

void UIButton::SetState(State state, bool immediate)
{
    m_state = state;
    UIWidget* target = Target();
    if (target == nullptr)
    {
        return;
    }
    if (auto* sprite = dynamic_cast<UISprite*>(target))
    {
        // The sprite changes at once even when the colour eases.
        const std::shared_ptr<Sprite>& chosen = state == State::Hover      ? hoverSprite
                                                : state == State::Pressed  ? pressedSprite
                                                : state == State::Disabled ? disabledSprite
                                                                           : m_normalSprite;
        if (chosen != nullptr || state == State::Normal)
        {
            sprite->sprite = chosen != nullptr ? chosen : m_normalSprite;
        }
    }
    // Alpha stays the target's own: fades of the widget are not the button's business.
    Color wanted = ColorOf(state);
    wanted.a = target->color.a;
    if (immediate || duration <= 0.0F)
    {
        target->color = wanted;
        // Stops an ease already under way, which would otherwise overwrite this colour at the next
        // update.
        m_easing = false;
        return;
    }
    // Starts from the colour now shown rather than that of the old state, so a change in the
    // middle of an ease does not jump.
    m_from = target->color;
    m_to = wanted;
    m_elapsed = 0.0F;
    m_easing = true;
}

void UIButton::SetIsEnabled(bool enabled)
{
    m_interactable = enabled;
    // Before the start only the flag is kept; OnStart reads it and shows the matching state.
    if (!m_captured)
    {
        return;
    }
    SetState(enabled ? (m_hovered ? State::Hover : State::Normal) : State::Disabled, true);
}

void UIButton::OnUpdate()
{
    if (!m_easing)
    {
        return;
    }
    UIWidget* target = Target();
    if (target == nullptr)
    {
        m_easing = false;
        return;
    }
    m_elapsed += Manager().Clock().unscaledDeltaTime;
    // With a duration of 0.2, 0.05 seconds gives t = 0.25. The cap makes a long frame land exactly
    // on m_to, and reaching 1 ends the ease below.
    const float t = std::min(1.0F, m_elapsed / duration);
    Color current = Lerp(m_from, m_to, t);
    // Read afresh on each update, so a fade running alongside is not undone by the ease.
    current.a = target->color.a;
    target->color = current;
    m_easing = t < 1.0F;
}

void UIButton::OnHover(bool over)
{
    // Recorded even while pressed or disabled, so that a release or SetIsEnabled can choose
    // between hover and normal.
    m_hovered = over;
    if (m_interactable && m_state != State::Pressed)
    {
        SetState(over ? State::Hover : State::Normal, false);
    }
}

void UIButton::OnPress(bool down, const UIEventData& /*event*/)
{
    if (!m_interactable)
    {
        return;
    }
    // Letting go over the button returns it to hover, and letting go elsewhere to normal.
    SetState(down ? State::Pressed : (m_hovered ? State::Hover : State::Normal), false);
}

void UIButton::OnDragStart(const UIEventData& /*event*/)
{
    // A press that turned into a drag (a scroll) will not click: show it let go.
    if (m_interactable && m_state == State::Pressed)
    {
        SetState(m_hovered ? State::Hover : State::Normal, false);
    }
}

void UIButton::OnClick()
{
    // OnClick is also registered as an operation and can be called without a pointer, so it checks
    // for itself that the button is enabled.
    if (!IsEnabled())
    {
        return;
    }
    // Saved and put back rather than cleared: when a callback clicks a second button, Current
    // names the first one again once the inner click ends.
    UIButton* previous = s_current;
    s_current = this;
    onClick.Invoke();
    s_current = previous;
}

// The private m_interactable is listed as "isEnabled", so a template can give a button that starts
// disabled.
QUARRIN_DEFINE_COMPONENT(
    UIButton, "Engine.UIButton", Component,
    QUARRIN_FIELDS(Field<&UIButton::tweenTarget>("tweenTarget", 0), Field<&UIButton::hover>("hover", 0),
                   Field<&UIButton::pressed>("pressed", 0), Field<&UIButton::disabledColor>("disabledColor", 0),
                   Field<&UIButton::duration>("duration", 0), Field<&UIButton::hoverSprite>("hoverSprite", 0),
                   Field<&UIButton::pressedSprite>("pressedSprite", 0),
                   Field<&UIButton::disabledSprite>("disabledSprite", 0),
                   Field<&UIButton::m_interactable>("isEnabled", 0), Field<&UIButton::onClick>("onClick", 0)),
    QUARRIN_OPERATIONS(Operation<&UIButton::SetIsEnabled>("SetIsEnabled"),
                       Operation<&UIButton::SetDefaultColor>("SetDefaultColor"),
                       Operation<&UIButton::OnClick>("OnClick")))

} // namespace Engine
