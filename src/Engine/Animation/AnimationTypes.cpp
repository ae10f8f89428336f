/*
 * Lists the type getters of Animator and TimelinePlayer in a static array, so the returned span
 * outlives the call.
 */
#include "Engine/Animation/AnimationTypes.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/Timeline.h"

namespace Engine
{

std::span<const ComponentTypeGetter> AnimationTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {&Animator::StaticComponentType,
                                                    &TimelinePlayer::StaticComponentType};
    return TYPES;
}

} // namespace Engine
