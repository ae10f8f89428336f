/*
 * Lists the sound component types in a static array, so the span handed out stays valid after the
 * call returns.
 */
#include "EngineLib/Audio/AudioTypes.h"

#include "EngineLib/Audio/AudioHandler.h"
#include "EngineLib/Audio/AudioManager.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> AudioComponentTypes()
{
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&AudioHandler::StaticComponentType,
                                                            &AudioTrigger::StaticComponentType};
    return TYPES;
}

} // namespace EngineLib
