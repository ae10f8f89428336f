#include "SharedLib/Combat/CombatPauseSignal.h"

#include "CoreLib/Tasks/WorldLock.h"

namespace Quarrin::Simulation
{

bool CombatPauseSignal::SetPaused(bool pause)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_paused == pause)
        {
            return false;
        }
        m_paused = pause;
    }
    m_changed.notify_all();
    return true;
}

bool CombatPauseSignal::IsPaused() const
{
    const std::lock_guard lock(m_mutex);
    return m_paused;
}

bool CombatPauseSignal::SetHeld(bool hold)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_held == hold)
        {
            return false;
        }
        m_held = hold;
    }
    m_changed.notify_all();
    return true;
}

bool CombatPauseSignal::IsHeld() const
{
    const std::lock_guard lock(m_mutex);
    return m_held;
}

void CombatPauseSignal::ForceEnd()
{
    {
        const std::lock_guard lock(m_mutex);
        m_forcedEnd = true;
    }
    m_changed.notify_all();
}

bool CombatPauseSignal::IsForcedEnd() const
{
    const std::lock_guard lock(m_mutex);
    return m_forcedEnd;
}

bool CombatPauseSignal::WaitWhilePaused()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!Stopped() || m_forcedEnd)
        {
            return !m_forcedEnd;
        }
    }
    // The world lock is given up before this one is taken and taken back after this one is let go: the main
    // thread holds the world lock when it pauses or ends the combat, so a sleeper must never hold both.
    const Core::WorldLock::Released released;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !Stopped() || m_forcedEnd; });
    }
    return !IsForcedEnd();
}

} // namespace Quarrin::Simulation
