/*
 * Adjusts cameras and scene objects through small components that share no state and are driven by
 * the engine's callbacks. The two camera modifiers look up the camera on their own object at
 * creation, then read the pointers in the late update through the common helpers for screen size,
 * edge and touches. The others turn an object towards a target, order drawables next to a widget's
 * panel, or switch their object off at the start.
 */
#include "EngineLib/Stages/CameraModifiers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Frame/Display.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIPanel.h"

namespace EngineLib
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(RenderQueueModifier::RenderType)
{
    // Static storage, so the returned span still points at a living array after the call.
    static constexpr Core::Fields::EnumName NAMES[] = {{"FRONT", 0}, {"BACK", 1}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(CameraModifierPanner, "EngineLib.CameraModifierPanner", Engine::Component,
                         QUARRIN_FIELDS(Field<&CameraModifierPanner::m_dragSpeed>("m_dragSpeed", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(CameraModifierZoom, "EngineLib.CameraModifierZoom", Engine::Component,
                         QUARRIN_FIELDS(Field<&CameraModifierZoom::m_perspectiveZoomSpeed>("m_perspectiveZoomSpeed", 0),
                                        Field<&CameraModifierZoom::m_orthoZoomSpeed>("m_orthoZoomSpeed", 0),
                                        Field<&CameraModifierZoom::m_minimumSize>("m_minimumSize", 0),
                                        Field<&CameraModifierZoom::m_maximumSize>("m_maximumSize", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(LookAt, "EngineLib.LookAt", Engine::Component,
                         QUARRIN_FIELDS(Field<&LookAt::m_target>("m_target", 0),
                                        Field<&LookAt::m_invert>("m_invert", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(RenderQueueModifier, "EngineLib.RenderQueueModifier", Engine::Component,
                         QUARRIN_FIELDS(Field<&RenderQueueModifier::_target>("_target", 0),
                                        Field<&RenderQueueModifier::_type>("_type", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TurnOffOnStart, "EngineLib.TurnOffOnStart", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

namespace
{
glm::ivec2 ScreenOf(Engine::SceneManager& manager)
{
    return Engine::PictureSize(manager.Services());
}

/// A pointer on or outside the screen's edge stops both modifiers for the frame.
bool PointerOnEdge(const Engine::Input& input, glm::ivec2 screen)
{
    const glm::vec2 p = input.Primary().position;
    // Positions count from zero, so the last pixel is the size minus one: on a screen 1920 wide, x
    // = 1919 is already the edge and 1918 is not.
    return p.x == 0.0F || p.y == 0.0F || p.x >= static_cast<float>(screen.x - 1) ||
           p.y >= static_cast<float>(screen.y - 1);
}

std::vector<const Engine::Pointer*> Touches(const Engine::Input& input)
{
    std::vector<const Engine::Pointer*> touches;
    for (const Engine::Pointer& pointer : input.Pointers())
    {
        // Id 0 is the mouse, which the panner fetches on its own with Find(0). The result points
        // at the Input's own pointers, so use it within the frame and do not store it.
        if (pointer.id != 0 && pointer.down)
        {
            touches.push_back(&pointer);
        }
    }
    return touches;
}
} // namespace

void CameraModifierPanner::OnCreate()
{
    if (m_cameraComponent == nullptr)
    {
        m_cameraComponent = Object().GetComponent<Engine::Camera>();
    }
}

void CameraModifierPanner::OnLateUpdate()
{
    Engine::Input& input = Manager().Services().Get<Engine::Input>();
    const glm::ivec2 screen = ScreenOf(Manager());
    if (m_cameraComponent == nullptr || PointerOnEdge(input, screen))
    {
        return;
    }
    const std::vector<const Engine::Pointer*> touches = Touches(input);
    const Engine::Pointer* mouse = input.Find(0);
    const bool mouseHeld = mouse != nullptr && mouse->down;
    // Without a held mouse button exactly one finger must be down; a pinch with two is left to the
    // zoom. Forgetting both values makes the next drag start afresh instead of jumping from the
    // old position.
    if (!mouseHeld && touches.size() != 1)
    {
        m_inputStartTime.reset();
        m_lastPosition.reset();
        return;
    }
    const double now = Manager().Clock().realTime;
    glm::vec3 current;
    if (touches.size() == 1)
    {
        current = glm::vec3(touches[0]->position, 0.0F);
        // A touch starts its drag in the first frame that finds no stored position.
        if (!m_lastPosition.has_value())
        {
            m_lastPosition = current;
            m_inputStartTime = now;
        }
    }
    else
    {
        current = glm::vec3(mouse->position, 0.0F);
        // The mouse starts a drag only in the frame of the press. A button found already held,
        // with no start stored, moves nothing because of the check below.
        if (mouse->pressed)
        {
            m_lastPosition = current;
            m_inputStartTime = now;
        }
    }
    if (!m_lastPosition.has_value() || !m_inputStartTime.has_value())
    {
        return;
    }
    // A short tap leaves the camera still. The last position is not updated during this wait, so
    // movement made meanwhile is applied in the first step after it.
    if (now - *m_inputStartTime <= 0.1)
    {
        return;
    }
    // Screen pixels to viewport fractions: y grows upwards in the view.
    const glm::vec3 delta = *m_lastPosition - current;
    const glm::vec4 viewport = m_cameraComponent->PixelViewport(screen);
    // Dragging 96 pixels to the left in a viewport 1920 wide gives delta.x = 96 and a fraction of
    // 0.05. With a drag speed of 2 and an orthographic size of 5 the camera moves 0.5 along +X, so
    // the scene seems to follow the pointer.
    glm::vec3 move{delta.x / viewport.z, -delta.y / viewport.w, 0.0F};
    move *= m_dragSpeed * m_cameraComponent->orthographicSize;
    // Along the world's axes, however the camera is turned.
    Engine::Transform& transform = Object().GetTransform();
    transform.SetWorldPosition(transform.WorldPosition() + move);
    // The reference moves on only after the shift is applied, so the next frame adds just the new
    // movement.
    m_lastPosition = current;
}

void CameraModifierZoom::OnCreate()
{
    if (m_cameraComponent == nullptr)
    {
        m_cameraComponent = Object().GetComponent<Engine::Camera>();
    }
}

void CameraModifierZoom::OnLateUpdate()
{
    Engine::Input& input = Manager().Services().Get<Engine::Input>();
    const glm::ivec2 screen = ScreenOf(Manager());
    if (m_cameraComponent == nullptr || PointerOnEdge(input, screen))
    {
        return;
    }
    const std::vector<const Engine::Pointer*> touches = Touches(input);
    float d = 0.0F;
    if (touches.size() == 2)
    {
        // Position minus delta gives back where each finger was before this frame's movement.
        const glm::vec2 previousA = touches[0]->position - touches[0]->delta;
        const glm::vec2 previousB = touches[1]->position - touches[1]->delta;
        const float before = glm::distance(previousA, previousB);
        const float now = glm::distance(touches[0]->position, touches[1]->position);
        const float diagonal = glm::length(glm::vec2(screen));
        // Dividing by the diagonal turns the pinch into a share of the screen. On 1200 by 1600
        // pixels the diagonal is 2000; fingers closing from 500 to 400 pixels apart at 200 dots
        // per inch give 100 / 2000 * 200 = 10. With a positive zoom speed that widens the view,
        // and spreading the fingers narrows it.
        d = (before - now) / diagonal * input.DotsPerInch();
    }
    else
    {
        // Negated so that a positive wheel delta acts like spreading fingers. Any number of
        // touches other than two ends up here as well.
        d = -input.WheelDelta();
    }
    // Small changes are dropped, not added up over frames, so a very slow pinch has no effect
    // however long it lasts.
    if (std::abs(d) <= 0.1F)
    {
        return;
    }
    if (m_cameraComponent->orthographic)
    {
        // std::clamp requires m_minimumSize to be no greater than m_maximumSize; both are set as
        // component fields, so keep them in order.
        m_cameraComponent->orthographicSize =
            std::clamp(m_cameraComponent->orthographicSize + d * m_orthoZoomSpeed, m_minimumSize, m_maximumSize);
    }
    else
    {
        // The limits stay just inside 0 and 180 degrees, where a perspective projection breaks
        // down.
        m_cameraComponent->fieldOfViewDegrees =
            std::clamp(m_cameraComponent->fieldOfViewDegrees + d * m_perspectiveZoomSpeed, 0.1F, 179.9F);
    }
}

void LookAt::OnLateUpdate()
{
    if (m_target == nullptr)
    {
        return;
    }
    Engine::Transform& transform = Object().GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    glm::vec3 direction = m_target->GetTransform().WorldPosition() - position;
    // With both objects in one place there is no direction, and normalising a zero vector would
    // put NaN into the rotation; the old rotation stays.
    if (glm::length(direction) == 0.0F)
    {
        return;
    }
    direction = glm::normalize(direction) * (m_invert ? -1.0F : 1.0F);
    // Column 1 of the world matrix is the target's own up axis, so this object rolls along with
    // the target. It is normalised because scale stretches the column.
    const glm::vec3 up = glm::normalize(glm::vec3(m_target->GetTransform().WorldMatrix()[1]));
    // The object's +Z faces the direction, as the objects of this engine look along +Z when drawn.
    const glm::mat4 view = glm::lookAt(position, position - direction, up);
    // A glm view looks along -Z, which is why the centre above lies on the far side from the
    // direction. The inverse turns the view back into a world rotation: for a target straight
    // along +X, the object's +Z ends up on +X.
    glm::quat rotation = glm::quat_cast(glm::inverse(view));
    if (const Engine::SceneObject* parent = Object().Parent())
    {
        // World rotation is the parent's times the local one, so multiplying by the parent's
        // inverse from the left leaves the local part that the setter expects.
        rotation = glm::inverse(glm::quat_cast(parent->GetTransform().WorldMatrix())) * rotation;
    }
    transform.SetLocalRotation(glm::normalize(rotation));
}

void RenderQueueModifier::OnStart()
{
    // Found when the component first runs: its place in the hierarchy is settled by then.
    if (!_target)
    {
        if (auto* widget = Object().GetComponentInParent<Engine::UIWidget>())
        {
            _target = widget->HandleAs<Engine::UIWidget>();
        }
    }
    // Filled once; drawables added under the object after the start are not picked up.
    if (_renderers.empty())
    {
        std::vector<Engine::Drawable*> found;
        Object().GetComponentsInChildren<Engine::Drawable>(found, true);
        for (Engine::Drawable* drawable : found)
        {
            // Handles instead of raw pointers let OnUpdate skip a drawable that has since been
            // destroyed.
            _renderers.push_back(drawable->HandleAs<Engine::Drawable>());
        }
    }
}

void RenderQueueModifier::OnUpdate()
{
    const Engine::UIWidget* widget = _target.Get();
    // Asked again on every update, because the widget may vanish or come under another panel;
    // without a panel the drawables keep their last order.
    const Engine::UIPanel* panel = widget != nullptr ? widget->Panel() : nullptr;
    if (panel == nullptr)
    {
        return;
    }
    // For a panel at queue 3000 this gives 3001 with FRONT and 2999 with BACK.
    _lastQueue = panel->RenderQueue() + (_type == RenderType::FRONT ? 1 : -1);
    for (const Engine::Handle<Engine::Drawable>& renderer : _renderers)
    {
        if (Engine::Drawable* drawable = renderer.Get())
        {
            // The layer is copied along with the order, since an order next to the panel's means
            // something only within the same layer.
            drawable->sortingLayer = panel->sortingLayer;
            drawable->orderInLayer = _lastQueue;
        }
    }
}

void TurnOffOnStart::OnStart()
{
    Object().SetActive(false);
}

} // namespace EngineLib
