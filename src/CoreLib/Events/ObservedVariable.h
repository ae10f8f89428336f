#pragma once
/// A value with a default and a change event. Every set notifies, also when the
/// new value equals the old one: subscribers such as bound variables copy the
/// value on each notice and rely on hearing every write.
///
/// The subscription list is never changed in place: subscribing builds a new
/// list, so a raise that has started is not affected and the change counts from
/// the next raise. Subscribers run on the thread that set the value, in the
/// order subscribed; a callback subscribed twice runs twice. A failing
/// subscriber stops the raise and fails into the setter; the value stays set.
/// The value itself is live state under the world lock.

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CoreLib/Events/Delegate.h"

namespace Core
{

/// What an owner that resets many observed values of different types holds.
class IObservedVariable
{
public:
    virtual ~IObservedVariable() = default;
    /// Restores the default without notifying anyone.
    virtual void Reset() = 0;
};

template <typename T>
class ObservedVariable : public IObservedVariable
{
public:
    using Callback = Delegate<void(const T&)>;

    ObservedVariable() = default;
    explicit ObservedVariable(T defaultValue) : m_value(defaultValue), m_defaultValue(std::move(defaultValue)) {}
    ObservedVariable(const ObservedVariable&) = delete;
    ObservedVariable& operator=(const ObservedVariable&) = delete;

    const T& Value() const { return m_value; }
    operator const T&() const { return m_value; } // NOLINT(google-explicit-constructor)

    /// Stores the value, then notifies every subscriber with it.
    void SetValue(T value)
    {
        m_value = std::move(value);
        InvokeOnValueChanged();
    }
    ObservedVariable& operator=(T value)
    {
        SetValue(std::move(value));
        return *this;
    }

    /// Subscribes without calling.
    void Register(Callback callback)
    {
        const std::scoped_lock guard(m_subscribersLock);
        auto next = std::make_shared<std::vector<Callback>>(*m_subscribers);
        next->push_back(std::move(callback));
        m_subscribers = std::move(next);
    }

    /// Subscribes, then calls this callback alone with the current value.
    void RegisterAndInvoke(Callback callback)
    {
        Register(callback);
        callback(m_value);
    }

    /// Removes the most recently added subscription equal to the callback.
    void Unregister(const Callback& callback)
    {
        const std::scoped_lock guard(m_subscribersLock);
        for (auto it = m_subscribers->rbegin(); it != m_subscribers->rend(); ++it)
        {
            if (*it == callback)
            {
                auto next = std::make_shared<std::vector<Callback>>(*m_subscribers);
                next->erase(next->begin() + (m_subscribers->rend() - it - 1));
                m_subscribers = std::move(next);
                return;
            }
        }
    }

    /// Notifies with the current value without changing it.
    void InvokeOnValueChanged()
    {
        std::shared_ptr<const std::vector<Callback>> subscribers;
        {
            const std::scoped_lock guard(m_subscribersLock);
            subscribers = m_subscribers;
        }
        for (const Callback& callback : *subscribers)
        {
            callback(m_value);
        }
    }

    void Reset() override { m_value = m_defaultValue; }

    /// The text of the value: decimal digits for numbers, the text itself for
    /// text, and empty for an absent shared value.
    std::string ToString() const
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return m_value ? "True" : "False";
        }
        else if constexpr (std::is_arithmetic_v<T>)
        {
            return std::to_string(m_value);
        }
        else if constexpr (std::is_convertible_v<const T&, std::string>)
        {
            return std::string(m_value);
        }
        else if constexpr (requires(const T& value) { value == nullptr; })
        {
            return {};
        }
        else if constexpr (requires(std::ostringstream& out, const T& value) { out << value; })
        {
            std::ostringstream out;
            out << m_value;
            return out.str();
        }
        else
        {
            return {};
        }
    }

private:
    T m_value{};
    T m_defaultValue{};
    std::mutex m_subscribersLock;
    std::shared_ptr<const std::vector<Callback>> m_subscribers = std::make_shared<std::vector<Callback>>();
};

} // namespace Core
