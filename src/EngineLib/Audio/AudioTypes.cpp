#include "EngineLib/Audio/AudioTypes.h"

#include "EngineLib/Audio/AudioManager.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> AudioComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&AudioTrigger::StaticComponentType};
    return TYPES;
}

} // namespace EngineLib
