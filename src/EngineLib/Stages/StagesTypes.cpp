/*
 * Gathers the stage components' type getters in one constant table and hands it out as a span, so
 * code that needs these types can walk the list without including each component's header.
 */
#include "EngineLib/Stages/StagesTypes.h"

#include "EngineLib/Stages/BoneCollection.h"
#include "EngineLib/Stages/CameraModifiers.h"
#include "EngineLib/Stages/CharacterRenderer.h"
#include "EngineLib/Stages/EnvironmentManager.h"
#include "EngineLib/Stages/GridPartition.h"
#include "EngineLib/Stages/VFXObject.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> StageComponentTypes()
{
    // The array has static storage, so the span stays valid after the return. A new stage
    // component has to be added here to be part of the list.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &CharacterRenderer::StaticComponentType,
        &BoneCollection::StaticComponentType,
        &CameraModifierPanner::StaticComponentType,
        &CameraModifierZoom::StaticComponentType,
        &LookAt::StaticComponentType,
        &RenderQueueModifier::StaticComponentType,
        &TurnOffOnStart::StaticComponentType,
        &VFXObject::StaticComponentType,
        &VFXProjectile::StaticComponentType,
        &GridPartition::StaticComponentType,
        &GridOccupier::StaticComponentType,
        &EnvironmentSpawner::StaticComponentType,
        &EnvironmentPropsManifest::StaticComponentType,
        &EnvironmentManager::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
