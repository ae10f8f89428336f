#pragma once
/// The stage helper components that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> StageComponentTypes();

} // namespace EngineLib
