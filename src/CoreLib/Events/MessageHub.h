#pragma once
/// The publish/subscribe hub on which systems announce what happens in the game
/// (application, purchases, screens, tutorials, dungeons, combats, rewards).
/// Delivery is synchronous, on the publishing thread, to every subscriber of the
/// message's exact type, in the order subscribed.
///
/// A subscription is a handle (`Subscribe` returns one; it ends when dropped)
/// or an (owner, key) pair, ended by `Unsubscribe(owner, key)` or, for all of an
/// owner's, by `UnsubscribeAll(owner)` when the owner goes. Either may end
/// during a delivery: a subscriber ended before its turn is not called, and one
/// added during a delivery hears from the next message on. Handlers run outside
/// the hub's lock; a failing handler is logged and the others still hear.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

class MessageHub : public Object
{
    QUARRIN_SYSTEM_NAME(MessageHub, "Core.MessageHub")

public:
    MessageHub() = default;
    MessageHub(const MessageHub&) = delete;
    MessageHub& operator=(const MessageHub&) = delete;
    ~MessageHub();

    template <typename Message>
    [[nodiscard]] Subscription Subscribe(std::function<void(const Message&)> handler)
    {
        const std::shared_ptr<Entry> entry = Add(typeid(Message), nullptr, 0, Erase(std::move(handler)));
        std::weak_ptr<State> state = m_state;
        return Subscription(
            [state, entry]
            {
                if (const std::shared_ptr<State> alive = state.lock())
                {
                    alive->Remove(entry);
                }
            });
    }

    /// Subscribes under (owner, key); subscribing the same pair for the same
    /// message type again replaces the handler.
    template <typename Message>
    void Subscribe(const void* owner, std::uint64_t key, std::function<void(const Message&)> handler)
    {
        Add(typeid(Message), owner, key, Erase(std::move(handler)));
    }

    template <typename Message>
    void Unsubscribe(const void* owner, std::uint64_t key)
    {
        m_state->RemovePair(typeid(Message), owner, key);
    }

    void UnsubscribeAll(const void* owner) { m_state->RemoveOwner(owner); }

    template <typename Message>
    void Publish(const Message& message)
    {
        Deliver(typeid(Message), &message);
    }

    template <typename Message>
    int SubscriberCount() const
    {
        return m_state->Count(typeid(Message));
    }

private:
    using ErasedHandler = std::function<void(const void*)>;

    struct Entry
    {
        const void* owner;
        std::uint64_t key;
        ErasedHandler handler;
        bool live = true;
    };

    struct State
    {
        mutable std::mutex mutex;
        std::unordered_map<std::type_index, std::vector<std::shared_ptr<Entry>>> byType;

        void Remove(const std::shared_ptr<Entry>& entry);
        void RemovePair(std::type_index type, const void* owner, std::uint64_t key);
        void RemoveOwner(const void* owner);
        int Count(std::type_index type) const;
    };

    template <typename Message>
    static ErasedHandler Erase(std::function<void(const Message&)> handler)
    {
        return [handler = std::move(handler)](const void* message) { handler(*static_cast<const Message*>(message)); };
    }

    std::shared_ptr<Entry> Add(std::type_index type, const void* owner, std::uint64_t key, ErasedHandler handler);
    void Deliver(std::type_index type, const void* message);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Core
