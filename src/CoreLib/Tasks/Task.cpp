/*
 * Carries a task from running to ended and tells those who wait for it. An outcome is stored
 * first, then Publish derives the status, makes it visible and runs the stored callbacks on the
 * publishing thread. Blocking waits and WhenAll are both built on those callbacks.
 */
#include "CoreLib/Tasks/Task.h"

#include <condition_variable>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/WorldLock.h"

namespace Core
{
namespace Detail
{
namespace
{
TaskStatus StatusOf(const std::exception_ptr& error)
{
    if (!error)
    {
        return TaskStatus::RanToCompletion;
    }
    try
    {
        std::rethrow_exception(error);
    }
    catch (const TaskCanceled&)
    {
        return TaskStatus::Canceled;
    }
    catch (...)
    {
        return TaskStatus::Faulted;
    }
}

struct Blocker
{
    std::mutex mutex;
    std::condition_variable signalled;
    bool done = false;
};
} // namespace

TaskStateBase::~TaskStateBase()
{
    if (Status() == TaskStatus::Faulted && !m_observed.load(std::memory_order_relaxed))
    {
        Debug::LogException(m_error);
    }
}

bool TaskStateBase::AddContinuation(std::function<void()> callback)
{
    // Publish changes the status under this same mutex, so a callback is either stored in time to
    // be run or refused here, never lost between the two.
    const std::scoped_lock guard(m_mutex);
    if (IsEnded())
    {
        return false;
    }
    m_continuations.push_back(std::move(callback));
    return true;
}

void TaskStateBase::OnEnded(std::function<void()> callback)
{
    if (!AddContinuation(callback))
    {
        callback();
    }
}

void TaskStateBase::Publish()
{
    const TaskStatus status = StatusOf(m_error);
    std::vector<std::function<void()>> continuations;
    {
        const std::scoped_lock guard(m_mutex);
        // Moves the callbacks out so that they run without the mutex; one that calls back into
        // this task would otherwise deadlock.
        continuations.swap(m_continuations);
        // The release store pairs with the acquire load in Status: a thread that sees the task
        // ended also sees its value and error.
        m_status.store(status, std::memory_order_release);
    }
    for (std::function<void()>& continuation : continuations)
    {
        continuation();
    }
}

void TaskStateBase::Wait()
{
    if (IsEnded())
    {
        return;
    }
    // Shared with the callback, because the waiter may see done and return before the ending
    // thread has reached notify_all.
    auto blocker = std::make_shared<Blocker>();
    const bool pending = AddContinuation(
        [blocker]
        {
            {
                const std::scoped_lock guard(blocker->mutex);
                blocker->done = true;
            }
            blocker->signalled.notify_all();
        });
    if (!pending)
    {
        return;
    }
    // Declared before the guard and so destroyed after it: the blocker's mutex is already free
    // when this object's destructor runs.
    const WorldLock::Released released;
    std::unique_lock guard(blocker->mutex);
    blocker->signalled.wait(guard, [&] { return blocker->done; });
}

} // namespace Detail

namespace Tasks
{

Task<> WhenAll(std::vector<Task<>> tasks)
{
    struct Join
    {
        std::mutex mutex;
        std::size_t remaining = 0;
        std::vector<Task<>> tasks;
        TaskSource<> source;
    };
    auto join = std::make_shared<Join>();
    // The extra one is this function's own arrival, made after the loop. Two tasks give 3, so the
    // join cannot finish while callbacks are still being added; an empty list gives 1 and ends at
    // once.
    join->remaining = tasks.size() + 1;
    join->tasks = std::move(tasks);
    auto arrive = [join]
    {
        {
            const std::scoped_lock guard(join->mutex);
            if (--join->remaining > 0)
            {
                return;
            }
        }
        // Only the last arrival gets here, when all tasks have ended. The scan stops at the first
        // error in list order, and a TaskCanceled found first makes the result cancelled.
        for (const Task<>& task : join->tasks)
        {
            if (const std::exception_ptr error = task.Exception())
            {
                join->source.TrySetException(error);
                return;
            }
        }
        join->source.TrySetResult();
    };
    for (const Task<>& task : join->tasks)
    {
        task.OnEnded(arrive);
    }
    Task<> result = join->source.GetTask();
    arrive();
    return result;
}

} // namespace Tasks
} // namespace Core
