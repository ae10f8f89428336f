#pragma once
/// A burst of sparks where the player touches the screen. It sits on the
/// objects whose clicks it hears and replays one shared effect instance at the
/// touch, cleared first so that quick taps restart it at the newest one. A
/// mouse click shows nothing: the effect is feedback for fingers.

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{
class ParticleSystem;
class SceneObject;
class UICamera;
} // namespace Engine

namespace Scripts
{

class ScreenInputEffects final : public Engine::Component, public Engine::IUIEventHandler
{
    QUARRIN_COMPONENT(ScreenInputEffects)

public:
    bool enableOnTouchVFX = false;
    /// Turns a touch into a world position; the camera that delivers the click when unset.
    Engine::Handle<Engine::UICamera> camera;
    Engine::Handle<Engine::SceneObject> OnTouchVFXTemplate;
    Engine::Handle<Engine::SceneObject> _onTouchVFXInstance;
    Engine::Handle<Engine::ParticleSystem> _ps;

    /// The first of these components made, while it lives.
    static ScreenInputEffects* Instance() { return s_instance.Get(); }

    void OnClick() override;
    /// Shows the effect at a picture point, as a touch there would.
    void PlayAt(glm::vec2 screenPoint, Engine::UICamera& through);

protected:
    void OnCreate() override;

private:
    static Engine::Handle<ScreenInputEffects> s_instance;
};

} // namespace Scripts
