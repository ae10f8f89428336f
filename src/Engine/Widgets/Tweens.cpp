/*
 * Tweens that move an object's position, scale, alpha or whole transform between two ends. Each
 * Begin takes the same path: TweenOn finds or adds the component, the ends are filled in, and
 * Restart plays it from the start. OnSample then turns an eased factor into a value and writes it
 * to the object. The ends must be set before Restart, which samples at once when the duration is
 * zero.
 */
#include "Engine/Widgets/Tweens.h"

#include "Engine/Templates/FieldKinds.h"

#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

namespace
{
// Reuses a tween of this type already on the object, so a second Begin redirects the running one
// instead of adding a rival that writes the same value.
template <typename T>
T& TweenOn(SceneObject& object, float duration)
{
    T* tween = object.GetComponent<T>();
    if (tween == nullptr)
    {
        tween = &object.AddComponent<T>();
        // A new tween waits for its values before it plays.
        tween->SetEnabled(false);
    }
    // Only duration and style are overwritten; a reused tween keeps its other settings.
    tween->duration = duration;
    tween->style = UITweener::Style::Once;
    return *tween;
}

template <typename T>
void Restart(T& tween)
{
    // A reused tween may have stopped midway or been left in reverse, so its factor and direction
    // are put right before it plays.
    tween.SetTweenFactor(0.0F);
    if (tween.GetDirection() == UITweener::Direction::Reverse)
    {
        tween.Toggle();
    }
    tween.PlayForward();
    // With no time to play, the end is sampled here, so the final value is in place when Begin
    // returns.
    if (tween.duration <= 0.0F)
    {
        tween.Sample(1.0F, true);
        tween.SetEnabled(false);
    }
}
} // namespace

glm::vec3 TweenPosition::Value() const
{
    const Transform& transform = Object().GetTransform();
    return worldSpace ? transform.WorldPosition() : transform.LocalPosition();
}

void TweenPosition::SetValue(const glm::vec3& value)
{
    Transform& transform = Object().GetTransform();
    if (worldSpace)
    {
        transform.SetWorldPosition(value);
    }
    else
    {
        transform.SetLocalPosition(value);
    }
}

void TweenPosition::OnSample(float eased, bool /*isFinished*/)
{
    // The factor is not clamped here: from 2 to 10, 0.25 gives 4, and a factor above 1 would go
    // past the end.
    SetValue(from + (to - from) * eased);
}

TweenPosition& TweenPosition::Begin(SceneObject& object, float duration, const glm::vec3& position, bool worldSpace)
{
    TweenPosition& tween = TweenOn<TweenPosition>(object, duration);
    // Set before Value is read, because it decides whether the start is the world or the local
    // position.
    tween.worldSpace = worldSpace;
    tween.from = tween.Value();
    tween.to = position;
    Restart(tween);
    return tween;
}

void TweenScale::OnSample(float eased, bool /*isFinished*/)
{
    Object().GetTransform().SetLocalScale(from + (to - from) * eased);
}

TweenScale& TweenScale::Begin(SceneObject& object, float duration, const glm::vec3& scale)
{
    TweenScale& tween = TweenOn<TweenScale>(object, duration);
    // Starting from the present scale lets a new Begin interrupt a running tween without a jump.
    tween.from = object.GetTransform().LocalScale();
    tween.to = scale;
    Restart(tween);
    return tween;
}

// Looks for a widget first and a panel second, the same order as SetValue, so the start is read
// from the thing the tween will write. With neither, it reads as opaque and SetValue does nothing.
float TweenAlpha::Value() const
{
    if (const auto* widget = Object().GetComponent<UIWidget>())
    {
        return widget->Alpha();
    }
    if (const auto* panel = Object().GetComponent<UIPanel>())
    {
        return panel->alpha;
    }
    return 1.0F;
}

void TweenAlpha::SetValue(float alpha)
{
    if (auto* widget = Object().GetComponent<UIWidget>())
    {
        widget->SetAlpha(alpha);
    }
    else if (auto* panel = Object().GetComponent<UIPanel>())
    {
        panel->alpha = alpha;
    }
}

void TweenAlpha::OnSample(float eased, bool /*isFinished*/)
{
    SetValue(from + (to - from) * eased);
}

TweenAlpha& TweenAlpha::Begin(SceneObject& object, float duration, float alpha)
{
    TweenAlpha& tween = TweenOn<TweenAlpha>(object, duration);
    tween.from = tween.Value();
    tween.to = alpha;
    Restart(tween);
    return tween;
}

void TweenTransform::OnSample(float eased, bool /*isFinished*/)
{
    const SceneObject* target = to.Get();
    // With no target to head for, the object stays where it is.
    if (target == nullptr)
    {
        return;
    }
    Transform& transform = Object().GetTransform();
    const SceneObject* source = from.Get();
    // The object's own placement is taken once, at the first sample. Reading it on each sample
    // would move the start along with the object and bend the motion.
    if (source == nullptr && !m_haveStart)
    {
        m_startPosition = transform.WorldPosition();
        m_startRotation = transform.LocalRotation();
        m_startScale = transform.LocalScale();
        m_haveStart = true;
    }
    // A source object is read again on each sample, as the target is, so both ends may move during
    // the tween. Positions are mixed in world space, rotation and scale in local space.
    const glm::vec3 startPosition = source != nullptr ? source->GetTransform().WorldPosition() : m_startPosition;
    const glm::quat startRotation = source != nullptr ? source->GetTransform().LocalRotation() : m_startRotation;
    const glm::vec3 startScale = source != nullptr ? source->GetTransform().LocalScale() : m_startScale;
    const Transform& end = target->GetTransform();
    transform.SetWorldPosition(startPosition + (end.WorldPosition() - startPosition) * eased);
    // Slerp follows the arc between the rotations the shorter way round and keeps the quaternion
    // at unit length.
    transform.SetLocalRotation(glm::slerp(startRotation, end.LocalRotation(), eased));
    transform.SetLocalScale(startScale + (end.LocalScale() - startScale) * eased);
}

TweenTransform& TweenTransform::Begin(SceneObject& object, float duration, SceneObject& target)
{
    TweenTransform& tween = TweenOn<TweenTransform>(object, duration);
    tween.from = {};
    tween.to = target.GetHandle();
    // Cleared before Restart, which may sample at once; otherwise a reused tween would set off
    // from the start of its previous run.
    tween.m_haveStart = false;
    Restart(tween);
    return tween;
}

QUARRIN_DEFINE_COMPONENT(TweenPosition, "Engine.TweenPosition", UITweener,
                         QUARRIN_FIELDS(Field<&TweenPosition::from>("from", 0), Field<&TweenPosition::to>("to", 0),
                                        Field<&TweenPosition::worldSpace>("worldSpace", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TweenScale, "Engine.TweenScale", UITweener,
                         QUARRIN_FIELDS(Field<&TweenScale::from>("from", 0), Field<&TweenScale::to>("to", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TweenAlpha, "Engine.TweenAlpha", UITweener,
                         QUARRIN_FIELDS(Field<&TweenAlpha::from>("from", 0), Field<&TweenAlpha::to>("to", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TweenTransform, "Engine.TweenTransform", UITweener,
                         QUARRIN_FIELDS(Field<&TweenTransform::from>("from", 0), Field<&TweenTransform::to>("to", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
