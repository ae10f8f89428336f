/*
 * Gathers callbacks from other code and releases them at fixed points of the frame. Subscribed
 * handlers sit in events that the engine's steps raise, while one-off work waits in action lists;
 * in the update and late-update steps the lists run after the event. The end-of-frame list is run
 * by a routine instead, which StartSystem starts. Dispose, also reached through StopSystem, ends
 * the routines and empties lists and events, and a later StartSystem opens the hub again.
 */
#include "EngineLib/Scheduling/BehaviourUtility.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/MainThreadContext.h"

namespace EngineLib
{

void BehaviourUtility::Describe(Core::Systems::SystemDescription& description)
{
    description.Start("StartSystem", &BehaviourUtility::StartSystem, {.jobName = "BehaviourUtility.StartSystem"});
    description.Stop("StopSystem", &BehaviourUtility::StopSystem);
}

void BehaviourUtility::OnCreate()
{
    // Start-up creates the scheduler on the main thread, which it has bound as the main thread by then.
    s_mainThread.store(std::this_thread::get_id());
    // The scheduler must outlive every scene change.
    // Component::Object names the scene object; Core::Object is also a base here.
    Engine::SceneObject& object = Engine::Component::Object();
    if (object.Parent() == nullptr)
    {
        Manager().KeepAcrossScenes(object);
    }
    BehaviourSingleton<BehaviourUtility>::OnCreate();
}

std::shared_ptr<BehaviourUtility> BehaviourUtility::AsShared()
{
    // The empty deleter keeps the last shared_ptr from deleting the component. Each call builds
    // its own control block, so the use counts of two handles from separate calls are unrelated.
    return std::shared_ptr<BehaviourUtility>(this, [](BehaviourUtility*) {});
}

Core::Subscription BehaviourUtility::SubscribeUpdate(Action handler)
{
    return m_onUpdate.Subscribe(std::move(handler));
}

Core::Subscription BehaviourUtility::SubscribeLateUpdate(Action handler)
{
    return m_onLateUpdate.Subscribe(std::move(handler));
}

Core::Subscription BehaviourUtility::SubscribeFixedUpdate(Action handler)
{
    return m_onFixedUpdate.Subscribe(std::move(handler));
}

Core::Subscription BehaviourUtility::SubscribeLowMemoryWarning(Action handler)
{
    return m_onLowMemory.Subscribe(std::move(handler));
}

Core::Subscription BehaviourUtility::SubscribeApplicationPaused(std::function<void(bool paused)> handler)
{
    return m_onPaused.Subscribe(std::move(handler));
}

Core::Subscription BehaviourUtility::SubscribeApplicationFocused(Action handler)
{
    return m_onFocused.Subscribe(std::move(handler));
}

void BehaviourUtility::RunOnMainThread(Action callback, int priority)
{
    // Tested before the thread check, so after Dispose even a call from the main thread is dropped
    // rather than run.
    if (m_isDisposing)
    {
        return;
    }
    if (IsMainThread())
    {
        // On the main thread the callback runs inside this call, ahead of anything queued, and
        // priority plays no part. Callers must expect its effects, and an exception from it,
        // before RunOnMainThread returns.
        callback();
        return;
    }
    m_mainThreadActionList.AddAction(std::move(callback), priority);
}

void BehaviourUtility::RunOnLateUpdate(Action callback, int priority)
{
    m_lateUpdateActionList.AddAction(std::move(callback), priority);
}

void BehaviourUtility::RunOnEndOfFrame(Action callback, int priority)
{
    m_endOfFrameActionList.AddAction(std::move(callback), priority);
}

void BehaviourUtility::RunAfterFrames(int frames, Action callback, int priority)
{
    // AddAction takes the frame count last, while this method takes it first; both values are
    // plain ints here, so a mix-up is easy to miss.
    m_afterFramesActionList.AddAction(std::move(callback), priority, frames);
}

bool BehaviourUtility::IsMainThread() const
{
    // Asks the shared MainThreadContext, not the id that OnCreate stored in s_mainThread.
    return Core::MainThreadContext::IsMainThread();
}

void BehaviourUtility::StartCoroutineEx(std::shared_ptr<Core::FrameRoutine> routine)
{
    if (routine == nullptr)
    {
        return;
    }
    if (!IsMainThread())
    {
        // The lambda holds the shared_ptr by value, which keeps the routine alive until the update
        // step; the second pass then finds itself on the main thread and starts it. While the
        // scheduler is disposed, RunOnMainThread drops the request and the routine does not start.
        RunOnMainThread([this, routine] { StartCoroutineEx(routine); });
        return;
    }
    // Storing the handle in the shared wrapper is what lets StopCoroutineEx find the running
    // routine later.
    routine->SetHandle(StartRoutine(routine->Take()));
}

void BehaviourUtility::StopCoroutineEx(const std::shared_ptr<Core::FrameRoutine>& routine)
{
    if (routine != nullptr)
    {
        StopRoutine(routine->Handle());
    }
}

void BehaviourUtility::StopAllCoroutinesEx()
{
    StopAllRoutines();
    // StopAllRoutines also ends the scheduler's own end-of-frame routine. Without a fresh start
    // here, the end-of-frame list would go on taking work that nobody runs.
    StartEndOfFrameRoutine();
}

std::shared_ptr<Core::Dependency::JobExecutionState> BehaviourUtility::StartSystem()
{
    // Undoes what Dispose set, so the system can be stopped and started again. Subscribers do not
    // come back with it: Dispose has reset the events, and they must subscribe anew.
    m_isDisposing = false;
    m_lowMemorySubscribed = true;
    StartEndOfFrameRoutine();
    return Core::Dependency::JobExecutionState::Completed();
}

void BehaviourUtility::StopSystem(Core::ResetSettings /*reset*/)
{
    Dispose();
}

void BehaviourUtility::Dispose()
{
    // Once OnApplicationQuit has run, nothing is torn down: routines, lists and subscribers stay
    // as they are, and m_isDisposing keeps its value.
    if (m_quitting)
    {
        return;
    }
    // Set before the lists are cleared, so a RunOnMainThread call made from the destructor of a
    // cleared callback is dropped.
    m_isDisposing = true;
    StopAllRoutines();
    m_lowMemorySubscribed = false;
    m_mainThreadActionList.Clear();
    m_lateUpdateActionList.Clear();
    m_endOfFrameActionList.Clear();
    m_afterFramesActionList.Clear();
    m_onUpdate.Reset();
    m_onLateUpdate.Reset();
    m_onFixedUpdate.Reset();
    m_onLowMemory.Reset();
    m_onPaused.Reset();
    m_onFocused.Reset();
}

void BehaviourUtility::StartEndOfFrameRoutine()
{
    // Keeps a repeated StartSystem from adding a second loop beside the first, which would run the
    // same list from two places each frame.
    if (!m_endOfFrame.IsRunning())
    {
        m_endOfFrame = StartRoutine(EndOfFrameRoutine());
    }
}

Engine::Routine BehaviourUtility::EndOfFrameRoutine()
{
    while (true)
    {
        co_yield Engine::Waits::EndOfFrame{};
        // A failing callback ends this frame's pass only; the routine goes on,
        // so end-of-frame work keeps running in later frames.
        try
        {
            m_endOfFrameActionList.RunActions();
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
}

void BehaviourUtility::OnFixedUpdate()
{
    m_onFixedUpdate.Raise();
}

void BehaviourUtility::OnUpdate()
{
    m_onUpdate.Raise();
    m_afterFramesActionList.RunActions();
    m_mainThreadActionList.RunActions();
}

void BehaviourUtility::OnLateUpdate()
{
    // Raised before the list is run, so work that a handler queues with RunOnLateUpdate is already
    // waiting when this step reaches the list.
    m_onLateUpdate.Raise();
    m_lateUpdateActionList.RunActions();
}

void BehaviourUtility::OnApplicationPause(bool paused)
{
    m_onPaused.Raise(paused);
}

void BehaviourUtility::OnApplicationFocus(bool focused)
{
    // Only gaining focus is passed on, which is why the subscribers' handler takes no argument.
    if (focused)
    {
        m_onFocused.Raise();
    }
}

void BehaviourUtility::OnLowMemory()
{
    // The flag stands in for a real subscription: StartSystem turns it on and Dispose turns it
    // off, so warnings outside that span are ignored.
    if (m_lowMemorySubscribed)
    {
        m_onLowMemory.Raise();
    }
}

void BehaviourUtility::OnApplicationQuit()
{
    m_quitting = true;
}

} // namespace EngineLib
