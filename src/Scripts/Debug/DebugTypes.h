#pragma once
/// The component types of the developer tools, for the template library.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> DebugComponentTypes();

} // namespace Scripts
