#pragma once
/// The widget toolkit's component types, for the registry that templates read through.

#include <span>

#include "Engine/Templates/ComponentType.h"

namespace Engine
{

std::span<const ComponentTypeGetter> WidgetTypes();

} // namespace Engine
