#pragma once
/// A view of the scene: where from (its object's transform), how (orthographic
/// or perspective), which layers, and where on the screen.
///
/// A camera looks down its local -Z axis with +Y up; rotate its object for any
/// other view (the combat ground lies on the x/z plane). Cameras draw in order
/// of `depth`, lowest first, into the one draw list of the frame.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{

class PostProcessingLayer;

class Camera : public Component
{
    QUARRIN_COMPONENT(Camera)

public:
    bool orthographic = true;
    /// Half the height of the view, in world units.
    float orthographicSize = 5.0F;
    float fieldOfViewDegrees = 60.0F;
    float nearPlane = 0.01F;
    float farPlane = 1000.0F;
    float depth = 0.0F;
    uint32_t cullingMask = 0xFFFFFFFFU;
    bool clearColor = true;
    Color backgroundColor{0.0F, 0.0F, 0.0F, 1.0F};
    /// x, y, width, height as fractions of the screen, from its top-left corner.
    glm::vec4 viewport{0.0F, 0.0F, 1.0F, 1.0F};
    /// Input events reach widgets through this camera only for layers in this mask; 0 blocks them.
    uint32_t eventMask = 0xFFFFFFFFU;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// The viewport in screen pixels.
    glm::vec4 PixelViewport(glm::ivec2 screen) const;
    /// A world point in screen pixels (x right, y down) and its distance along the view.
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::ivec2 screen) const;
    /// A screen point on the plane at `distance` in front of the camera.
    glm::vec3 ScreenToWorld(const glm::vec2& screenPoint, glm::ivec2 screen, float distance = 0.0F) const;
    /// The corners of the view at `distance` in front of the camera, in the
    /// camera's own space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> FrustumCorners(glm::ivec2 screen, float distance) const;
    void SetOrthographicSize(float size) { orthographicSize = size; }
    bool SeesLayer(int layer) const { return (cullingMask & (1U << static_cast<unsigned>(layer))) != 0; }

    /// The pass drawn over everything this camera shows, set by an enabled layer on the camera's object.
    Handle<PostProcessingLayer> postProcessing;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
