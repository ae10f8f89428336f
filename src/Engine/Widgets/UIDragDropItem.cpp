/*
 * Lifts a widget or its copy onto a shared top layer, moves it with the pointer and, on release,
 * places it in an accepting container or sends it back. Pointer events or a hold timer lead to
 * StartDragging, which records the parent, sibling index and local position that ReturnToParent
 * later needs. OnDrag then moves the lifted object by pointer offsets, and OnDragEnd leads through
 * OnDragDropRelease to OnDragDropEnd, which clears the drag state. Containers enter a static list
 * when created and leave it when destroyed, and items walk it to show or hide drop hints.
 */
#include "Engine/Widgets/UIDragDropItem.h"

#include "Engine/Templates/FieldKinds.h"

#include <cmath>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Widgets/IPositionContainer.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

namespace
{
/// Dragged widgets draw above every screen and open list.
constexpr int DRAG_DEPTH = 2000;

void SetCollidersEnabled(SceneObject& object, bool enabled)
{
    std::vector<UICollider*> colliders;
    object.GetComponentsInChildren<UICollider>(colliders, true);
    for (UICollider* collider : colliders)
    {
        collider->SetEnabled(enabled);
    }
}

/// Every container alive, so that a lifted item can tell them; widgets live on the main thread only.
std::vector<UIDragDropContainer*>& Containers()
{
    // Holds plain pointers, kept valid by OnCreate adding and OnDestroy erasing each container.
    // Disabled containers and those of other scene managers are in it too, so whoever walks it
    // must filter.
    static std::vector<UIDragDropContainer*> containers;
    return containers;
}

/// Re-parents keeping the place on the screen.
void MoveUnder(SceneObject& object, SceneObject* parent)
{
    // Read before the parent changes, because the same local position means another place under
    // another parent.
    const glm::vec3 world = object.GetTransform().WorldPosition();
    object.SetParent(parent);
    object.GetTransform().SetWorldPosition(world);
}
} // namespace

SceneObject& UIDragDropContainer::Target() const
{
    if (SceneObject* target = reparentTarget.Get())
    {
        return *target;
    }
    return Object();
}

void UIDragDropContainer::OnCreate()
{
    Containers().push_back(this);
}

void UIDragDropContainer::OnDestroy()
{
    std::erase(Containers(), this);
}

bool UIDragDropContainer::WouldAccept(UIDragDropItem& item) const
{
    if (onItemDropPreview)
    {
        return onItemDropPreview(item);
    }
    return Accepts(item);
}

void UIDragDropContainer::ShowDropHint(UIDragDropItem* item)
{
    // Recorded even when no hint object is set, so DropHintShown() still tells whether the item
    // would be taken.
    m_hintShown = item != nullptr && WouldAccept(*item);
    if (SceneObject* hint = dropHint.Get())
    {
        hint->SetActive(m_hintShown);
    }
}

SceneObject& UIDragDropRoot::For(SceneObject& near)
{
    // The first caller decides the host and the object layer of the drag layer; later drags under
    // the same manager reuse it as it stands.
    if (UIDragDropRoot* existing = near.GetScene().Manager().FindComponent<UIDragDropRoot>())
    {
        return existing->Object();
    }
    UIRoot* root = near.GetComponentInParent<UIRoot>();
    SceneObject& host = root != nullptr ? root->Object() : near;
    SceneObject& layer = host.CreateChild("Drag Layer");
    layer.SetLayer(near.Layer());
    layer.AddComponent<UIPanel>().SetDepth(DRAG_DEPTH);
    layer.AddComponent<UIDragDropRoot>();
    return layer;
}

void UIDragDropItem::OnCreate()
{
    UICollider::Ensure(Object());
}

void UIDragDropItem::OnPress(bool pressed, const UIEventData& event)
{
    m_pressed = pressed;
    m_pressTime = 0.0F;
    m_pressEvent = event;
}

void UIDragDropItem::OnUpdate()
{
    if (!m_pressed || m_dragging || restriction != Restriction::PressAndHold || !interactable)
    {
        return;
    }
    // Unscaled time lets the hold finish while the game clock is slowed or stopped. With a delay
    // of 1 second and frames of 0.25, the fourth frame lifts the item.
    m_pressTime += Manager().Clock().unscaledDeltaTime;
    if (m_pressTime >= pressAndHoldDelay)
    {
        StartDragging();
        onDragStartEvent.Invoke();
    }
}

