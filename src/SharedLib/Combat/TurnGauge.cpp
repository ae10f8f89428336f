#include "SharedLib/Combat/TurnGauge.h"

#include "CoreLib/Math/Arithmetic.h"

namespace Quarrin::Simulation
{

using Core::Math::WrappingAdd;
using Core::Math::WrappingMul;
using Core::Math::WrappingSub;

std::int32_t TurnGauge::FrameStep(std::span<const LeaderGauge> gauges, std::int32_t target)
{
    std::int32_t step = NO_STEP;
    for (const LeaderGauge& gauge : gauges)
    {
        if (!gauge.canAct)
        {
            continue;
        }
        std::int32_t wait = 0;
        if (gauge.progress < target)
        {
            const std::int32_t missing = WrappingSub(target, gauge.progress);
            // The server's quotient, truncated toward zero; a stalled leader (speed 0) would divide by zero
            // there, and counts a quotient of 0 here so the frame still ends.
            std::int32_t quotient = 0;
            if (gauge.speed != 0 && !(missing == INT32_MIN && gauge.speed == -1))
            {
                quotient = missing / gauge.speed;
            }
            wait = WrappingAdd(quotient, std::int32_t{1});
        }
        if (wait < step)
        {
            step = wait;
        }
    }
    return step;
}

void TurnGauge::AdvanceOne(LeaderGauge& gauge, std::int32_t target, std::int32_t step, std::size_t index,
                           GaugeAdvance& result)
{
    gauge.progress = WrappingAdd(gauge.progress, WrappingMul(step, gauge.speed));
    const std::int32_t overflow = WrappingSub(gauge.progress, target);
    // ">=" and not ">": of two leaders equally far past the target the later one acts. The server picks the
    // same leader, and the choice decides whose draws come first for the rest of the fight.
    if (overflow >= 0 && overflow >= result.bestOverflow)
    {
        result.bestOverflow = overflow;
        result.actingLeader = index;
    }
}

} // namespace Quarrin::Simulation
