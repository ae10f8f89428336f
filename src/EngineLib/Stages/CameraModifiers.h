#pragma once
/// Scene helpers that run by themselves once placed: mouse and touch panning
/// and zooming of a camera, an object that keeps facing another, renderers
/// kept in front of or behind a widget panel, and one that hides its object
/// when the scene starts.
///
/// Both camera modifiers ignore frames in which the pointer lies on or past
/// the screen's edge.

#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIWidget.h"

namespace EngineLib
{

class CameraModifierPanner : public Engine::Component
{
    QUARRIN_COMPONENT(CameraModifierPanner)

public:
    Engine::Camera* m_cameraComponent = nullptr;
    float m_dragSpeed = 10.0F;
    std::optional<double> m_inputStartTime;
    std::optional<glm::vec3> m_lastPosition;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
};

class CameraModifierZoom : public Engine::Component
{
    QUARRIN_COMPONENT(CameraModifierZoom)

public:
    Engine::Camera* m_cameraComponent = nullptr;
    float m_perspectiveZoomSpeed = 0.5F;
    float m_orthoZoomSpeed = 0.5F;
    float m_minimumSize = 1.0F;
    float m_maximumSize = 10.0F;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
};

class LookAt : public Engine::Component
{
    QUARRIN_COMPONENT(LookAt)

public:
    /// Held by handle: a destroyed target stops the turning instead of dangling.
    Engine::Handle<Engine::SceneObject> m_target;
    bool m_invert = false;

protected:
    void OnLateUpdate() override;
};

class RenderQueueModifier : public Engine::Component
{
    QUARRIN_COMPONENT(RenderQueueModifier)

public:
    enum class RenderType
    {
        FRONT = 0,
        BACK = 1,
    };

    /// The widget whose panel sets the place: on this object, else the nearest above it.
    Engine::Handle<Engine::UIWidget> _target;
    RenderType _type = RenderType::FRONT;
    /// Every renderer below this object, inactive ones included.
    std::vector<Engine::Handle<Engine::Drawable>> _renderers;
    int _lastQueue = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(RenderQueueModifier::RenderType);

class TurnOffOnStart : public Engine::Component
{
    QUARRIN_COMPONENT(TurnOffOnStart)

protected:
    void OnStart() override;
};

} // namespace EngineLib
