#pragma once
/// The game's model-bound widgets that templates may name: the collection
/// views and the model controller button.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> ModelViewComponentTypes();

} // namespace Scripts
