/*
 * Lists the particle code's one component type as a span over an array with static lifetime.
 */
#include "Engine/Particles/ParticlesTypes.h"

#include "Engine/Particles/ParticleSystem.h"

namespace Engine
{

std::span<const ComponentTypeGetter> ParticleComponentTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {
        &ParticleSystem::StaticComponentType,
    };
    return TYPES;
}

} // namespace Engine
