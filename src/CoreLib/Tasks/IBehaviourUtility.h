#pragma once
/// The main-thread scheduler as every system sees it: per-frame and application
/// events, prioritised lists of work run at fixed points of each frame, the way
/// back to the main thread, and a host for frame-stepped routines.
///
/// The engine layer implements it; systems reach it through the system
/// registry. Within one list a higher priority runs earlier and equal priorities
/// run in the order queued. Handlers and queued work run on the main thread;
/// any thread may subscribe, queue and ask `IsMainThread`.

#include <functional>
#include <memory>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/SystemName.h"

namespace Core
{

/// A frame-stepped routine; defined with the frame loop that runs it.
class FrameRoutine;

class IBehaviourUtility
{
    QUARRIN_SYSTEM_NAME(IBehaviourUtility, "EngineLib.IBehaviourUtility")

public:
    using Action = std::function<void()>;

    virtual ~IBehaviourUtility() = default;

    /// Raised in every update step, before the queued lists run.
    virtual Subscription SubscribeUpdate(Action handler) = 0;
    virtual Subscription SubscribeLateUpdate(Action handler) = 0;
    virtual Subscription SubscribeFixedUpdate(Action handler) = 0;
    virtual Subscription SubscribeLowMemoryWarning(Action handler) = 0;
    /// Raised when the application is paused (true) or resumed (false).
    virtual Subscription SubscribeApplicationPaused(std::function<void(bool paused)> handler) = 0;
    /// Raised when the application gains focus; losing it raises nothing.
    virtual Subscription SubscribeApplicationFocused(Action handler) = 0;

    /// On the main thread runs `callback` at once, before returning; from any
    /// other thread queues it for the next update step. Dropped while disposed.
    virtual void RunOnMainThread(Action callback, int priority = 0) = 0;
    virtual void RunOnLateUpdate(Action callback, int priority = 0) = 0;
    virtual void RunOnEndOfFrame(Action callback, int priority = 0) = 0;
    virtual void RunAfterFrames(int frames, Action callback, int priority = 0) = 0;

    virtual bool IsMainThread() const = 0;

    /// Starts a routine on the scheduler's own component: at once on the main
    /// thread, else in the next update step.
    virtual void StartCoroutineEx(std::shared_ptr<FrameRoutine> routine) = 0;
    virtual void StopCoroutineEx(const std::shared_ptr<FrameRoutine>& routine) = 0;
    virtual void StopAllCoroutinesEx() = 0;

    /// Clears every list, drops every subscriber and stops every routine.
    virtual void Dispose() = 0;
};

} // namespace Core
