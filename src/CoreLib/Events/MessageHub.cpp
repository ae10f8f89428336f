/*
 * Holds the handler lists, one for each message type, and runs the handlers when a message is
 * delivered. One mutex guards the lists and each entry's handler and live flag. Deliver works on a
 * copied list and takes the lock again for each entry, so the lists may change between two calls.
 * Removal therefore does two things: it takes the entry out of its list and clears live, which is
 * what a delivery holding an older copy checks.
 */
#include "CoreLib/Events/MessageHub.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"

namespace Core
{

MessageHub::~MessageHub()
{
    // Handles that outlive the hub find its state gone and do nothing.
    const std::scoped_lock guard(m_state->mutex);
    m_state->byType.clear();
}

std::shared_ptr<MessageHub::Entry> MessageHub::Add(std::type_index type, const void* owner, std::uint64_t key,
                                                   ErasedHandler handler)
{
    const std::scoped_lock guard(m_state->mutex);
    std::vector<std::shared_ptr<Entry>>& entries = m_state->byType[type];
    // Entries without an owner all look alike (null owner, key 0 for handles), so matching them
    // would let a second handle replace the first one's handler.
    if (owner != nullptr)
    {
        for (const std::shared_ptr<Entry>& entry : entries)
        {
            if (entry->live && entry->owner == owner && entry->key == key)
            {
                // The entry keeps its place in the order, and a delivery that has not reached it
                // yet calls the new handler.
                entry->handler = std::move(handler);
                return entry;
            }
        }
    }
    auto entry = std::make_shared<Entry>(Entry{owner, key, std::move(handler)});
    entries.push_back(entry);
    return entry;
}

void MessageHub::Deliver(std::type_index type, const void* message)
{
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        const std::scoped_lock guard(m_state->mutex);
        const auto found = m_state->byType.find(type);
        if (found == m_state->byType.end())
        {
            return;
        }
        // Copies the pointers, not the entries, so live and handler changes stay visible below.
        snapshot = found->second;
    }
    for (const std::shared_ptr<Entry>& entry : snapshot)
    {
        ErasedHandler handler;
        {
            const std::scoped_lock guard(m_state->mutex);
            if (!entry->live)
            {
                continue;
            }
            // Copied so that the call needs no lock: a handler that subscribes or unsubscribes
            // would otherwise deadlock on the non-recursive mutex.
            handler = entry->handler;
        }
        try
        {
            handler(message);
        }
        catch (...)
        {
            Debug::LogException(std::current_exception());
        }
    }
}

void MessageHub::State::Remove(const std::shared_ptr<Entry>& entry)
{
    const std::scoped_lock guard(mutex);
    entry->live = false;
    // An entry does not record its message type, so each list is searched for the pointer.
    for (auto& [type, entries] : byType)
    {
        std::erase(entries, entry);
    }
}

void MessageHub::State::RemovePair(std::type_index type, const void* owner, std::uint64_t key)
{
    if (owner == nullptr)
    {
        return;
    }
    const std::scoped_lock guard(mutex);
    const auto found = byType.find(type);
    if (found == byType.end())
    {
        return;
    }
    std::erase_if(found->second,
                  [&](const std::shared_ptr<Entry>& entry)
                  {
                      if (entry->owner != owner || entry->key != key)
                      {
                          return false;
                      }
                      entry->live = false;
                      return true;
                  });
}

void MessageHub::State::RemoveOwner(const void* owner)
{
    // A null owner would match the entries of all handles.
    if (owner == nullptr)
    {
        return;
    }
    const std::scoped_lock guard(mutex);
    for (auto& [type, entries] : byType)
    {
        std::erase_if(entries,
                      [&](const std::shared_ptr<Entry>& entry)
                      {
                          if (entry->owner != owner)
                          {
                              return false;
                          }
                          entry->live = false;
                          return true;
                      });
    }
}

int MessageHub::State::Count(std::type_index type) const
{
    const std::scoped_lock guard(mutex);
    const auto found = byType.find(type);
    return found == byType.end() ? 0 : static_cast<int>(found->second.size());
}

} // namespace Core
