#pragma once
/// The pause and the forced end of a running combat, shared between the
/// main thread (which sets them) and the combat's worker (which waits on them).
///
/// The worker never polls: it sleeps until the pause is lifted or the combat
/// is forced to end, whichever comes first, and gives up the world lock while
/// it sleeps. Once forced to end, no wait blocks again.
///
/// Two flags pause it. The presentation's pause follows a rule that its owner
/// applies again every frame (the combat is shown and nothing covers it); the
/// developer's hold is set by hand and stays until lifted, whatever that rule
/// says. The combat goes on only while neither is set.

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
    /// Stores the developer's hold; true when it changed.
    bool SetHeld(bool hold);
    bool IsHeld() const;
    /// Lifts every wait for good.
    void ForceEnd();
    bool IsForcedEnd() const;

    /// Returns at once unless paused or held; otherwise blocks until both are lifted or the combat is forced to
    /// end, without the world lock. True when the combat may go on (not forced to end).
    bool WaitWhilePaused();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool Stopped() const { return m_paused || m_held; }

    bool m_paused = false;
    bool m_held = false;
    bool m_forcedEnd = false;
};

} // namespace Quarrin::Simulation
