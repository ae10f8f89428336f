#pragma once
/// What widgets hear from the UI camera, and the callback lists they raise.
///
/// The UI camera finds the collider under each pointer and tells the enabled
/// components of its object that implement IUIEventHandler (or, when that
/// object has none, of the nearest parent that has some). A click is a press
/// and a release on the same object with no drag between; a drag starts once
/// the pointer has moved past a small threshold, and from then on the pressed
/// object hears the moves, wherever the pointer is.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Input/Input.h"

namespace Engine
{

class SceneObject;
class UICamera;

struct UIEventData
{
    UICamera* camera = nullptr;
    /// 0 for the mouse, touches from 1.
    int pointerId = 0;
    /// In picture pixels, y downwards.
    glm::vec2 position{0.0F};
    glm::vec2 delta{0.0F};
    /// Movement since the press.
    glm::vec2 totalDelta{0.0F};
    /// The object under the pointer (its collider's object), or null.
    SceneObject* hovered = nullptr;
    /// The object the press began on, or null.
    SceneObject* pressed = nullptr;
    bool dragStarted = false;
};

class IUIEventHandler
{
public:
    virtual ~IUIEventHandler() = default;
    /// The mouse moved onto (true) or off (false) the object; touches do not hover.
    virtual void OnHover(bool /*over*/) {}
    virtual void OnPress(bool /*pressed*/, const UIEventData& /*event*/) {}
    virtual void OnClick() {}
    /// The object became (or stopped being) the one that hears keys.
    virtual void OnSelect(bool /*selected*/) {}
    virtual void OnDragStart(const UIEventData& /*event*/) {}
    virtual void OnDrag(const UIEventData& /*event*/) {}
    virtual void OnDragEnd(const UIEventData& /*event*/) {}
    /// Something dragged was released over this object.
    virtual void OnDrop(SceneObject& /*dragged*/) {}
    /// Wheel notches, positive away from the user.
    virtual void OnScroll(float /*delta*/) {}
    /// A key pressed while the object is selected.
    virtual void OnKey(Key /*key*/) {}
};

/// An ordered list of callbacks that templates and code can edit: add, remove,
/// replace, clear. A one-shot entry is dropped as it runs. Running works on a
/// snapshot, so a callback may change the list (or destroy its owner); a
/// failing callback is logged and the rest still run.
class UICallbackList
{
public:
    using Callback = std::function<void()>;

    struct Entry
    {
        uint64_t id = 0;
        Callback call;
        bool oneShot = false;
    };

    /// Returns an id for Remove.
    uint64_t Add(Callback callback, bool oneShot = false);
    bool Remove(uint64_t id);
    /// Replaces every entry with this one.
    uint64_t Set(Callback callback);
    void Clear() { m_entries.clear(); }
    size_t Count() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

    void Execute();

private:
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
};

} // namespace Engine
