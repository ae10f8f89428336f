#pragma once
/// The component types of this folder that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Engine
{

std::span<const ComponentTypeGetter> PhysicsComponentTypes();

} // namespace Engine
