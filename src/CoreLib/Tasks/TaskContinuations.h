#pragma once
/// Continuations with the client's own rules: a fault is always logged, and
/// work that goes on afterwards runs on the pool (`ContinueWithEx`) or on the
/// main thread with a token to wait for (`ContinueWithInMainThread`).
///
/// The main-thread form never runs its function inside the call, also for a
/// task that has already ended: it runs in a later pump of the main thread. Its
/// token always completes: with the result, or with the failure of the task or
/// of the function, so that whoever awaits it goes on.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Tasks/ThreadPool.h"

namespace Core
{

namespace Detail
{
template <typename T>
void LogFaultOf(const Task<T>& task)
{
    if (task.IsFaulted())
    {
        Debug::LogException(task.Exception());
    }
}
} // namespace Detail

/// Logs the task's fault, then runs `function` on the pool once the task has
/// ended in any way. With a function taking the task's value, a task that did
/// not run to completion skips `function`, and the returned task ends as the
/// task did; with a function taking the task, `function` always runs.
template <typename T, typename Function>
auto ContinueWithEx(const Task<T>& task, Function function)
{
    constexpr bool TAKES_TASK = std::is_invocable_v<Function&, const Task<T>&>;
    constexpr bool TAKES_NOTHING = std::is_invocable_v<Function&>;
    using Returned = decltype([] {
        if constexpr (TAKES_TASK)
        {
            return std::type_identity<std::invoke_result_t<Function&, const Task<T>&>>();
        }
        else if constexpr (TAKES_NOTHING)
        {
            return std::type_identity<std::invoke_result_t<Function&>>();
        }
        else
        {
            return std::type_identity<std::invoke_result_t<Function&, T>>();
        }
    }())::type;

    TaskSource<Returned> source;
    task.OnEnded(
        [task, function, source]() mutable
        {
            Detail::LogFaultOf(task);
            ThreadPool::Shared().Post(
                [task, function, source]() mutable
                {
                    try
                    {
                        auto call = [&]() -> Returned
                        {
                            if constexpr (TAKES_TASK)
                            {
                                return function(task);
                            }
                            else if constexpr (TAKES_NOTHING)
                            {
                                return function();
                            }
                            else
                            {
                                return function(task.Get());
                            }
                        };
                        if constexpr (std::is_void_v<Returned>)
                        {
                            call();
                            source.TrySetResult();
                        }
                        else
                        {
                            source.TrySetResult(call());
                        }
                    }
                    catch (...)
                    {
                        source.TrySetException(std::current_exception());
                    }
                });
        });
    return source.GetTask();
}

/// Runs `function` on the main thread after `task` has ended in any way, and
/// completes the token with the task itself. The task's fault is logged.
inline AwaitToken<Task<>> ContinueWithInMainThread(const Task<>& task, std::function<void()> function)
{
    AwaitToken<Task<>> token;
    task.OnEnded(
        [task, function, token]() mutable
        {
            Detail::LogFaultOf(task);
            MainThreadContext::Post(
                [task, function, token]() mutable
                {
                    try
                    {
                        if (function)
                        {
                            function();
                        }
                        token.SetResult(task);
                    }
                    catch (...)
                    {
                        Debug::LogException(std::current_exception());
                        token.Fail(std::current_exception());
                    }
                });
        });
    return token;
}

/// Runs `function` with the task's value on the main thread and completes the
/// token with that value. A task that faulted or was cancelled has no value:
/// its fault is logged, `function` does not run, and the token completes with
/// the task's failure.
template <typename T>
AwaitToken<T> ContinueWithInMainThread(const Task<T>& task, std::function<void(T)> function)
{
    AwaitToken<T> token;
    task.OnEnded(
        [task, function, token]() mutable
        {
            Detail::LogFaultOf(task);
            MainThreadContext::Post(
                [task, function, token]() mutable
                {
                    if (const std::exception_ptr failure = task.Exception())
                    {
                        token.Fail(failure);
                        return;
                    }
                    try
                    {
                        T value = task.Get();
                        if (function)
                        {
                            function(value);
                        }
                        token.SetResult(std::move(value));
                    }
                    catch (...)
                    {
                        Debug::LogException(std::current_exception());
                        token.Fail(std::current_exception());
                    }
                });
        });
    return token;
}

/// The cloud backend's way of going on: `function` runs with the task's value in a later pump of the main
/// thread, and the returned task ends when it has run. A task without a value fails the returned task instead,
/// without calling `function` and without a log of its own.
template <typename T>
Task<> ContinueWithOnMainThreadEx(const Task<T>& task, std::function<void(T)> function)
{
    TaskSource<> source;
    task.OnEnded(
        [task, function, source]() mutable
        {
            MainThreadContext::Post(
                [task, function, source]() mutable
                {
                    try
                    {
                        function(task.Get());
                        source.TrySetResult();
                    }
                    catch (...)
                    {
                        source.TrySetException(std::current_exception());
                    }
                });
        });
    return source.GetTask();
}

} // namespace Core
