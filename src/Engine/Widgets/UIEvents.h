#pragma once
/// What widgets hear from the UI camera. The events widgets raise in turn
/// (clicks, changes, ends of tweens) are call lists, which templates bind.
///
/// The UI camera finds the collider under each pointer and tells the enabled
/// components of its object that implement IUIEventHandler (or, when that
/// object has none, of the nearest parent that has some). A click is a press
/// and a release on the same object with no drag between; a drag starts once
/// the pointer has moved past a small threshold, and from then on the pressed
/// object hears the moves, wherever the pointer is.

#include <cstdint>

#include <glm/glm.hpp>

#include "Engine/Input/Input.h"
#include "Engine/Templates/CallList.h"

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

} // namespace Engine
