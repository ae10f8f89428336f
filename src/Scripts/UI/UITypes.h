#pragma once
/// The component types of the game's user interface that templates may name,
/// and the registry of every component type the game's templates and clones use.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> UIComponentTypes();

/// The engine's, the engine library's, the views' and the game's types, filled once.
const Engine::ComponentRegistry& GameComponentRegistry();

} // namespace Scripts
