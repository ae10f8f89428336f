/*
 * Moves and resizes cameras in the late update: by touch and wheel, by keeping a group of objects
 * in view, or by following another camera with jitter. Each controller looks up the Camera on its
 * own object once, in OnCreate, and its late update does nothing without one. Touch gestures go
 * through Pan and ZoomAbout, and RecomputeBoundaries runs after them so that pan, glide and zoom
 * all end up confined. CameraFraming reads its targets from a TargetGroup. Touch and shake advance
 * by the unscaled time step, framing by the ordinary one.
 */
#include "Engine/Render/CameraControllers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(
    TouchCameraController, "Engine.TouchCameraController", Component,
    QUARRIN_FIELDS(Field<&TouchCameraController::minZoom>("minZoom", 0),
                   Field<&TouchCameraController::maxZoom>("maxZoom", 0),
                   Field<&TouchCameraController::wheelZoomFactor>("wheelZoomFactor", 0),
                   Field<&TouchCameraController::useBoundaries>("useBoundaries", 0),
                   Field<&TouchCameraController::boundaryMin>("boundaryMin", 0),
                   Field<&TouchCameraController::boundaryMax>("boundaryMax", 0),
                   Field<&TouchCameraController::glideDamping>("glideDamping", 0)),
    QUARRIN_OPERATIONS(Operation<&TouchCameraController::ZoomTo>("ZoomTo"),
                       Operation<&TouchCameraController::RecomputeBoundaries>("RecomputeBoundaries")))

QUARRIN_DEFINE_RECORD(TargetGroup::Member, "Engine.TargetGroupMember", void,
                      {Field<&TargetGroup::Member::target>("target", 0),
                       Field<&TargetGroup::Member::weight>("weight", 0),
                       Field<&TargetGroup::Member::radius>("radius", 0)})

