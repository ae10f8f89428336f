#include "Scripts/Debug/DebugTypes.h"

#include "Scripts/Debug/DebugAddToInventory.h"
#include "Scripts/Debug/DebugWidgets.h"
#include "Scripts/Debug/FPSCounter.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> DebugComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &FPSCounter::StaticComponentType,
        &DebugAddToInventory::StaticComponentType,
        &DebugObject::StaticComponentType,
        &DebugToggleCombatSkipAnimations::StaticComponentType,
        &SecretCodeInterpreter::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scripts
