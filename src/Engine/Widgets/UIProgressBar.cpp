/*
 * Keeps the value of a bar, lets a slider change it by pointer or arrow keys, and runs check boxes
 * and radio groups. Slider input ends in the bar's SetValue, which clamps and snaps the number,
 * redraws through ForceUpdate and then runs the callbacks. A toggle's changes go through Apply,
 * which updates the rest of its group before showing the new state and notifying. Radio groups
 * depend on the toggles registered in the UISystem. Both kinds publish the widget whose callbacks
 * are running in a static pointer, which is put back afterwards.
 */
#include "Engine/Widgets/UIProgressBar.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UISystem.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

UIProgressBar* UIProgressBar::s_current = nullptr;
UIToggle* UIToggle::s_current = nullptr;

// Gives the widget that defines the bar's full extent. The result can be null when neither the
// handle nor this object supplies one, so callers check it.
UIWidget* UIProgressBar::Background() const
{
    if (UIWidget* background = backgroundWidget.Get())
    {
        return background;
    }
    return Object().GetComponent<UIWidget>();
}

void UIProgressBar::SetValue(float value)
{
    // Pointer positions beyond the bar and key steps past an end arrive here out of range, and
    // this clamp is what stops them at 0 or 1.
    float wanted = std::clamp(value, 0.0F, 1.0F);
    if (numberOfSteps > 1)
    {
        // N steps include both ends, so they leave N - 1 gaps. With numberOfSteps = 5 there are 4
        // gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5.
        const auto steps = static_cast<float>(numberOfSteps - 1);
        wanted = std::round(wanted * steps) / steps;
    }
    // Compared after snapping, so a drag that stays within one step neither redraws nor notifies.
    if (wanted == m_value)
    {
        return;
    }
    m_value = wanted;
    // The picture is updated before the callbacks run, so they see a bar that already matches its
    // value.
    ForceUpdate();
    // A callback may set another bar, or this one again. Saving and restoring the pointer keeps
    // Current() right for the outer callback once the inner one returns.
    UIProgressBar* previous = s_current;
    s_current = this;
    onChange.Invoke(Core::Value(m_value));
    s_current = previous;
}

// Draws m_value without changing it or notifying. The foreground is handled in one of two ways,
// and the thumb is then placed independently of it, so a bar may have either or both.
void UIProgressBar::ForceUpdate()
{
    const bool horizontal = fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    const bool inverted = fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    UIWidget* background = Background();
    if (UIWidget* foreground = foregroundWidget.Get())
    {
        // A filled sprite keeps its size and only its fill amount changes. Any other foreground is
        // resized, unless it is the background itself: shrinking that would also shrink the extent
        // being measured.
        if (auto* sprite = dynamic_cast<UISprite*>(foreground);
            sprite != nullptr && sprite->type == UISprite::SpriteType::Filled)
        {
            sprite->fillDirection =
                horizontal ? UISprite::FillDirection::Horizontal : UISprite::FillDirection::Vertical;
            sprite->invert = inverted;
            sprite->SetFillAmount(m_value);
        }
        else if (background != nullptr && background != foreground)
        {
            // The foreground covers the value's share of the background, from the start edge.
            const glm::vec4 full = background->LocalRect();
            // The foreground's position is set in its parent's space, so the background's corners
            // are brought there first. The two widgets can therefore sit under different parents;
            // without a parent, world space serves.
            const SceneObject* parent = foreground->Object().Parent();
            const glm::mat4 parentWorld = parent != nullptr ? parent->GetTransform().WorldMatrix() : glm::mat4(1.0F);
            const glm::mat4 toForegroundParent =
                glm::inverse(parentWorld) * background->Object().GetTransform().WorldMatrix();
            const glm::vec2 low = glm::vec2(toForegroundParent * glm::vec4(full.x, full.y, 0.0F, 1.0F));
            const glm::vec2 high = glm::vec2(toForegroundParent * glm::vec4(full.z, full.w, 0.0F, 1.0F));
            // Only the edge at the far end of the fill moves. For corners at x = 0 and 200 and a
            // value of 0.25, LeftToRight covers 0 to 50 and RightToLeft covers 150 to 200.
            glm::vec2 from = low;
            glm::vec2 to = high;
            if (horizontal)
            {
                (inverted ? from.x : to.x) =
                    inverted ? high.x - (high.x - low.x) * m_value : low.x + (high.x - low.x) * m_value;
            }
            else
            {
                (inverted ? from.y : to.y) =
                    inverted ? high.y - (high.y - low.y) * m_value : low.y + (high.y - low.y) * m_value;
            }
            foreground->SetDimensions(to.x - from.x, to.y - from.y);
            // The local position is where the pivot lies, not the low corner. Size() is read after
            // SetDimensions, so the two lines must keep this order.
            const glm::vec2 place = from + foreground->pivot * foreground->Size();
            Transform& transform = foreground->Object().GetTransform();
            // The foreground's own z is kept, so resizing does not change its depth.
            transform.SetLocalPosition({place, transform.LocalPosition().z});
        }
    }
    SceneObject* thumbObject = thumb.Get();
    if (thumbObject != nullptr && background != nullptr)
    {
        const glm::vec4 r = background->LocalRect();
        // The rectangle runs from low to high, so inverted directions measure from the other end:
        // a value of 0.25 from RightToLeft puts the thumb at 0.75 of the width.
        const float f = inverted ? 1.0F - m_value : m_value;
        const glm::vec2 point = horizontal ? glm::vec2(r.x + (r.z - r.x) * f, (r.y + r.w) * 0.5F)
                                           : glm::vec2((r.x + r.z) * 0.5F, r.y + (r.w - r.y) * f);
        // Going through world space lets the thumb live under any parent. It also takes the depth
        // of the background's plane.
        const glm::vec3 world(background->Object().GetTransform().WorldMatrix() * glm::vec4(point, 0.0F, 1.0F));
        thumbObject->GetTransform().SetWorldPosition(world);
    }
}

