/*
 * Slides content behind a panel's window by dragging, wheel or code, then lets it coast and
 * settle. Input reaches Press, Drag and Scroll, either from the view's own events or forwarded by
 * a drag helper on another object. These set a velocity and wake OnUpdate, which plays out the
 * motion until nothing moves and then reports the stop. Position changes go through MoveRelative,
 * which keeps the object and the panel's clip offset in step. Rectangles hold the low corner in x,
 * y and the high corner in z, w, with y pointing up.
 */
#include "Engine/Widgets/UIScrollView.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

namespace
{
// Speed, in the parent's units per second, at or below which coasting ends.
constexpr float STILL_SPEED = 2.0F;
constexpr float SPRING_RATE = 13.0F;
} // namespace

UIPanel* UIScrollView::Panel() const
{
    return Object().GetComponent<UIPanel>();
}

// Measured in this object's own space, the same space in which the code compares it with the
// panel's clip rectangle.
glm::vec4 UIScrollView::Bounds()
{
    return RelativeWidgetBounds(Object(), Object(), false, m_scratch);
}

// A mask of ones and zeros: multiplying an offset by it removes movement along a locked axis.
glm::vec2 UIScrollView::AllowedAxes() const
{
    switch (movement)
    {
    case Movement::Horizontal:
        return {1.0F, 0.0F};
    case Movement::Vertical:
        return {0.0F, 1.0F};
    case Movement::Unrestricted:
        break;
    }
    return {1.0F, 1.0F};
}

// An axis that cannot scroll counts as fitting, whatever its size. Without a panel there is no
// window to exceed, so the answer is true.
bool UIScrollView::Fits()
{
    const UIPanel* panel = Panel();
    if (panel == nullptr)
    {
        return true;
    }
    const glm::vec4 clip = panel->FinalClipRect();
    const glm::vec4 b = Bounds();
    const glm::vec2 axes = AllowedAxes();
    return (axes.x == 0.0F || b.z - b.x <= clip.z - clip.x) && (axes.y == 0.0F || b.w - b.y <= clip.w - clip.y);
}

// Gives the move, in the parent's space, that would bring the content back to where it may rest;
// zero means it is already there. Nothing is moved here.
glm::vec2 UIScrollView::ConstrainOffset()
{
    const UIPanel* panel = Panel();
    if (panel == nullptr)
    {
        return glm::vec2(0.0F);
    }
    const glm::vec4 clip = panel->FinalClipRect();
    const glm::vec4 b = Bounds();
    // An all-zero rectangle is treated as no content, so there is nothing to align.
    if (b == glm::vec4(0.0F))
    {
        return glm::vec2(0.0F);
    }
    glm::vec2 offset(0.0F);
    // Small content keeps to the top-left corner; large content covers the window.
    if (b.z - b.x <= clip.z - clip.x || b.x > clip.x)
    {
        // For a window from 0 to 100, content from -20 to 60 is narrower and moves by 20 to start
        // at the left edge. Wide content starting at 10 moves by -10 to close the gap.
        offset.x = clip.x - b.x;
    }
    else if (b.z < clip.z)
    {
        offset.x = clip.z - b.z;
    }
    // Vertically the resting edge is the top, the high y, so the tests mirror the horizontal ones:
    // the top is matched first, and the bottom only for content taller than the window.
    if (b.w - b.y <= clip.w - clip.y || b.w < clip.w)
    {
        offset.y = clip.w - b.w;
    }
    else if (b.y > clip.y)
    {
        offset.y = clip.y - b.y;
    }
    const glm::vec3 scale = Object().GetTransform().LocalScale();
    // The content moves in the parent's space, where the panel's units are scaled.
    return offset * AllowedAxes() * glm::vec2(scale);
}

void UIScrollView::MoveRelative(glm::vec2 offset)
{
    if (offset == glm::vec2(0.0F))
    {
        return;
    }
    Transform& transform = Object().GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(offset, 0.0F));
    if (UIPanel* panel = Panel())
    {
        const glm::vec3 scale = transform.LocalScale();
        // The clip rectangle belongs to the object being moved, so it is shifted back by the same
        // amount to keep the window still. It is in the panel's units: a move of 30 at scale 2
        // changes it by 15. A zero scale is replaced by 1 to avoid dividing by zero.
        panel->clipOffset -= offset / glm::vec2(scale.x != 0.0F ? scale.x : 1.0F, scale.y != 0.0F ? scale.y : 1.0F);
    }
}

