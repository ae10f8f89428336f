#pragma once
/// The speed gauges of a combat's leaders: which leader acts next, and by
/// how much every gauge moves before it does.
///
/// Each frame every leader that can act advances by the same number of its
/// own speed steps, the fewest that bring some gauge to the target. All of it
/// is 32-bit signed arithmetic that wraps, as the server's does, and leaders
/// are walked strictly in the combat's leader order.

#include <cstdint>
#include <optional>
#include <span>

namespace Quarrin::Simulation
{

struct LeaderGauge
{
    /// "TurnProgress" of the leader's context.
    std::int32_t progress = 0;
    /// The leader's "Speed" stat, narrowed to 32 bits.
    std::int32_t speed = 0;
    /// At least one of the leader's units still has health.
    bool canAct = false;
};

struct GaugeAdvance
{
    /// The leader that acts, as an index into the gauges; none when no gauge reached the target.
    std::optional<std::size_t> actingLeader;
    /// How far the acting gauge went past the target: the acting leader starts its next wait from here.
    std::int32_t bestOverflow = 0;
};

class TurnGauge
{
public:
    /// No leader can act: the step that the frame takes then.
    static constexpr std::int32_t NO_STEP = 2147483647;

    /// The number of speed steps until the first leader reaches `target`; a leader already there needs none.
    /// A speed of 0 waits one step (the quotient is 0), so a stalled leader never divides by zero.
    static std::int32_t FrameStep(std::span<const LeaderGauge> gauges, std::int32_t target);

    /// Moves every gauge that can act by `step` of its speed and picks the leader furthest past `target`.
    /// `onAdvanced` runs for each moved gauge, in order, once its leader's candidacy is settled.
    template <typename OnAdvanced>
    static GaugeAdvance Advance(std::span<LeaderGauge> gauges, std::int32_t target, std::int32_t step,
                                OnAdvanced&& onAdvanced)
    {
        GaugeAdvance result;
        for (std::size_t i = 0; i < gauges.size(); ++i)
        {
            LeaderGauge& gauge = gauges[i];
            if (!gauge.canAct)
            {
                continue;
            }
            AdvanceOne(gauge, target, step, i, result);
            onAdvanced(i);
        }
        return result;
    }

private:
    static void AdvanceOne(LeaderGauge& gauge, std::int32_t target, std::int32_t step, std::size_t index,
                           GaugeAdvance& result);
};

} // namespace Quarrin::Simulation
