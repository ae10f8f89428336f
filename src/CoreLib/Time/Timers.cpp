/*
 * Keeps pending callbacks in an ordered map under a mutex. Scheduling inserts an entry, and a pump
 * takes the earliest due one again and again until none is left.
 */
#include "CoreLib/Time/Timers.h"

#include "CoreLib/Log/Debug.h"

namespace Core
{

void Timers::After(std::int64_t milliseconds, std::function<void()> callback)
{
    const std::int64_t due = m_clock->SteadyMilliseconds() + (milliseconds > 0 ? milliseconds : 0);
    const std::scoped_lock guard(m_mutex);
    m_due.emplace(std::make_pair(due, m_nextOrder++), std::move(callback));
}

int Timers::RunDue()
{
    int ran = 0;
    for (;;)
    {
        std::function<void()> callback;
        {
            const std::scoped_lock guard(m_mutex);
            if (m_due.empty() || m_due.begin()->first.first > m_clock->SteadyMilliseconds())
            {
                return ran;
            }
            // The entry leaves the map under the lock but is called after its release, so a
            // callback can schedule another without deadlocking on the mutex.
            callback = std::move(m_due.begin()->second);
            m_due.erase(m_due.begin());
        }
        // Counted before the call, so a callback that throws is included.
        ++ran;
        try
        {
            callback();
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
    }
}

int Timers::PendingCount() const
{
    const std::scoped_lock guard(m_mutex);
    return static_cast<int>(m_due.size());
}

Task<> Delay(Timers& timers, std::int64_t milliseconds)
{
    TaskSource<> source;
    // The callback holds its own copy of the source, since the local one is gone before a later
    // pump completes the task.
    timers.After(milliseconds, [source]() mutable { source.TrySetResult(); });
    return source.GetTask();
}

} // namespace Core
