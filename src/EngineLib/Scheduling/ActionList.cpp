/*
 * Sorts callbacks by priority as they are queued, so that a pass can simply walk the list from the
 * back. The list and its empty flag change together under one lock.
 */
#include "EngineLib/Scheduling/ActionList.h"

namespace EngineLib
{

ActionList::ActionList()
{
    m_actionList.reserve(8);
}

void ActionList::AddAction(std::function<void()> callback, int priority, int frames)
{
    // The entry holds a wrapper, so an empty callback is queued like any other
    // and fails only when it runs.
    AddAction(DelayedAction{frames, priority, [callback = std::move(callback)] { callback(); }});
}

void ActionList::AddAction(DelayedAction action)
{
    const std::lock_guard lock(m_actionListLock);
    if (m_isListEmpty)
    {
        m_actionList.push_back(std::move(action));
    }
    else
    {
        auto at = m_actionList.begin();
        // The strict comparison stops in front of equal priorities: a new 5 in 0, 5, 9 lands
        // before the old 5, which therefore runs first.
        while (at != m_actionList.end() && at->priority < action.priority)
        {
            ++at;
        }
        m_actionList.insert(at, std::move(action));
    }
    m_isListEmpty = false;
}

void ActionList::RunActions()
{
    const std::lock_guard lock(m_actionListLock);
    if (m_isListEmpty)
    {
        return;
    }
    bool ran = true;
    while (ran)
    {
        ran = false;
        for (size_t i = m_actionList.size(); i-- > 0;)
        {
            DelayedAction& entry = m_actionList[i];
            // Counts visits, not passes: an entry at 6 behind one that is due drops to 4, then to
            // 2 in the walk restarted after that run.
            entry.delayCounter -= 2;
            if (entry.delayCounter <= 0)
            {
                // Taken out of the list before the call, because the callback may queue more
                // entries and so move the vector's storage. An entry it queues with 2 frames or
                // fewer still runs in this pass.
                DelayedAction due = std::move(entry);
                m_actionList.erase(m_actionList.begin() + static_cast<std::ptrdiff_t>(i));
                due.callback();
                ran = true;
                break;
            }
        }
    }
    m_isListEmpty = m_actionList.empty();
}

void ActionList::Clear()
{
    const std::lock_guard lock(m_actionListLock);
    m_actionList.clear();
    m_isListEmpty = true;
}

int ActionList::Count() const
{
    const std::lock_guard lock(m_actionListLock);
    return static_cast<int>(m_actionList.size());
}

bool ActionList::isListEmpty() const
{
    const std::lock_guard lock(m_actionListLock);
    return m_isListEmpty;
}

} // namespace EngineLib
