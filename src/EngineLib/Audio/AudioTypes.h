#pragma once
/// The game's sound components that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> AudioComponentTypes();

} // namespace EngineLib
