#pragma once
/// The component on the root of every pooled effect: it plays the effect's
/// particles, trails and lines, follows its target, times its end and hands
/// itself back to the effect pool.
///
/// An effect with a lifetime ends once that much game time has passed since
/// it was enabled; one without ends in the first frame its target is gone or
/// inactive. Its end switches emission off and, after `RecycleDelay`, returns
/// it to the pool inactive, so what it left in the air fades first.

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace EngineLib
{

class IFXManager;

class VFXObject : public Engine::Component
{
    QUARRIN_COMPONENT(VFXObject)

public:
    Engine::Handle<Engine::SceneObject> Target;
    /// Seconds of life; 0 lives as long as the target is present and active.
    float RecycleTime = 0.0F;
    /// Seconds between the end of emission and the return to the pool.
    float RecycleDelay = 0.5F;
    std::vector<Engine::Handle<Engine::ParticleSystem>> ParticleSystems;
    std::vector<Engine::Handle<Engine::TrailRenderer>> TrailRenderers;
    std::vector<Engine::Handle<Engine::LineRenderer>> LineRenderers;

    /// Follows `target` from now on, late in every frame, and restarts the particles.
    void AttachToTarget(Engine::SceneObject& target);
    /// Moves to `target` once and restarts the particles.
    void SetTarget(Engine::SceneObject& target);
    /// Ends the effect and returns it to the pool; a second call while one runs does nothing.
    void Recycle();
    void Emit(bool emit);
    float GetRecycleTime() const { return RecycleTime; }
    void SetRecycleTime(float recycleTime) { RecycleTime = recycleTime; }
    bool recycling() const { return m_recycling; }
    /// How many times it has gone back to its pool. Whoever got the effect owns it while the count is the one it
    /// saw then: once back, the same object may already be showing something else.
    std::uint32_t returns() const { return m_returns; }
    float recycleTimer() const { return m_recycleTimer; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    bool TargetPresent() const;
    void CopyTarget();
    void RestartParticles();
    /// The pool's part of a recycle: back into its list, inactive, ready again.
    void FinishRecycle();

    float m_recycleTimer = 0.0F;
    glm::vec3 m_cachedLocalPosition{0.0F};
    float m_delayLeft = 0.0F;
    bool m_recycling = false;
    std::uint32_t m_returns = 0;
};

/// Flies an effect from one point to another: the travelling part (the first
/// child unless set) moves from the source's world position to the target's.
class VFXProjectile : public Engine::Component
{
    QUARRIN_COMPONENT(VFXProjectile)

public:
    Engine::Handle<Engine::SceneObject> travelTween;
    /// Optional, both or neither: a part that moves during the flight from zero, in its parent's space, to the
    /// arc target's world position taken as a local one (the rise and fall of a lob).
    Engine::Handle<Engine::SceneObject> arcTween;
    Engine::Handle<Engine::SceneObject> arcTarget;
    /// Optional: a shared value whose change event is raised when a flight ends.
    Engine::Shared<ScriptableVariableBase> onProjectileCompleteVariable;

    /// Flies from `source` to `target` in `seconds` of game time; `onComplete` runs once on arrival.
    void Fire(Engine::SceneObject& source, Engine::SceneObject& target, float seconds,
              std::function<void()> onComplete = {});

protected:
    void OnCreate() override;
};

} // namespace EngineLib
