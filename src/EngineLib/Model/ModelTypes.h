#pragma once
/// The component types of model contexts and shared variables that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> ModelComponentTypes();

} // namespace EngineLib
