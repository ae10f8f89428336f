#pragma once
/// The main thread's queue of work posted to run later on the main thread, and
/// the answer to "are we on the main thread?".
///
/// Posted work never runs inside the call that posts it, also when the poster is
/// the main thread: it runs in the next `RunPending`, which the frame loop calls
/// once per update step (tests pump it by hand). Work posted while a pump runs
/// waits for the next pump. Nothing posted is ever dropped.

#include <chrono>
#include <cstddef>
#include <functional>

namespace Core
{

class MainThreadContext
{
public:
    /// Records the calling thread as the main thread. Start-up calls it once,
    /// before any other thread starts; tests call it on their own thread.
    static void BindCurrentThread();
    /// Forgets the main thread: no thread is the main thread until the next bind.
    static void Unbind();
    static bool IsMainThread();

    /// Queues work for the main thread; any thread may post.
    static void Post(std::function<void()> work);

    /// Runs, on the main thread and under the world lock, the work that was
    /// queued before the call, in the order posted. A failing item is logged and
    /// the others still run. Returns how many ran.
    static int RunPending();

    /// Blocks until work is queued or the timeout passes, giving up the world
    /// lock meanwhile; true when work is queued.
    static bool WaitForWork(std::chrono::milliseconds timeout);

    static std::size_t PendingCount();
};

} // namespace Core
