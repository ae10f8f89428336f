/*
 * Runs posted jobs on a fixed set of worker threads fed from one queue. Post appends a job and
 * wakes a worker, which takes the oldest one and runs it outside the queue's mutex, under the
 * world lock if the job asks for it. Thread-local variables tell code inside a job which pool and
 * access it has, which is how a suspending coroutine finds its way back.
 */
#include "CoreLib/Tasks/ThreadPool.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/WorldLock.h"

namespace Core
{
namespace
{
thread_local ThreadPool* t_pool = nullptr;
thread_local WorldAccess t_access = WorldAccess::Locked;
} // namespace

ThreadPool::ThreadPool(int threadCount)
{
    const int count = std::max(1, threadCount);
    m_threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        m_threads.emplace_back([this] { WorkerLoop(); });
    }
}

ThreadPool::~ThreadPool()
{
    {
        // Set under the mutex so that a worker between testing the condition and going to sleep
        // cannot miss the wake-up.
        const std::scoped_lock guard(m_mutex);
        m_stopping = true;
    }
    m_posted.notify_all();
    for (std::thread& thread : m_threads)
    {
        thread.join();
    }
}

ThreadPool& ThreadPool::Shared()
{
    // Never destroyed: workers may still be finishing jobs while static objects
    // go away at exit.
    static ThreadPool* const pool = []
    {
        const int hardware = static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0 when the count is unknown, which gives 2 workers here;
        // 16 gives 8.
        return new ThreadPool(std::clamp(hardware, 2, 8));
    }();
    return *pool;
}

ThreadPool* ThreadPool::CurrentPool()
{
    return t_pool;
}

WorldAccess ThreadPool::CurrentAccess()
{
    return t_access;
}

void ThreadPool::Post(std::function<void()> work, WorldAccess access)
{
    {
        const std::scoped_lock guard(m_mutex);
        m_jobs.push_back({std::move(work), access});
    }
    m_posted.notify_one();
}

bool ThreadPool::Idle()
{
    const std::scoped_lock guard(m_mutex);
    return m_jobs.empty() && m_running == 0;
}

void ThreadPool::WorkerLoop()
{
    t_pool = this;
    for (;;)
    {
        Job job;
        {
            std::unique_lock guard(m_mutex);
            m_posted.wait(guard, [&] { return m_stopping || !m_jobs.empty(); });
            // Stopping drains the queue first: a queued job may be the resumption
            // of a coroutine, and dropping it would leak its frame.
            if (m_jobs.empty())
            {
                // The wait ended with no job left, so the pool must be stopping.
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Counted in the same locked step as the removal, so Idle cannot miss a job that has
            // left the queue but not yet run.
            ++m_running;
        }
        // Set before the job runs, because a wait begun inside it copies this value for its
        // resumption.
        t_access = job.access;
        try
        {
            if (job.access == WorldAccess::Locked)
            {
                const WorldLock::Guard world;
                job.work();
            }
            else
            {
                job.work();
            }
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
        // Declared after the job, so it unlocks before the job's captures are destroyed; their
        // destructors may then post to this pool.
        const std::scoped_lock guard(m_mutex);
        --m_running;
    }
}

} // namespace Core
