/*
 * Runs pooled visual effects through their life and moves projectiles from a source to a target.
 * Enabling an effect starts its particles, trails and lines; each update then checks its lifetime
 * or its target, and Recycle stops emission and waits out a delay. FinishRecycle hands the object
 * to the effect pool and deactivates it, ready for another use. The recycling flag spans that
 * whole ending, so an effect goes back once per use. Projectiles do not take part in this cycle:
 * they run on position tweens and report the end through callbacks.
 */
#include "EngineLib/Stages/VFXObject.h"

#include <glm/gtc/quaternion.hpp>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/Tweens.h"
#include "EngineLib/Stages/FXManager.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(VFXObject, "EngineLib.VFXObject", Engine::Component,
                         QUARRIN_FIELDS(Field<&VFXObject::Target>("Target", 0),
                                        Field<&VFXObject::RecycleTime>("RecycleTime", 0),
                                        Field<&VFXObject::RecycleDelay>("RecycleDelay", 0)),
                         QUARRIN_OPERATIONS(Operation<&VFXObject::Recycle>("Recycle")))

QUARRIN_DEFINE_COMPONENT(
    VFXProjectile, "EngineLib.VFXProjectile", Engine::Component,
    QUARRIN_FIELDS(Field<&VFXProjectile::travelTween>("travelTween", 0), Field<&VFXProjectile::arcTween>("arcTween", 0),
                   Field<&VFXProjectile::arcTarget>("arcTarget", 0),
                   Field<&VFXProjectile::onProjectileCompleteVariable>("onProjectileCompleteVariable", 0)),
    QUARRIN_OPERATIONS())

namespace
{
// Inactive children are included, so parts that are switched off at creation are still driven
// later. Handles are kept instead of pointers because a child may be destroyed before its effect.
template <typename T>
std::vector<Engine::Handle<T>> CollectInChildren(Engine::SceneObject& object)
{
    std::vector<T*> found;
    object.GetComponentsInChildren<T>(found, true);
    std::vector<Engine::Handle<T>> handles;
    handles.reserve(found.size());
    for (T* each : found)
    {
        handles.push_back(each->template HandleAs<T>());
    }
    return handles;
}
} // namespace

void VFXObject::OnCreate()
{
    // Each list is searched for only when empty, so one that was filled beforehand is left as it
    // is.
    if (ParticleSystems.empty())
    {
        ParticleSystems = CollectInChildren<Engine::ParticleSystem>(Object());
    }
    if (TrailRenderers.empty())
    {
        TrailRenderers = CollectInChildren<Engine::TrailRenderer>(Object());
    }
    if (LineRenderers.empty())
    {
        LineRenderers = CollectInChildren<Engine::LineRenderer>(Object());
    }
    // Trails and lines start switched off; Emit(true) in OnEnable turns them on.
    for (const auto& trail : TrailRenderers)
    {
        if (Engine::TrailRenderer* each = trail.Get())
        {
            each->SetEmitting(false);
        }
    }
    for (const auto& line : LineRenderers)
    {
        if (Engine::LineRenderer* each = line.Get())
        {
            each->SetEnabled(false);
        }
    }
}

void VFXObject::OnEnable()
{
    // This is the position Recycle puts back, so it has to be read again at each enable.
    m_cachedLocalPosition = Object().GetTransform().LocalPosition();
    m_recycleTimer = 0.0F;
    for (const auto& system : ParticleSystems)
    {
        if (Engine::ParticleSystem* each = system.Get())
        {
            each->Play();
        }
    }
    Emit(true);
}

void VFXObject::OnDisable()
{
    m_recycleTimer = 0.0F;
    for (const auto& system : ParticleSystems)
    {
        if (Engine::ParticleSystem* each = system.Get())
        {
            each->Stop(true);
        }
    }
    for (const auto& trail : TrailRenderers)
    {
        if (Engine::TrailRenderer* each = trail.Get())
        {
            each->Clear();
        }
    }
}

bool VFXObject::TargetPresent() const
{
    const Engine::SceneObject* target = Target.Get();
    return target != nullptr && target->ActiveInHierarchy();
}

