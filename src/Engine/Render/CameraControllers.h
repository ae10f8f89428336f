#pragma once
/// Components that move cameras: a touch controller that pans and zooms one by
/// drag and pinch, a framing rig that keeps a weighted group of objects in
/// view, and a shake that jitters a second camera copied from the first.

#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Fields/Record.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{

class Camera;
class SceneObject;

/// Pans its camera with one finger or the mouse (the world point under the
/// finger stays under it, and a released drag glides to a stop) and zooms it
/// with two fingers or the wheel around the point between them. The zoom is the
/// orthographic size, kept in [minZoom, maxZoom]; the view is kept inside the
/// boundaries, measured along the camera's own right and up axes.
class TouchCameraController : public Component
{
    QUARRIN_COMPONENT(TouchCameraController)

public:
    float minZoom = 2.0F;
    float maxZoom = 10.0F;
    /// Factor per wheel step; pinches scale by the change of finger distance.
    float wheelZoomFactor = 0.9F;
    bool useBoundaries = false;
    glm::vec2 boundaryMin{-10.0F, -10.0F};
    glm::vec2 boundaryMax{10.0F, 10.0F};
    /// How fast a released drag loses its speed, per second.
    float glideDamping = 6.0F;

    Camera* GetCamera() const { return m_camera; }
    float Zoom() const;
    /// Zooms about the view's centre, within the limits.
    void ZoomTo(float orthographicSize);
    void SetBoundaries(glm::vec2 minimum, glm::vec2 maximum);
    /// Pulls the camera back inside the boundaries for its current zoom.
    void RecomputeBoundaries();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void Pan(glm::vec2 fromScreen, glm::vec2 toScreen, glm::ivec2 screen);
    void ZoomAbout(float size, glm::vec2 screenPoint, glm::ivec2 screen);

    Camera* m_camera = nullptr;
    glm::vec2 m_lastPointer{0.0F};
    float m_lastPinch = 0.0F;
    bool m_dragging = false;
    bool m_pinching = false;
    glm::vec3 m_glide{0.0F};
};

/// Objects a framing rig keeps in view, each with a weight (its pull on the
/// centre) and a radius (room kept around it).
class TargetGroup : public Component
{
    QUARRIN_COMPONENT(TargetGroup)

public:
    struct Member final : Core::Record
    {
        QUARRIN_RECORD(Member)

        Member() = default;
        Member(Handle<SceneObject> target, float weight, float radius)
            : target(std::move(target)), weight(weight), radius(radius)
        {
        }

        Handle<SceneObject> target;
        float weight = 1.0F;
        float radius = 1.0F;
    };

    void AddMember(SceneObject& target, float weight, float radius);
    void RemoveMember(SceneObject& target);
    /// Members whose objects are gone are dropped first.
    const std::vector<Member>& Members();
    bool IsEmpty() { return Members().empty(); }

private:
    std::vector<Member> m_members;
};

/// Moves its camera across its view plane to the weighted centre of a target
/// group and sizes it to show every member with its radius, easing there.
class CameraFraming : public Component
{
    QUARRIN_COMPONENT(CameraFraming)

public:
    Handle<TargetGroup> group;
    /// Extra room around the members, in world units.
    float padding = 0.5F;
    float minSize = 2.0F;
    float maxSize = 20.0F;
    /// Seconds to cover most of the way; 0 jumps at once.
    float damping = 0.3F;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Camera* m_camera = nullptr;
};

/// Copies another camera's placement and size each frame and adds a jitter
/// across the view. Activate its object to shake, deactivate it to stop; drawn
/// above the followed camera, it replaces that view while active.
class CameraShake : public Component
{
    QUARRIN_COMPONENT(CameraShake)

public:
    Handle<Camera> follow;
    /// Largest offset in world units.
    float amplitude = 0.15F;
    /// New offsets per second.
    float frequency = 30.0F;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Camera* m_camera = nullptr;
    glm::vec2 m_offset{0.0F};
    float m_sinceChange = 0.0F;
};

} // namespace Engine
