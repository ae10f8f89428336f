#pragma once
/// Enumeration of a shared collection under its owner's lock.
///
/// The lock is taken before the enumeration starts and held until the
/// enumerator ends, so nothing that changes the collection under the same
/// lock can come between two steps. The lock is re-entrant: the holder's own
/// thread may enumerate again or change other state under it. Because it is
/// held across the caller's loop body, that body must not wait for another
/// thread that needs the same lock.
///
///     for (const auto& [id, definition] : AsLocked(m_byId, m_lock)) { ... }
///
/// A range-for keeps the wrapper alive for the whole loop, so leaving the loop
/// early, or by an exception, releases the lock exactly once.

#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

namespace Core
{

/// A stepping enumerator that owns the held lock: MoveNext, then Current.
template <typename Range, typename Lock = std::recursive_mutex>
class SafeEnumerator
{
public:
    using Iterator = decltype(std::begin(std::declval<Range&>()));

    SafeEnumerator(Range& inner, Lock& lock) : m_guard(lock), m_inner(&inner), m_next(std::begin(inner)) {}

    /// Steps to the next item; false once the items are used up.
    bool MoveNext()
    {
        if (m_started && m_current != std::end(*m_inner))
        {
            ++m_next;
        }
        m_started = true;
        m_current = m_next;
        return m_current != std::end(*m_inner);
    }

    decltype(auto) Current() const { return *m_current; }

    /// Starts again from the first item, still under the lock.
    void Reset()
    {
        m_started = false;
        m_next = std::begin(*m_inner);
    }

private:
    std::unique_lock<Lock> m_guard;
    Range* m_inner;
    Iterator m_next;
    Iterator m_current{};
    bool m_started = false;
};

/// A sequence whose every enumeration holds the lock from its start to its end.
template <typename Range, typename Lock = std::recursive_mutex>
class SafeEnumerable
{
public:
    SafeEnumerable(Range& inner, Lock& lock) : m_inner(&inner), m_lock(&lock) {}

    /// A stepping enumerator; it holds the lock until it is destroyed.
    SafeEnumerator<Range, Lock> GetEnumerator() const { return SafeEnumerator<Range, Lock>(*m_inner, *m_lock); }

    /// For a range-for: the lock is taken here and released when the loop's wrapper ends.
    auto begin()
    {
        m_guard = std::unique_lock<Lock>(*m_lock);
        return std::begin(*m_inner);
    }
    auto end() { return std::end(*m_inner); }

private:
    Range* m_inner;
    Lock* m_lock;
    std::unique_lock<Lock> m_guard;
};

/// A sequence with a lock of its own, for a collection that no owner guards.
template <typename Range>
class OwnLockedEnumerable
{
public:
    explicit OwnLockedEnumerable(Range& inner)
        : m_lock(std::make_shared<std::recursive_mutex>()), m_inner(inner, *m_lock)
    {
    }
    auto begin() { return m_inner.begin(); }
    auto end() { return m_inner.end(); }
    auto GetEnumerator() const { return m_inner.GetEnumerator(); }

private:
    std::shared_ptr<std::recursive_mutex> m_lock;
    SafeEnumerable<Range> m_inner;
};

namespace EnumerableExtension
{
template <typename Range, typename Lock>
SafeEnumerable<Range, Lock> AsLocked(Range& inner, Lock& lock)
{
    return SafeEnumerable<Range, Lock>(inner, lock);
}

template <typename Range>
OwnLockedEnumerable<Range> AsLocked(Range& inner)
{
    return OwnLockedEnumerable<Range>(inner);
}
} // namespace EnumerableExtension

} // namespace Core
