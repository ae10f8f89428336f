/*
 * Turns a camera's placement and lens settings into matrices and converts points between world and
 * screen. The conversions start from the viewport in pixels, whose width over height gives the
 * aspect for the projection. Screen y runs down while clip space y runs up, so both directions of
 * the conversion flip it, and a change to one must be mirrored in the other. While enabled, the
 * camera is registered with the DrawSystem.
 */
#include "Engine/Render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Render/DrawSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(
    Camera, "Engine.Camera", Component,
    QUARRIN_FIELDS(Field<&Camera::orthographic>("orthographic", 0),
                   Field<&Camera::orthographicSize>("orthographicSize", 0),
                   Field<&Camera::fieldOfViewDegrees>("fieldOfView", 0), Field<&Camera::nearPlane>("nearPlane", 0),
                   Field<&Camera::farPlane>("farPlane", 0), Field<&Camera::depth>("depth", 0),
                   Field<&Camera::cullingMask>("cullingMask", 0), Field<&Camera::clearColor>("clearColor", 0),
                   Field<&Camera::backgroundColor>("backgroundColor", 0), Field<&Camera::viewport>("viewport", 0),
                   Field<&Camera::eventMask>("eventMask", 0)),
    QUARRIN_OPERATIONS(Operation<&Camera::SetOrthographicSize>("SetOrthographicSize")))

void Camera::OnEnable()
{
    Manager().Services().Get<DrawSystem>().Add(*this);
}

void Camera::OnDisable()
{
    Manager().Services().Get<DrawSystem>().Remove(*this);
}

glm::mat4 Camera::ViewMatrix() const
{
    // Scale does not belong in a view: rebuild the camera's placement from
    // position and rotation alone.
    const Transform& transform = Object().GetTransform();
    glm::mat4 world = transform.WorldMatrix();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Each axis is brought to unit length, so an object scaled by 2 does not change the zoom.
        // A zero axis is left alone, since dividing by its length would give NaN.
        const float length = glm::length(glm::vec3(world[axis]));
        if (length > 0.0F)
        {
            world[axis] /= length;
        }
    }
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const
{
    if (orthographic)
    {
        const float halfHeight = orthographicSize;
        // Size 5 at aspect 1.6 shows 16 by 10 world units.
        const float halfWidth = orthographicSize * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

glm::vec4 Camera::PixelViewport(glm::ivec2 screen) const
{
    const auto width = static_cast<float>(screen.x);
    const auto height = static_cast<float>(screen.y);
    return {viewport.x * width, viewport.y * height, viewport.z * width, viewport.w * height};
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::ivec2 screen) const
{
    const glm::vec4 pixels = PixelViewport(screen);
    const float aspect = pixels.w > 0.0F ? pixels.z / pixels.w : 1.0F;
    const glm::mat4 view = ViewMatrix();
    const glm::vec4 clip = ProjectionMatrix(aspect) * view * glm::vec4(world, 1.0F);
    // An orthographic w is 1; in perspective it is the depth, which is 0 for points level with the
    // eye and must not be divided by.
    const float w = clip.w != 0.0F ? clip.w : 1.0F;
    // A clip y/w of 1 gives 0.5 - 0.5 = 0, the top of the viewport. View space z is negative ahead
    // of the camera, so it is negated to make the returned distance positive there.
    return {pixels.x + (clip.x / w * 0.5F + 0.5F) * pixels.z, pixels.y + (0.5F - clip.y / w * 0.5F) * pixels.w,
            -(view * glm::vec4(world, 1.0F)).z};
}

std::array<glm::vec3, 4> Camera::FrustumCorners(glm::ivec2 screen, float distance) const
{
    const glm::vec4 pixels = PixelViewport(screen);
    const float aspect = pixels.w > 0.0F ? pixels.z / pixels.w : 1.0F;
    // A 60 degree view at distance 10 has a half height of 10 * tan(30°), about 5.77; an
    // orthographic view has the same size at any distance.
    const float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfViewDegrees) * 0.5F);
    const float halfWidth = halfHeight * aspect;
    // The camera looks down its -Z axis.
    return {glm::vec3(-halfWidth, -halfHeight, -distance), glm::vec3(-halfWidth, halfHeight, -distance),
            glm::vec3(halfWidth, halfHeight, -distance), glm::vec3(halfWidth, -halfHeight, -distance)};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec2& screenPoint, glm::ivec2 screen, float distance) const
{
    const glm::vec4 pixels = PixelViewport(screen);
    const float aspect = pixels.w > 0.0F ? pixels.z / pixels.w : 1.0F;
    // Undoes the mapping of WorldToScreen: x = 600 in a viewport 800 wide starting at 0 gives 0.75
    // * 2 - 1 = 0.5. The viewport must have a width and height above zero.
    const glm::vec2 ndc{(screenPoint.x - pixels.x) / pixels.z * 2.0F - 1.0F,
                        1.0F - (screenPoint.y - pixels.y) / pixels.w * 2.0F};
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const glm::mat4 world = glm::inverse(ViewMatrix());
    if (orthographic)
    {
        // Orthographic rays are parallel, so the depth chosen here does not matter; the slide
        // below sets the final one.
        glm::vec4 point = inverse * glm::vec4(ndc, 0.0F, 1.0F);
        point /= point.w;
        // Move along the view direction to the requested distance.
        const glm::vec3 forward = -glm::normalize(glm::vec3(world[2]));
        const glm::vec3 eye = glm::vec3(world[3]);
        const float along = glm::dot(glm::vec3(point) - eye, forward);
        return glm::vec3(point) + forward * (distance - along);
    }
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0F, 1.0F);
    farPoint /= farPoint.w;
    const glm::vec3 eye = glm::vec3(world[3]);
    const glm::vec3 direction = glm::normalize(glm::vec3(farPoint) - eye);
    const glm::vec3 forward = -glm::normalize(glm::vec3(world[2]));
    const float cosine = glm::dot(direction, forward);
    // Distance is measured along the view direction, not along the ray, so the ray is lengthened:
    // at 60 degrees off the axis the cosine is 0.5 and distance 10 takes 20 units. At distance 0
    // the result is the eye itself.
    return eye + direction * (cosine != 0.0F ? distance / cosine : distance);
}

} // namespace Engine
