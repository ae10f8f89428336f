#include "Scripts/UI/Widgets/ScreenInputEffects.h"

#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UICamera.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ScreenInputEffects, "Scripts.ScreenInputEffects", Engine::Component,
                         QUARRIN_FIELDS(Field<&ScreenInputEffects::enableOnTouchVFX>("enableOnTouchVFX", 0),
                                        Field<&ScreenInputEffects::camera>("camera", 0),
                                        Field<&ScreenInputEffects::OnTouchVFXTemplate>("OnTouchVFXTemplate", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
/// Puts the object and everything below it on the layer, so that the camera that draws the buttons draws it too.
void SetLayerBelow(Engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        SetLayerBelow(object.Child(i), layer);
    }
}
} // namespace

Engine::Handle<ScreenInputEffects> ScreenInputEffects::s_instance;
Engine::Handle<Engine::SceneObject> ScreenInputEffects::_onTouchVFXInstance;
Engine::Handle<Engine::ParticleSystem> ScreenInputEffects::_ps;

void ScreenInputEffects::OnCreate()
{
    if (!s_instance)
    {
        s_instance = HandleAs<ScreenInputEffects>();
    }
    if (_onTouchVFXInstance || !OnTouchVFXTemplate.IsSet())
    {
        return;
    }
    Engine::SceneObject* effect = OnTouchVFXTemplate.Instantiate(HierarchyRoot());
    if (effect == nullptr)
    {
        return;
    }
    effect->SetActive(false);
    effect->SetName("OnTouchVFX");
    SetLayerBelow(*effect, Object().Layer());
    effect->GetTransform().SetLocalScale(glm::vec3(1.0F));
    _onTouchVFXInstance = effect->GetHandle();
    if (auto* particles = effect->GetComponentInChildren<Engine::ParticleSystem>(true))
    {
        _ps = particles->HandleAs<Engine::ParticleSystem>();
    }
}

Engine::SceneObject& ScreenInputEffects::HierarchyRoot()
{
    Engine::SceneObject* root = &Object();
    while (root->Parent() != nullptr)
    {
        root = root->Parent();
    }
    return *root;
}

void ScreenInputEffects::OnClick()
{
    // A click is a touch: the desktop's mouse stands in for the finger.
    const Engine::UIEventData* event = Engine::UICamera::Current();
    if (event == nullptr)
    {
        return;
    }
    Engine::UICamera* through = camera ? camera.Get() : event->camera;
    if (through != nullptr)
    {
        PlayAt(event->position, *through);
    }
}

void ScreenInputEffects::PlayAt(glm::vec2 screenPoint, Engine::UICamera& through)
{
    Engine::SceneObject* effect = _onTouchVFXInstance.Get();
    if (!enableOnTouchVFX || effect == nullptr)
    {
        return;
    }
    // A screen is made before it joins the interface's root, so the effect may have been placed under a screen
    // that is hidden now: it follows the press to the root of what was pressed.
    Engine::SceneObject& root = HierarchyRoot();
    if (effect->Parent() != &root)
    {
        effect->SetParent(&root);
        effect->GetTransform().SetLocalScale(glm::vec3(1.0F));
        SetLayerBelow(*effect, Object().Layer());
    }
    effect->GetTransform().SetWorldPosition(through.ScreenToWorld(screenPoint, Object()));
    effect->SetActive(true);
    std::vector<Engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren<Engine::ParticleSystem>(systems, true);
    for (Engine::ParticleSystem* system : systems)
    {
        system->Stop(true);
    }
    for (Engine::ParticleSystem* system : systems)
    {
        system->Play();
    }
}

} // namespace Scripts
