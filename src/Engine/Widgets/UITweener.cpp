/*
 * Moves a factor between 0 and 1 over time and hands its eased value to OnSample. Enabling a tween
 * registers it with UISystem, which calls Step in its routine phase until the tween is disabled.
 * The factor and the direction outlive a stop, so Play carries on from where the tween stands,
 * while ResetToBeginning goes back to the start.
 */
#include "Engine/Widgets/UITweener.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Widgets/UISystem.h"

namespace Engine
{

namespace
{
// Four parabolas of the same steepness, each reaching 1 where it meets the next. Since 7.5625 is
// 2.75 squared, the first arrives at exactly 1 when f is 1 / 2.75; the later ones dip to 0.75,
// 0.9375 and 0.984375.
float BounceOut(float f)
{
    if (f < 1.0F / 2.75F)
    {
        return 7.5625F * f * f;
    }
    if (f < 2.0F / 2.75F)
    {
        f -= 1.5F / 2.75F;
        return 7.5625F * f * f + 0.75F;
    }
    if (f < 2.5F / 2.75F)
    {
        f -= 2.25F / 2.75F;
        return 7.5625F * f * f + 0.9375F;
    }
    f -= 2.625F / 2.75F;
    return 7.5625F * f * f + 0.984375F;
}
} // namespace

// Each curve leads from 0 to 1, with BounceIn being BounceOut turned round. At f = 0.25, EaseInOut
// gives 0.25 - 0.159, about 0.091.
float UITweener::Ease(Method method, float f)
{
    constexpr float PI = std::numbers::pi_v<float>;
    switch (method)
    {
    case Method::EaseIn:
        return 1.0F - std::sin(0.5F * PI * (1.0F - f));
    case Method::EaseOut:
        return std::sin(0.5F * PI * f);
    case Method::EaseInOut:
        return f - std::sin(2.0F * PI * f) / (2.0F * PI);
    case Method::BounceIn:
        return 1.0F - BounceOut(1.0F - f);
    case Method::BounceOut:
        return BounceOut(f);
    case Method::Linear:
        break;
    }
    return f;
}

// Change of the factor per second, negative in reverse: a duration of 0.5 gives 2. Without a
// duration the rate is 1000, so any step of a millisecond or more covers the whole range.
float UITweener::AmountPerDelta() const
{
    const float amount = duration > 0.0F ? 1.0F / duration : 1000.0F;
    return m_reverse ? -amount : amount;
}

// Only stores the factor; the next Step moves on from it and samples.
void UITweener::SetTweenFactor(float factor)
{
    m_factor = std::clamp(factor, 0.0F, 1.0F);
}

// The factor is kept, so reversing at 0.4 runs back from 0.4. The delay is waited out again only
// if the tween was not running.
void UITweener::Play(bool forward)
{
    m_reverse = !forward;
    if (!IsActiveAndEnabled())
    {
        m_started = false;
    }
    SetEnabled(true);
}

// Turns the direction only; a stopped tween stays stopped.
void UITweener::Toggle()
{
    m_reverse = !m_reverse;
}

// The beginning is 1 when playing in reverse. It is sampled at once, so the start shows without
// waiting for a Step, and enabling is left to the caller.
void UITweener::ResetToBeginning()
{
    m_started = false;
    m_factor = m_reverse ? 1.0F : 0.0F;
    Sample(m_factor, false);
}

// Jumps to the end that lies in the current direction and stops. Neither onFinished nor the
// one-shot callbacks run from here.
void UITweener::Finish()
{
    if (!IsActiveAndEnabled())
    {
        return;
    }
    m_factor = m_reverse ? 0.0F : 1.0F;
    Sample(m_factor, true);
    m_started = false;
    SetEnabled(false);
}

void UITweener::Sample(float factor, bool isFinished)
{
    const float f = std::clamp(factor, 0.0F, 1.0F);
    OnSample(Ease(method, f), isFinished);
}

void UITweener::Step()
{
    const FrameClock& clock = Manager().Clock();
    // The time and the delta must come from the same clock, because the step below compares them.
    const double now = ignoreTimeScale ? clock.realTime : clock.time;
    const float delta = ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
    if (!m_started)
    {
        m_started = true;
        // With no delay the first Step moves by zero and just samples the current factor.
        m_startTime = now + delay;
    }
    if (now < m_startTime)
    {
        return;
    }
    // The first frame after the delay moves by the time past it only.
    const float step = static_cast<float>(std::min<double>(delta, now - m_startTime));
    m_factor += AmountPerDelta() * step;
    if (style == Style::Loop)
    {
        if (m_factor > 1.0F)
        {
            // Keeps the overshoot: 1.25 becomes 0.25, and -0.25 becomes 0.75. Exactly 1 is not
            // wrapped.
            m_factor -= std::floor(m_factor);
        }
        else if (m_factor < 0.0F)
        {
            m_factor -= std::floor(m_factor);
        }
    }
    else if (style == Style::PingPong)
    {
        if (m_factor > 1.0F)
        {
            // Reflects the overshoot, so 1.2 becomes 0.8 and the way back begins. The limit keeps
            // a very long step from landing below 0.
            m_factor = 2.0F - std::min(m_factor, 2.0F);
            m_reverse = true;
        }
        else if (m_factor < 0.0F)
        {
            m_factor = std::min(-m_factor, 1.0F);
            m_reverse = false;
        }
    }
    if (style == Style::Once && (m_reverse ? m_factor <= 0.0F : m_factor >= 1.0F))
    {
        m_factor = std::clamp(m_factor, 0.0F, 1.0F);
        Sample(m_factor, true);
        m_started = false;
        // Stopping before the callbacks lets one of them call Play again; done afterwards, this
        // would cancel the restart.
        SetEnabled(false);
        onFinished.Invoke();
        // One-shot callbacks added while these run belong to the next end.
        std::vector<std::function<void()>> due;
        // The swap follows onFinished, so a one-shot added by a listener there still runs now.
        due.swap(m_oneShots);
        for (const auto& callback : due)
        {
            callback();
        }
        return;
    }
    Sample(m_factor, false);
}

// Lasting listeners are wrapped to drop the event's value; one-shots are kept apart and run after
// them.
void UITweener::AddOnFinished(std::function<void()> callback, bool oneShot)
{
    if (oneShot)
    {
        m_oneShots.push_back(std::move(callback));
        return;
    }
    onFinished.AddListener([callback = std::move(callback)](const Core::Value&) { callback(); });
}

void UITweener::OnEnable()
{
    UISystem::Of(Manager()).Add(*this);
}

void UITweener::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
}

