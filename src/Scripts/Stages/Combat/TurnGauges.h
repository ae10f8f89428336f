#pragma once
/// The turn gauges the HUD shows, one per leader in the order the leaders
/// were first seen: what each gauge shows now, where it goes next, and how
/// long the fill takes.
///
/// At a turn's start every gauge moves only as far as the fastest leader's
/// share of its move, so the leader whose turn it is reaches the end first;
/// the fill lasts in proportion to the remaining distance and the leader's
/// speed, never longer than the maximum. Single-precision, as the HUD shows.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Scripts
{

struct LeaderTurnState
{
    std::int32_t current = 0;
    std::int32_t target = 0;
    std::int32_t speed = 1;
    float percentTraveled = 1.0F;
};

class TurnGauges
{
public:
    struct Display
    {
        std::int64_t leaderId = 0;
        float turnPercent = 0.0F;
        float turnPercentPrevious = 0.0F;
        float turnDuration = 0.0F;
    };
    struct TurnStart
    {
        std::vector<Display> displays;
        float timeTarget = 0.0F;
    };

    void Configure(std::int32_t speedTargetPerTurn, float turnMaximumSeconds, float speedStandard);
    /// A leader's gauge value; a new leader needs its speed, and without one nothing is kept (false).
    bool Progress(std::int64_t leaderId, std::int32_t turnProgress, std::optional<std::int32_t> speed);
    /// Sets a known leader's gauge at once; null for a leader without a gauge.
    std::optional<Display> ProgressInstant(std::int64_t leaderId, std::int32_t turnProgress);
    /// Moves every gauge for the start of a turn. `hasContext` says which leaders' HUD widgets are there; the
    /// move stops at the first leader without one, whose result then has no time to wait.
    TurnStart Start(const std::function<bool(std::int64_t)>& hasContext);
    const LeaderTurnState* Find(std::int64_t leaderId) const;
    void Clear() { m_states.clear(); }
    std::int32_t speedTargetPerTurn() const { return m_speedTargetPerTurn; }

private:
    std::vector<std::pair<std::int64_t, LeaderTurnState>> m_states;
    std::int32_t m_speedTargetPerTurn = 100;
    float m_turnMaximumSeconds = 2.5F;
    float m_speedStandard = 30.0F;
};

} // namespace Scripts