void VFXObject::OnUpdate()
{
    // Once recycling, only the delay counts; the lifetime and target checks below are skipped.
    if (m_recycling)
    {
        // The delay is counted here rather than in a routine of the effect's own: the return deactivates the
        // effect, which would stop that routine from inside its own step.
        m_delayLeft -= Manager().Clock().deltaTime;
        if (m_delayLeft <= 0.0F)
        {
            FinishRecycle();
        }
        return;
    }
    // A lifetime of 0 ties the effect to its target: it ends at the first update in which the
    // target is gone or inactive, or was never set.
    if (RecycleTime == 0.0F)
    {
        if (!TargetPresent())
        {
            Recycle();
        }
        return;
    }
    // With a RecycleTime of 1 and steps of 0.25, the fourth update recycles the effect. A negative
    // RecycleTime ends it at the first update.
    m_recycleTimer += Manager().Clock().deltaTime;
    // A timer that lands exactly on the lifetime ends the effect too; waiting for it to pass would keep the
    // effect for ever, since the timer stops growing there.
    if (m_recycleTimer >= RecycleTime)
    {
        Recycle();
    }
}

void VFXObject::OnLateUpdate()
{
    if (TargetPresent())
    {
        CopyTarget();
    }
}

namespace
{
/// The rotation part of a world matrix, its scale taken out.
glm::quat WorldRotation(const Engine::Transform& transform)
{
    const glm::mat4& world = transform.WorldMatrix();
    // The matrix has to be a pure rotation before it becomes a quaternion, so each column is
    // brought to length 1. A column of length 0 is left alone to avoid dividing by zero.
    glm::mat3 axes(world);
    for (int column = 0; column < 3; ++column)
    {
        const float length = glm::length(axes[column]);
        if (length > 0.0F)
        {
            axes[column] /= length;
        }
    }
    return glm::normalize(glm::quat_cast(axes));
}

/// Places `object` at the world position and rotation of `target`.
void MoveTo(Engine::SceneObject& object, const Engine::SceneObject& target)
{
    Engine::Transform& own = object.GetTransform();
    const Engine::SceneObject* parent = object.Parent();
    const glm::quat parentRotation =
        parent != nullptr ? WorldRotation(parent->GetTransform()) : glm::quat(1.0F, 0.0F, 0.0F, 0.0F);
    // The target's world rotation is expressed in the parent's space: with the parent turned 90
    // degrees and the target 120 about the same axis, the local rotation is 30. Without a parent
    // the identity is used, and local equals world.
    own.SetLocalRotation(glm::normalize(glm::inverse(parentRotation) * WorldRotation(target.GetTransform())));
    own.SetWorldPosition(target.GetTransform().WorldPosition());
}
} // namespace

// Target must hold a live object here, as it is dereferenced untested. OnLateUpdate checks first,
// and AttachToTarget has just set it from a reference.
void VFXObject::CopyTarget()
{
    MoveTo(Object(), *Target.Get());
}

// The move comes before the restart, so when the restart enables the effect again, OnEnable caches
// the new local position as the one to go back to.
void VFXObject::AttachToTarget(Engine::SceneObject& target)
{
    Target = target.GetHandle();
    CopyTarget();
    RestartParticles();
}

// Places the effect once and leaves Target as it was, so the effect does not start following. With
// no live Target, it needs a RecycleTime other than 0 to outlast the next update.
void VFXObject::SetTarget(Engine::SceneObject& target)
{
    MoveTo(Object(), target);
    RestartParticles();
}

void VFXObject::RestartParticles()
{
    // Off and on twice: the first pass clears what was in the air, the second starts the effect afresh with
    // the enable steps.
    Engine::SceneObject& object = Object();
    object.SetActive(false);
    object.SetActive(true);
    for (const auto& system : ParticleSystems)
    {
        if (Engine::ParticleSystem* each = system.Get())
        {
            each->Clear();
        }
    }
    for (const auto& trail : TrailRenderers)
    {
        if (Engine::TrailRenderer* each = trail.Get())
        {
            each->Clear();
        }
    }
    object.SetActive(false);
    object.SetActive(true);
}

