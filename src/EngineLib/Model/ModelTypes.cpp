/*
 * Lists the getters of the model and context-variable component types; a further type joins by
 * adding its getter to the array.
 */
#include "EngineLib/Model/ModelTypes.h"

#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelContextCopy.h"
#include "EngineLib/Model/ModelContextObserver.h"
#include "EngineLib/Variables/ContextVariables.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> ModelComponentTypes()
{
    // Static storage matters here: the returned span points at the array and does not own it.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &ModelContext::StaticComponentType,           &CopyModelContextTo::StaticComponentType,
        &CopyModelContextValue::StaticComponentType,  &ModelContextObserver::StaticComponentType,
        &SetScriptableComponent::StaticComponentType, &SetScriptableSceneObject::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
