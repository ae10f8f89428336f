/*
 * Lists the component types of the helper behaviours in one static table, which callers view
 * without owning.
 */
#include "EngineLib/Behaviours/BehavioursTypes.h"

#include "EngineLib/Behaviours/BehaviourHelper.h"

namespace EngineLib
{

// The view stays valid after the return because the table it points into has static storage.
std::span<const Engine::ComponentTypeGetter> BehaviourComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &BehaviourHelper::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
