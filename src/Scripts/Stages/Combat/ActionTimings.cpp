/*
 * Adds an action's parts up twice: in whole milliseconds for the worker's wait and in seconds for
 * the result. Flags, delay and projectile speed come from the action's aesthetic, the animation
 * and run times from the acting entity's. The order of the sums matters, because the scaling
 * factor reaches only what was added before it.
 */
#include "Scripts/Stages/Combat/ActionTimings.h"

#include <cmath>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"

namespace Scripts
{

namespace
{
std::int32_t Milliseconds(float seconds)
{
    // Truncates rather than rounds: 0.35F is stored slightly below 0.35, so it gives 349 and not
    // 350.
    return Core::Math::Saturate<std::int32_t>(std::trunc(static_cast<double>(seconds) * 1000.0));
}

float RequiredTime(const AestheticDictionary& source, std::string_view key, const std::string& sourceName)
{
    float value = 0.0F;
    if (!AestheticCache::TryGetFloat(source, key, value))
    {
        // A missing time is logged and counts as zero, so the fight goes on without that part.
        Core::Debug::LogError(std::string(key) + " required, missing on aesthetic [" + sourceName + "]");
        return 0.0F;
    }
    return value;
}

float ContextFloat(const Core::ContextContainer& context, std::string_view key, bool& present)
{
    const Core::Value* value = context.Find(Core::GetID(key));
    // `present` tells that the key exists, even when its value cannot be converted and 0 is
    // returned.
    present = value != nullptr;
    if (value == nullptr)
    {
        return 0.0F;
    }
    auto converted = Core::ConvertValue<float>(*value);
    return converted.Ok() ? converted.value : 0.0F;
}
} // namespace

ActionTimings ActionTimings::Compute(const AestheticDictionary& action, const AestheticDictionary& source,
                                     const std::string& sourceName, const Core::ContextContainer& copy,
                                     Core::ContextContainer& eventContext)
{
    ActionTimings timings;
    std::int32_t wait = 0;
    if (!AestheticCache::GetString(action, "animBool").empty())
    {
        timings.animTime = RequiredTime(source, "animTime", sourceName);
        wait += Milliseconds(timings.animTime);
    }
    timings.movingAttack = AestheticCache::GetBool(action, "movingAttack");
    timings.movingReturn = AestheticCache::GetBool(action, "movingReturn");
    if (timings.movingAttack)
    {
        timings.movingTime = RequiredTime(source, "movingAttackTime", sourceName);
        wait += Milliseconds(timings.movingTime);
    }
    if (timings.movingReturn)
    {
        // Both directions share one time, read here only if the run forward has not set it. A time
        // of 0.3 with both flags adds 300 twice.
        if (timings.movingTime == 0.0F)
        {
            timings.movingTime = RequiredTime(source, "movingAttackTime", sourceName);
        }
        wait += Milliseconds(timings.movingTime);
    }
    timings.batch = AestheticCache::GetBool(action, "batch");
    if (AestheticCache::TryGetFloat(action, "delay", timings.forcedDelay))
    {
        wait += Milliseconds(timings.forcedDelay);
        if (timings.batch)
        {
            bool present = false;
            const float prior = ContextFloat(eventContext, "TotalDelays", present);
            // The wait above took only this action's own delay. With 0.5 already in the context
            // and a delay of 0.2, the visuals are held back 0.7 seconds while the wait grew by
            // 200.
            timings.forcedDelay += prior;
            eventContext.Set(Core::GetID("TotalDelays"), Core::Value(prior + timings.forcedDelay));
        }
    }
    float speed = 0.0F;
    if (AestheticCache::TryGetFloat(action, "vfxProjectileSpeed", speed))
    {
        timings.vfxProjectileTime = CONSTANT_DISTANCE / speed;
        wait += Milliseconds(timings.vfxProjectileTime);
    }
    float factor = 0.0F;
    if (AestheticCache::TryGetFloat(action, "nextActionTime", factor))
    {
        // Scales the parts so far, while the previous animation is added unscaled below: 1800 with
        // a factor of 0.5 and a previous time of 0.25 gives 900 + 250 = 1150.
        wait = Core::Math::Saturate<std::int32_t>(std::trunc(static_cast<double>(wait) * factor));
    }
    timings.previousAnimTime = ContextFloat(copy, "PreviousAnimTime", timings.hasPreviousAnimTime);
    if (timings.hasPreviousAnimTime)
    {
        wait += Milliseconds(timings.previousAnimTime);
    }
    timings.totalSimWait = wait;
    timings.result = timings.animTime + timings.movingTime + timings.forcedDelay;
    return timings;
}

} // namespace Scripts
