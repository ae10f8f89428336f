#pragma once
/// A stand-in for the main-thread scheduler in tests that have no engine: each
/// `Frame` runs the steps of one real frame in their order (fixed step, update
/// event, after-frames work, main-thread work and the main thread's posted work,
/// late update, end of frame), on the test's thread.
///
/// Within one list a higher priority runs first and equal priorities run in the
/// order queued. After-frames work runs in the update step of the frame that
/// ends its count: frames of 1 or less in the next frame, n in the n-th. It
/// hosts no frame-stepped routines: starting one fails.

#include <functional>
#include <memory>
#include <vector>

#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Support/FramePump.h"

namespace Testing
{

class ManualScheduler final : public Core::IBehaviourUtility
{
public:
    explicit ManualScheduler(FakeClock* clock = nullptr, std::int64_t frameMilliseconds = 16);
    ~ManualScheduler() override;

    void Frame();
    void Frames(int count);
    FramePump& Pump() { return m_pump; }

    /// The application notices the host would deliver.
    void RaiseLowMemory();
    void RaisePaused(bool paused);
    void RaiseFocus(bool focused);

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

    void StartCoroutineEx(std::shared_ptr<Core::FrameRoutine> routine) override;
    void StopCoroutineEx(const std::shared_ptr<Core::FrameRoutine>& routine) override;
    void StopAllCoroutinesEx() override;

    /// Clears the lists and drops every subscriber; main-thread work is dropped
    /// until `Restart`.
    void Dispose() override;
    void Restart();

private:
    struct State;
    FramePump m_pump;
    std::shared_ptr<State> m_state;
};

} // namespace Testing
