#pragma once
/// The frame counter and the two clocks of the running frame loop.
///
/// `time` is scaled game time and stops while `timeScale` is 0; `realTime`
/// always advances by the real step the loop was given. Both only change
/// between frames, so everything in one frame sees the same values. Tests drive
/// the loop with steps of their own choosing; nothing here reads a system clock.

#include <cstdint>

namespace Engine
{

enum class FramePhase
{
    Idle,
    Input,
    Start,
    FixedUpdate,
    Update,
    Routines,
    LateUpdate,
    Draw,
    EndOfFrame,
};

struct FrameClock
{
    int64_t frameCount = 0;
    double time = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0F;
    float unscaledDeltaTime = 0.0F;
    float timeScale = 1.0F;
    float fixedDeltaTime = 0.02F;
    FramePhase phase = FramePhase::Idle;
};

} // namespace Engine
