/*
 * Takes a stage from its authored scene into play, then serves its camera and taps. Set-up waits
 * for the post-load callback, fills the references, records the camera, leaves the authored scene
 * and registers last, because registering may show the stage at once and reset its camera to the
 * recorded state. Each update turns a short press of the primary pointer into a ray through the
 * world camera and hands the result to the selection hooks, which subclasses may override.
 */
#include "Scripts/Stages/Stage.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Display.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/StageManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(Stage, "Scripts.Stage", Engine::Component,
                         QUARRIN_FIELDS(Field<&Stage::m_camera>("m_camera", 0),
                                        Field<&Stage::m_cameraController>("m_cameraController", 0),
                                        Field<&Stage::m_uiRoot>("m_uiRoot", 0),
                                        Field<&Stage::m_uiCamera>("m_uiCamera", 0),
                                        Field<&Stage::m_playableDirector>("m_playableDirector", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
glm::ivec2 ScreenOf(Engine::SceneManager& manager)
{
    return Engine::PictureSize(manager.Services());
}
} // namespace

void Stage::OnStart()
{
    // The stages are set up only once every system exists, so that registering finds the stage manager.
    Engine::Handle<Engine::Component> life = GetHandle();
    // The callback may run after the stage is destroyed. It therefore holds a handle beside the
    // raw pointer and touches the stage only while the handle still resolves.
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, life]
        {
            if (life.Get() != nullptr)
            {
                Initialize();
            }
        });
}

// References set by the template win, since a search runs only for an empty handle. One that finds
// nothing leaves the handle null, so the users of these handles test them first.
void Stage::FindReferences()
{
    Engine::SceneObject& self = Object();
    if (m_camera.Get() == nullptr)
    {
        if (Engine::Camera* found = self.GetComponentInChildren<Engine::Camera>(true))
        {
            m_camera = found->HandleAs<Engine::Camera>();
        }
    }
    if (m_cameraController.Get() == nullptr)
    {
        if (auto* found = self.GetComponentInChildren<Engine::TouchCameraController>(true))
        {
            m_cameraController = found->HandleAs<Engine::TouchCameraController>();
        }
    }
    if (m_uiRoot.Get() == nullptr)
    {
        if (Engine::UIRoot* found = self.GetComponentInChildren<Engine::UIRoot>(true))
        {
            m_uiRoot = found->HandleAs<Engine::UIRoot>();
        }
    }
    if (m_uiCamera.Get() == nullptr)
    {
        if (Engine::UICamera* found = self.GetComponentInChildren<Engine::UICamera>(true))
        {
            m_uiCamera = found->HandleAs<Engine::UICamera>();
        }
    }
    if (m_playableDirector.Get() == nullptr)
    {
        if (Engine::TimelinePlayer* found = self.GetComponent<Engine::TimelinePlayer>())
        {
            m_playableDirector = found->HandleAs<Engine::TimelinePlayer>();
        }
    }
}

void Stage::LeaveAuthoringScene()
{
    Engine::SceneManager& scenes = Manager();
    KeepForTheProcess(scenes, Object());
    const std::string sceneName = debugSceneName();
    // A stage that names no scene, the default, is still kept for the process but unloads nothing.
    if (sceneName.empty())
    {
        return;
    }
    Engine::Scene* authored = scenes.FindScene(sceneName);
    // A stage that could not move (one placed under another object) stays, and so does its scene.
    if (authored != nullptr && authored != &Object().GetScene() && authored != &scenes.PersistentScene())
    {
        scenes.UnloadScene(*authored);
    }
}

