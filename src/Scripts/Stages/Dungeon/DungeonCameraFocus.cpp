/*
 * Moves the dungeon camera over a point and limits where its touch controller may roam. Focus acts
 * on the camera itself, while Bound and Zoom act on the controller; Bound takes its box from
 * BoundsOf, which works from its arguments alone.
 */
#include "Scripts/Stages/Dungeon/DungeonCameraFocus.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/Tweens.h"

namespace Scripts
{

void DungeonCameraFocus::Focus(const glm::vec3& point, float seconds) const
{
    if (m_camera == nullptr)
    {
        return;
    }
    Engine::SceneObject& object = m_camera->Object();
    const glm::vec3 target{point.x, point.y, object.GetTransform().WorldPosition().z};
    if (seconds != 0.0F)
    {
        Engine::TweenPosition::Begin(object, seconds, target, true);
    }
    else
    {
        object.GetTransform().SetWorldPosition(target);
    }
}

void DungeonCameraFocus::Bound(const DungeonTileStates& states, std::int32_t currentTile, const WorldOf& worldOf,
                               glm::vec2 viewSize) const
{
    if (m_controller == nullptr)
    {
        return;
    }
    const Bounds bounds = BoundsOf(states, currentTile, worldOf, viewSize);
    m_controller->useBoundaries = true;
    m_controller->boundaryMin = bounds.low;
    m_controller->boundaryMax = bounds.high;
    // Called last, after the flag and both corners have been written, so that it works from the
    // new box.
    m_controller->RecomputeBoundaries();
}

void DungeonCameraFocus::Zoom(float t) const
{
    if (m_controller != nullptr)
    {
        // Without the clamp, std::lerp would run past the zoom limits. For limits 2 and 10, a `t`
        // of 0.25 gives 4.
        m_controller->ZoomTo(std::lerp(m_controller->minZoom, m_controller->maxZoom, std::clamp(t, 0.0F, 1.0F)));
    }
}

DungeonCameraFocus::Bounds DungeonCameraFocus::BoundsOf(const DungeonTileStates& states, std::int32_t currentTile,
                                                        const WorldOf& worldOf, glm::vec2 viewSize)
{
    glm::vec2 low = worldOf(currentTile);
    // Starting from the player's tile gives a valid box even when no tile is traversable; starting
    // from zero would stretch it to the world's origin.
    glm::vec2 high = low;
    for (std::int32_t index = 0; index < states.size(); ++index)
    {
        if (states.Is(index, TileState::Traversable))
        {
            const glm::vec2 at = worldOf(index);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    // A view of 10 by 6 gives a margin of 10.5 * 1.1 = 11.55 sideways and 6.5 * 1.4 = 9.1 up and
    // down.
    const glm::vec2 margin = (viewSize + glm::vec2(0.5F)) * glm::vec2(1.1F, 1.4F);
    return {low - margin, high + margin};
}

} // namespace Scripts
