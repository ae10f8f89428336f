/*
 * Holds callbacks back until loading is done, with one process-wide State behind a mutex.
 * Registration queues a callback or, once loaded, runs it directly; MarkLoaded empties the queue
 * in rounds before it sets the flag.
 */
#include "EngineLib/Scheduling/PostLoadCallbacks.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "CoreLib/Log/Debug.h"

namespace EngineLib::PostLoad
{

namespace
{
// Both fields are touched only under the mutex. While loaded is true, waiting is empty.
struct State
{
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::function<void()>> waiting;
};

State& Shared()
{
    // Built on first use, so registering from another file's static initialiser does not depend on
    // initialisation order.
    static State state;
    return state;
}

void Run(const std::function<void()>& callback)
{
    try
    {
        callback();
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogError(std::string("A post-load callback failed: ") + error.what());
    }
}
} // namespace

void RegisterPostLoadCallback(std::function<void()> callback)
{
    if (!callback)
    {
        return;
    }
    {
        // The lock's scope ends before Run, because a callback may register another one and
        // std::mutex cannot be locked twice by one thread.
        const std::scoped_lock guard(Shared().mutex);
        if (!Shared().loaded)
        {
            Shared().waiting.push_back(std::move(callback));
            return;
        }
    }
    Run(callback);
}

void MarkLoaded()
{
    // The load counts as complete only once no callback waits: one registered while these run, here or on another
    // thread, runs in this pass too rather than being forgotten.
    for (;;)
    {
        std::vector<std::function<void()>> due;
        {
            const std::scoped_lock guard(Shared().mutex);
            // Testing for empty and setting the flag under one lock leaves no gap in which a
            // registration could be queued unseen. If A registers B while it runs, round one runs
            // A, round two B, and round three sets loaded.
            if (Shared().waiting.empty())
            {
                Shared().loaded = true;
                return;
            }
            due.swap(Shared().waiting);
        }
        for (const auto& callback : due)
        {
            Run(callback);
        }
    }
}

void ResetLoadingState()
{
    const std::scoped_lock guard(Shared().mutex);
    Shared().loaded = false;
}

bool IsLoaded()
{
    const std::scoped_lock guard(Shared().mutex);
    return Shared().loaded;
}

} // namespace EngineLib::PostLoad
