#include "Scripts/Stages/Stage.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Stages/StageManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(Stage, "Scripts.Stage", Engine::Component,
                         QUARRIN_FIELDS(Field<&Stage::m_camera>("m_camera", 0),
                                        Field<&Stage::m_cameraController>("m_cameraController", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
glm::ivec2 ScreenOf(Engine::SceneManager& manager)
{
    const Engine::Renderer* renderer = manager.Services().Find<Engine::Renderer>();
    return renderer != nullptr ? renderer->Size() : glm::ivec2(0);
}
} // namespace

void Stage::OnStart()
{
    // The stages are set up only once every system exists, so that registering finds the stage manager.
    Engine::Handle<Engine::Component> life = GetHandle();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, life]
        {
            if (life.Get() != nullptr)
            {
                Initialize();
            }
        });
}

void Stage::Initialize()
{
    Engine::Camera* camera = m_camera.Get();
    if (camera != nullptr)
    {
        m_initialCameraZoom = camera->orthographicSize;
        m_initialCameraPosition = camera->Object().GetTransform().WorldPosition();
        const glm::ivec2 screen = ScreenOf(Manager());
        if (screen.x > 0 && screen.y > 0)
        {
            Engine::TouchCameraController* controller = m_cameraController.Get();
            if (controller != nullptr)
            {
                camera->orthographicSize = controller->maxZoom;
            }
            const auto corners = camera->FrustumCorners(screen, camera->farPlane);
            camera->orthographicSize = m_initialCameraZoom;
            m_initialCameraFrustrumSize = {corners[2].x - corners[0].x, corners[1].y - corners[3].y, 0.0F};
        }
    }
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
    const glm::vec3 forward = camera->ScreenToWorld(pointer.position, screen, 1.0F) - origin;
    const Engine::RaycastHit2D hit =
        Manager().Services().Get<Engine::Physics2D>().GetRayIntersection(origin, forward, camera->farPlane);
    if (hit)
    {
        Engine::SceneObject* previous = m_currentSelection.Get();
        OnDeselect();
        OnSelect(previous, &hit.collider->Object(), hit);
    }
    else
    {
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
