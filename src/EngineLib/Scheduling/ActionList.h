#pragma once
/// One prioritised list of queued callbacks of the main-thread scheduler.
///
/// Entries stand in ascending priority from front to back, and a new entry goes
/// in front of those of its own priority, so a pass, which works from the back,
/// runs higher priorities first and equal ones in the order queued. Each visit
/// of a pass lowers an entry's delay counter by 2; an entry runs when its
/// counter reaches 0 or less, and every run starts a new walk from the back.
/// The list's lock is re-entrant and held for the whole pass, callbacks
/// included, so a callback may queue on the same list; another thread that
/// queues meanwhile waits for the pass to end.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace EngineLib
{

struct DelayedAction
{
    int32_t delayCounter = 0;
    int32_t priority = 0;
    std::function<void()> callback;
};

class ActionList
{
public:
    ActionList();

    /// Queues `callback`; an empty one is accepted and fails when its turn comes.
    void AddAction(std::function<void()> callback, int priority = 0, int frames = 0);
    void AddAction(DelayedAction action);
    /// One pass. A failing callback ends the pass and leaves it by its exception;
    /// the entries not yet run stay queued with the counters they reached.
    void RunActions();
    void Clear();
    int Count() const;
    bool isListEmpty() const;

private:
    mutable std::recursive_mutex m_actionListLock;
    std::vector<DelayedAction> m_actionList;
    bool m_isListEmpty = true;
};

} // namespace EngineLib
