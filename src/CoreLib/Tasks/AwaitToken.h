#pragma once
/// `AwaitToken<T>`: a one-shot promise. The producer completes it once, by
/// setting its result; consumers register a callback, `co_await` it, or poll
/// `IsComplete`. `AwaitToken<>` is a token of bool.
///
/// Copies share one token. Completion and registration are atomic with respect
/// to each other: a callback registered before the completion runs exactly once
/// in it, one registered after runs exactly once at its registration, also when
/// the two happen at the same moment on two threads. Callbacks run on the
/// completing thread, outside the token's lock.
///
/// A wait that can fail always ends: a producer that fails (or is cancelled)
/// completes the token with that failure, and an awaiting coroutine then throws
/// it. Callbacks still run, with the value the token holds.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "CoreLib/Tasks/ResumeContext.h"
#include "CoreLib/Tasks/Task.h"

namespace Core
{

/// What code that waits for tokens of different value types holds them by.
class IAwaitToken
{
public:
    virtual ~IAwaitToken() = default;
    virtual bool IsComplete() const = 0;
};

namespace Detail
{
/// Blocks the calling thread until `isDone` holds, giving up the world lock
/// meanwhile; `subscribe` hands over the callback that wakes it.
void BlockUntilSignalled(const std::function<bool()>& isDone,
                         const std::function<void(std::function<void()>)>& subscribe);
} // namespace Detail

template <typename T = bool>
class AwaitToken
{
public:
    using Callback = std::function<void(const T&)>;

    AwaitToken() : m_state(std::make_shared<State>()) {}

    /// The stored value: the default of T until set.
    T Result() const
    {
        const std::scoped_lock guard(m_state->mutex);
        return m_state->value;
    }

    /// Stores the value, then completes the token. A second write replaces the
    /// value but runs nothing.
    void SetResult(T value)
    {
        {
            const std::scoped_lock guard(m_state->mutex);
            m_state->value = std::move(value);
        }
        Finish();
    }

    /// Completes the token with a failure, unless it is complete already.
    void Fail(std::exception_ptr error) { Complete(std::move(error)); }
    void Cancel() { Fail(std::make_exception_ptr(TaskCanceled())); }

    /// Completes the token with the value it holds.
    void Finish() { Complete(nullptr); }

    bool IsComplete() const { return m_state->IsComplete(); }
    std::exception_ptr Failure() const
    {
        const std::scoped_lock guard(m_state->mutex);
        return m_state->error;
    }

    /// Adds a completion callback without looking at completion: one added
    /// after the completion never runs. Returns the key for `Unsubscribe`.
    int Subscribe(Callback callback)
    {
        const std::scoped_lock guard(m_state->mutex);
        const int key = m_state->nextKey++;
        m_state->callbacks.emplace_back(key, std::move(callback));
        return key;
    }
    void Unsubscribe(int key)
    {
        const std::scoped_lock guard(m_state->mutex);
        std::erase_if(m_state->callbacks, [key](const auto& entry) { return entry.first == key; });
    }

    /// Runs `callback` at once with the stored value when the token is complete,
    /// otherwise at the completion.
    void RegisterOnComplete(Callback callback)
    {
        std::optional<T> value = TryAdd(callback);
        if (value.has_value())
        {
            callback(*value);
        }
    }

    /// Blocks until complete, giving up the world lock meanwhile, and gives the
    /// value or throws the failure. Never call it on the thread that completes
    /// the token.
    T Get() const
    {
        AwaitToken self = *this;
        Detail::BlockUntilSignalled([self] { return self.IsComplete(); }, [self](std::function<void()> wake) mutable
                                    { self.RegisterOnComplete([wake](const T&) { wake(); }); });
        if (const std::exception_ptr error = Failure())
        {
            std::rethrow_exception(error);
        }
        return Result();
    }

    /// The token seen through the interface shared by every value type.
    std::shared_ptr<const IAwaitToken> AsAny() const { return m_state; }

    class Awaiter
    {
    public:
        explicit Awaiter(AwaitToken token) : m_token(std::move(token)) {}

        bool await_ready()
        {
            if (!m_token.IsComplete())
            {
                return false;
            }
            m_value = m_token.Result();
            return true;
        }

        bool await_suspend(std::coroutine_handle<> handle)
        {
            m_wait = PendingWait::Begin(handle);
            std::shared_ptr<PendingWait> wait = m_wait;
            T* slot = &m_value;
            std::optional<T> value = m_token.TryAdd(
                [wait, slot](const T& completed)
                {
                    if (wait->Claim())
                    {
                        *slot = completed;
                        wait->Resume();
                    }
                });
            if (!value.has_value())
            {
                return true;
            }
            // Completed between the test and the registration: go on inline.
            wait->Claim();
            m_value = std::move(*value);
            return false;
        }

        T await_resume()
        {
            if (m_wait != nullptr && m_wait->WasCanceled())
            {
                throw TaskCanceled();
            }
            if (const std::exception_ptr error = m_token.Failure())
            {
                std::rethrow_exception(error);
            }
            return std::move(m_value);
        }

    private:
        AwaitToken m_token;
        T m_value{};
        std::shared_ptr<PendingWait> m_wait;
    };

    Awaiter operator co_await() const { return Awaiter(*this); }

    friend bool operator==(const AwaitToken& a, const AwaitToken& b) { return a.m_state == b.m_state; }

private:
    struct State : IAwaitToken
    {
        mutable std::mutex mutex;
        T value{};
        std::exception_ptr error;
        std::atomic<bool> complete{false};
        std::vector<std::pair<int, Callback>> callbacks;
        int nextKey = 1;

        bool IsComplete() const override { return complete.load(std::memory_order_acquire); }
    };

    /// Stores the callback, or gives the value when the token is complete.
    std::optional<T> TryAdd(Callback callback) const
    {
        const std::scoped_lock guard(m_state->mutex);
        if (m_state->IsComplete())
        {
            return m_state->value;
        }
        m_state->callbacks.emplace_back(0, std::move(callback));
        return std::nullopt;
    }

    void Complete(std::exception_ptr error)
    {
        std::vector<std::pair<int, Callback>> callbacks;
        T value;
        {
            const std::scoped_lock guard(m_state->mutex);
            if (m_state->IsComplete())
            {
                return;
            }
            if (error)
            {
                m_state->error = std::move(error);
            }
            callbacks.swap(m_state->callbacks);
            value = m_state->value;
            m_state->complete.store(true, std::memory_order_release);
        }
        for (const auto& entry : callbacks)
        {
            entry.second(value);
        }
    }

    std::shared_ptr<State> m_state;
};

/// An awaitable that is always complete; awaiting it never suspends.
struct DummyAwait
{
    static constexpr bool IsComplete() { return true; }
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    bool await_resume() const noexcept { return true; }
};

} // namespace Core