// The numbers must follow the enum's declaration order.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UITweener::Method)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Linear", 0},    {"EaseIn", 1},   {"EaseOut", 2},
                                                       {"EaseInOut", 3}, {"BounceIn", 4}, {"BounceOut", 5}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UITweener::Style)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}};
    return NAMES;
}

// The direction and the factor are not among the fields; they belong to the running tween.
QUARRIN_DEFINE_COMPONENT(
    UITweener, "Engine.UITweener", Component,
    QUARRIN_FIELDS(Field<&UITweener::method>("method", 0), Field<&UITweener::style>("style", 0),
                   Field<&UITweener::duration>("duration", 0), Field<&UITweener::delay>("delay", 0),
                   Field<&UITweener::ignoreTimeScale>("ignoreTimeScale", 0),
                   Field<&UITweener::tweenGroup>("tweenGroup", 0), Field<&UITweener::onFinished>("onFinished", 0)),
    QUARRIN_OPERATIONS(Operation<&UITweener::PlayForward>("PlayForward"),
                       Operation<&UITweener::PlayReverse>("PlayReverse"), Operation<&UITweener::Toggle>("Toggle"),
                       Operation<&UITweener::ResetToBeginning>("ResetToBeginning"),
                       Operation<&UITweener::Finish>("Finish")))

} // namespace Engine
