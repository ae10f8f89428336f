#pragma once
/// A first-in-first-out queue that any thread may add to and take from.
///
/// One lock guards the items; every operation holds it only for itself, so a
/// snapshot is a consistent copy and a taker never sees half an item.

#include <deque>
#include <mutex>
#include <optional>
#include <queue>
#include <utility>

namespace Core
{

template <typename T>
class ConcurrentQueue
{
public:
    void Enqueue(T item)
    {
        const std::scoped_lock guard(m_lock);
        m_items.push_back(std::move(item));
    }

    /// The oldest item, taken out; none when the queue is empty.
    std::optional<T> TryDequeue()
    {
        const std::scoped_lock guard(m_lock);
        if (m_items.empty())
        {
            return std::nullopt;
        }
        std::optional<T> item(std::move(m_items.front()));
        m_items.pop_front();
        return item;
    }

    /// A copy of the items, oldest first.
    std::deque<T> Snapshot() const
    {
        const std::scoped_lock guard(m_lock);
        return m_items;
    }

    /// Discards every item at once.
    void DiscardAll()
    {
        const std::scoped_lock guard(m_lock);
        m_items.clear();
    }

    std::size_t Count() const
    {
        const std::scoped_lock guard(m_lock);
        return m_items.size();
    }

private:
    mutable std::mutex m_lock;
    std::deque<T> m_items;
};

namespace CollectionExtensions
{

/// A plain queue with the items of a snapshot of `queue`, in order; `queue` is left as it is.
template <typename T>
std::queue<T> ToQueue(const ConcurrentQueue<T>& queue)
{
    return std::queue<T>(queue.Snapshot());
}

/// Empties `queue`: with `dequeueUntilEmpty` by taking items out one at a time until none is left, which also
/// takes what producers add meanwhile; otherwise by discarding its contents at once.
template <typename T>
void Clear(ConcurrentQueue<T>& queue, bool dequeueUntilEmpty)
{
    if (!dequeueUntilEmpty)
    {
        queue.DiscardAll();
        return;
    }
    while (queue.TryDequeue().has_value())
    {
    }
}

} // namespace CollectionExtensions

} // namespace Core
