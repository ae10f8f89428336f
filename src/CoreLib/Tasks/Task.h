#pragma once
/// `Task<T>`: one piece of asynchronous work and its outcome. A coroutine that
/// returns a `Task<T>` starts at once, inside the call, and runs until its first
/// wait; the task ends once, ran to completion (with a value), faulted (with an
/// exception) or cancelled (`TaskCanceled`).
///
/// Copies of a task share its one outcome. `co_await` on an ended task goes on
/// inline; otherwise the awaiting coroutine resumes in its own context (see
/// ResumeContext.h): the main thread, the pool, or inline in the completion.
/// A task whose fault nobody looked at logs that fault when its last copy goes:
/// a detached task never fails silently.
///
/// Coroutines take their parameters by value, and a capturing lambda is never
/// itself a coroutine: the frame outlives the call, the lambda may not.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "CoreLib/Tasks/ResumeContext.h"

namespace Core
{

/// The failure of a wait or task that was cancelled, by its source or by a
/// soft restart.
class TaskCanceled : public std::runtime_error
{
public:
    TaskCanceled() : std::runtime_error("The task was canceled") {}
};

enum class TaskStatus : std::uint8_t
{
    Running,
    RanToCompletion,
    Faulted,
    Canceled,
};

template <typename T = void>
class Task;

namespace Detail
{

/// The shared outcome of a task: its status, error and end callbacks.
class TaskStateBase
{
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus Status() const { return m_status.load(std::memory_order_acquire); }
    bool IsEnded() const { return Status() != TaskStatus::Running; }

    /// Stores `callback` for the end; false, with nothing stored, when the task
    /// has already ended.
    bool AddContinuation(std::function<void()> callback);

    /// Runs `callback` at the end, or at once when the task has already ended.
    void OnEnded(std::function<void()> callback);

    /// True once: the caller may then store an outcome and `Publish` it.
    bool Claim() { return !m_claimed.exchange(true, std::memory_order_acq_rel); }
    void StoreError(std::exception_ptr error) { m_error = std::move(error); }
    /// Ends the task with what was stored: the error decides between faulted
    /// and cancelled; no error means ran to completion.
    void Publish();

    /// The error, now counted as seen.
    std::exception_ptr Error() const
    {
        m_observed.store(true, std::memory_order_relaxed);
        return m_error;
    }

    /// Blocks until the end, giving up the world lock meanwhile.
    void Wait();

private:
    std::mutex m_mutex;
    std::atomic<TaskStatus> m_status{TaskStatus::Running};
    std::atomic<bool> m_claimed{false};
    mutable std::atomic<bool> m_observed{false};
    std::exception_ptr m_error;
    std::vector<std::function<void()>> m_continuations;
};

template <typename T>
class TaskState : public TaskStateBase
{
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase
{
};

/// The value of an ended task, or its failure thrown.
template <typename T>
T TakeResult(const TaskState<T>& state)
{
    const std::exception_ptr error = state.Error();
    if (error)
    {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>)
    {
        return *state.value;
    }
}

template <typename T>
class TaskAwaiter
{
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->IsEnded(); }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        m_wait = PendingWait::Begin(handle);
        std::shared_ptr<PendingWait> wait = m_wait;
        if (m_state->AddContinuation(
                [wait]
                {
                    if (wait->Claim())
                    {
                        wait->Resume();
                    }
                }))
        {
            return true;
        }
        // Ended between the test and the registration: go on inline.
        wait->Claim();
        return false;
    }

    T await_resume()
    {
        if (m_wait != nullptr && m_wait->WasCanceled())
        {
            throw TaskCanceled();
        }
        return TakeResult(*m_state);
    }

private:
    std::shared_ptr<TaskState<T>> m_state;
    std::shared_ptr<PendingWait> m_wait;
};

template <typename T>
class TaskPromiseBase
{
public:
    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept
        {
            // The frame goes first, so that its locals and parameters are gone
            // before anyone who waits for the task goes on.
            std::shared_ptr<TaskState<T>> state = std::move(handle.promise().m_state);
            handle.destroy();
            state->Publish();
        }
        void await_resume() const noexcept {}
    };

