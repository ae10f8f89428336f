#pragma once
/// A subscription held as a handle: it ends when the handle is reset or
/// destroyed, so a subscriber that owns its handles is unsubscribed with it.
///
/// The handle only calls back into its source to end; a source that is gone
/// first leaves the handle harmless (sources hand out an ender that checks).

#include <functional>
#include <utility>

namespace Core
{

class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : m_end(std::move(end)) {}
    ~Subscription() { Reset(); }

    Subscription(Subscription&& other) noexcept : m_end(std::exchange(other.m_end, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_end = std::exchange(other.m_end, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    bool IsActive() const { return m_end != nullptr; }

    /// Ends the subscription now; later calls do nothing.
    void Reset()
    {
        if (std::function<void()> end = std::exchange(m_end, nullptr))
        {
            end();
        }
    }

    /// Lets the subscription live on with nobody holding it.
    void Release() { m_end = nullptr; }

private:
    std::function<void()> m_end;
};

} // namespace Core
