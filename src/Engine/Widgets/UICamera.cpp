/*
 * Turns the state of each pointer and the object under it into hover, selection, press, drag, drop
 * and click calls on that object's handlers, or on those of the nearest parent that has some.
 * ProcessPointer keeps a record per pointer id between frames, and the object stored there at the
 * press hears the later moves and the release. ProcessKeys relies on what pointers left behind:
 * the wheel goes to the hovered object and keys to the selected one. An event mask of 0 stops both
 * paths, and the pointer path first lets go of what was hovered or held.
 */
#include "Engine/Widgets/UICamera.h"

#include "Engine/Templates/FieldKinds.h"

#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UISystem.h"

namespace Engine
{

const UIEventData* UICamera::s_current = nullptr;

namespace
{
// Disabled handlers do not count, so an object whose only handler is switched off passes its
// events on to a parent.
bool HasHandler(const SceneObject& object)
{
    for (const auto& component : object.Components())
    {
        if (component->IsActiveAndEnabled() && dynamic_cast<IUIEventHandler*>(component.get()) != nullptr)
        {
            return true;
        }
    }
    return false;
}

/// The object itself, or the nearest parent that has a handler when it has none.
SceneObject* HandlerTarget(SceneObject* object)
{
    for (SceneObject* at = object; at != nullptr; at = at->Parent())
    {
        if (HasHandler(*at))
        {
            return at;
        }
    }
    return object;
}

/// Tells every enabled handler of the object; handlers may add components as they run.
template <typename Call>
void Notify(SceneObject* object, Call call, bool bubble = true)
{
    SceneObject* target = bubble ? HandlerTarget(object) : object;
    if (target == nullptr)
    {
        return;
    }
    const auto& components = target->Components();
    // Goes by index and reads the size again on each turn, because a handler that adds a component
    // can make the list reallocate, which would break iterators.
    for (size_t i = 0; i < components.size(); ++i)
    {
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled())
        {
            continue;
        }
        if (auto* handler = dynamic_cast<IUIEventHandler*>(component))
        {
            call(*handler);
        }
    }
}

/// Makes an event the current one for as long as its handlers run.
class CurrentEvent
{
public:
    CurrentEvent(const UIEventData*& slot, const UIEventData& event) : m_slot(slot), m_previous(slot)
    {
        m_slot = &event;
    }
    // Puts back the earlier event rather than null, so a delivery nested inside a handler leaves
    // the outer event current when it ends.
    ~CurrentEvent() { m_slot = m_previous; }
    CurrentEvent(const CurrentEvent&) = delete;
    CurrentEvent& operator=(const CurrentEvent&) = delete;

private:
    const UIEventData*& m_slot;
    const UIEventData* m_previous;
};
} // namespace

void UICamera::OnCreate()
{
    m_camera = Object().GetComponent<Camera>();
    if (m_camera == nullptr)
    {
        m_camera = &Object().AddComponent<Camera>();
        m_camera->clearColor = false;
    }
}

void UICamera::OnEnable()
{
    UISystem::Of(Manager()).Add(*this);
}

void UICamera::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
    m_pointers.clear();
    m_hovered = {};
}

uint32_t UICamera::EventMask() const
{
    return m_camera->eventMask;
}

void UICamera::SetEventMask(uint32_t mask)
{
    m_camera->eventMask = mask;
}

bool UICamera::DeliversTo(const SceneObject& object) const
{
    // Layer 5 gives the bit value 32, for example; the shift is defined for layers 0 to 31 only.
    const uint32_t bit = 1U << static_cast<unsigned>(object.Layer());
    return (m_camera->eventMask & bit) != 0 && m_camera->SeesLayer(object.Layer());
}

