#pragma once
/// The sound components that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Engine
{

std::span<const ComponentTypeGetter> AudioComponentTypes();

} // namespace Engine