// Places the content by share: 0, 0 shows its top-left corner and 1, 1 its bottom-right.
void UIScrollView::SetDragAmount(float x, float y)
{
    const UIPanel* panel = Panel();
    if (panel == nullptr)
    {
        return;
    }
    const glm::vec4 clip = panel->FinalClipRect();
    const glm::vec4 b = Bounds();
    // The spare length is what the window cannot show, and zero for content that fits. Content 300
    // wide in a window of 100 has 200 spare, so x = 0.5 puts its left edge 100 before the
    // window's.
    const float spareX = std::max(0.0F, (b.z - b.x) - (clip.z - clip.x));
    const float spareY = std::max(0.0F, (b.w - b.y) - (clip.w - clip.y));
    const glm::vec2 offset((clip.x - x * spareX) - b.x, (clip.w + y * spareY) - b.w);
    const glm::vec3 scale = Object().GetTransform().LocalScale();
    MoveRelative(offset * AllowedAxes() * glm::vec2(scale));
}

void UIScrollView::ResetPosition()
{
    // Otherwise a fling still under way would carry the content off again.
    m_velocity = glm::vec2(0.0F);
    SetDragAmount(0.0F, 0.0F);
}

// Returns true if the content was out of place, even when this call has just put it right;
// OnUpdate uses that to keep running.
bool UIScrollView::RestrictWithinBounds(bool instant)
{
    const glm::vec2 offset = ConstrainOffset();
    if (glm::length(offset) < 0.01F)
    {
        return false;
    }
    if (instant || dragEffect != DragEffect::MomentumAndSpring)
    {
        MoveRelative(offset);
        m_velocity = glm::vec2(0.0F);
    }
    else
    {
        // The exponential makes the spring's pace independent of the frame rate: at 60 frames a
        // second it covers about a fifth of the remaining distance. The last half unit is taken in
        // one move, since the fraction alone would never arrive.
        const float step = 1.0F - std::exp(-SPRING_RATE * Manager().Clock().unscaledDeltaTime);
        MoveRelative(glm::length(offset) < 0.5F ? offset : offset * step);
    }
    return true;
}

void UIScrollView::Press(bool pressed)
{
    // Only presses are refused here. A release must get through even if the content has come to
    // fit meanwhile, or the view would stay pressed.
    if (pressed && disableDragIfFits && Fits())
    {
        return;
    }
    m_pressed = pressed;
    if (pressed)
    {
        // Touching moving content stops its fling.
        m_velocity = glm::vec2(0.0F);
        m_moving = true;
        return;
    }
    // A release and a drag end can both arrive for one gesture; clearing m_dragging first makes
    // onDragFinished run once.
    if (m_dragging)
    {
        m_dragging = false;
        onDragFinished.Invoke();
    }
}

void UIScrollView::Drag(const UIEventData& event)
{
    if (!m_pressed || event.camera == nullptr)
    {
        return;
    }
    // A drag starts with the first movement, not with the press, so a plain tap runs neither drag
    // callback.
    if (!m_dragging)
    {
        m_dragging = true;
        onDragStarted.Invoke();
    }
    // The pointer's movement on the content's plane, in the parent's space.
    const SceneObject& object = Object();
    const glm::vec3 now = event.camera->ScreenToWorld(event.position, object);
    const glm::vec3 before = event.camera->ScreenToWorld(event.position - event.delta, object);
    const SceneObject* parent = object.Parent();
    const glm::mat4 toParent = parent != nullptr ? glm::inverse(parent->GetTransform().WorldMatrix()) : glm::mat4(1.0F);
    glm::vec2 offset = glm::vec2(toParent * glm::vec4(now, 1.0F)) - glm::vec2(toParent * glm::vec4(before, 1.0F));
    offset *= AllowedAxes();
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring)
    {
        // Past an edge the content follows the finger at half the pace.
        const glm::vec2 outside = ConstrainOffset();
        for (int axis = 0; axis < 2; ++axis)
        {
            // ConstrainOffset points back inside, so an opposite sign means the pointer is pulling
            // further out. With a correction of 20, a move of -8 becomes -4, while a move back
            // inside keeps its full pace.
            if (outside[axis] != 0.0F && (outside[axis] > 0.0F) != (offset[axis] > 0.0F))
            {
                offset[axis] *= 0.5F;
            }
        }
    }
    MoveRelative(offset);
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring)
    {
        RestrictWithinBounds(true);
    }
    // Averaging each new speed with the previous one smooths uneven pointer steps. The minimum
    // time avoids dividing by zero.
    const float dt = std::max(Manager().Clock().unscaledDeltaTime, 1e-3F);
    m_velocity = m_velocity * 0.5F + (offset / dt) * 0.5F;
    m_moving = true;
}

void UIScrollView::Scroll(float delta)
{
    if (disableDragIfFits && Fits())
    {
        return;
    }
    // A notch up (away from the user) shows what is above: the content moves down.
    const glm::vec2 axes = AllowedAxes();
    const glm::vec2 direction = axes.y != 0.0F ? glm::vec2(0.0F, -1.0F) : glm::vec2(1.0F, 0.0F);
    // Speed decays at the rate momentumDamping, so a coast covers roughly its starting speed
    // divided by that rate. Multiplying by it here makes a notch travel about scrollWheelFactor
    // units whatever the damping.
    m_velocity += direction * delta * scrollWheelFactor * momentumDamping;
    m_moving = true;
}

