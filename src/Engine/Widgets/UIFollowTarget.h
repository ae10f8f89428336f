#pragma once
/// Keeps a widget over a world object as seen by the game's camera: a name
/// over a building, a health bar over a unit. Its children are hidden while
/// the object is behind the camera or off the picture.

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"

namespace Engine
{

class Camera;
class UICamera;

class UIFollowTarget : public Component
{
    QUARRIN_COMPONENT(UIFollowTarget)

public:
    Handle<SceneObject> target;
    /// The camera that sees the target; without one, the first camera that draws the target's layer.
    Handle<Camera> gameCamera;
    /// The camera that draws this widget; without one, the UI camera of its layer.
    Handle<UICamera> uiCamera;
    /// World offset from the target's origin.
    glm::vec3 offset{0.0F};
    bool disableIfInvisible = true;

    bool IsVisible() const { return m_visible; }
    /// Puts the widget over its target now, as the late step of every frame does: a widget just moved onto
    /// another screen shows over its target from its first frame there, not where it rested before.
    void Follow();

protected:
    void OnLateUpdate() override;

private:
    void SetChildrenActive(bool active);

    bool m_visible = true;
};

} // namespace Engine