void Stage::Initialize()
{
    FindReferences();
    Engine::Camera* camera = m_camera.Get();
    if (camera != nullptr)
    {
        // Recorded before registration: the first stage registered is pushed straight away, and
        // its push hook puts these very values back on the camera.
        m_initialCameraZoom = camera->orthographicSize;
        m_initialCameraPosition = camera->Object().GetTransform().WorldPosition();
        const glm::ivec2 screen = ScreenOf(Manager());
        if (screen.x > 0 && screen.y > 0)
        {
            Engine::TouchCameraController* controller = m_cameraController.Get();
            if (controller != nullptr)
            {
                // The visible area is measured at the controller's widest zoom, then the zoom is
                // put back. With a starting zoom of 5 and a maxZoom of 8, the corners are taken at
                // 8 and the camera ends at 5 again. Without a controller the starting zoom itself
                // is measured.
                camera->orthographicSize = controller->maxZoom;
            }
            const auto corners = camera->FrustumCorners(screen, camera->farPlane);
            camera->orthographicSize = m_initialCameraZoom;
            // Width is corner 2 minus corner 0 in x, height is corner 1 minus corner 3 in y; the
            // depth is left at zero. With no picture size yet, the earlier value stays.
            m_initialCameraFrustrumSize = {corners[2].x - corners[0].x, corners[1].y - corners[3].y, 0.0F};
        }
    }
    LeaveAuthoringScene();
    if (auto manager = Core::Systems::GameSystems::Get<IStageManager>())
    {
        manager->RegisterStageInstance(StageName(), this);
    }
    else
    {
        Core::Debug::LogError("No stage manager is registered for the stage " + StageName());
    }
}

void Stage::Enable(bool enable)
{
    Object().SetActive(enable);
}

void Stage::ResetCameraState()
{
    Engine::Camera* camera = m_camera.Get();
    if (camera == nullptr)
    {
        return;
    }
    camera->Object().GetTransform().SetWorldPosition(m_initialCameraPosition);
    camera->orthographicSize = m_initialCameraZoom;
    // The boundaries are recomputed last, once position and zoom are both back.
    if (Engine::TouchCameraController* controller = m_cameraController.Get())
    {
        controller->RecomputeBoundaries();
    }
}

void Stage::OnUpdate()
{
    ReadTap();
    if (Engine::TouchCameraController* controller = m_cameraController.Get())
    {
        // Asked every frame, as a subclass may change its answer at any time; the controller is
        // touched only when the answer differs from its present state.
        const bool input = enableInput();
        if (controller->Enabled() != input)
        {
            controller->SetEnabled(input);
        }
    }
}

void Stage::ReadTap()
{
    if (!enableInput())
    {
        return;
    }
    const Engine::Input& input = Manager().Services().Get<Engine::Input>();
    const Engine::Pointer& pointer = input.Primary();
    const double now = Manager().Clock().realTime;
    // A quick click presses and lets go within one frame: it is a tap too.
    if (pointer.pressed)
    {
        // This holds the moment of the press, not a duration. A press at 10.00 let go at 10.15 is
        // a tap; let go at 10.25 it is not. The press is stored before the release is tested, so a
        // click within one frame measures 0 seconds.
        m_timeSinceTouch = now;
    }
    if (!pointer.released || now - m_timeSinceTouch >= TAP_SECONDS)
    {
        return;
    }
    Engine::Camera* camera = m_camera.Get();
    const glm::ivec2 screen = ScreenOf(Manager());
    if (camera == nullptr || screen.x <= 0 || screen.y <= 0)
    {
        return;
    }
    const glm::vec3 origin = camera->ScreenToWorld(pointer.position, screen, 0.0F);
    // Two points under the pointer, at depths 0 and 1, give the direction of the ray.
    const glm::vec3 forward = camera->ScreenToWorld(pointer.position, screen, 1.0F) - origin;
    const Engine::RaycastHit2D hit =
        Manager().Services().Get<Engine::Physics2D>().GetRayIntersection(origin, forward, camera->farPlane);
    if (hit)
    {
        // Read before OnDeselect clears the handle, so that OnSelect can still be told what was
        // selected.
        Engine::SceneObject* previous = m_currentSelection.Get();
        OnDeselect();
        OnSelect(previous, &hit.collider->Object(), hit);
    }
    else
    {
        // A miss leaves the current selection as it is, unless an override of this hook changes
        // it.
        OnMissSelect();
    }
}

void Stage::OnSelect(Engine::SceneObject* /*previous*/, Engine::SceneObject* selected,
                     const Engine::RaycastHit2D& /*hit*/)
{
    m_currentSelection = selected != nullptr ? selected->GetHandle() : Engine::Handle<Engine::SceneObject>();
}

void Stage::OnDeselect()
{
    m_currentSelection = {};
}

} // namespace Scripts
