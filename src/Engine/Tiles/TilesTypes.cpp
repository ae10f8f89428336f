/*
 * Lists the tile component types in a static array, so the returned span stays valid.
 */
#include "Engine/Tiles/TilesTypes.h"

#include "Engine/Tiles/TileMap.h"

namespace Engine
{

std::span<const ComponentTypeGetter> TileComponentTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {
        &TileMap::StaticComponentType,
    };
    return TYPES;
}

} // namespace Engine
