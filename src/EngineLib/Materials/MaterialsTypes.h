#pragma once
/// The palette components that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> MaterialComponentTypes();

} // namespace EngineLib
