#pragma once
/// Decides when a fight has stopped going anywhere.
///
/// Two ways: the team-1 turns after which no leader's surviving health fell
/// below its lowest so far reach the rounds limit, counted over the whole
/// fight; or the frames fail (or no leader can reach its gauge any more) so
/// many times in a row that the fight can never end by itself.

#include <cstdint>
#include <map>

namespace Quarrin::Simulation
{

class StalemateWatch
{
public:
    /// Frames in a row that may fail or find no acting leader before the fight is called a stalemate.
    static constexpr std::int32_t FRUITLESS_FRAME_LIMIT = 1000;

    explicit StalemateWatch(std::int32_t roundsLimit) : m_roundsLimit(roundsLimit) {}

    /// The fight reads its limit only after the opening events, so the ledger may be filled before it is known.
    void SetRoundsLimit(std::int32_t roundsLimit) { m_roundsLimit = roundsLimit; }
    /// True when the last frame-count limit was reached rather than the rounds limit.
    bool FruitlessFramesReached() const { return m_fruitlessFrames >= FRUITLESS_FRAME_LIMIT; }

    /// The surviving health a leader enters the fight with. Leaders that share an instance id share one
    /// entry, and the last one recorded stands.
    void Open(std::int64_t leaderId, double survivingHealth) { m_lowestSurvivingHealth[leaderId] = survivingHealth; }
    /// True, and the new low is kept, when the leader's surviving health fell below its lowest so far. A rise
    /// (healing) is not progress and is not kept either.
    bool RecordProgress(std::int64_t leaderId, double survivingHealth);

    /// One team-1 turn without progress. The count is never reset by a later turn with progress: the limit
    /// bounds all such turns of the fight, as the server counts them.
    void CountRound() { ++m_rounds; }
    /// A frame that failed or in which no leader reached its gauge; true once the last limit of them came in a
    /// row.
    bool CountFruitlessFrame() { return ++m_fruitlessFrames >= FRUITLESS_FRAME_LIMIT; }
    void CountFruitfulFrame() { m_fruitlessFrames = 0; }

    bool Reached() const { return m_rounds >= m_roundsLimit || m_fruitlessFrames >= FRUITLESS_FRAME_LIMIT; }
    std::int32_t Rounds() const { return m_rounds; }

private:
    std::int32_t m_roundsLimit;
    std::int32_t m_rounds = 0;
    std::int32_t m_fruitlessFrames = 0;
    /// Looked up by id only, never walked, so the order of its entries cannot show.
    std::map<std::int64_t, double> m_lowestSurvivingHealth;
};

} // namespace Quarrin::Simulation
