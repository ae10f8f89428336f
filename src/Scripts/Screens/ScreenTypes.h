#pragma once
/// The component types of the game's screens that live under Scripts/Screens by subject.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> GameScreenTypes();

} // namespace Scripts
