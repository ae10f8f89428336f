#pragma once
/// The device scaling components that templates may name.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> DeviceScalerComponentTypes();

} // namespace EngineLib
