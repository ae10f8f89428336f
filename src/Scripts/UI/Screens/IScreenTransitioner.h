#pragma once
/// The player of a screen's appearance and disappearance.
///
/// Its four events are one-shot: raising one drops every callback it held, so a
/// callback added for one transition never hears the next. The screen stack
/// pools a popped screen only when its pop transition reports its end, so every
/// transition must end, also one that has nothing to play.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Scripts
{

/// Callbacks keyed for removal, raised in the order added. A raise walks a copy, so a callback may add or remove
/// others (and itself) meanwhile.
template <typename... Args>
class CallbackList
{
public:
    using Callback = std::function<void(Args...)>;

    std::uint32_t Add(Callback callback)
    {
        const std::uint32_t key = m_nextKey++;
        m_callbacks.emplace_back(key, std::move(callback));
        return key;
    }
    void Remove(std::uint32_t key)
    {
        std::erase_if(m_callbacks, [key](const auto& entry) { return entry.first == key; });
    }
    void Raise(Args... args) const
    {
        const auto due = m_callbacks;
        for (const auto& [key, callback] : due)
        {
            callback(args...);
        }
    }
    size_t Count() const { return m_callbacks.size(); }

protected:
    std::vector<std::pair<std::uint32_t, Callback>> m_callbacks;
    std::uint32_t m_nextKey = 1;
};

/// Callbacks raised once and then forgotten; those added during a raise wait for the next.
class OneShotEvent : public CallbackList<>
{
public:
    void Raise()
    {
        std::vector<std::pair<std::uint32_t, Callback>> due;
        due.swap(m_callbacks);
        for (const auto& [key, callback] : due)
        {
            callback();
        }
    }
};

class IScreenTransitioner
{
public:
    virtual ~IScreenTransitioner() = default;

    virtual bool isTransitioning() const = 0;
    virtual OneShotEvent& pushTransitionStartedEvent() = 0;
    virtual OneShotEvent& pushTransitionFinishedEvent() = 0;
    virtual OneShotEvent& popTransitionStartedEvent() = 0;
    virtual OneShotEvent& popTransitionFinishedEvent() = 0;

    virtual void PlayPushTransition() = 0;
    virtual void PlayPopTransition() = 0;
    /// When another screen covers this one.
    virtual void PlayLeaveTransition() = 0;
    /// When the screen becomes the top again.
    virtual void PlayReturnTransition() = 0;
    /// Cuts the transition short; what that means is the implementation's.
    virtual void Skip() = 0;
};

/// The transitioner every screen starts with: its transitions end in the call that starts them.
class DummyScreenTransitioner final : public IScreenTransitioner
{
public:
    bool isTransitioning() const override { return false; }
    OneShotEvent& pushTransitionStartedEvent() override { return m_pushStarted; }
    OneShotEvent& pushTransitionFinishedEvent() override { return m_pushFinished; }
    OneShotEvent& popTransitionStartedEvent() override { return m_popStarted; }
    OneShotEvent& popTransitionFinishedEvent() override { return m_popFinished; }

    void PlayPushTransition() override
    {
        m_pushStarted.Raise();
        m_pushFinished.Raise();
    }
    void PlayPopTransition() override
    {
        m_popStarted.Raise();
        m_popFinished.Raise();
    }
    void PlayLeaveTransition() override { PlayPopTransition(); }
    void PlayReturnTransition() override { PlayPushTransition(); }
    void Skip() override {}

private:
    OneShotEvent m_pushStarted;
    OneShotEvent m_popStarted;
    OneShotEvent m_pushFinished;
    OneShotEvent m_popFinished;
};

} // namespace Scripts
