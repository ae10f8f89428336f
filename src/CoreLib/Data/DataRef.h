#pragma once
/// A shared reference whose target can be replaced for every holder at once.
///
/// Every holder keeps the same DataRef object (through a shared pointer),
/// never a copy, so that a swap reaches all of them. Reading and swapping the
/// target are atomic: a reader on any thread gets the old target or the new
/// one, whole, and a holder that read the old one may go on using it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

/// Lets a registry keep references of different targets side by side.
class IDataRef : public Core::Object
{
};

template <typename T>
class DataRef final : public IDataRef
{
public:
    using SwappedCallback = std::function<void()>;

    explicit DataRef(std::shared_ptr<T> data = nullptr) : m_ref(std::move(data)) {}

    std::shared_ptr<T> Ref() const
    {
        const std::lock_guard lock(m_lock);
        return m_ref;
    }

    /// The target, so that a reference can stand where its target is expected.
    operator std::shared_ptr<T>() const { return Ref(); } // NOLINT(google-explicit-constructor)

    /// Replaces the target, then raises the swapped event (also for the same target). A failing listener fails
    /// into the caller; the target stays swapped and later listeners are not called.
    void SwapReference(std::shared_ptr<T> newReference)
    {
        std::shared_ptr<const std::vector<Subscriber>> listeners;
        {
            const std::lock_guard lock(m_lock);
            m_ref = std::move(newReference);
            listeners = m_onDataSwapped;
        }
        for (const Subscriber& listener : *listeners)
        {
            listener.callback();
        }
    }

    /// Subscribes to the swapped event; the handle removes it. A raise under way is not affected.
    int SubscribeSwapped(SwappedCallback callback)
    {
        const std::lock_guard lock(m_lock);
        auto next = std::make_shared<std::vector<Subscriber>>(*m_onDataSwapped);
        next->push_back({++m_lastHandle, std::move(callback)});
        m_onDataSwapped = std::move(next);
        return m_lastHandle;
    }

    void UnsubscribeSwapped(int handle)
    {
        const std::lock_guard lock(m_lock);
        auto next = std::make_shared<std::vector<Subscriber>>(*m_onDataSwapped);
        std::erase_if(*next, [handle](const Subscriber& s) { return s.handle == handle; });
        m_onDataSwapped = std::move(next);
    }

private:
    struct Subscriber
    {
        int handle;
        SwappedCallback callback;
    };

    mutable std::mutex m_lock;
    std::shared_ptr<T> m_ref;
    std::shared_ptr<const std::vector<Subscriber>> m_onDataSwapped = std::make_shared<std::vector<Subscriber>>();
    int m_lastHandle = 0;
};

} // namespace Core

namespace Core::Systems
{
/// A reference has a registration name of its own per target: "Core.DataRef<Core.Data.IGameData>".
template <typename T>
struct SystemName<Core::DataRef<T>>
{
    static std::string_view Get()
    {
        static const std::string name = "Core.DataRef<" + std::string(SystemNameOf<T>()) + ">";
        return name;
    }
};
} // namespace Core::Systems
