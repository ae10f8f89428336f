#pragma once
/// A burst of sparks where the player touches the screen. It sits on the
/// objects whose clicks it hears (the kit's buttons) and replays one effect
/// instance, shared by every such component, at the touch, cleared first so
/// that quick taps restart it at the newest one. The desktop client takes a
/// mouse press for a touch, so a click shows the effect too.

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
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
    /// The effect's template; the first component made instantiates it.
    Engine::TemplateRef OnTouchVFXTemplate;
    /// The one effect instance, under the root of the hierarchy of the component that made it, and its particles.
    static Engine::Handle<Engine::SceneObject> _onTouchVFXInstance;
    static Engine::Handle<Engine::ParticleSystem> _ps;

    /// The first of these components made, while it lives.
    static ScreenInputEffects* Instance() { return s_instance.Get(); }

    void OnClick() override;
    /// Shows the effect at a picture point, as a touch there would.
    void PlayAt(glm::vec2 screenPoint, Engine::UICamera& through);

protected:
    void OnCreate() override;

private:
    Engine::SceneObject& HierarchyRoot();

    static Engine::Handle<ScreenInputEffects> s_instance;
};

} // namespace Scripts
