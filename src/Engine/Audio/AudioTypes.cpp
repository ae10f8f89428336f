/*
 * Hands out a span over a static table of component type getters, valid for the program's life.
 */
#include "Engine/Audio/AudioTypes.h"

#include "Engine/Audio/AudioSource.h"

namespace Engine
{

std::span<const ComponentTypeGetter> AudioComponentTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {&AudioSource::StaticComponentType};
    return TYPES;
}

} // namespace Engine
