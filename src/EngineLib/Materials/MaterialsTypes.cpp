/*
 * Lists the palette component's type getter in a static table, which outlives the span that points
 * to it.
 */
#include "EngineLib/Materials/MaterialsTypes.h"

#include "EngineLib/Materials/SpriteRendererExtensions.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> MaterialComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&ColorPaletteController::StaticComponentType};
    return TYPES;
}

} // namespace EngineLib
