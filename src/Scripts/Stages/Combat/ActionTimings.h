#pragma once
/// How long one action's visuals take, worked out on the fight's worker
/// before anything is shown: the attacker's run forward and back, its attack
/// animation, a forced delay, a projectile's flight and the wait behind the
/// previous action. The whole (`totalSimWait`, milliseconds, each part
/// truncated on its own) holds the worker at its next frame tick; the result
/// in seconds staggers the next action of the same turn.

#include <cstdint>
#include <string>

#include "CoreLib/Context/ContextContainer.h"
#include "Scripts/Stages/Combat/AestheticCache.h"

namespace Scripts
{

struct ActionTimings
{
    /// The assumed flight distance of every projectile.
    static constexpr float CONSTANT_DISTANCE = 3.0F;

    float animTime = 0.0F;
    float movingTime = 0.0F;
    float forcedDelay = 0.0F;
    float vfxProjectileTime = 0.0F;
    bool hasPreviousAnimTime = false;
    float previousAnimTime = 0.0F;
    bool movingAttack = false;
    bool movingReturn = false;
    bool batch = false;
    std::int32_t totalSimWait = 0;
    /// Seconds: attack, run and delay; the run back and the flight are not counted again.
    float result = 0.0F;

    /// Works the timings out from the action's aesthetic, the acting entity's (`sourceName` for the log), the
    /// copy of the event's context and the event's context itself, whose "TotalDelays" staggers batched actions.
    static ActionTimings Compute(const AestheticDictionary& action, const AestheticDictionary& source,
                                 const std::string& sourceName, const Core::ContextContainer& copy,
                                 Core::ContextContainer& eventContext);
};

} // namespace Scripts
