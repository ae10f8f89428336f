#pragma once
/// The worker threads that run work off the main thread: registration scans,
/// data parsing, request bodies, tile processing.
///
/// Jobs run in the order posted, several at a time. A `Locked` job (the default)
/// holds the world lock while it runs and gives it up when it ends or suspends;
/// a `Free` job never takes it. A job that throws is logged; the pool goes on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "CoreLib/Tasks/Task.h"

namespace Core
{

class ThreadPool
{
public:
    explicit ThreadPool(int threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// The process's pool, started on first use and never stopped.
    static ThreadPool& Shared();

    /// The pool whose worker is the calling thread, or none.
    static ThreadPool* CurrentPool();
    /// The world access of the job that the calling worker runs.
    static WorldAccess CurrentAccess();

    void Post(std::function<void()> work, WorldAccess access = WorldAccess::Locked);

    /// Runs `function` on the pool and gives its outcome as a task. A function
    /// that returns a task (a coroutine started on the pool) gives that task's
    /// outcome.
    template <typename Function>
    auto Run(Function function, WorldAccess access = WorldAccess::Locked);

    int ThreadCount() const { return static_cast<int>(m_threads.size()); }
    /// No job is queued or running. Another thread may post one at any time, so this only tells what was so.
    bool Idle();

private:
    struct Job
    {
        std::function<void()> work;
        WorldAccess access = WorldAccess::Locked;
    };

    void WorkerLoop();

    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Job> m_jobs;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

template <typename Function>
auto ThreadPool::Run(Function function, WorldAccess access)
{
    using Returned = std::invoke_result_t<Function&>;
    if constexpr (IsTask<Returned>::value)
    {
        using T = typename Returned::ValueType;
        TaskSource<T> source;
        Post(
            [function, source]() mutable
            {
                try
                {
                    Returned inner = function();
                    inner.OnEnded([inner, source]() mutable { source.TrySetFrom(inner); });
                }
                catch (...)
                {
                    source.TrySetException(std::current_exception());
                }
            },
            access);
        return source.GetTask();
    }
    else
    {
        TaskSource<Returned> source;
        Post(
            [function, source]() mutable
            {
                try
                {
                    if constexpr (std::is_void_v<Returned>)
                    {
                        function();
                        source.TrySetResult();
                    }
                    else
                    {
                        source.TrySetResult(function());
                    }
                }
                catch (...)
                {
                    source.TrySetException(std::current_exception());
                }
            },
            access);
        return source.GetTask();
    }
}

} // namespace Core
