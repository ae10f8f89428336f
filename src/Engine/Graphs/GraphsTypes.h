#pragma once
/// The component types of the graphs folder, for a ComponentRegistry.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Engine
{

std::span<const ComponentTypeGetter> GraphComponentTypes();

} // namespace Engine
