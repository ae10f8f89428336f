#pragma once
/// The dungeon's camera: it follows the player's marker, and its touch
/// controller keeps it over the part of the map the walk has shown.
///
/// The bounds are the box around the player's tile and every `Traversable`
/// tile, widened by a little more than the view on each side, so the camera can
/// put any of them in the middle of the view; more upwards and downwards, where
/// the screen's bars cover the map.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "Scripts/Stages/Dungeon/DungeonTileStates.h"

namespace Engine
{
class Camera;
class TouchCameraController;
} // namespace Engine

namespace Scripts
{

class DungeonCameraFocus
{
public:
    struct Bounds
    {
        glm::vec2 low{0.0F};
        glm::vec2 high{0.0F};
    };
    using WorldOf = std::function<glm::vec3(std::int32_t)>;

    /// Either may be missing; what is missing is left alone.
    DungeonCameraFocus(Engine::Camera* camera, Engine::TouchCameraController* controller)
        : m_camera(camera), m_controller(controller)
    {
    }

    /// Moves the camera over `point`, keeping its depth: at once for 0 seconds, tweened otherwise.
    void Focus(const glm::vec3& point, float seconds) const;
    /// Zooms the controller to `t` of the way from its closest zoom to its widest, `t` clamped to 0..1.
    void Zoom(float t) const;
    /// Holds the controller within `BoundsOf` the tiles.
    void Bound(const DungeonTileStates& states, std::int32_t currentTile, const WorldOf& worldOf,
               glm::vec2 viewSize) const;

    /// The box the camera's middle may roam for a view of `viewSize`, with tiles placed in the world by `worldOf`.
    static Bounds BoundsOf(const DungeonTileStates& states, std::int32_t currentTile, const WorldOf& worldOf,
                           glm::vec2 viewSize);

private:
    Engine::Camera* m_camera;
    Engine::TouchCameraController* m_controller;
};

} // namespace Scripts
