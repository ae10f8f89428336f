/*
 * Holds a fight's worker back by the game clock and carries its queued actions to the thread that
 * drains them. Registered waits are raised to a maximum in an atomic, which FrameTick takes and
 * spends in Block. Block sleeps on a condition variable until AdvanceTo brings the time far enough
 * or WakeAll sets the flag. The queue has its own mutex, apart from the one behind the clock and
 * the flag.
 */
#include "Scripts/Stages/Combat/CombatPacing.h"

#include "CoreLib/Tasks/WorldLock.h"

namespace Scripts
{

void CombatPacing::RegisterWait(std::int32_t milliseconds)
{
    std::int32_t current = m_waitAtEndOfFrame.load();
    // A failed exchange reloads current, so the loop ends once another thread has stored as much
    // or more: with 300 pending, 200 changes nothing and 500 replaces it.
    while (milliseconds > current && !m_waitAtEndOfFrame.compare_exchange_weak(current, milliseconds))
    {
    }
}

void CombatPacing::RaiseBatchTime(float seconds)
{
    float current = m_actionBatchTime.load();
    while (seconds > current && !m_actionBatchTime.compare_exchange_weak(current, seconds))
    {
    }
}

void CombatPacing::FrameTick()
{
    Block(m_waitAtEndOfFrame.exchange(0));
}

void CombatPacing::Block(std::int32_t milliseconds)
{
    if (milliseconds <= 0)
    {
        return;
    }
    if (m_sleeper)
    {
        m_sleeper(milliseconds);
        return;
    }
    const Core::WorldLock::Released released;
    std::unique_lock lock(m_wakeMutex);
    // The deadline is set under the mutex that guards m_now: at 12.0 seconds, a wait of 500 ends
    // once AdvanceTo brings 12.5 or later.
    const double until = m_now + static_cast<double>(milliseconds) / 1000.0;
    m_wake.wait(lock, [this, until] { return m_woken || m_now >= until; });
}

void CombatPacing::AdvanceTo(double seconds)
{
    {
        const std::lock_guard lock(m_wakeMutex);
        m_now = seconds;
    }
    m_wake.notify_all();
}

void CombatPacing::WakeAll()
{
    {
        const std::lock_guard lock(m_wakeMutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

void CombatPacing::Rearm()
{
    const std::lock_guard lock(m_wakeMutex);
    m_woken = false;
}

void CombatPacing::Post(std::function<void()> action)
{
    const std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(action));
}

void CombatPacing::Drain()
{
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(m_queueMutex);
        // Swapping the queue out lets an action post again without deadlock; what it posts waits
        // for the next drain.
        actions.swap(m_queue);
    }
    for (size_t i = 0; i < actions.size(); ++i)
    {
        try
        {
            actions[i]();
        }
        catch (...)
        {
            // The rest goes back in front of whatever was posted meanwhile, and runs on the next drain.
            const std::lock_guard lock(m_queueMutex);
            m_queue.insert(m_queue.begin(), std::make_move_iterator(actions.begin() + static_cast<long>(i) + 1),
                           std::make_move_iterator(actions.end()));
            throw;
        }
    }
}

void CombatPacing::ClearQueue()
{
    const std::lock_guard lock(m_queueMutex);
    m_queue.clear();
}

size_t CombatPacing::QueuedCount() const
{
    const std::lock_guard lock(m_queueMutex);
    return m_queue.size();
}

void CombatPacing::Reset()
{
    m_waitAtEndOfFrame = 0;
}

} // namespace Scripts