void VFXObject::Emit(bool emit)
{
    for (const auto& system : ParticleSystems)
    {
        if (Engine::ParticleSystem* each = system.Get())
        {
            if (emit)
            {
                each->Play();
            }
            else
            {
                // Unlike the Stop(true) in OnDisable, this ends only the emission, so particles
                // already out can fade during RecycleDelay.
                each->StopEmitting();
            }
        }
    }
    for (const auto& trail : TrailRenderers)
    {
        if (Engine::TrailRenderer* each = trail.Get())
        {
            each->SetEmitting(emit);
        }
    }
    for (const auto& line : LineRenderers)
    {
        if (Engine::LineRenderer* each = line.Get())
        {
            each->SetEnabled(emit);
        }
    }
}

void VFXObject::Recycle()
{
    // A repeated call during the delay must not start the delay again or return the effect twice.
    if (m_recycling)
    {
        return;
    }
    m_recycling = true;
    Emit(false);
    const glm::vec3 remembered = m_cachedLocalPosition;
    if (!IsActiveAndEnabled())
    {
        // Nothing is left to fade on an inactive effect, and no routine could run on it: it goes back at once
        // rather than staying marked and out of the pool for ever.
        Object().GetTransform().SetLocalPosition(remembered);
        FinishRecycle();
        return;
    }
    Object().GetTransform().SetLocalPosition(remembered);
    // OnUpdate counts this down: a delay of 0.5 with steps of 0.2 leaves 0.3, then 0.1, then -0.1,
    // so the third update finishes the effect. A delay of 0 or less finishes within this call.
    m_delayLeft = RecycleDelay;
    if (RecycleDelay <= 0.0F)
    {
        FinishRecycle();
    }
}

void VFXObject::FinishRecycle()
{
    // The target is dropped so that the next user of the instance does not inherit it. Without a
    // pool the effect is still deactivated and just stays where it is.
    Target = {};
    std::shared_ptr<IFXManager> pool;
    if (Core::Systems::GameSystems::TryGet(pool) && pool != nullptr)
    {
        pool->ReturnVFX(Object());
    }
    Object().SetActive(false);
    // The flag is cleared last, so a Recycle call made while the steps above run is ignored.
    m_recycling = false;
    ++m_returns;
}

void VFXProjectile::OnCreate()
{
    // A mover that is already set is kept; otherwise the first child takes the part, and Fire
    // falls back to the projectile itself when there is no child either.
    if (travelTween.Get() == nullptr && Object().ChildCount() > 0)
    {
        travelTween = Object().Child(0).GetHandle();
    }
}

void VFXProjectile::Fire(Engine::SceneObject& source, Engine::SceneObject& target, float seconds,
                         std::function<void()> onComplete)
{
    Engine::SceneObject* travel = travelTween.Get();
    if (travel == nullptr)
    {
        travel = &Object();
    }
    travel->GetTransform().SetLocalPosition(glm::vec3(0.0F));
    // Only a separate mover has its rotation reset; when the projectile moves itself, it keeps the
    // rotation it was given.
    if (travel != &Object())
    {
        travel->GetTransform().SetLocalRotation(glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    }
    travel->GetTransform().SetWorldPosition(source.GetTransform().WorldPosition());
    // The end point is read once, at firing, so a target that moves afterwards is not followed.
    Engine::TweenPosition& tween =
        Engine::TweenPosition::Begin(*travel, seconds, target.GetTransform().WorldPosition(), true);
    tween.ignoreTimeScale = false;
    tween.AddOnFinished(
        [onComplete = std::move(onComplete), completed = onProjectileCompleteVariable.value]
        {
            if (onComplete)
            {
                onComplete();
            }
            if (completed != nullptr)
            {
                completed->InvokeChangeEvent();
            }
        },
        true);
    Engine::SceneObject* arc = arcTween.Get();
    const Engine::SceneObject* arcEnd = arcTarget.Get();
    // The arc is optional and needs both its mover and its end object. It gets the same duration
    // and time-scale setting as the travel, so the two stay in step.
    if (arc != nullptr && arcEnd != nullptr)
    {
        arc->GetTransform().SetLocalPosition(glm::vec3(0.0F));
        Engine::TweenPosition& rise =
            Engine::TweenPosition::Begin(*arc, seconds, arcEnd->GetTransform().WorldPosition());
        rise.ignoreTimeScale = false;
    }
}

} // namespace EngineLib