void UIProgressBar::OnStart()
{
    // The starting value has not passed through SetValue, so it is drawn here, without running
    // onChange.
    ForceUpdate();
}

void UISlider::OnCreate()
{
    UICollider::Ensure(Object());
}

// Turns the pointer's place on the background into a share of its length. With r.x = -100, r.z =
// 100 and local.x = 50 the share is 0.75, or 0.25 once inverted.
void UISlider::MoveTo(const UIEventData& event)
{
    UIWidget* background = Background();
    if (background == nullptr || event.camera == nullptr)
    {
        return;
    }
    const glm::vec3 local = event.camera->ScreenToLocal(event.position, background->Object());
    const glm::vec4 r = background->LocalRect();
    const bool horizontal = fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    const bool inverted = fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    // The lower limit on the divisor avoids dividing by zero when the background has no extent.
    float f = horizontal ? (local.x - r.x) / std::max(r.z - r.x, 1e-6F) : (local.y - r.y) / std::max(r.w - r.y, 1e-6F);
    SetValue(inverted ? 1.0F - f : f);
}

void UISlider::OnPress(bool pressed, const UIEventData& event)
{
    // A release changes nothing: the value stays where the last press or drag put it.
    if (pressed)
    {
        MoveTo(event);
    }
}

void UISlider::OnDrag(const UIEventData& event)
{
    MoveTo(event);
}

void UISlider::OnKey(Key key)
{
    // One press moves exactly one step, as 5 steps give 0.25. A bar without steps moves by an
    // eighth of its range.
    const float step = numberOfSteps > 1 ? 1.0F / static_cast<float>(numberOfSteps - 1) : 0.125F;
    const bool horizontal = fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    const bool inverted = fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    float direction = 0.0F;
    if ((horizontal && key == Key::Right) || (!horizontal && key == Key::Up))
    {
        direction = 1.0F;
    }
    else if ((horizontal && key == Key::Left) || (!horizontal && key == Key::Down))
    {
        direction = -1.0F;
    }
    if (direction != 0.0F)
    {
        // The sign is flipped for inverted directions so that the thumb follows the arrow: Up on a
        // TopToBottom slider lowers the value, which moves the thumb up.
        SetValue(Value() + (inverted ? -direction : direction) * step);
    }
}

void UIToggle::OnCreate()
{
    UICollider::Ensure(Object());
}

