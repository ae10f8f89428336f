/*
 * Runs queued callbacks and raises events one simulated frame at a time, on whichever thread calls
 * `Frame`. All lists live in one shared `State`: the public methods fill them under its mutex, and
 * `Frame` empties or copies them in a fixed order of steps. Callbacks are called after the mutex
 * is released, so they may queue work, subscribe or unsubscribe. Subscriptions refer to the state
 * weakly and so may outlive the scheduler. `Dispose` empties everything and `Restart` accepts
 * main-thread work again.
 */
#include "Support/ManualScheduler.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "CoreLib/Tasks/MainThreadContext.h"

namespace Testing
{
namespace
{
struct Queued
{
    int priority;
    // Frames still to pass; counted down only in `afterFrames`, and queued as 0 for the other
    // lists.
    int frames;
    Core::IBehaviourUtility::Action callback;
};

// Lists are kept in running order: higher priority first, then in the order queued.
std::vector<Queued> TakeInOrder(std::vector<Queued>& queue)
{
    // Nothing is sorted here, because `Queue` already inserts each entry at its place.
    std::vector<Queued> taken = std::move(queue);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    queue.clear();
    return taken;
}

// Handlers are stored under a number because two `std::function` objects cannot be compared, and
// unsubscribing must find the right one.
template <typename Handler>
struct HandlerList
{
    // Counts upwards and is not reset by `Dispose`, so a subscription from before it cannot remove
    // a handler added afterwards.
    int nextKey = 1;
    std::vector<std::pair<int, Handler>> handlers;
};
} // namespace

struct ManualScheduler::State
{
    // Guards the lists, not the callbacks; recursive, so a thread that already holds it can take
    // it again.
    std::recursive_mutex mutex;
    // Atomic because `RunOnMainThread` reads it without taking the mutex.
    std::atomic<bool> disposed{false};
    std::vector<Queued> mainThread;
    std::vector<Queued> lateUpdate;
    std::vector<Queued> endOfFrame;
    std::vector<Queued> afterFrames;
    HandlerList<Action> update;
    HandlerList<Action> late;
    HandlerList<Action> fixed;
    HandlerList<Action> lowMemory;
    HandlerList<std::function<void(bool)>> paused;
    HandlerList<Action> focused;

    template <typename Handler>
    Core::Subscription Subscribe(const std::shared_ptr<State>& self, HandlerList<Handler> State::* list,
                                 Handler handler)
    {
        const std::scoped_lock guard(mutex);
        const int key = (this->*list).nextKey++;
        (this->*list).handlers.emplace_back(key, std::move(handler));
        // A strong pointer here would let a forgotten subscription keep the state, and every
        // handler in it, alive. With a weak one, cancelling after the scheduler is gone does
        // nothing.
        std::weak_ptr<State> weak = self;
        return Core::Subscription(
            [weak, list, key]
            {
                if (const std::shared_ptr<State> state = weak.lock())
                {
                    const std::scoped_lock guard(state->mutex);
                    // If `Dispose` has already cleared the list, no key matches and nothing
                    // happens.
                    std::erase_if((state.get()->*list).handlers,
                                  [key](const auto& entry) { return entry.first == key; });
                }
            });
    }

    template <typename Handler, typename... Args>
    void Raise(HandlerList<Handler> State::* list, Args... args)
    {
        // Handlers are called from a copy, since one that subscribes or unsubscribes would
        // otherwise change the vector being walked. Such changes count from the next raise: a
        // handler removed during this one is still called.
        std::vector<std::pair<int, Handler>> handlers;
        {
            const std::scoped_lock guard(mutex);
            handlers = (this->*list).handlers;
        }
        for (const auto& entry : handlers)
        {
            entry.second(args...);
        }
    }

    void Queue(std::vector<Queued>& list, Queued entry)
    {
        const std::scoped_lock guard(mutex);
        // Finds the first entry of strictly lower priority, so equals stay in the order queued:
        // into priorities 5, 5, 1 a new 5 goes third, just before the 1.
        const auto after = std::find_if(list.begin(), list.end(),
                                        [&](const Queued& queued) { return queued.priority < entry.priority; });
        list.insert(after, std::move(entry));
    }

    void Run(std::vector<Queued>& list)
    {
        // The whole list is taken before any callback runs, so work that a callback adds to the
        // same list waits for the next run instead of looping within this one.
        std::vector<Queued> taken;
        {
            const std::scoped_lock guard(mutex);
            taken = TakeInOrder(list);
        }
        for (const Queued& entry : taken)
        {
            entry.callback();
        }
    }