glm::vec3 UICamera::ScreenToWorld(glm::vec2 screenPoint, const SceneObject& reference) const
{
    const glm::vec3 position = reference.GetTransform().WorldPosition();
    // The camera looks along negative z in view space, so the sign is turned: a reference at view
    // z -10 lies at distance 10.
    const float distance = -(m_camera->ViewMatrix() * glm::vec4(position, 1.0F)).z;
    return m_camera->ScreenToWorld(screenPoint, UISystem::Of(Manager()).ScreenSize(), distance);
}

glm::vec3 UICamera::ScreenToLocal(glm::vec2 screenPoint, const SceneObject& object) const
{
    const glm::mat4 inverse = glm::inverse(object.GetTransform().WorldMatrix());
    return glm::vec3(inverse * glm::vec4(ScreenToWorld(screenPoint, object), 1.0F));
}

glm::vec2 UICamera::WorldToScreen(const glm::vec3& world) const
{
    return glm::vec2(m_camera->WorldToScreen(world, UISystem::Of(Manager()).ScreenSize()));
}

void UICamera::SetSelected(SceneObject* object)
{
    SceneObject* previous = m_selected.Get();
    if (previous == object)
    {
        return;
    }
    // Stored before the handlers run, so one that asks for Selected() already gets the new object.
    // When the selection moves between two children that share a parent's handler, that parent
    // hears false and then true.
    m_selected = object != nullptr ? object->GetHandle() : Handle<SceneObject>();
    Notify(previous, [](IUIEventHandler& h) { h.OnSelect(false); });
    Notify(object, [](IUIEventHandler& h) { h.OnSelect(true); });
}

void UICamera::SendClick(SceneObject& object)
{
    Notify(&object, [](IUIEventHandler& h) { h.OnClick(); }, false);
}

void UICamera::HoldBackPressesNear(glm::vec2 point, float radius, double untilRealTime)
{
    m_heldBackPoint = point;
    m_heldBackRadius = radius;
    m_heldBackUntil = untilRealTime;
}

bool UICamera::HoldsBackPresses() const
{
    return Manager().Clock().realTime < m_heldBackUntil;
}

bool UICamera::Holds(int pointerId) const
{
    for (const PointerState& state : m_pointers)
    {
        if (state.id == pointerId)
        {
            return state.down;
        }
    }
    return false;
}

UICamera::PointerState& UICamera::StateOf(int id)
{
    for (PointerState& state : m_pointers)
    {
        if (state.id == id)
        {
            return state;
        }
    }
    // Adding a record may move the others in memory, so a PointerState reference is good only
    // until a new id turns up.
    PointerState& state = m_pointers.emplace_back();
    state.id = id;
    return state;
}

