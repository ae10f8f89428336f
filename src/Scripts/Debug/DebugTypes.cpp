/*
 * Gathers the component types of the developer tools into one list. The list is built on the first
 * call and then shared by later callers, who get a view of it.
 */
#include "Scripts/Debug/DebugTypes.h"

#include <vector>

#include "Scripts/Debug/DebugAddToInventory.h"
#include "Scripts/Debug/DebugWidgets.h"
#include "Scripts/Debug/DungeonDebugPanel.h"
#include "Scripts/Debug/FPSCounter.h"
#include "Scripts/Debug/QATestManager.h"
#include "Scripts/DesignTools/ProbabilityTreeDemo.h"

namespace Scripts
{

std::span<const Engine::ComponentTypeGetter> DebugComponentTypes()
{
    // The span points into this vector, so it has to be static: a local one would die on return
    // and leave the caller a dangling view.
    static const std::vector<Engine::ComponentTypeGetter> TYPES = []
    {
        std::vector<Engine::ComponentTypeGetter> types{
            &FPSCounter::StaticComponentType,
            &DebugAddToInventory::StaticComponentType,
            &DebugObject::StaticComponentType,
            &DebugToggleCombatSkipAnimations::StaticComponentType,
            &SecretCodeInterpreter::StaticComponentType,
            &DungeonDebugPanel::StaticComponentType,
            &QATest::StaticComponentType,
            &QATestManifest::StaticComponentType,
        };
        // The demo's types come from their own list and are appended after the ones named here.
        const auto demo = Demo::DemoComponentTypes();
        types.insert(types.end(), demo.begin(), demo.end());
        return types;
    }();
    return TYPES;
}

} // namespace Scripts
