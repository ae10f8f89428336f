/*
 * Works out how far each leader's turn gauge moves and how long the fill takes. Progress records
 * where a gauge is heading, and Start turns those targets into displays and makes them the current
 * values; ProgressInstant skips the fill. They share one list of states, searched by leader id.
 * Configure's turn target is a divisor in both Start and ProgressInstant, so it must not be 0.
 */
#include "Scripts/Stages/Combat/TurnGauges.h"

#include <algorithm>
#include <functional>

#include "CoreLib/Math/Arithmetic.h"

namespace Scripts
{

void TurnGauges::Configure(std::int32_t speedTargetPerTurn, float turnMaximumSeconds, float speedStandard)
{
    m_speedTargetPerTurn = speedTargetPerTurn;
    m_turnMaximumSeconds = turnMaximumSeconds;
    m_speedStandard = speedStandard;
}

// The pointer goes into the vector, so it is good until Progress adds a leader or Clear runs.
const LeaderTurnState* TurnGauges::Find(std::int64_t leaderId) const
{
    for (const auto& [id, state] : m_states)
    {
        if (id == leaderId)
        {
            return &state;
        }
    }
    return nullptr;
}

bool TurnGauges::Progress(std::int64_t leaderId, std::int32_t turnProgress, std::optional<std::int32_t> speed)
{
    if (auto* state = const_cast<LeaderTurnState*>(Find(leaderId)))
    {
        // `current` stays as it was, so Start can fill from the old value to this one. A speed
        // passed for a known leader is ignored.
        state->target = turnProgress;
        return true;
    }
    if (!speed.has_value())
    {
        return false;
    }
    m_states.emplace_back(leaderId, LeaderTurnState{turnProgress, turnProgress, *speed, 1.0F});
    return true;
}

std::optional<TurnGauges::Display> TurnGauges::ProgressInstant(std::int64_t leaderId, std::int32_t turnProgress)
{
    auto* state = const_cast<LeaderTurnState*>(Find(leaderId));
    if (state == nullptr)
    {
        return std::nullopt;
    }
    state->target = turnProgress;
    state->current = turnProgress;
    const float percent = static_cast<float>(turnProgress) / static_cast<float>(m_speedTargetPerTurn);
    return Display{leaderId, percent, percent, 0.0F};
}

TurnGauges::TurnStart TurnGauges::Start(const std::function<bool(std::int64_t)>& hasContext)
{
    const auto speedTarget = static_cast<float>(m_speedTargetPerTurn);
    float shortestPercentTraveled = 1.0F;
    TurnStart result;
    result.timeTarget = m_turnMaximumSeconds;
    for (auto& [id, state] : m_states)
    {
        if (state.target >= m_speedTargetPerTurn)
        {
            const float remaining = speedTarget - static_cast<float>(state.current);
            // The share of its move a leader needs to reach the end: from 80 to 120 with the end
            // at 100, it is 20 / 40 = 0.5.
            state.percentTraveled = remaining / static_cast<float>(state.target - state.current);
            // A leader that lands exactly on the end (a share of 1) sets the time too: a lone leader of speed 30
            // at 80 fills in half a second, not in the maximum.
            if (state.percentTraveled <= shortestPercentTraveled)
            {
                shortestPercentTraveled = state.percentTraveled;
                // With a maximum of 2.5, a target of 100 and a standard of 30, a leader of speed
                // 10 starting at 0 would need 7.5 seconds and is held to 2.5.
                result.timeTarget = std::min((m_turnMaximumSeconds / speedTarget) * remaining *
                                                 (m_speedStandard / static_cast<float>(state.speed)),
                                             m_turnMaximumSeconds);
            }
            state.target = m_speedTargetPerTurn;
        }
        else if (state.target < state.current)
        {
            // A target below the current value means the gauge has begun again, so going from 100
            // to 20 shows as a fill from 0 to 20.
            state.current = 0;
        }
    }
    // A second pass, because the shortest share is known only after all leaders have been seen.
    for (auto& [id, state] : m_states)
    {
        if (!hasContext(id))
        {
            result.timeTarget = 0.0F;
            return result;
        }
        if (shortestPercentTraveled < state.percentTraveled && state.percentTraveled > 0.0F)
        {
            // The share is taken in double: in single precision 100/120 of 60 rounds up to 50, where the gauge
            // must stop at 49, short of the fastest leader's end.
            const double share = static_cast<double>(shortestPercentTraveled) *
                                 static_cast<double>(state.target - state.current) /
                                 static_cast<double>(state.percentTraveled);
            state.target = state.current + Core::Math::Saturate<std::int32_t>(std::trunc(share));
        }
        result.displays.push_back(Display{id, static_cast<float>(state.target) / speedTarget,
                                          static_cast<float>(state.current) / speedTarget, result.timeTarget});
        state.current = state.target;
    }
    return result;
}

} // namespace Scripts
