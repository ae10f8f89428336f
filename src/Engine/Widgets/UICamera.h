#pragma once
/// Delivers pointers and keys to the widgets that a camera draws.
///
/// Sits beside a Camera (added when missing), which it keeps orthographic at
/// one world unit per picture pixel, centred on its object. Only objects on
/// layers in the camera's event mask hear anything: setting the mask to 0
/// blocks all widget input, as screen transitions do, and restoring it opens
/// it again. Touch and mouse are the same: every pointer has its own press,
/// drag and release; only the mouse hovers. The object last pressed is the
/// selected one, which hears keys and Escape.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class Camera;
class Input;
class UISystem;

class UICamera : public Component
{
    QUARRIN_COMPONENT(UICamera)

public:
    /// Picture pixels a pointer must move before a press becomes a drag.
    float mouseDragThreshold = 4.0F;
    float touchDragThreshold = 24.0F;

    Camera& GetCamera() const { return *m_camera; }
    uint32_t EventMask() const;
    void SetEventMask(uint32_t mask);
    bool DeliversTo(const SceneObject& object) const;

    /// A picture point on the UI plane (z of `reference`), in the world.
    glm::vec3 ScreenToWorld(glm::vec2 screenPoint, const SceneObject& reference) const;
    /// A picture point in an object's own space.
    glm::vec3 ScreenToLocal(glm::vec2 screenPoint, const SceneObject& object) const;
    glm::vec2 WorldToScreen(const glm::vec3& world) const;

    SceneObject* Selected() const { return m_selected.Get(); }
    void SetSelected(SceneObject* object);
    SceneObject* Hovered() const { return m_hovered.Get(); }
    /// The event being delivered, while a handler runs; null otherwise.
    static const UIEventData* Current() { return s_current; }

    /// Whether a press of this pointer began under this camera and has not ended.
    bool Holds(int pointerId) const;
    /// Sends one pointer's events of this frame; `hit` is what lies under it (called by the UI system).
    void ProcessPointer(const Pointer& pointer, SceneObject* hit);
    /// Sends this frame's keys to the selected object.
    void ProcessKeys(const Input& input);
    /// Sends a click to an object's handlers, as a tap on it would.
    static void SendClick(SceneObject& object);
    /// Ignores, until `untilRealTime` (the frame clock's real time), every press that begins within `radius`
    /// picture pixels of `point`, with its drag and release: the second tap of a double tap, whose first has just
    /// changed what lies under the finger.
    void HoldBackPressesNear(glm::vec2 point, float radius, double untilRealTime);
    /// Whether presses near a point are still held back.
    bool HoldsBackPresses() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState
    {
        int id = 0;
        bool down = false;
        bool dragStarted = false;
        glm::vec2 totalDelta{0.0F};
        Handle<SceneObject> pressed;
    };

    PointerState& StateOf(int id);

    Camera* m_camera = nullptr;
    std::vector<PointerState> m_pointers;
    Handle<SceneObject> m_hovered;
    Handle<SceneObject> m_selected;
    glm::vec2 m_heldBackPoint{0.0F};
    float m_heldBackRadius = 0.0F;
    double m_heldBackUntil = -1.0;
    static const UIEventData* s_current;
};

} // namespace Engine
