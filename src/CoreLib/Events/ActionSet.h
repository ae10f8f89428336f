#pragma once
/// A set of callbacks raised in one pass: no duplicates, no re-entry, and a
/// failing member never reaches the raiser. `ActionSet<>` takes callbacks
/// without an argument, `ActionSet<T>` callbacks taking a T.
///
/// A pass walks a snapshot of the members taken when it starts: a member added
/// during the pass waits for the next one; a member removed during the pass is
/// still called if its turn has not come. A raise from inside the pass on the
/// same thread is dropped; a raise from another thread waits for the running
/// pass and then makes its own. A member that fails is logged and ends the pass.
///
/// Members run in slot order: a new member takes the most recently vacated slot,
/// else a new one at the end, and the table starts afresh when it empties; so
/// while nothing is removed, members run in the order added. Adding and
/// removing never wait for a running pass. Members run under the pass lock, so
/// a member must never wait for another thread that may raise the same set.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Log/Debug.h"

namespace Core
{

template <typename... Args>
class ActionSet
{
    static_assert(sizeof...(Args) <= 1, "an action set's callbacks take at most one argument");

public:
    using Callback = Delegate<void(Args...)>;

    /// The size used when nobody asks for another.
    static constexpr int RECOMMENDED_MAX_ACTIONS = 50;

    /// `recommendedMax` only sizes the snapshot, so that ordinary passes do not
    /// allocate; nothing enforces it.
    explicit ActionSet(int recommendedMax = RECOMMENDED_MAX_ACTIONS) : m_recommendedMax(recommendedMax)
    {
        m_snapshot.reserve(static_cast<std::size_t>(recommendedMax > 0 ? recommendedMax : 0));
    }
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    /// Adds the callback unless an equal member is present.
    void Add(Callback callback)
    {
        const std::scoped_lock guard(m_tableLock);
        if (m_index.contains(callback))
        {
            return;
        }
        auto member = std::make_shared<const Callback>(callback);
        std::size_t slot = m_slots.size();
        if (!m_vacated.empty())
        {
            slot = m_vacated.back();
            m_vacated.pop_back();
            m_slots[slot] = std::move(member);
        }
        else
        {
            m_slots.push_back(std::move(member));
        }
        m_index.emplace(std::move(callback), slot);
    }

    /// Removes the member equal to the callback, if there is one.
    void Remove(const Callback& callback)
    {
        const std::scoped_lock guard(m_tableLock);
        const auto found = m_index.find(callback);
        if (found == m_index.end())
        {
            return;
        }
        m_slots[found->second].reset();
        m_vacated.push_back(found->second);
        m_index.erase(found);
        if (m_index.empty())
        {
            m_slots.clear();
            m_vacated.clear();
        }
    }

    ActionSet& operator+=(Callback callback)
    {
        Add(std::move(callback));
        return *this;
    }
    ActionSet& operator-=(const Callback& callback)
    {
        Remove(callback);
        return *this;
    }

    /// Runs one pass; never passes a member's failure on.
    void Invoke(const Args&... args)
    {
        const std::scoped_lock pass(m_passLock);
        if (m_isInvoking)
        {
            return;
        }
        m_isInvoking = true;
        TakeSnapshot();
        for (const std::shared_ptr<const Callback>& callback : m_snapshot)
        {
            try
            {
                (*callback)(args...);
            }
            catch (...)
            {
                Debug::LogException(std::current_exception());
                break;
            }
        }
        m_snapshot.clear();
        m_isInvoking = false;
    }

    /// One callback over the members of this moment, in member order, with no
    /// pass guard and no failure isolation; none when the set is empty.
    std::optional<std::function<void(Args...)>> GetAsMulticastDelegate() const
    {
        std::vector<Callback> members = Members();
        if (members.empty())
        {
            return std::nullopt;
        }
        return std::function<void(Args...)>(
            [members](Args... args)
            {
                for (const Callback& callback : members)
                {
                    callback(args...);
                }
            });
    }

    int InvocationCount() const
    {
        const std::scoped_lock guard(m_tableLock);
        return static_cast<int>(m_index.size());
    }

    int RecommendedMaxActions() const { return m_recommendedMax; }
    void SetRecommendedMaxActions(int value) { m_recommendedMax = value; }

private:
    std::vector<Callback> Members() const
    {
        const std::scoped_lock guard(m_tableLock);
        std::vector<Callback> members;
        members.reserve(m_index.size());
        for (const std::shared_ptr<const Callback>& slot : m_slots)
        {
            if (slot != nullptr)
            {
                members.push_back(*slot);
            }
        }
        return members;
    }

    void TakeSnapshot()
    {
        const std::scoped_lock guard(m_tableLock);
        m_snapshot.clear();
        for (const std::shared_ptr<const Callback>& slot : m_slots)
        {
            if (slot != nullptr)
            {
                m_snapshot.push_back(slot);
            }
        }
    }

    int m_recommendedMax;
    std::recursive_mutex m_passLock;
    bool m_isInvoking = false;
    // Shared members, so that taking the snapshot copies pointers and never allocates.
    std::vector<std::shared_ptr<const Callback>> m_snapshot;

    mutable std::mutex m_tableLock;
    std::vector<std::shared_ptr<const Callback>> m_slots;
    std::vector<std::size_t> m_vacated;
    std::unordered_map<Callback, std::size_t, typename Callback::Hasher> m_index;
};

/// Adds to an event held by pointer, making the set (with RECOMMENDED_MAX_ACTIONS) when there is none yet; the
/// owner stores the result back into its event.
template <typename... Args>
std::shared_ptr<ActionSet<Args...>> operator+(std::shared_ptr<ActionSet<Args...>> set,
                                              typename ActionSet<Args...>::Callback callback)
{
    if (set == nullptr)
    {
        set = std::make_shared<ActionSet<Args...>>(ActionSet<Args...>::RECOMMENDED_MAX_ACTIONS);
    }
    set->Add(std::move(callback));
    return set;
}

/// Removes from an event held by pointer; an absent set becomes an empty one.
template <typename... Args>
std::shared_ptr<ActionSet<Args...>> operator-(std::shared_ptr<ActionSet<Args...>> set,
                                              const typename ActionSet<Args...>::Callback& callback)
{
    if (set == nullptr)
    {
        set = std::make_shared<ActionSet<Args...>>(ActionSet<Args...>::RECOMMENDED_MAX_ACTIONS);
    }
    set->Remove(callback);
    return set;
}

} // namespace Core