void UICamera::ProcessPointer(const Pointer& pointer, SceneObject* hit)
{
    const bool mouse = pointer.id == 0;
    PointerState& state = StateOf(pointer.id);
    UIEventData event{this, pointer.id,          pointer.position, pointer.delta, state.totalDelta,
                      hit,  state.pressed.Get(), state.dragStarted};
    const CurrentEvent current(s_current, event);

    if (EventMask() == 0)
    {
        // Blocked: whatever was hovered or held lets go, and nothing new begins.
        if (SceneObject* hovered = m_hovered.Get())
        {
            m_hovered = {};
            Notify(hovered, [](IUIEventHandler& h) { h.OnHover(false); });
        }
        // A blocked pointer gives neither a drop nor a click, only the end of the press and of a
        // drag that had started.
        if (state.down)
        {
            state.down = false;
            SceneObject* pressed = state.pressed.Get();
            state.pressed = {};
            Notify(pressed, [&](IUIEventHandler& h) { h.OnPress(false, event); });
            if (state.dragStarted)
            {
                Notify(pressed, [&](IUIEventHandler& h) { h.OnDragEnd(event); });
            }
        }
        return;
    }

    if (mouse && hit != m_hovered.Get())
    {
        SceneObject* previous = m_hovered.Get();
        m_hovered = hit != nullptr ? hit->GetHandle() : Handle<SceneObject>();
        Notify(previous, [](IUIEventHandler& h) { h.OnHover(false); });
        Notify(hit, [](IUIEventHandler& h) { h.OnHover(true); });
    }

    if (pointer.pressed && HoldsBackPresses() && glm::distance(pointer.position, m_heldBackPoint) <= m_heldBackRadius)
    {
        // Held back whole: without a press, its drag and release reach nothing either.
        return;
    }

    if (pointer.pressed)
    {
        state.down = true;
        state.dragStarted = false;
        state.totalDelta = glm::vec2(0.0F);
        state.pressed = hit != nullptr ? hit->GetHandle() : Handle<SceneObject>();
        // The event was filled from the record before this press, so the fields that the press
        // resets are set in both.
        event.pressed = hit;
        event.dragStarted = false;
        event.totalDelta = glm::vec2(0.0F);
        SetSelected(hit);
        Notify(hit, [&](IUIEventHandler& h) { h.OnPress(true, event); });
    }

    // Movement in the frame of the press itself does not count towards the drag. With a threshold
    // of 4, moves of 3 and 2 along one line give totals of 3 and 5, so the second starts the drag
    // and is also delivered as its first OnDrag.
    if (state.down && pointer.delta != glm::vec2(0.0F) && !pointer.pressed)
    {
        state.totalDelta += pointer.delta;
        event.totalDelta = state.totalDelta;
        SceneObject* pressed = state.pressed.Get();
        const float threshold = mouse ? mouseDragThreshold : touchDragThreshold;
        if (!state.dragStarted && pressed != nullptr && glm::length(state.totalDelta) > threshold)
        {
            state.dragStarted = true;
            event.dragStarted = true;
            Notify(pressed, [&](IUIEventHandler& h) { h.OnDragStart(event); });
        }
        if (state.dragStarted && pressed != nullptr)
        {
            Notify(pressed, [&](IUIEventHandler& h) { h.OnDrag(event); });
        }
    }

    if (pointer.released && state.down)
    {
        state.down = false;
        // The record is cleared first, while the event still carries the pressed object from the
        // start of the call. After a drag, handlers hear the release, the drop and the drag end in
        // that order. Without one, a click needs the hit object to be the very one pressed; two
        // children that share a parent's handler do not count as the same.
        SceneObject* pressed = state.pressed.Get();
        state.pressed = {};
        Notify(pressed, [&](IUIEventHandler& h) { h.OnPress(false, event); });
        if (state.dragStarted)
        {
            if (hit != nullptr && pressed != nullptr)
            {
                Notify(hit, [&](IUIEventHandler& h) { h.OnDrop(*pressed); });
            }
            Notify(pressed, [&](IUIEventHandler& h) { h.OnDragEnd(event); });
        }
        else if (hit != nullptr && hit == pressed)
        {
            Notify(hit, [](IUIEventHandler& h) { h.OnClick(); });
        }
        state.dragStarted = false;
    }
}

void UICamera::ProcessKeys(const Input& input)
{
    if (EventMask() == 0)
    {
        return;
    }
    if (input.WheelDelta() != 0.0F)
    {
        const float delta = input.WheelDelta();
        Notify(m_hovered.Get(), [&](IUIEventHandler& h) { h.OnScroll(delta); });
    }
    if (SceneObject* selected = m_selected.Get())
    {
        // The target is fixed for the whole loop, so a key that moves the selection does not
        // redirect the later keys of this frame.
        for (const Key key : input.PressedKeys())
        {
            Notify(selected, [&](IUIEventHandler& h) { h.OnKey(key); });
        }
    }
}

QUARRIN_DEFINE_COMPONENT(UICamera, "Engine.UICamera", Component,
                         QUARRIN_FIELDS(Field<&UICamera::mouseDragThreshold>("mouseDragThreshold", 0),
                                        Field<&UICamera::touchDragThreshold>("touchDragThreshold", 0)),
                         QUARRIN_OPERATIONS(Operation<&UICamera::SetEventMask>("SetEventMask")))

} // namespace Engine
