#pragma once
/// The component types of the start-up and the stages that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> BootComponentTypes();

} // namespace Scripts
