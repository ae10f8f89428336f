#pragma once
/// The base of every stage: its world camera (with an optional touch camera
/// controller), the camera's starting state, and the tap that selects the
/// scene object under the finger. A stage registers itself with the stage
/// manager once the game has loaded.

#include <string>

#include <glm/glm.hpp>

#include "Engine/Animation/Timeline.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIRoot.h"
#include "Scripts/Stages/IStage.h"

namespace Scripts
{

class Stage : public Engine::Component, public IStage
{
    QUARRIN_COMPONENT(Stage)

public:
    /// A press released sooner than this is a tap.
    static constexpr double TAP_SECONDS = 0.2;

    Engine::Handle<Engine::Camera> m_camera;
    Engine::Handle<Engine::TouchCameraController> m_cameraController;
    Engine::Handle<Engine::UIRoot> m_uiRoot;
    Engine::Handle<Engine::UICamera> m_uiCamera;
    /// Plays the timelines of subclasses (the dungeon's rooms); optional.
    Engine::Handle<Engine::TimelinePlayer> m_playableDirector;

    std::string debugSceneName() const override { return {}; }
    Core::ActionSet<>& safeCheckpoint() override { return m_safeCheckpoint; }
    /// Whether taps and camera moves reach the stage this frame.
    virtual bool enableInput() { return true; }

    /// Remembers the camera's state and registers with the stage manager under the class's name.
    virtual void Initialize();
    void Enable(bool enable) override;
    void OnStagePushed() override { ResetCameraState(); }
    void OnStagePopped() override {}
    void OnStageReturned() override {}
    void ResetStage() override {}
    bool IsSafeToRunQueuedActions() override { return true; }

    void ResetCameraState();
    Engine::Camera* mainCamera() const { return m_camera.Get(); }
    Engine::UICamera* uiCamera() const { return m_uiCamera.Get(); }
    Engine::UIRoot* uiRoot() const { return m_uiRoot.Get(); }
    Engine::SceneObject* currentSelection() const { return m_currentSelection.Get(); }
    glm::vec3 initialCameraFrustrumSize() const { return m_initialCameraFrustrumSize; }
    /// The name the stage is registered and pushed under.
    virtual std::string StageName() const { return "Stage"; }

protected:
    void OnStart() override;
    void OnUpdate() override;

    virtual void OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                          const Engine::RaycastHit2D& hit);
    virtual void OnDeselect();
    virtual void OnMissSelect() {}

    Engine::Handle<Engine::SceneObject> m_currentSelection;

    /// Where the camera goes back to when the stage resets it.
    void SetInitialCameraPosition(const glm::vec3& position) { m_initialCameraPosition = position; }

private:
    /// The tap selection of one frame.
    void ReadTap();
    /// Fills the references the template left unset: the first of each among the children, inactive ones
    /// included, and the timeline player on the stage's own object.
    void FindReferences();
    /// Moves the stage out of the scene it was authored in, which then goes.
    void LeaveAuthoringScene();

    Core::ActionSet<> m_safeCheckpoint;
    /// Real time of the frame in which the primary pointer last went down.
    double m_timeSinceTouch = 0.0;
    float m_initialCameraZoom = 1.0F;
    glm::vec3 m_initialCameraPosition{0.0F};
    glm::vec3 m_initialCameraFrustrumSize{0.0F};
};

} // namespace Scripts
