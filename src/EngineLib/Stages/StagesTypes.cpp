#include "EngineLib/Stages/StagesTypes.h"

#include "EngineLib/Stages/BoneCollection.h"
#include "EngineLib/Stages/CameraModifiers.h"
#include "EngineLib/Stages/CharacterRenderer.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> StageComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &CharacterRenderer::StaticComponentType,
        &BoneCollection::StaticComponentType,
        &CameraModifierPanner::StaticComponentType,
        &CameraModifierZoom::StaticComponentType,
        &LookAt::StaticComponentType,
        &RenderQueueModifier::StaticComponentType,
        &TurnOffOnStart::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
