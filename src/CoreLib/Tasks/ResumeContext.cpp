/*
 * Records the thread context in which a coroutine suspends and later resumes it there, while a
 * process-wide registry holds every wait that is still open. Begin captures the context and lists
 * the wait; completion and cancellation then race through Claim, and the winner calls Resume. One
 * mutex guards the list, while an atomic flag in each wait settles the race.
 */
#include "CoreLib/Tasks/ResumeContext.h"

#include <mutex>
#include <vector>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/ThreadPool.h"

namespace Core
{
namespace
{
struct WaitRegistry
{
    std::mutex mutex;
    std::list<std::shared_ptr<PendingWait>> waits;
};

WaitRegistry& Registry()
{
    // Never destroyed: pool threads, which are never stopped, may still use it while
    // static objects go away at exit.
    static WaitRegistry* const registry = new WaitRegistry();
    return *registry;
}
} // namespace

ResumeContext ResumeContext::Current()
{
    if (MainThreadContext::IsMainThread())
    {
        return {Kind::MainThread, nullptr, WorldAccess::Locked};
    }
    if (ThreadPool* pool = ThreadPool::CurrentPool())
    {
        return {Kind::Pool, pool, ThreadPool::CurrentAccess()};
    }
    return {};
}

void ResumeContext::Resume(std::coroutine_handle<> handle) const
{
    switch (kind)
    {
    case Kind::MainThread:
        MainThreadContext::Post([handle] { handle.resume(); });
        return;
    case Kind::Pool:
        pool->Post([handle] { handle.resume(); }, access);
        return;
    case Kind::Inline:
        // Runs the coroutine on the caller's stack until it next suspends or ends, so this call
        // may take as long as that code does.
        handle.resume();
        return;
    }
}

std::shared_ptr<PendingWait> PendingWait::Begin(std::coroutine_handle<> handle)
{
    auto wait = std::make_shared<PendingWait>(handle, ResumeContext::Current());
    WaitRegistry& registry = Registry();
    const std::scoped_lock guard(registry.mutex);
    // The wait keeps its own list position, so Claim can erase it without a search. Both are set
    // under the lock, before CancelAll can see the entry.
    wait->m_entry = registry.waits.insert(registry.waits.end(), wait);
    return wait;
}

bool PendingWait::Claim()
{
    if (m_claimed.exchange(true, std::memory_order_acq_rel))
    {
        return false;
    }
    WaitRegistry& registry = Registry();
    std::shared_ptr<PendingWait> self;
    {
        const std::scoped_lock guard(registry.mutex);
        // Takes over the list's reference, so erasing the entry cannot destroy this object while
        // Claim still runs.
        self = std::move(*m_entry);
        registry.waits.erase(m_entry);
    }
    return true;
}

void PendingWait::Resume()
{
    m_context.Resume(m_handle);
}

int PendingWait::CancelAll()
{
    std::vector<std::shared_ptr<PendingWait>> waits;
    {
        WaitRegistry& registry = Registry();
        const std::scoped_lock guard(registry.mutex);
        // Works from a copy because Claim locks the same non-recursive mutex, and an inline resume
        // may begin new waits. Those are not in the copy, so this call leaves them alone.
        waits.assign(registry.waits.begin(), registry.waits.end());
    }
    int canceled = 0;
    for (const std::shared_ptr<PendingWait>& wait : waits)
    {
        if (wait->Claim())
        {
            // Must be set before Resume, since the resumed await reads it to decide whether to
            // throw. With three waits copied and one completed meanwhile, two get here and the
            // result is 2.
            wait->m_canceled = true;
            wait->Resume();
            ++canceled;
        }
    }
    return canceled;
}

int PendingWait::Count()
{
    WaitRegistry& registry = Registry();
    const std::scoped_lock guard(registry.mutex);
    return static_cast<int>(registry.waits.size());
}

} // namespace Core
