#pragma once
/// Frames pumped by hand: the test's thread becomes the main thread, and each
/// `Frame` runs the work posted to it, as one update step of the real loop does.
/// Tests never sleep: `RunUntil` blocks only until a worker posts something.

#include <chrono>
#include <functional>

#include "Support/FakeClock.h"

namespace Core
{
class Timers;
}

namespace Testing
{

class FramePump
{
public:
    /// `clock`, when given, moves on by `frameMilliseconds` each frame.
    explicit FramePump(FakeClock* clock = nullptr, std::int64_t frameMilliseconds = 16);
    /// Runs what is still posted, so that nothing leaks into the next test, and
    /// leaves the thread an ordinary one again.
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    /// Timers to pump each frame, after the clock has moved and before the
    /// posted work runs, as the frame loop does.
    void PumpTimers(Core::Timers* timers) { m_timers = timers; }

    /// One frame: returns how many posted items ran.
    int Frame();
    void Frames(int count);

    /// Pumps frames until `done` holds; false when it still does not after
    /// `timeout` without anything being posted.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    int FrameCount() const { return m_frames; }

private:
    FakeClock* m_clock;
    Core::Timers* m_timers = nullptr;
    std::int64_t m_frameMilliseconds;
    int m_frames = 0;
};

} // namespace Testing
