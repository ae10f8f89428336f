/*
 * Moves a widget to the place where a scene object appears on screen. Follow projects the target
 * through a game camera into pixels, tests the point against that camera's viewport, and maps it
 * back into the world through the UI camera. The result of the test is kept in m_visible, so the
 * children are switched only when it changes.
 */
#include "Engine/Widgets/UIFollowTarget.h"

#include "Engine/Templates/FieldKinds.h"

#include "Engine/Render/Camera.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UISystem.h"

namespace Engine
{

// Switches the direct children and leaves this object's own active flag alone.
void UIFollowTarget::SetChildrenActive(bool active)
{
    SceneObject& object = Object();
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        object.Child(i).SetActive(active);
    }
}

void UIFollowTarget::OnLateUpdate()
{
    Follow();
}

void UIFollowTarget::Follow()
{
    const SceneObject* followed = target.Get();
    if (followed == nullptr)
    {
        // Without a target the position, the children and m_visible all stay as they were.
        return;
    }
    UISystem& system = UISystem::Of(Manager());
    const Camera* game = gameCamera.Get();
    if (game == nullptr)
    {
        for (const Camera* camera : Manager().Services().Get<DrawSystem>().Cameras())
        {
            // The first match in the draw system's order wins, so the order of the cameras matters
            // when several see the layer.
            if (camera->SeesLayer(followed->Layer()))
            {
                game = camera;
                break;
            }
        }
    }
    const UICamera* ui = uiCamera.Get();
    if (ui == nullptr)
    {
        ui = system.CameraForLayer(Object().Layer());
    }
    if (game == nullptr || ui == nullptr)
    {
        return;
    }
    const glm::ivec2 screen = system.ScreenSize();
    const glm::vec3 onScreen = game->WorldToScreen(followed->GetTransform().WorldPosition() + offset, screen);
    const glm::vec4 viewport = game->PixelViewport(screen);
    // A z of zero or less counts as behind the camera. The viewport holds a corner and a size, and
    // its edges are included: with x 0 and width 1280, a point at 1280 is visible and one at 1281
    // is not.
    const bool visible = onScreen.z > 0.0F && onScreen.x >= viewport.x && onScreen.x <= viewport.x + viewport.z &&
                         onScreen.y >= viewport.y && onScreen.y <= viewport.y + viewport.w;
    // m_visible starts as true, so a target that is out of view on the first call still hides the
    // children.
    if (disableIfInvisible && visible != m_visible)
    {
        SetChildrenActive(visible);
    }
    // Recorded even when hiding is turned off, because IsVisible reports it either way.
    m_visible = visible;
    if (!visible)
    {
        return;
    }
    Transform& transform = Object().GetTransform();
    glm::vec3 world = ui->ScreenToWorld(glm::vec2(onScreen), Object());
    // Only x and y follow the target; the widget keeps its own depth.
    world.z = transform.WorldPosition().z;
    // A still target leaves the widget's transform untouched.
    if (glm::length(world - transform.WorldPosition()) > 1e-4F)
    {
        transform.SetWorldPosition(world);
    }
}

QUARRIN_DEFINE_COMPONENT(UIFollowTarget, "Engine.UIFollowTarget", Component,
                         QUARRIN_FIELDS(Field<&UIFollowTarget::target>("target", 0),
                                        Field<&UIFollowTarget::gameCamera>("gameCamera", 0),
                                        Field<&UIFollowTarget::uiCamera>("uiCamera", 0),
                                        Field<&UIFollowTarget::offset>("offset", 0),
                                        Field<&UIFollowTarget::disableIfInvisible>("disableIfInvisible", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
