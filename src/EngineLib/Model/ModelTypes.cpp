#include "EngineLib/Model/ModelTypes.h"

#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelContextCopy.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> ModelComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &ModelContext::StaticComponentType,
        &CopyModelContextTo::StaticComponentType,
        &CopyModelContextValue::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
