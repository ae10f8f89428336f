#pragma once
/// Timers on real time: `CountdownTime` counts a remainder down to zero and
/// stays there; `ElapsedTime` also knows the whole period, so it tells how much
/// of it lies behind. Both start when made, read their clock on every question
/// and never stop by themselves. Main-thread objects: they hold no lock.

#include "CoreLib/Time/FrameTime.h"

namespace Core
{

class CountdownTime
{
public:
    CountdownTime(float remaining, const ITime& time);

    float ElapsedSinceCreation() const;
    float Remaining() const;
    float StartTimestamp() const { return m_creationTimestamp; }
    float TotalDuration() const { return ElapsedSinceCreation() + Remaining(); }
    bool IsFinished() const { return Remaining() <= 0.0f; }

protected:
    void Reset(float remaining);

    float m_creationTimestamp = 0.0f;
    float m_remainingAtTimestamp = 0.0f;
    const ITime* m_timeControl;
};

class ElapsedTime : public CountdownTime
{
public:
    ElapsedTime(float total, float remaining);
    /// Starts with `remaining` of `total` still to go, clamped into [0, total].
    ElapsedTime(float total, float remaining, const ITime& time);

    float Total() const { return m_total; }
    /// The part of the period behind at creation plus the real time since; not
    /// capped at the total.
    float Elapsed() const;
    /// From 0 to 1. A period of zero length is complete from the start: 1.
    float ElapsedPercentage() const;

private:
    float m_total;
};

} // namespace Core
