#pragma once
/// The helper behaviours that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> BehaviourComponentTypes();

} // namespace EngineLib
