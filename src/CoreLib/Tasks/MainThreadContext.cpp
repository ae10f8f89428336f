/*
 * Keeps one process-wide queue that threads post to and the bound main thread drains in batches.
 * One mutex guards both the queued work and the main thread's id, and is not held while an item
 * runs. A post also wakes WaitForWork, which leaves the items for RunPending.
 */
#include "CoreLib/Tasks/MainThreadContext.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/WorldLock.h"

namespace Core
{
namespace
{
struct MainQueue
{
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> work;
    std::thread::id mainThread;
};

MainQueue& Queue()
{
    // Never destroyed: pool threads, which are never stopped, may still use it while
    // static objects go away at exit.
    static MainQueue* const queue = new MainQueue();
    return *queue;
}
} // namespace

void MainThreadContext::BindCurrentThread()
{
    MainQueue& queue = Queue();
    const std::scoped_lock guard(queue.mutex);
    queue.mainThread = std::this_thread::get_id();
}

void MainThreadContext::Unbind()
{
    MainQueue& queue = Queue();
    const std::scoped_lock guard(queue.mutex);
    // A default id equals no running thread's id, so IsMainThread is then false everywhere.
    queue.mainThread = std::thread::id();
}

bool MainThreadContext::IsMainThread()
{
    MainQueue& queue = Queue();
    const std::scoped_lock guard(queue.mutex);
    return queue.mainThread == std::this_thread::get_id();
}

void MainThreadContext::Post(std::function<void()> work)
{
    MainQueue& queue = Queue();
    {
        const std::scoped_lock guard(queue.mutex);
        queue.work.push_back(std::move(work));
    }
    queue.posted.notify_all();
}

int MainThreadContext::RunPending()
{
    if (!IsMainThread())
    {
        throw std::logic_error("MainThreadContext::RunPending called off the main thread");
    }
    MainQueue& queue = Queue();
    std::deque<std::function<void()>> batch;
    {
        const std::scoped_lock guard(queue.mutex);
        // Taking the whole queue under the lock lets items post without deadlock; what they post
        // lands in the emptied queue for the next call.
        batch.swap(queue.work);
    }
    const WorldLock::Guard world;
    int ran = 0;
    for (std::function<void()>& work : batch)
    {
        // Counted before the call, so an item that throws is included: three items with one
        // failure give 3.
        ++ran;
        try
        {
            work();
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
    }
    return ran;
}

bool MainThreadContext::WaitForWork(std::chrono::milliseconds timeout)
{
    // Destroyed after the guard, so the queue's mutex is free before the world lock is retaken.
    const WorldLock::Released released;
    MainQueue& queue = Queue();
    std::unique_lock guard(queue.mutex);
    // The predicate is tested before sleeping, so work already queued returns true at once.
    return queue.posted.wait_for(guard, timeout, [&] { return !queue.work.empty(); });
}

std::size_t MainThreadContext::PendingCount()
{
    MainQueue& queue = Queue();
    const std::scoped_lock guard(queue.mutex);
    return queue.work.size();
}

} // namespace Core
