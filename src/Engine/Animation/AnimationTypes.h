#pragma once
/// The animation component types, for the registry that templates read through.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Engine
{

std::span<const ComponentTypeGetter> AnimationTypes();

} // namespace Engine
