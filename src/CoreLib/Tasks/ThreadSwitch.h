#pragma once
/// Awaitables that move a coroutine to another thread: `co_await ToMainThread()`
/// goes on in the next pump of the main thread (at once when already there), and
/// `co_await ToPool()` goes on as a pool job with the given world access.
/// Moving is not a wait for something that may fail, so a soft restart does not
/// cancel it; the coroutine simply goes on where it was sent.

#include <coroutine>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/ThreadPool.h"

namespace Core
{

struct ToMainThread
{
    bool await_ready() const { return MainThreadContext::IsMainThread(); }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        MainThreadContext::Post([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

struct ToPool
{
    WorldAccess access = WorldAccess::Locked;
    ThreadPool* pool = &ThreadPool::Shared();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        pool->Post([handle] { handle.resume(); }, access);
    }
    void await_resume() const noexcept {}
};

} // namespace Core
