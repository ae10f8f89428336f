#pragma once
/// The base of every tween: a factor from 0 to 1 over a duration, eased, played
/// forward or in reverse, once, looping or back and forth.
///
/// An enabled tween is a playing tween: it waits out its start delay and then
/// advances each frame (in real time unless told otherwise); the first frame of
/// a play shows where it starts. Its direction is
/// the sign of its amount per second. A tween that plays once stops at the end
/// of its direction, disables itself and runs its finished callbacks, one-shot
/// ones dropped as they run. Finish jumps to that end without the callbacks.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UITweener : public Component
{
    QUARRIN_COMPONENT(UITweener)

public:
    enum class Method
    {
        Linear,
        EaseIn,
        EaseOut,
        EaseInOut,
        BounceIn,
        BounceOut,
    };
    enum class Style
    {
        Once,
        Loop,
        PingPong,
    };
    enum class Direction
    {
        Reverse = -1,
        Toggle = 0,
        Forward = 1,
    };

    Method method = Method::Linear;
    Style style = Style::Once;
    float duration = 1.0F;
    /// Seconds between a play call and the first movement.
    float delay = 0.0F;
    bool ignoreTimeScale = true;
    /// Lets a caller pick out some of an object's tweens.
    int tweenGroup = 0;
    CallList onFinished;

    float TweenFactor() const { return m_factor; }
    void SetTweenFactor(float factor);
    /// Positive forward, negative in reverse; its size is 1 / duration.
    float AmountPerDelta() const;
    Direction GetDirection() const { return m_reverse ? Direction::Reverse : Direction::Forward; }
    bool IsPlaying() const { return IsActiveAndEnabled(); }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Turns the direction around without playing.
    void Toggle();
    /// Back to the start of the current direction: 0 forward, 1 in reverse.
    void ResetToBeginning();
    /// A running tween jumps to the end of its direction and stops, without its callbacks.
    void Finish();
    /// Applies the value at `factor` (eased by the method).
    void Sample(float factor, bool isFinished);
    /// Adds a code callback to the next end only (or every end, when not `oneShot`).
    void AddOnFinished(std::function<void()> callback, bool oneShot = true);

    /// Advances one frame (called by the UI system while enabled).
    void Step();
    /// The eased value of a linear factor.
    static float Ease(Method method, float factor);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Writes the tweened value; `eased` may leave 0..1 for bouncing curves.
    virtual void OnSample(float eased, bool isFinished) = 0;

private:
    float m_factor = 0.0F;
    bool m_reverse = false;
    bool m_started = false;
    double m_startTime = 0.0;
    std::vector<std::function<void()>> m_oneShots;
};

} // namespace Engine