QUARRIN_DEFINE_COMPONENT(TargetGroup, "Engine.TargetGroup", Component,
                         QUARRIN_FIELDS(Field<&TargetGroup::m_members>("members", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(CameraFraming, "Engine.CameraFraming", Component,
                         QUARRIN_FIELDS(Field<&CameraFraming::group>("group", 0),
                                        Field<&CameraFraming::padding>("padding", 0),
                                        Field<&CameraFraming::minSize>("minSize", 0),
                                        Field<&CameraFraming::maxSize>("maxSize", 0),
                                        Field<&CameraFraming::damping>("damping", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(CameraShake, "Engine.CameraShake", Component,
                         QUARRIN_FIELDS(Field<&CameraShake::follow>("follow", 0),
                                        Field<&CameraShake::amplitude>("amplitude", 0),
                                        Field<&CameraShake::frequency>("frequency", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// Perspective cameras pan the plane at this distance in front of them.
constexpr float PAN_DISTANCE = 10.0F;

// Without a renderer the size is (0, 0). ZoomAbout and the touch update stop on that, while
// AspectOf falls back to 1.
glm::ivec2 ScreenOf(SceneManager& manager)
{
    const Renderer* renderer = manager.Services().Find<Renderer>();
    return renderer != nullptr ? renderer->Size() : glm::ivec2(0);
}

float AspectOf(const Camera& camera, glm::ivec2 screen)
{
    const glm::vec4 pixels = camera.PixelViewport(screen);
    return pixels.w > 0.0F ? pixels.z / pixels.w : 1.0F;
}

/// The camera's right and up axes in the world.
void AxesOf(const Camera& camera, glm::vec3& right, glm::vec3& up)
{
    // The view matrix holds the inverse of the camera's rotation, which is its transpose, so the
    // camera's axes are the rows. GLM indexes by column first, hence the changing first index. The
    // axes have unit length because ViewMatrix strips the scale.
    const glm::mat4 view = camera.ViewMatrix();
    right = {view[0][0], view[1][0], view[2][0]};
    up = {view[0][1], view[1][1], view[2][1]};
}

/// Keeps `centre` within [low + half, high - half], or at the middle when the span is too small.
float Confine(float centre, float half, float low, float high)
{
    // With bounds -10 to 10, a half extent of 4 keeps the centre within -6 to 6, while 12 puts it
    // at 0. The test also keeps std::clamp from getting a lower bound above its upper one.
    if (high - low <= 2.0F * half)
    {
        return (low + high) * 0.5F;
    }
    return std::clamp(centre, low + half, high - half);
}
} // namespace

void TouchCameraController::OnCreate()
{
    m_camera = Object().GetComponent<Camera>();
}

void TouchCameraController::OnDisable()
{
    // Forgetting the gesture keeps a re-enabled controller from panning from an old finger
    // position or resuming an old glide. The last pinch distance may stay, since it is read only
    // while m_pinching is set.
    m_dragging = false;
    m_pinching = false;
    m_glide = glm::vec3(0.0F);
}

float TouchCameraController::Zoom() const
{
    return m_camera != nullptr ? m_camera->orthographicSize : 0.0F;
}

void TouchCameraController::ZoomTo(float orthographicSize)
{
    const glm::ivec2 screen = ScreenOf(Manager());
    // Zooms about the middle of the screen; the confinement that follows is needed because a
    // larger view may now reach past the boundaries.
    ZoomAbout(orthographicSize, glm::vec2(screen) * 0.5F, screen);
    RecomputeBoundaries();
}

void TouchCameraController::SetBoundaries(glm::vec2 minimum, glm::vec2 maximum)
{
    useBoundaries = true;
    boundaryMin = minimum;
    boundaryMax = maximum;
    RecomputeBoundaries();
}

void TouchCameraController::RecomputeBoundaries()
{
    if (m_camera == nullptr || !useBoundaries)
    {
        return;
    }
    const glm::ivec2 screen = ScreenOf(Manager());
    glm::vec3 right;
    glm::vec3 up;
    AxesOf(*m_camera, right, up);
    Transform& transform = Object().GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    const float halfHeight = m_camera->orthographicSize;
    const float halfWidth = halfHeight * AspectOf(*m_camera, screen);
    // The position is measured along the camera's own right and up axes, so the boundaries are in
    // those coordinates; they match world x and y only for an unrotated camera.
    const float x = glm::dot(position, right);
    const float y = glm::dot(position, up);
    const float confinedX = Confine(x, halfWidth, boundaryMin.x, boundaryMax.x);
    const float confinedY = Confine(y, halfHeight, boundaryMin.y, boundaryMax.y);
    if (confinedX != x || confinedY != y)
    {
        // The correction stays in the view plane, so the camera's depth along its view direction
        // does not change.
        transform.SetWorldPosition(position + right * (confinedX - x) + up * (confinedY - y));
    }
}

void TouchCameraController::Pan(glm::vec2 fromScreen, glm::vec2 toScreen, glm::ivec2 screen)
{
    // Moves the camera so that the world point under fromScreen comes to lie under toScreen, which
    // is against the finger: at orthographic size 5 on a screen 1000 pixels high, dragging 100
    // pixels right moves the camera 1 unit left. The caller must have checked m_camera.
    const glm::vec3 from = m_camera->ScreenToWorld(fromScreen, screen, PAN_DISTANCE);
    const glm::vec3 to = m_camera->ScreenToWorld(toScreen, screen, PAN_DISTANCE);
    Transform& transform = Object().GetTransform();
    transform.SetWorldPosition(transform.WorldPosition() + (from - to));
}

void TouchCameraController::ZoomAbout(float size, glm::vec2 screenPoint, glm::ivec2 screen)
{
    if (m_camera == nullptr || screen.x <= 0 || screen.y <= 0)
    {
        return;
    }
    // The world point under screenPoint is taken before and after the size change, and the camera
    // moves by the difference to keep it in place. A point 4 units right of the centre at size 10
    // would be 2 units right at size 5, so the camera moves 2 units right.
    const glm::vec3 before = m_camera->ScreenToWorld(screenPoint, screen, PAN_DISTANCE);
    // If maxZoom is below minZoom, minZoom wins; std::clamp needs its bounds in order.
    m_camera->orthographicSize = std::clamp(size, minZoom, std::max(minZoom, maxZoom));
    const glm::vec3 after = m_camera->ScreenToWorld(screenPoint, screen, PAN_DISTANCE);
    Transform& transform = Object().GetTransform();
    transform.SetWorldPosition(transform.WorldPosition() + (before - after));
}

void TouchCameraController::OnLateUpdate()
{
    if (m_camera == nullptr)
    {
        return;
    }
    const Input& input = Manager().Services().Get<Input>();
    const glm::ivec2 screen = ScreenOf(Manager());
    if (screen.x <= 0 || screen.y <= 0)
    {
        return;
    }
    const float step = Manager().Clock().unscaledDeltaTime;
    const Pointer* first = nullptr;
    const Pointer* second = nullptr;
    // The first two pressed pointers in list order make the gesture; further ones are ignored.
    for (const Pointer& pointer : input.Pointers())
    {
        if (pointer.down)
        {
            (first == nullptr ? first : second) = &pointer;
            if (second != nullptr)
            {
                break;
            }
        }
    }
    Transform& transform = Object().GetTransform();
    if (first != nullptr && second != nullptr)
    {
        const float distance = glm::length(first->position - second->position);
        const glm::vec2 middle = (first->position + second->position) * 0.5F;
        // The first frame of a pinch only records the distance. After that, fingers going from 100
        // to 200 pixels apart halve the size, which zooms in. Zero distances are skipped, as they
        // would divide by zero or collapse the size.
        if (m_pinching && distance > 0.0F && m_lastPinch > 0.0F)
        {
            ZoomAbout(m_camera->orthographicSize * m_lastPinch / distance, middle, screen);
        }
        m_pinching = true;
        m_lastPinch = distance;
        // Lifting one finger must not make the other jump.
        m_dragging = false;
        m_glide = glm::vec3(0.0F);
    }
    else if (first != nullptr)
    {
        // A second finger set down later must start a new pinch, not compare with the distance of
        // the last one.
        m_pinching = false;
        // The first frame of a touch only records the position, so the camera does not jump to the
        // finger.
        if (m_dragging)
        {
            const glm::vec3 before = transform.WorldPosition();
            Pan(m_lastPointer, first->position, screen);
            // The glide is the velocity of the latest drag frame, in world units per second. It is
            // replaced on each such frame, so a finger that rests before lifting leaves no glide.
            m_glide = step > 0.0F ? (transform.WorldPosition() - before) / step : glm::vec3(0.0F);
        }
        m_dragging = true;
        m_lastPointer = first->position;
    }
    else
    {
        m_dragging = false;
        m_pinching = false;
        // Exponential decay never reaches zero by itself, so speeds up to 0.001 units per second
        // are cut off.
        if (glm::length(m_glide) > 1e-3F && step > 0.0F)
        {
            transform.SetWorldPosition(transform.WorldPosition() + m_glide * step);
            // The decay depends on elapsed time, not on the number of frames: a damping of 5 keeps
            // exp(-0.5), about 61%, after 0.1 seconds.
            m_glide *= std::exp(-glideDamping * step);
        }
        else
        {
            m_glide = glm::vec3(0.0F);
        }
    }
    if (const float wheel = input.PinchDelta(); wheel != 0.0F)
    {
        // The power makes steps multiply and opposite steps cancel: with a factor of 0.9, a delta
        // of 2 scales the size by 0.81 and -2 undoes it, unless a zoom limit was hit.
        ZoomAbout(m_camera->orthographicSize * std::pow(wheelZoomFactor, wheel), input.Primary().position, screen);
    }
    RecomputeBoundaries();
}

void TargetGroup::AddMember(SceneObject& target, float weight, float radius)
{
    for (Member& member : m_members)
    {
        // Adding a target again updates its entry; a second entry would count its weight twice.
        if (member.target.Get() == &target)
        {
            member.weight = weight;
            member.radius = radius;
            return;
        }
    }
    m_members.emplace_back(target.GetHandle(), weight, radius);
}

void TargetGroup::RemoveMember(SceneObject& target)
{
    std::erase_if(m_members, [&](const Member& member) { return member.target.Get() == &target; });
}

const std::vector<TargetGroup::Member>& TargetGroup::Members()
{
    // Members whose object is gone are dropped on reading, which lets CameraFraming dereference
    // each target without a check.
    std::erase_if(m_members, [](const Member& member) { return member.target.Get() == nullptr; });
    return m_members;
}

void CameraFraming::OnCreate()
{
    m_camera = Object().GetComponent<Camera>();
}

void CameraFraming::OnLateUpdate()
{
    TargetGroup* targets = group.Get();
    if (m_camera == nullptr || targets == nullptr)
    {
        return;
    }
    const std::vector<TargetGroup::Member>& members = targets->Members();
    if (members.empty())
    {
        return;
    }
    glm::vec3 centre{0.0F};
    float weights = 0.0F;
    for (const TargetGroup::Member& member : members)
    {
        // A negative weight counts as zero, so it cannot push the centre away from the group or
        // cancel other weights in the divisor.
        const float weight = std::max(member.weight, 0.0F);
        centre += member.target->GetTransform().WorldPosition() * weight;
        weights += weight;
    }
    if (weights <= 0.0F)
    {
        // Weightless members still count, equally.
        centre = glm::vec3(0.0F);
        for (const TargetGroup::Member& member : members)
        {
            centre += member.target->GetTransform().WorldPosition();
        }
        weights = static_cast<float>(members.size());
    }
    centre /= weights;
    glm::vec3 right;
    glm::vec3 up;
    AxesOf(*m_camera, right, up);
    float halfWidth = 0.0F;
    float halfHeight = 0.0F;
    for (const TargetGroup::Member& member : members)
    {
        // Extents are taken from the weighted centre, not from the middle of the group: members at
        // x = 0 and 10 with weights 1 and 3 give centre 7.5 and half width 7.5 plus the radius of
        // the member at 0, if the radii are equal. Weightless members widen the view too.
        const glm::vec3 away = member.target->GetTransform().WorldPosition() - centre;
        halfWidth = std::max(halfWidth, std::abs(glm::dot(away, right)) + member.radius);
        halfHeight = std::max(halfHeight, std::abs(glm::dot(away, up)) + member.radius);
    }
    const float aspect = AspectOf(*m_camera, ScreenOf(Manager()));
    // Orthographic size is a half height, so the width is converted: a half width of 8 at aspect 2
    // needs size 4. The larger need wins. minSize must not exceed maxSize, as std::clamp requires.
    const float size = std::clamp(std::max(halfHeight, halfWidth / aspect) + padding, minSize, maxSize);
    Transform& transform = Object().GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    // Slide across the view plane only: the camera keeps its distance.
    const glm::vec3 toCentre = centre - position;
    const glm::vec3 goal = position + right * glm::dot(toCentre, right) + up * glm::dot(toCentre, up);
    const float step = Manager().Clock().deltaTime;
    // Damping is roughly the seconds needed to close 95% of the gap, since 1 - exp(-3) is about
    // 0.95. Zero or less jumps straight to the goal.
    const float share = damping > 0.0F ? 1.0F - std::exp(-3.0F * step / damping) : 1.0F;
    transform.SetWorldPosition(position + (goal - position) * share);
    m_camera->orthographicSize += (size - m_camera->orthographicSize) * share;
}

void CameraShake::OnCreate()
{
    m_camera = Object().GetComponent<Camera>();
}

void CameraShake::OnLateUpdate()
{
    const Camera* source = follow.Get();
    if (m_camera == nullptr || source == nullptr)
    {
        return;
    }
    m_sinceChange += Manager().Clock().unscaledDeltaTime;
    // The offset is held between changes: a frequency of 20 picks a new one about every 0.05
    // seconds, at most one per update. At zero or less the current offset stays.
    if (frequency > 0.0F && m_sinceChange >= 1.0F / frequency)
    {
        m_sinceChange = 0.0F;
        m_offset = {PresentationRandom::Range(-1.0F, 1.0F), PresentationRandom::Range(-1.0F, 1.0F)};
        // The two ranges span a square whose corners are about 1.41 from the centre; pulling those
        // back to length 1 keeps the jitter within amplitude.
        if (glm::length(m_offset) > 1.0F)
        {
            m_offset = glm::normalize(m_offset);
        }
    }
    // The lens is copied on each update so that changes to the followed camera carry over. Depth,
    // clearColor and eventMask are not copied and remain this camera's own.
    m_camera->orthographic = source->orthographic;
    m_camera->orthographicSize = source->orthographicSize;
    m_camera->fieldOfViewDegrees = source->fieldOfViewDegrees;
    m_camera->nearPlane = source->nearPlane;
    m_camera->farPlane = source->farPlane;
    m_camera->cullingMask = source->cullingMask;
    m_camera->backgroundColor = source->backgroundColor;
    m_camera->viewport = source->viewport;
    // The followed placement without scale, then the jitter across its view.
    const glm::mat4& world = source->Object().GetTransform().WorldMatrix();
    // The axes are normalized because quat_cast expects a pure rotation.
    const glm::mat3 turn{glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                         glm::normalize(glm::vec3(world[2]))};
    Transform& transform = Object().GetTransform();
    transform.SetLocalRotation(glm::quat_cast(turn));
    // The position is built anew from the followed camera, so offsets do not add up from frame to
    // frame.
    transform.SetWorldPosition(glm::vec3(world[3]) + (turn[0] * m_offset.x + turn[1] * m_offset.y) * amplitude);
}

} // namespace Engine
