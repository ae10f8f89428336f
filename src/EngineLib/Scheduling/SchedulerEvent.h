#pragma once
/// An event of the scheduler: handlers in the order of subscription, raised on
/// the main thread. The handler list is an immutable value swapped by
/// compare-and-swap, so any thread may subscribe or unsubscribe without a lock,
/// also while the event is being raised (the change counts from the next raise).

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "CoreLib/Events/Subscription.h"

namespace EngineLib
{

template <typename... Args>
class SchedulerEvent
{
public:
    using Handler = std::function<void(Args...)>;

    SchedulerEvent() : m_handlers(std::make_shared<const List>()), m_life(std::make_shared<int>(0)) {}

    Core::Subscription Subscribe(Handler handler)
    {
        const uint64_t id = m_nextId.fetch_add(1) + 1;
        // Copied, not moved: a lost compare-and-swap runs the change again on a fresh copy of the list.
        Update([&](List& list) { list.push_back({id, handler}); });
        std::weak_ptr<int> life = m_life;
        return Core::Subscription(
            [this, id, life]
            {
                // The event may be gone before the handle; then there is nothing to end.
                if (life.lock() != nullptr)
                {
                    Update([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
                }
            });
    }

    void Raise(Args... args) const
    {
        const std::shared_ptr<const List> handlers = m_handlers.load();
        for (const Entry& entry : *handlers)
        {
            entry.handler(args...);
        }
    }

    /// Back to no subscribers; handles given out before find nothing to remove.
    void Reset() { m_handlers.store(std::make_shared<const List>()); }

    size_t Count() const { return m_handlers.load()->size(); }

private:
    struct Entry
    {
        uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <typename Change>
    void Update(Change change)
    {
        std::shared_ptr<const List> current = m_handlers.load();
        while (true)
        {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (m_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> m_handlers;
    std::atomic<uint64_t> m_nextId{0};
    std::shared_ptr<int> m_life;
};

} // namespace EngineLib