void UIScrollView::OnUpdate()
{
    if (!m_moving)
    {
        return;
    }
    const float dt = Manager().Clock().unscaledDeltaTime;
    if (m_pressed)
    {
        // Held still, the fling fades.
        m_velocity *= std::exp(-momentumDamping * 4.0F * dt);
        return;
    }
    if (dragEffect == DragEffect::None)
    {
        m_velocity = glm::vec2(0.0F);
    }
    bool moved = false;
    if (glm::length(m_velocity) > STILL_SPEED)
    {
        MoveRelative(m_velocity * dt);
        m_velocity *= std::exp(-momentumDamping * dt);
        moved = true;
    }
    else
    {
        m_velocity = glm::vec2(0.0F);
    }
    // Checked even when coasting has ended, because content left past an edge must still return.
    if (restrictWithinPanel)
    {
        const bool outside = RestrictWithinBounds(dragEffect != DragEffect::MomentumAndSpring);
        if (outside && dragEffect == DragEffect::MomentumAndSpring)
        {
            // Momentum dies quickly once past an edge, and the spring takes over.
            m_velocity *= std::exp(-momentumDamping * 3.0F * dt);
        }
        // A spring still pulling counts as movement, so onStoppedMoving waits until the content is
        // back in place.
        moved = moved || outside;
    }
    if (!moved)
    {
        m_moving = false;
        onStoppedMoving.Invoke();
    }
}

// A drag cut short here does not run onDragFinished. m_moving is left as it was, so an unfinished
// return to the edge can go on once the view is enabled again.
void UIScrollView::OnDisable()
{
    m_pressed = false;
    m_dragging = false;
    m_velocity = glm::vec2(0.0F);
}

void UIScrollView::OnPress(bool pressed, const UIEventData& /*event*/)
{
    Press(pressed);
}

void UIScrollView::OnDrag(const UIEventData& event)
{
    Drag(event);
}

void UIScrollView::OnDragEnd(const UIEventData& /*event*/)
{
    Press(false);
}

void UIScrollView::OnScroll(float delta)
{
    Scroll(delta);
}

void UIDragScrollView::OnCreate()
{
    UICollider::Ensure(Object());
}

// Looks for the view on first use and stores it. The search runs again whenever the handle yields
// null, and the result may still be null, which the event methods check.
UIScrollView* UIDragScrollView::View()
{
    if (scrollView.Get() == nullptr)
    {
        if (UIScrollView* found = Object().GetComponentInParent<UIScrollView>())
        {
            scrollView = found->HandleAs<UIScrollView>();
        }
    }
    return scrollView.Get();
}

void UIDragScrollView::OnPress(bool pressed, const UIEventData& /*event*/)
{
    if (UIScrollView* view = View())
    {
        view->Press(pressed);
    }
}

void UIDragScrollView::OnDrag(const UIEventData& event)
{
    if (UIScrollView* view = View())
    {
        view->Drag(event);
    }
}

void UIDragScrollView::OnDragEnd(const UIEventData& /*event*/)
{
    if (UIScrollView* view = View())
    {
        view->Press(false);
    }
}

void UIDragScrollView::OnScroll(float delta)
{
    if (UIScrollView* view = View())
    {
        view->Scroll(delta);
    }
}

// These numbers and those of DragEffect below must match their enumerators.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIScrollView::Movement)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Unrestricted", 2}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIScrollView::DragEffect)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Momentum", 1}, {"MomentumAndSpring", 2}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(UIScrollView, "Engine.UIScrollView", Component,
                         QUARRIN_FIELDS(Field<&UIScrollView::movement>("movement", 0),
                                        Field<&UIScrollView::dragEffect>("dragEffect", 0),
                                        Field<&UIScrollView::restrictWithinPanel>("restrictWithinPanel", 0),
                                        Field<&UIScrollView::disableDragIfFits>("disableDragIfFits", 0),
                                        Field<&UIScrollView::momentumDamping>("momentumDamping", 0),
                                        Field<&UIScrollView::scrollWheelFactor>("scrollWheelFactor", 0),
                                        Field<&UIScrollView::onDragStarted>("onDragStarted", 0),
                                        Field<&UIScrollView::onDragFinished>("onDragFinished", 0),
                                        Field<&UIScrollView::onStoppedMoving>("onStoppedMoving", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIScrollView::ResetPosition>("ResetPosition"),
                                            Operation<&UIScrollView::Scroll>("Scroll")))

QUARRIN_DEFINE_COMPONENT(UIDragScrollView, "Engine.UIDragScrollView", Component,
                         QUARRIN_FIELDS(Field<&UIDragScrollView::scrollView>("scrollView", 0)), QUARRIN_OPERATIONS())

} // namespace Engine
