#pragma once
/// The pause and the forced end of a running combat, shared between the
/// main thread (which sets them) and the combat's worker (which waits on them).
///
/// The worker never polls: it sleeps until the pause is lifted or the combat
/// is forced to end, whichever comes first, and gives up the world lock while
/// it sleeps. Once forced to end, no wait blocks again.

#include <condition_variable>
#include <mutex>

namespace Quarrin::Simulation
{

class CombatPauseSignal
{
public:
    /// Stores the flag; true when it changed.
    bool SetPaused(bool pause);
    bool IsPaused() const;
    /// Lifts every wait for good.
    void ForceEnd();
    bool IsForcedEnd() const;

    /// Returns at once unless paused; otherwise blocks until unpaused or forced to end, without the world
    /// lock. True when the combat may go on (not forced to end).
    bool WaitWhilePaused();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_paused = false;
    bool m_forcedEnd = false;
};

} // namespace Quarrin::Simulation
