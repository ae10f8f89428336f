#pragma once
/// The component types of the combat stage and its HUD, for the templates.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> CombatComponentTypes();

} // namespace Scripts
