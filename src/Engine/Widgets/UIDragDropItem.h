#pragma once
/// Drag and drop of widgets.
///
/// A drag item lifts its widget (or a copy, with `cloneOnDrag`) onto the drag
/// layer above every panel, follows the pointer, and on release lands in the
/// drop container under the pointer, when there is one that accepts it, or
/// goes back where it came from. The layouts (grids, tables) of the old and
/// the new parent are repositioned. The hooks are virtual so that game items
/// can add thresholds, conditions and their own bookkeeping.

#include <functional>

#include <glm/glm.hpp>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Scene/Component.h"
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
    /// Decides whether an item may land here; none lets every item in.
    std::function<bool(UIDragDropItem&)> onItemDropCondition;

    SceneObject& Target() const;
    bool Accepts(UIDragDropItem& item) const { return !onItemDropCondition || onItemDropCondition(item); }
    virtual void OnDropItem(UIDragDropItem& item) { onItemDropped.Invoke(&item); }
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
    /// Drags a copy and leaves the widget in place; a copy that lands nowhere is destroyed.
    bool cloneOnDrag = false;
    /// Seconds a press-and-hold item must be held before it lifts.
    float pressAndHoldDelay = 1.0F;
    bool interactable = true;
    /// Makes the copy for `cloneOnDrag`; without it the copy is a clone through the component registry of the
    /// scene manager's services (and without that the item drags itself).
    std::function<SceneObject&(SceneObject& original)> cloneFactory;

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

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// Puts a lifted widget back under the parent it came from.
    void ReturnToParent();

private:
    void Reposition(SceneObject* parent);

    Handle<SceneObject> m_dragged;
    Handle<SceneObject> m_parent;
    glm::vec3 m_startPosition{0.0F};
    size_t m_startIndex = 0;
    bool m_dragging = false;
    bool m_pressed = false;
    float m_pressTime = 0.0F;
    UIEventData m_pressEvent;
};

} // namespace Engine
