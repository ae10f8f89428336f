#pragma once
/// The main-thread hub: per-frame and application events for systems that are
/// not scene components, four prioritised lists of queued work run at fixed
/// points of the frame, the way back to the main thread, and a host of
/// frame-stepped routines for code without a component of its own.
///
/// Within one frame queued work runs in this order: after-frames and
/// main-thread work in the update step (in that order), late-update work in
/// the late-update step, end-of-frame work after drawing. While disposed,
/// RunOnMainThread drops its work and the end-of-frame list is not run; the
/// other lists still queue and the update steps still run them.
///
/// The scheduler is a single-instance component on an object kept across
/// scenes; the registry reaches it through AsShared, which does not own it.

#include <atomic>
#include <memory>
#include <thread>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "EngineLib/Scheduling/ActionList.h"
#include "EngineLib/Scheduling/SchedulerEvent.h"

namespace EngineLib
{

class BehaviourUtility final : public BehaviourSingleton<BehaviourUtility>,
                               public Core::IBehaviourUtility,
                               public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(BehaviourUtility, "EngineLib.BehaviourUtility")

    static inline const char* const DEBUG_FILTER = "UTILITY";

    Core::Subscription SubscribeUpdate(Action handler) override;
    Core::Subscription SubscribeLateUpdate(Action handler) override;
    Core::Subscription SubscribeFixedUpdate(Action handler) override;
    Core::Subscription SubscribeLowMemoryWarning(Action handler) override;
    Core::Subscription SubscribeApplicationPaused(std::function<void(bool paused)> handler) override;
    Core::Subscription SubscribeApplicationFocused(Action handler) override;

    void RunOnMainThread(Action callback, int priority = 0) override;
    void RunOnLateUpdate(Action callback, int priority = 0) override;
    void RunOnEndOfFrame(Action callback, int priority = 0) override;
    void RunAfterFrames(int frames, Action callback, int priority = 0) override;
    bool IsMainThread() const override;
    /// The main thread, recorded when the scheduler is created there; a default id before that.
    static std::thread::id mainThread() { return s_mainThread.load(); }

    void StartCoroutineEx(std::shared_ptr<Core::FrameRoutine> routine) override;
    void StopCoroutineEx(const std::shared_ptr<Core::FrameRoutine>& routine) override;
    void StopAllCoroutinesEx() override;
    void Dispose() override;

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);
    void BehaviourConstructor() override {}
    void Destroy() {}

    /// A registry handle that does not own the component; the scheduler's object lives as long as the program.
    std::shared_ptr<BehaviourUtility> AsShared();

    bool IsDisposing() const { return m_isDisposing; }
    /// Queued entries per list, for diagnostics and tests.
    int MainThreadCount() const { return m_mainThreadActionList.Count(); }
    int EndOfFrameCount() const { return m_endOfFrameActionList.Count(); }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnLowMemory() override;
    void OnApplicationQuit() override;

private:
    void StartEndOfFrameRoutine();
    Engine::Routine EndOfFrameRoutine();

    static inline std::atomic<std::thread::id> s_mainThread{};

    bool m_isDisposing = false;
    bool m_lowMemorySubscribed = false;
    bool m_quitting = false;
    ActionList m_mainThreadActionList;
    ActionList m_lateUpdateActionList;
    ActionList m_endOfFrameActionList;
    ActionList m_afterFramesActionList;
    SchedulerEvent<> m_onUpdate;
    SchedulerEvent<> m_onLateUpdate;
    SchedulerEvent<> m_onFixedUpdate;
    SchedulerEvent<> m_onLowMemory;
    SchedulerEvent<bool> m_onPaused;
    SchedulerEvent<> m_onFocused;
    Engine::RoutineHandle m_endOfFrame;
};

} // namespace EngineLib
