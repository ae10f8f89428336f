#pragma once
/// Drag and drop of widgets.
///
/// A drag item lifts its widget (or a copy, with `cloneOnDrag`) onto the drag
/// layer above every panel, follows the pointer, and on release lands in the
/// drop container under the pointer, when there is one that accepts it, or
/// goes back where it came from. The layouts (grids, tables) of the old and
/// the new parent are repositioned. While an item is lifted, every other
/// container that would take it shows its drop hint, so the player sees where
/// it may land. The hooks are virtual so that game items can add conditions
/// and their own bookkeeping; a hook that refuses a drop sets the item's
/// cancel flag, which sends the widget back.

#include <functional>

#include <glm/glm.hpp>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/CallList.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UIDragDropItem;

/// A place that dropped items may land in.
class UIDragDropContainer : public Component
{
    QUARRIN_COMPONENT(UIDragDropContainer)

public:
    /// Where dropped widgets are placed; this object when empty.
    Handle<SceneObject> reparentTarget;
    /// Raised with each item that lands here.
    Core::ActionSet<UIDragDropItem*> onItemDropped;
    /// Shown while an item that this container would take is dragged; may be unset.
    Handle<SceneObject> dropHint;
    /// Decides whether an item may land here; none lets every item in.
    std::function<bool(UIDragDropItem&)> onItemDropCondition;
    /// Decides, without changing anything, whether the hint shows for an item; none asks the drop condition.
    /// A drop condition that acts as well as answers needs one.
    std::function<bool(UIDragDropItem&)> onItemDropPreview;

    SceneObject& Target() const;
    bool Accepts(UIDragDropItem& item) const { return !onItemDropCondition || onItemDropCondition(item); }
    bool WouldAccept(UIDragDropItem& item) const;
    virtual void OnDropItem(UIDragDropItem& item) { onItemDropped.Invoke(&item); }
    /// Shows the hint for a lifted item that may land here, or hides it (`item` null).
    void ShowDropHint(UIDragDropItem* item);
    bool DropHintShown() const { return m_hintShown; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool m_hintShown = false;
};

/// The object that dragged widgets move under while they are dragged.
class UIDragDropRoot : public Component
{
    QUARRIN_COMPONENT(UIDragDropRoot)

public:
    /// The scene's drag layer; made on the UI root of `near` (a panel above all others) when there is none.
    static SceneObject& For(SceneObject& near);
};

class UIDragDropItem : public Component, public IUIEventHandler
{
    QUARRIN_COMPONENT(UIDragDropItem)

public:
    enum class Restriction
    {
        None,
        Horizontal,
        Vertical,
        PressAndHold,
    };

    Restriction restriction = Restriction::None;
    /// A restricted drag starts only when the absolute cosine between the movement and its axis reaches this.
    float restrictionAngleThreshold = 0.5F;
    /// ... and once the pointer has moved this far (picture pixels).
    float restrictionDistanceThreshold = 1.0F;
    /// Drags a copy and leaves the widget in place; a copy that lands nowhere is destroyed.
    bool cloneOnDrag = false;
    /// Seconds a press-and-hold item must be held before it lifts.
    float pressAndHoldDelay = 1.0F;
    bool interactable = true;
    /// Makes the copy for `cloneOnDrag`; without it the copy is a clone through the component registry of the
    /// scene manager's services (and without that the item drags itself).
    std::function<SceneObject&(SceneObject& original)> cloneFactory;
    /// Raised when a drag starts and when it is let go.
    CallList onDragStartEvent;
    CallList onDragEndEvent;

    /// Set while a release runs to send the widget back where it came from; cleared at the end of every drag.
    bool GetCancelDrag() const { return m_cancelDrag; }
    void SetCancelDrag(bool cancel) { m_cancelDrag = cancel; }

    bool IsDragging() const { return m_dragging; }
    /// The object that moves: this one, or its copy.
    SceneObject* Dragged() const { return m_dragged.Get(); }
    /// The parent the widget was lifted from.
    SceneObject* OriginalParent() const { return m_parent.Get(); }

    /// The toolkit's hooks: the pointer began to move on the pressed item.
    void OnDragStart(const UIEventData& event) override;
    void OnDrag(const UIEventData& event) override;
    void OnDragEnd(const UIEventData& event) override;
    void OnPress(bool pressed, const UIEventData& event) override;

    /// Lifts the widget (or its copy) onto the drag layer.
    virtual void StartDragging();
    /// Moves the lifted widget by a world offset.
    virtual void OnDragDropMove(const glm::vec3& delta);
    /// The pointer let go over `surface` (null over nothing).
    virtual void OnDragDropRelease(SceneObject* surface);
    /// The drag is over, wherever the widget went.
    virtual void OnDragDropEnd();
    /// The widget was sent back where it came from.
    virtual void CustomDragCancel() {}

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// Puts a lifted widget back under the parent it came from.
    void ReturnToParent();

private:
    void Reposition(SceneObject* parent);
    bool PastRestriction(const glm::vec2& moved, const glm::vec2& axis) const;
    /// Shows the hints of the containers that would take this item, or hides every one.
    void ShowDropHints(bool shown);

    Handle<SceneObject> m_dragged;
    Handle<SceneObject> m_parent;
    glm::vec3 m_startPosition{0.0F};
    size_t m_startIndex = 0;
    bool m_dragging = false;
    bool m_cancelDrag = false;
    bool m_pressed = false;
    float m_pressTime = 0.0F;
    UIEventData m_pressEvent;
};

} // namespace Engine