void UIDragDropItem::OnDragStart(const UIEventData& event)
{
    if (!interactable || !IsActiveAndEnabled() || m_dragging)
    {
        return;
    }
    switch (restriction)
    {
    case Restriction::PressAndHold:
        return;
    case Restriction::Horizontal:
        if (!PastRestriction(event.totalDelta, {1.0F, 0.0F}))
        {
            return;
        }
        break;
    case Restriction::Vertical:
        if (!PastRestriction(event.totalDelta, {0.0F, 1.0F}))
        {
            return;
        }
        break;
    case Restriction::None:
        break;
    }
    StartDragging();
    // StartDragging may decline, as it does for an object without a parent, and then no start is
    // announced.
    if (m_dragging)
    {
        onDragStartEvent.Invoke();
    }
}

bool UIDragDropItem::PastRestriction(const glm::vec2& moved, const glm::vec2& axis) const
{
    const float distance = glm::length(moved);
    if (distance < restrictionDistanceThreshold || distance <= 0.0F)
    {
        return false;
    }
    // This is the absolute cosine of the angle to the axis, so both directions count. With the
    // threshold at 0.5, a move of (3, 4) gives 3/5 = 0.6 for the horizontal axis and passes, while
    // (3, 10) gives about 0.29 and fails.
    return std::abs(glm::dot(moved, axis)) / distance >= restrictionAngleThreshold;
}

void UIDragDropItem::ShowDropHints(bool shown)
{
    // A copy: a hint's change may make or destroy containers.
    const std::vector<UIDragDropContainer*> containers = Containers();
    for (UIDragDropContainer* container : containers)
    {
        // Disabled containers are skipped only when showing: a hint shown before its container was
        // disabled must still be hidden.
        if (&container->Manager() != &Manager() || (shown && !container->IsActiveAndEnabled()))
        {
            continue;
        }
        // Where the widget came from is no news: only the other places are shown.
        const bool origin = &container->Target() == m_parent.Get();
        container->ShowDropHint(shown && !origin ? this : nullptr);
    }
}

void UIDragDropItem::StartDragging()
{
    if (m_dragging || Object().Parent() == nullptr)
    {
        return;
    }
    SceneObject* dragged = &Object();
    if (cloneOnDrag)
    {
        // Without a factory the copy is made through the component tables, as templates are.
        const auto* registry = Manager().Services().Find<ComponentRegistry>();
        // A factory takes precedence over the registry; with neither, dragged stays this object
        // and the item moves itself.
        if (cloneFactory)
        {
            dragged = &cloneFactory(Object());
        }
        else if (registry != nullptr)
        {
            dragged = &CloneObject(Object(), Object().Parent(), *registry);
        }
        if (dragged != &Object())
        {
            if (auto* copy = dragged->GetComponent<UIDragDropItem>())
            {
                // The copy moves for this item; it does not start drags of its own meanwhile, and once it has
                // landed it is an ordinary item, dragged itself.
                copy->interactable = false;
                copy->cloneOnDrag = false;
            }
        }
    }
    m_dragging = true;
    m_dragged = dragged->GetHandle();
    // Saved before the object moves to the drag layer, since ReturnToParent and the origin test in
    // ShowDropHints depend on where the widget was.
    m_parent = Object().Parent()->GetHandle();
    m_startPosition = Object().GetTransform().LocalPosition();
    m_startIndex = Object().SiblingIndex();
    // A factory may put its copy elsewhere; this brings it to the original's place first, so that
    // the lift begins where the widget lies.
    if (dragged->Parent() != Object().Parent())
    {
        MoveUnder(*dragged, Object().Parent());
        dragged->GetTransform().SetLocalPosition(m_startPosition);
    }
    // Pointers must find what lies under the widget, not the widget itself.
    SetCollidersEnabled(*dragged, false);
    MoveUnder(*dragged, &UIDragDropRoot::For(Object()));
    ShowDropHints(true);
}

void UIDragDropItem::OnDrag(const UIEventData& event)
{
    if (!m_dragging && m_pressed && (restriction == Restriction::Horizontal || restriction == Restriction::Vertical))
    {
        // A restricted drag may still start once the movement leans far enough along its axis.
        OnDragStart(event);
    }
    SceneObject* dragged = m_dragged.Get();
    if (!m_dragging || dragged == nullptr || event.camera == nullptr)
    {
        return;
    }
    // The offset between two projected points is applied rather than the pointer's own position,
    // so the widget keeps the spot at which it was grabbed instead of jumping its origin to the
    // pointer.
    const glm::vec3 now = event.camera->ScreenToWorld(event.position, *dragged);
    const glm::vec3 before = event.camera->ScreenToWorld(event.position - event.delta, *dragged);
    OnDragDropMove(now - before);
}

void UIDragDropItem::OnDragDropMove(const glm::vec3& delta)
{
    if (SceneObject* dragged = m_dragged.Get())
    {
        Transform& transform = dragged->GetTransform();
        transform.SetWorldPosition(transform.WorldPosition() + delta);
    }
}

void UIDragDropItem::OnDragEnd(const UIEventData& event)
{
    m_pressed = false;
    if (m_dragging)
    {
        OnDragDropRelease(event.hovered);
    }
}

