#pragma once
/// How the combat stage holds the fight's worker back and reaches the scene
/// from it.
///
/// The worker waits once per leader turn for the longest visual registered
/// since its previous turn (durations are raised to a maximum, never added),
/// and at a turn's start for the gauges to fill. Waits are counted in the
/// game's time, which the stage hands on every frame, so a slowed or paused
/// game holds the fight back with its visuals. Every wait gives up the world
/// lock and ends early when the fight is cleared. Work for the scene is queued
/// under the queue's own lock and run by the main thread's drain, in order,
/// outside the lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Scripts
{

class CombatPacing
{
public:
    /// How a wait is spent; tests record the waits instead of sleeping.
    using Sleeper = std::function<void(std::int32_t milliseconds)>;

    /// Raises the wait of the worker's next frame tick to at least `milliseconds`.
    void RegisterWait(std::int32_t milliseconds);
    std::int32_t pendingWait() const { return m_waitAtEndOfFrame.load(); }
    /// Raises the pending batch time to at least `seconds`.
    void RaiseBatchTime(float seconds);
    float batchTime() const { return m_actionBatchTime.load(); }
    /// The pending batch time, which goes back to 0.
    float TakeBatchTime() { return m_actionBatchTime.exchange(0.0F); }

    /// The frame tick: waits for the pending wait, which goes back to 0.
    void FrameTick();
    /// Holds the calling worker for `milliseconds` of game time, or until `WakeAll`.
    void Block(std::int32_t milliseconds);
    /// The game's time in seconds, from the main thread once a frame.
    void AdvanceTo(double seconds);
    /// Ends every wait now and every later one at once, until `Rearm`.
    void WakeAll();
    void Rearm();
    void SetSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    void Post(std::function<void()> action);
    /// Runs what was queued, in order; what a failing action leaves behind runs on the next drain.
    void Drain();
    void ClearQueue();
    size_t QueuedCount() const;
    /// Forgets the pending wait; the batch time is left for the next fight's first plain action.
    void Reset();

private:
    std::atomic<std::int32_t> m_waitAtEndOfFrame = 0;
    std::atomic<float> m_actionBatchTime = 0.0F;
    mutable std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    double m_now = 0.0;
    Sleeper m_sleeper;
};

} // namespace Scripts
