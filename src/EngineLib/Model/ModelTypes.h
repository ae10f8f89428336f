#pragma once
/// The model-context component types that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> ModelComponentTypes();

} // namespace EngineLib
