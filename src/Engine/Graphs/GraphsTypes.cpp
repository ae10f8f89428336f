/*
 * Hands out the folder's component type getters as a span over a static array.
 */
#include "Engine/Graphs/GraphsTypes.h"

#include "Engine/Graphs/GraphOwner.h"

namespace Engine
{

std::span<const ComponentTypeGetter> GraphComponentTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {&Graphs::GraphOwner::StaticComponentType};
    return TYPES;
}

} // namespace Engine
