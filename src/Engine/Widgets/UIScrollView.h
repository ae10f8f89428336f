#pragma once
/// Scrolls the content of a clipped panel by dragging and the wheel, with
/// momentum, and springs it back inside the panel when it is let go past an
/// edge.
///
/// Sits on the panel's object. Scrolling moves that object and shifts the
/// panel's clip offset the other way, so the visible window stays in place
/// while the children (the content) move. Content that fits aligns to the
/// top-left corner. Items that should drag the view carry a UIDragScrollView.

#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UIPanel;
class UIWidget;

class UIScrollView : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIScrollView)

public:
    enum class Movement
    {
        Horizontal,
        Vertical,
        Unrestricted,
    };
    enum class DragEffect
    {
        None,
        Momentum,
        MomentumAndSpring,
    };

    Movement movement = Movement::Vertical;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    /// Content that fits the panel does not move at all.
    bool disableDragIfFits = false;
    /// How fast a flung view slows down, per second.
    float momentumDamping = 5.0F;
    /// Design units per wheel notch.
    float scrollWheelFactor = 60.0F;
    CallList onDragStarted;
    CallList onDragFinished;
    CallList onStoppedMoving;

    UIPanel* Panel() const;
    /// The content's box in the panel's space: left, bottom, right, top.
    glm::vec4 Bounds();
    bool IsMoving() const { return m_moving; }
    bool IsDragging() const { return m_dragging; }
    glm::vec2 Velocity() const { return m_velocity; }

    /// Moves the content by an offset in the parent's space.
    void MoveRelative(glm::vec2 offset);
    /// Puts the content at a fraction of its range: 0, 0 shows its top-left corner, 1, 1 its bottom-right.
    void SetDragAmount(float x, float y);
    /// Back to the top-left corner, still.
    void ResetPosition();
    /// Brings content past an edge back in, at once or with the spring; true when it had to move.
    bool RestrictWithinBounds(bool instant);
    void Press(bool pressed);
    void Drag(const UIEventData& event);
    void Scroll(float delta);

    void OnPress(bool pressed, const UIEventData& event) override;
    void OnDrag(const UIEventData& event) override;
    void OnDragEnd(const UIEventData& event) override;
    void OnScroll(float delta) override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    glm::vec2 ConstrainOffset();
    glm::vec2 AllowedAxes() const;
    bool Fits();

    glm::vec2 m_velocity{0.0F};
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moving = false;
    std::vector<UIWidget*> m_scratch;
};

/// Lets an item inside a scroll view drag and wheel that view.
class UIDragScrollView : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIDragScrollView)

public:
    /// The view it scrolls; when empty, the nearest one among its parents.
    Handle<UIScrollView> scrollView;

    void OnPress(bool pressed, const UIEventData& event) override;
    void OnDrag(const UIEventData& event) override;
    void OnDragEnd(const UIEventData& event) override;
    void OnScroll(float delta) override;

protected:
    void OnCreate() override;

private:
    UIScrollView* View();
};

} // namespace Engine
