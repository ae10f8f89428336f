/*
 * Keeps callbacks under rising ids and runs them in the order they were added; one that throws is
 * logged and the rest still run.
 */
#include "Engine/Widgets/UIEvents.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"

namespace Engine
{

uint64_t UICallbackList::Add(Callback callback, bool oneShot)
{
    const uint64_t id = m_nextId++;
    m_entries.push_back({id, std::move(callback), oneShot});
    return id;
}

bool UICallbackList::Remove(uint64_t id)
{
    return std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; }) > 0;
}

uint64_t UICallbackList::Set(Callback callback)
{
    m_entries.clear();
    return Add(std::move(callback));
}

void UICallbackList::Execute()
{
    if (m_entries.empty())
    {
        return;
    }
    const std::vector<Entry> snapshot = m_entries;
    // One-shots go before any call, so a nested Execute does not repeat them; the snapshot still
    // runs entries that a callback removes meanwhile.
    std::erase_if(m_entries, [](const Entry& entry) { return entry.oneShot; });
    for (const Entry& entry : snapshot)
    {
        if (!entry.call)
        {
            continue;
        }
        try
        {
            entry.call();
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
}

} // namespace Engine
