#pragma once
/// The component types of the advisor, for the game's ComponentRegistry.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> AdvisorComponentTypes();

} // namespace Scripts
