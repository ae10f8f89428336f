#pragma once
/// The key-bound view and variable component types that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace ModelBinding
{

std::span<const Engine::ComponentTypeGetter> ModelBindingComponentTypes();

} // namespace ModelBinding