    TaskPromiseBase() : m_state(std::make_shared<TaskState<T>>()) { m_state->Claim(); }

    Task<T> get_return_object() { return Task<T>(m_state); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { m_state->StoreError(std::current_exception()); }

protected:
    std::shared_ptr<TaskState<T>> m_state;
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T>
{
public:
    void return_value(T value) { this->m_state->value.emplace(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void>
{
public:
    void return_void() const noexcept {}
};

} // namespace Detail

template <typename T>
class [[nodiscard]] Task
{
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    /// An empty task that refers to no work; only `IsValid` may be asked.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : m_state(std::move(state)) {}

    static Task FromException(std::exception_ptr error)
    {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->Claim();
        state->StoreError(std::move(error));
        state->Publish();
        return Task(std::move(state));
    }
    static Task Canceled() { return FromException(std::make_exception_ptr(TaskCanceled())); }

    bool IsValid() const { return m_state != nullptr; }
    TaskStatus Status() const { return State().Status(); }
    /// Ended in any way.
    bool IsCompleted() const { return State().IsEnded(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    /// The failure of an ended task (faulted or cancelled), or none.
    std::exception_ptr Exception() const { return State().Error(); }

    /// Blocks until the task ends, giving up the world lock meanwhile. Never
    /// call it on the thread that has to end the task.
    void Wait() const { State().Wait(); }

    /// Waits, then gives the value or throws the failure.
    T Get() const
    {
        Wait();
        return Detail::TakeResult(State());
    }

    /// Runs `callback` on the thread that ends the task, or at once when it has
    /// already ended.
    void OnEnded(std::function<void()> callback) const { State().OnEnded(std::move(callback)); }

    /// Lets the task run on with nobody holding it; a fault is logged.
    void Detach() && { m_state.reset(); }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(m_state); }

    friend bool operator==(const Task& a, const Task& b) { return a.m_state == b.m_state; }

private:
    Detail::TaskState<T>& State() const
    {
        if (m_state == nullptr)
        {
            throw std::logic_error("empty Task");
        }
        return *m_state;
    }

    std::shared_ptr<Detail::TaskState<T>> m_state;
};

/// The producer's side of a task that is ended by hand: by a callback, a reply,
/// another thread. The first outcome set wins; later ones return false.
template <typename T = void>
class TaskSource
{
public:
    TaskSource() : m_state(std::make_shared<Detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(m_state); }

    template <typename... Value>
    bool TrySetResult(Value&&... value)
    {
        if (!m_state->Claim())
        {
            return false;
        }
        if constexpr (!std::is_void_v<T>)
        {
            m_state->value.emplace(std::forward<Value>(value)...);
        }
        m_state->Publish();
        return true;
    }

    bool TrySetException(std::exception_ptr error)
    {
        if (!m_state->Claim())
        {
            return false;
        }
        m_state->StoreError(std::move(error));
        m_state->Publish();
        return true;
    }

    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceled())); }

    /// Ends this source as `task` ended (which must have ended).
    template <typename U>
    bool TrySetFrom(const Task<U>& task)
    {
        if (const std::exception_ptr error = task.Exception())
        {
            return TrySetException(error);
        }
        if constexpr (std::is_void_v<T>)
        {
            return TrySetResult();
        }
        else
        {
            return TrySetResult(task.Get());
        }
    }

private:
    std::shared_ptr<Detail::TaskState<T>> m_state;
};

namespace Tasks
{

template <typename T>
Task<std::decay_t<T>> FromResult(T&& value)
{
    TaskSource<std::decay_t<T>> source;
    source.TrySetResult(std::forward<T>(value));
    return source.GetTask();
}

inline Task<> Completed()
{
    TaskSource<> source;
    source.TrySetResult();
    return source.GetTask();
}

/// A task that ends when every one of `tasks` has ended; it faults with the
/// first failure in the list's order, after all of them have ended.
Task<> WhenAll(std::vector<Task<>> tasks);

} // namespace Tasks

template <typename T>
struct IsTask : std::false_type
{
};
template <typename T>
struct IsTask<Task<T>> : std::true_type
{
};

} // namespace Core