    void RunAfterFrames()
    {
        std::vector<Queued> due;
        {
            const std::scoped_lock guard(mutex);
            for (Queued& entry : afterFrames)
            {
                // An entry queued with 2 drops to 1 on the first call and stays; on the second it
                // reaches 0 and is due. One queued with 0 or less is due on the first call.
                --entry.frames;
            }
            std::vector<Queued> waiting;
            // Splitting from front to back keeps both halves in priority order without sorting
            // again.
            for (Queued& entry : afterFrames)
            {
                (entry.frames <= 0 ? due : waiting).push_back(std::move(entry));
            }
            afterFrames = std::move(waiting);
        }
        for (const Queued& entry : due)
        {
            entry.callback();
        }
    }
};

ManualScheduler::ManualScheduler(FakeClock* clock, std::int64_t frameMilliseconds)
    : m_pump(clock, frameMilliseconds), m_state(std::make_shared<State>())
{
}

ManualScheduler::~ManualScheduler() = default;

void ManualScheduler::Frame()
{
    // The order of these steps decides when nested work runs: an update handler that calls
    // `RunOnLateUpdate` sees its callback run in this same frame, while a late-update callback
    // that does so waits for the next.
    m_state->Raise(&State::fixed);
    m_state->Raise(&State::update);
    m_state->RunAfterFrames();
    m_state->Run(m_state->mainThread);
    m_pump.Frame();
    m_state->Raise(&State::late);
    m_state->Run(m_state->lateUpdate);
    m_state->Run(m_state->endOfFrame);
}

void ManualScheduler::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        Frame();
    }
}

void ManualScheduler::RaiseLowMemory()
{
    m_state->Raise(&State::lowMemory);
}

void ManualScheduler::RaisePaused(bool paused)
{
    m_state->Raise(&State::paused, paused);
}

void ManualScheduler::RaiseFocus(bool focused)
{
    // Only gaining focus has an event; losing it notifies nobody.
    if (focused)
    {
        m_state->Raise(&State::focused);
    }
}

Core::Subscription ManualScheduler::SubscribeUpdate(Action handler)
{
    return m_state->Subscribe(m_state, &State::update, std::move(handler));
}

Core::Subscription ManualScheduler::SubscribeLateUpdate(Action handler)
{
    return m_state->Subscribe(m_state, &State::late, std::move(handler));
}

Core::Subscription ManualScheduler::SubscribeFixedUpdate(Action handler)
{
    return m_state->Subscribe(m_state, &State::fixed, std::move(handler));
}

Core::Subscription ManualScheduler::SubscribeLowMemoryWarning(Action handler)
{
    return m_state->Subscribe(m_state, &State::lowMemory, std::move(handler));
}

Core::Subscription ManualScheduler::SubscribeApplicationPaused(std::function<void(bool paused)> handler)
{
    return m_state->Subscribe(m_state, &State::paused, std::move(handler));
}

Core::Subscription ManualScheduler::SubscribeApplicationFocused(Action handler)
{
    return m_state->Subscribe(m_state, &State::focused, std::move(handler));
}

void ManualScheduler::RunOnMainThread(Action callback, int priority)
{
    // Checked before the thread, so that after `Dispose` even a call from the main thread is
    // dropped.
    if (m_state->disposed)
    {
        return;
    }
    // On the main thread the callback runs before this method returns and its priority plays no
    // part; only calls from other threads wait for `Frame`.
    if (IsMainThread())
    {
        callback();
        return;
    }
    m_state->Queue(m_state->mainThread, {priority, 0, std::move(callback)});
}

void ManualScheduler::RunOnLateUpdate(Action callback, int priority)
{
    m_state->Queue(m_state->lateUpdate, {priority, 0, std::move(callback)});
}

void ManualScheduler::RunOnEndOfFrame(Action callback, int priority)
{
    m_state->Queue(m_state->endOfFrame, {priority, 0, std::move(callback)});
}

void ManualScheduler::RunAfterFrames(int frames, Action callback, int priority)
{
    m_state->Queue(m_state->afterFrames, {priority, frames, std::move(callback)});
}

bool ManualScheduler::IsMainThread() const
{
    return Core::MainThreadContext::IsMainThread();
}

void ManualScheduler::StartCoroutineEx(std::shared_ptr<Core::FrameRoutine>)
{
    throw std::logic_error("ManualScheduler hosts no frame-stepped routines");
}

// Nothing to stop, since `StartCoroutineEx` refuses every routine.
void ManualScheduler::StopCoroutineEx(const std::shared_ptr<Core::FrameRoutine>&) {}

void ManualScheduler::StopAllCoroutinesEx() {}

void ManualScheduler::Dispose()
{
    const std::scoped_lock guard(m_state->mutex);
    m_state->disposed = true;
    m_state->mainThread.clear();
    m_state->lateUpdate.clear();
    m_state->endOfFrame.clear();
    m_state->afterFrames.clear();
    m_state->update.handlers.clear();
    m_state->late.handlers.clear();
    m_state->fixed.handlers.clear();
    m_state->lowMemory.handlers.clear();
    m_state->paused.handlers.clear();
    m_state->focused.handlers.clear();
}

void ManualScheduler::Restart()
{
    // Lifts the flag only; subscribers and work that `Dispose` dropped must be added again.
    const std::scoped_lock guard(m_state->mutex);
    m_state->disposed = false;
}

} // namespace Testing
