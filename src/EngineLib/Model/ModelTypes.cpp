#include "EngineLib/Model/ModelTypes.h"

#include "EngineLib/Model/ModelContext.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> ModelComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&ModelContext::StaticComponentType};
    return TYPES;
}

} // namespace EngineLib