void UIToggle::OnStart()
{
    // Apply also sets m_started, so a state set before the start wins over startsActive.
    if (!m_started)
    {
        m_started = true;
        m_value = startsActive;
    }
    // The first picture appears without a fade, and onChange does not run for it.
    Show(m_value, true);
}

void UIToggle::OnEnable()
{
    // Apply finds the members of a radio group through this registration.
    UISystem::Of(Manager()).Add(*this);
}

void UIToggle::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
}

void UIToggle::Show(bool state, bool instant)
{
    UIWidget* mark = activeSprite.Get();
    if (mark == nullptr)
    {
        return;
    }
    const float alpha = state ? 1.0F : 0.0F;
    if (instant || fadeDuration <= 0.0F)
    {
        // A fade still running would overwrite the alpha set below, so it is stopped first.
        if (auto* fade = mark->Object().GetComponent<TweenAlpha>())
        {
            fade->SetEnabled(false);
        }
        mark->SetAlpha(alpha);
        return;
    }
    TweenAlpha::Begin(mark->Object(), fadeDuration, alpha);
}

void UIToggle::Apply(bool state, bool notify)
{
    // Set before the comparison, so that even setting false on a toggle still holding false
    // prevents startsActive from switching it on later.
    m_started = true;
    if (state == m_value)
    {
        return;
    }
    // Stored before the group is walked, so callbacks of the toggles being switched off already
    // see this one on.
    m_value = state;
    if (state && group > 0)
    {
        // Radio buttons: switching one on switches the others of its group off.
        for (UIToggle* other : UISystem::Of(Manager()).Toggles())
        {
            if (other != nullptr && other != this && other->group == group && other->m_value)
            {
                // The nested call passes false and so never walks the group itself. If A is on and
                // B is set, A goes off and notifies first, then B notifies.
                other->Apply(false, notify);
            }
        }
    }
    Show(state, false);
    if (notify)
    {
        UIToggle* previous = s_current;
        s_current = this;
        onChange.Invoke(Core::Value(m_value));
        s_current = previous;
    }
}

void UIToggle::OnClick()
{
    // Clicking the radio button that is on would leave its group with none chosen, so the click is
    // ignored unless optionCanBeNone allows it. Set can still switch it off from code.
    if (group > 0 && m_value && !optionCanBeNone)
    {
        return;
    }
    Set(!m_value);
}

[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIProgressBar::FillDirection)
{
    // The numbers must match the order of the enumerators in FillDirection.
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    return NAMES;
}

// The private m_value is exposed as the field "value", while the operation SetValue is the route
// that clamps, snaps and notifies.
QUARRIN_DEFINE_COMPONENT(UIProgressBar, "Engine.UIProgressBar", Component,
                         QUARRIN_FIELDS(Field<&UIProgressBar::foregroundWidget>("foregroundWidget", 0),
                                        Field<&UIProgressBar::backgroundWidget>("backgroundWidget", 0),
                                        Field<&UIProgressBar::thumb>("thumb", 0),
                                        Field<&UIProgressBar::fillDirection>("fillDirection", 0),
                                        Field<&UIProgressBar::numberOfSteps>("numberOfSteps", 0),
                                        Field<&UIProgressBar::m_value>("value", 0),
                                        Field<&UIProgressBar::onChange>("onChange", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIProgressBar::SetValue>("SetValue"),
                                            Operation<&UIProgressBar::ForceUpdate>("ForceUpdate")))

QUARRIN_DEFINE_COMPONENT(UISlider, "Engine.UISlider", UIProgressBar, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIToggle, "Engine.UIToggle", Component,
                         QUARRIN_FIELDS(Field<&UIToggle::group>("group", 0),
                                        Field<&UIToggle::activeSprite>("activeSprite", 0),
                                        Field<&UIToggle::startsActive>("startsActive", 0),
                                        Field<&UIToggle::optionCanBeNone>("optionCanBeNone", 0),
                                        Field<&UIToggle::fadeDuration>("fadeDuration", 0),
                                        Field<&UIToggle::onChange>("onChange", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIToggle::Set>("Set"), Operation<&UIToggle::OnClick>("OnClick")))

} // namespace Engine
