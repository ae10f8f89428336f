#pragma once
/// Frame time as presentation reads it: the frame count, the scaled game time
/// and its last step, and real time since start. `Time::Default` is the clock
/// that timers read unless they are handed another; the frame loop installs its
/// own, and until then real time comes from the integer system clock.

#include <cstdint>

#include "CoreLib/Time/Clock.h"

namespace Core
{

class ITime
{
public:
    virtual ~ITime() = default;

    /// Frames since the application started.
    virtual int CurrentFrame() const = 0;
    /// Length of the last frame in seconds, scaled by the time scale.
    virtual float DeltaTime() const = 0;
    /// Scaled game time, in seconds, at the start of the current frame.
    virtual float Time() const = 0;
    /// Real seconds since start, neither scaled nor paused.
    virtual float RealTime() const = 0;
    virtual float TimeScale() const = 0;
};

/// Frame time over an integer clock, with no frames of its own: real time and
/// game time both follow the clock's steady time from the moment of creation.
class ClockTime final : public ITime
{
public:
    explicit ClockTime(const IClock& clock) : m_clock(&clock), m_start(clock.SteadyMilliseconds()) {}

    int CurrentFrame() const override { return 0; }
    float DeltaTime() const override { return 0.0f; }
    float Time() const override { return RealTime(); }
    float RealTime() const override
    {
        return static_cast<float>(static_cast<double>(m_clock->SteadyMilliseconds() - m_start) / 1000.0);
    }
    float TimeScale() const override { return 1.0f; }

private:
    const IClock* m_clock;
    std::int64_t m_start;
};

class Time
{
public:
    /// The frame time every timer reads by default.
    static const ITime& Default();
    /// Installs the frame loop's clock; none puts the system-clock default back.
    /// The installed clock must outlive its use.
    static void SetDefault(const ITime* time);

    /// Real time since start, floored to whole seconds.
    static int GetCurrentTimeStampSec();
    static float GetTimeAtStartOfCurrentFrame();
};

} // namespace Core
