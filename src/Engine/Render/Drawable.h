#pragma once
/// The base of every component that puts triangles into the frame's draw list:
/// sprites, tile maps, meshes, particles, lines, widgets.

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Component.h"

namespace Engine
{

class Camera;
class Renderer;

/// What a drawable needs to know about the camera it is drawn for.
struct DrawContext
{
    DrawContext(DrawList& list, const Camera& camera) : list(list), camera(camera) {}

    DrawList& list;
    const Camera& camera;
    glm::mat4 viewProjection{1.0F};
    glm::mat4 view{1.0F};
    /// Viewport in screen pixels: x, y, width, height.
    glm::vec4 viewport{0.0F};
    int cameraIndex = 0;
    ClipRect clip;
    /// The whole picture's size in pixels; zero when not known.
    glm::vec2 screen{0.0F};
    /// Where baked pictures are made; null when building a list without one.
    Renderer* renderer = nullptr;

    /// A world point in screen pixels, on a grid of 1/256 pixel.
    glm::vec2 ToScreen(const glm::vec3& world) const
    {
        const glm::vec4 clipSpace = viewProjection * glm::vec4(world, 1.0F);
        const float w = clipSpace.w != 0.0F ? clipSpace.w : 1.0F;
        // Neighbouring quads meet on one shared edge only if both land on the
        // same value: the software rasteriser leaves a column of pixels open
        // between an edge at 77.99999 and one at 78, so corners are snapped.
        return {Snap(viewport.x + (clipSpace.x / w * 0.5F + 0.5F) * viewport.z),
                Snap(viewport.y + (0.5F - clipSpace.y / w * 0.5F) * viewport.w)};
    }
    static float Snap(float pixels) { return std::floor(pixels * 256.0F + 0.5F) / 256.0F; }
    /// Whether a quad with these world corners can touch the picture. One wholly outside it draws nothing, so a
    /// drawable of many quads (a tile map and the rock around it) may leave it out; a corner behind the camera
    /// counts as touching, and so does any quad while the picture's size is not known.
    bool MayShow(const glm::vec3 (&corners)[4]) const
    {
        if (screen.x <= 0.0F || screen.y <= 0.0F)
        {
            return true;
        }
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const glm::vec3& corner : corners)
        {
            const glm::vec4 clipSpace = viewProjection * glm::vec4(corner, 1.0F);
            if (clipSpace.w <= 0.0F)
            {
                return true;
            }
            const glm::vec2 point{viewport.x + (clipSpace.x / clipSpace.w * 0.5F + 0.5F) * viewport.z,
                                  viewport.y + (0.5F - clipSpace.y / clipSpace.w * 0.5F) * viewport.w};
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        // A pixel of margin for the corners' snapping and the rasteriser's edge rule.
        constexpr float MARGIN = 1.0F;
        return high.x >= -MARGIN && high.y >= -MARGIN && low.x <= screen.x + MARGIN && low.y <= screen.y + MARGIN;
    }
    /// Distance of a world point in front of the camera.
    float Depth(const glm::vec3& world) const { return -(view * glm::vec4(world, 1.0F)).z; }
    SortKey Key(int sortingLayer, int order, const glm::vec3& world) const
    {
        return {cameraIndex, sortingLayer, order, Depth(world)};
    }
};

class Drawable : public Component
{
    QUARRIN_COMPONENT(Drawable)

public:
    int sortingLayer = 0;
    int orderInLayer = 0;

    virtual void Draw(DrawContext& context) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