void UIDragDropItem::ReturnToParent()
{
    SceneObject* dragged = m_dragged.Get();
    SceneObject* parent = m_parent.Get();
    if (dragged == nullptr)
    {
        return;
    }
    if (dragged != &Object())
    {
        // A copy that found no place is not kept.
        Manager().Destroy(*dragged);
        // Points back at the original, so Dragged() does not name the destroyed copy while the end
        // hooks run.
        m_dragged = Object().GetHandle();
        return;
    }
    // The parent comes first, because the sibling index and local position are relative to it.
    dragged->SetParent(parent);
    dragged->SetSiblingIndex(m_startIndex);
    dragged->GetTransform().SetLocalPosition(m_startPosition);
}

void UIDragDropItem::OnDragDropRelease(SceneObject* surface)
{
    SceneObject* dragged = m_dragged.Get();
    if (dragged == nullptr)
    {
        onDragEndEvent.Invoke();
        OnDragDropEnd();
        return;
    }
    SetCollidersEnabled(*dragged, true);
    UIDragDropContainer* container =
        surface != nullptr ? surface->GetComponentInParent<UIDragDropContainer>() : nullptr;
    SceneObject* landed = nullptr;
    // A cancel flag that is already set stops the test early, so the container's condition is not
    // run at all.
    if (!m_cancelDrag && container != nullptr && container->Accepts(*this))
    {
        SceneObject& target = container->Target();
        MoveUnder(*dragged, &target);
        glm::vec3 position = dragged->GetTransform().LocalPosition();
        position.z = 0.0F;
        dragged->GetTransform().SetLocalPosition(position);
        landed = &target;
        if (dragged != &Object())
        {
            if (auto* copy = dragged->GetComponent<UIDragDropItem>())
            {
                copy->interactable = true;
            }
        }
        // Runs with the widget already in place, and may still set the cancel flag; the block
        // below then takes the widget out again.
        container->OnDropItem(*this);
    }
    else if (container != nullptr)
    {
        // A place that refuses the widget sends it back, as a hook that cancels does.
        m_cancelDrag = true;
    }
    // Landing on nothing returns the widget quietly; CustomDragCancel follows only a refusal or a
    // set cancel flag.
    if (landed == nullptr || m_cancelDrag)
    {
        ReturnToParent();
        landed = m_parent.Get();
        if (m_cancelDrag)
        {
            CustomDragCancel();
        }
    }
    Reposition(landed);
    if (m_parent.Get() != landed)
    {
        Reposition(m_parent.Get());
    }
    // Listeners run before the state is cleared, so they can still read Dragged(), IsDragging()
    // and the cancel flag.
    onDragEndEvent.Invoke();
    OnDragDropEnd();
}

void UIDragDropItem::OnDragDropEnd()
{
    if (m_dragging)
    {
        ShowDropHints(false);
    }
    m_dragging = false;
    // The original parent's handle is left alone, so OriginalParent() still answers after the
    // drag.
    m_dragged = {};
    m_cancelDrag = false;
}

void UIDragDropItem::Reposition(SceneObject* parent)
{
    if (parent == nullptr)
    {
        return;
    }
    if (auto* layout = parent->GetComponent<IPositionContainer>())
    {
        layout->Reposition();
    }
}

[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIDragDropItem::Restriction)
{
    // The numbers must match the order of the values in Restriction, which sets none explicitly.
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"PressAndHold", 3}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(UIDragDropContainer, "Engine.UIDragDropContainer", Component,
                         QUARRIN_FIELDS(Field<&UIDragDropContainer::reparentTarget>("reparentTarget", 0),
                                        Field<&UIDragDropContainer::dropHint>("dropHint", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIDragDropRoot, "Engine.UIDragDropRoot", Component, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(
    UIDragDropItem, "Engine.UIDragDropItem", Component,
    QUARRIN_FIELDS(Field<&UIDragDropItem::restriction>("restriction", 0),
                   Field<&UIDragDropItem::cloneOnDrag>("cloneOnDrag", 0),
                   Field<&UIDragDropItem::pressAndHoldDelay>("pressAndHoldDelay", 0),
                   Field<&UIDragDropItem::interactable>("interactable", 0),
                   Field<&UIDragDropItem::restrictionAngleThreshold>("m_restrictionAngleThreshold", 0),
                   Field<&UIDragDropItem::restrictionDistanceThreshold>("m_restrictionDistanceThreshold", 0),
                   Field<&UIDragDropItem::onDragStartEvent>("onDragStartEvent", 0),
                   Field<&UIDragDropItem::onDragEndEvent>("onDragEndEvent", 0)),
    QUARRIN_OPERATIONS(Operation<&UIDragDropItem::StartDragging>("StartDragging")))

} // namespace Engine
