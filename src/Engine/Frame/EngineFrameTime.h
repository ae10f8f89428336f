#pragma once
/// Frame time read from the running frame loop's clock: the frame count, the
/// scaled game time and its last step, real time since start and the time
/// scale, as `FrameClock` holds them for the current frame.
///
/// The application installs one over its own clock as `Core::Time::Default`
/// while it lives, so timers made without a clock of their own follow the
/// frames the loop was given, tests' steps included.

#include "CoreLib/Time/FrameTime.h"
#include "Engine/Frame/FrameClock.h"

namespace Engine
{

class EngineFrameTime final : public Core::ITime
{
public:
    explicit EngineFrameTime(const FrameClock& clock) : m_clock(&clock) {}

    int CurrentFrame() const override { return static_cast<int>(m_clock->frameCount); }
    float DeltaTime() const override { return m_clock->deltaTime; }
    float Time() const override { return static_cast<float>(m_clock->time); }
    float RealTime() const override { return static_cast<float>(m_clock->realTime); }
    float TimeScale() const override { return m_clock->timeScale; }

private:
    const FrameClock* m_clock;
};

} // namespace Engine
