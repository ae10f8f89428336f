#include "Scripts/UI/Widgets/ScreenInputEffects.h"

#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UICamera.h"
#include "Scripts/UI/UITypes.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ScreenInputEffects, "Scripts.ScreenInputEffects", Engine::Component,
                         QUARRIN_FIELDS(Field<&ScreenInputEffects::enableOnTouchVFX>("enableOnTouchVFX", 0),
                                        Field<&ScreenInputEffects::camera>("camera", 0),
                                        Field<&ScreenInputEffects::OnTouchVFXTemplate>("OnTouchVFXTemplate", 0)),
                         QUARRIN_OPERATIONS())

Engine::Handle<ScreenInputEffects> ScreenInputEffects::s_instance;

void ScreenInputEffects::OnCreate()
{
    if (!s_instance)
    {
        s_instance = HandleAs<ScreenInputEffects>();
    }
    Engine::SceneObject* source = OnTouchVFXTemplate.Get();
    if (_onTouchVFXInstance || source == nullptr)
    {
        return;
    }
    Engine::SceneObject* root = &Object();
    while (root->Parent() != nullptr)
    {
        root = root->Parent();
    }
    Engine::SceneObject& effect = Engine::CloneObject(*source, root, GameComponentRegistry());
    effect.SetActive(false);
    effect.SetName("OnTouchVFX");
    effect.GetTransform().SetLocalScale(glm::vec3(1.0F));
    _onTouchVFXInstance = effect.GetHandle();
    if (auto* particles = effect.GetComponentInChildren<Engine::ParticleSystem>(true))
    {
        _ps = particles->HandleAs<Engine::ParticleSystem>();
    }
}

void ScreenInputEffects::OnClick()
{
    const Engine::UIEventData* event = Engine::UICamera::Current();
    // Pointer 0 is the mouse; touches count from 1.
    if (event == nullptr || event->pointerId == 0)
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
