/*
 * Flies a reusable set of sprites from the emitter to a destination and reports the start and the
 * arrivals on the message hub. GenerateBuffer has to run before the first EmitTo, because Emission
 * only reuses what is in m_spriteStates. Emission is a routine in three phases: it launches the
 * sprites, lets them drift for m_delayTime, then starts the tweens and waits until no sprite
 * widget is enabled. It can run on another component and outlast this one, so it checks its own
 * handle after each wait, while the callbacks watch m_alive.
 */
#include "Scripts/UI/Rewards/UIRewardEmitter.h"

#include <algorithm>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/UITypes.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UIRewardEmitter, "Scripts.UIRewardEmitter", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIRewardEmitter::m_template>("m_template", 0),
                                        Field<&UIRewardEmitter::m_particleCount>("m_particleCount", 0),
                                        Field<&UIRewardEmitter::m_burstForce>("m_burstForce", 0),
                                        Field<&UIRewardEmitter::m_delayTime>("m_delayTime", 0),
                                        Field<&UIRewardEmitter::m_drag>("m_drag", 0),
                                        Field<&UIRewardEmitter::m_gravity>("m_gravity", 0),
                                        Field<&UIRewardEmitter::m_arrivalVFX>("m_arrivalVFX", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIRewardEmitter::GenerateBuffer>("GenerateBuffer"),
                                            Operation<&UIRewardEmitter::DebugEmit>("DebugEmit")))

void UIRewardEmitter::OnStart()
{
    // The callback may run after this component is gone. A weak pointer can be tested without
    // touching the component, so it is checked before any member is read.
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            // A hub that was set before loading finished is kept.
            if (alive.expired() || _eventMessenger != nullptr)
            {
                return;
            }
            if (auto manager = ScreenManager::Instance())
            {
                _eventMessenger = manager->messageHub;
            }
        });
}

void UIRewardEmitter::OnDestroy()
{
    *m_alive = false;
    // This drops the owning pointer, so the weak copies held by the load and tween callbacks
    // expire and those callbacks do nothing.
    m_alive.reset();
}

void UIRewardEmitter::GenerateBuffer()
{
    if (!m_spriteStates.empty())
    {
        return;
    }
    // A negative count would become a huge size in the cast, so it is raised to 0. The buffer then
    // stays empty, and Emission reports that as an error.
    m_spriteStates.resize(static_cast<std::size_t>(std::max(m_particleCount, 0)));
    for (std::size_t i = 0; i < m_spriteStates.size(); ++i)
    {
        SpriteState& state = m_spriteStates[i];
        Engine::SceneObject* object = nullptr;
        Engine::UISprite* sprite = nullptr;
        if (Engine::SceneObject* source = m_template.Get())
        {
            object = &Engine::CloneObject(*source, &Object(), GameComponentRegistry());
            sprite = object->GetComponent<Engine::UISprite>();
        }
        else
        {
            object = &Object().CreateChild(Object().Name() + "[" + std::to_string(i) + "]");
            sprite = &object->AddComponent<Engine::UISprite>();
        }
        if (sprite != nullptr)
        {
            state.sprite = sprite->HandleAs<Engine::UISprite>();
            // A disabled widget means "not flying" to Emission, so new sprites start out that way
            // while their objects are active.
            sprite->SetEnabled(false);
        }
        object->SetActive(true);
        if (Engine::SceneObject* effect = m_arrivalVFX.Get())
        {
            // The effect is a child of the sprite's object and sits at its origin, so it travels
            // along and plays wherever the sprite arrives.
            Engine::SceneObject& vfx = Engine::CloneObject(*effect, object, GameComponentRegistry());
            vfx.SetActive(false);
            vfx.GetTransform().SetLocalPosition(glm::vec3(0.0F));
            state.vfx = vfx.GetHandle();
        }
        if (auto* tween = object->GetComponent<Engine::TweenPosition>())
        {
            state.positionTween = tween->HandleAs<Engine::TweenPosition>();
        }
    }
    // The template is hidden only after the last copy is made, leaving just the copies to be seen.
    if (Engine::SceneObject* source = m_template.Get())
    {
        source->SetActive(false);
    }
}

void UIRewardEmitter::EmitTo(glm::vec3 destination, int emitCount, std::function<void()> callback)
{
    // With 12 particles, a request for 0 flies 12, for 5 flies 5 and for 20 flies 12. A negative
    // request passes through here and is clamped to 0 in Emission.
    const int count = emitCount == 0 ? m_particleCount : std::min(emitCount, m_particleCount);
    // The hub runs the flight, so an owner that hides the emitter's panel mid-flight does not strand it.
    Engine::Component* host = EngineLib::BehaviourUtility::Instance().Get();
    if (host == nullptr)
    {
        host = this;
    }
    host->StartRoutine(Emission(destination, count, std::move(callback)));
}

// Moves a sprite by one frame. Gravity acts as a steady velocity and does not build up, while the
// force shrinks by m_drag after each step. With the defaults, a sprite launched straight up has
// force 1 against gravity -1 and stands still in the first step; then the force is 0.8 and it
// sinks at 0.2 units per second.
void UIRewardEmitter::ForceStep(SpriteState& state, float deltaTime) const
{
    state.cachedPosition += state.force * deltaTime;
    state.cachedPosition += m_gravity * deltaTime;
    if (Engine::UISprite* sprite = state.sprite.Get())
    {
        sprite->Object().GetTransform().SetLocalPosition(state.cachedPosition);
    }
    state.force *= m_drag;
}

// Needs a state whose positionTween is set; Emission checks that before the call. The random delay
// of up to half a second spreads the arrivals.
void UIRewardEmitter::PlayTween(SpriteState& state, glm::vec3 from, glm::vec3 to)
{
    Engine::TweenPosition* tween = state.positionTween.Get();
    tween->delay = Engine::PresentationRandom::Range(0.0F, 0.5F);
    tween->from = from;
    tween->to = to;
    const auto sprite = state.sprite;
    const auto vfx = state.vfx;
    // The callback captures handles and not the state, so it does not depend on the buffer or the
    // emitter still being there.
    tween->AddOnFinished(
        [sprite, vfx]
        {
            if (Engine::SceneObject* effect = vfx.Get())
            {
                effect->SetActive(true);
                std::vector<Engine::ParticleSystem*> systems;
                effect->GetComponentsInChildren<Engine::ParticleSystem>(systems);
                for (Engine::ParticleSystem* system : systems)
                {
                    system->Play();
                }
            }
            if (Engine::UISprite* widget = sprite.Get())
            {
                // Only the widget is disabled. The object stays active, because deactivating it
                // would also hide the effect that has just started below it. This is also what
                // lets Emission's last loop finish.
                widget->SetEnabled(false);
            }
        });
    tween->ResetToBeginning();
    tween->PlayForward();
}

// The start goes out once per emission, the end once for each sprite whose tween finishes, so
// listeners can get several ends for one start.
void UIRewardEmitter::Publish(bool start)
{
    if (_eventMessenger == nullptr)
    {
        return;
    }
    if (start)
    {
        _eventMessenger->Publish(Core::EventBus::Messages::RewardEmitterStart{this});
    }
    else
    {
        _eventMessenger->Publish(Core::EventBus::Messages::RewardEmitterEnd{this});
    }
}

// The parameters are taken by value because the routine goes on after EmitTo has returned. If the
// emitter disappears during a wait, the routine ends without running the callback.
Engine::Routine UIRewardEmitter::Emission(glm::vec3 destination, int count, std::function<void()> callback)
{
    const auto self = HandleAs<UIRewardEmitter>();
    Publish(true);
    if (m_spriteStates.empty())
    {
        // The owner makes the buffer before the first emission; without one there is nothing to fly.
        Core::Debug::LogError("The reward emitter " + Object().Name() + " emits before its sprite buffer is made");
        co_return;
    }
    const auto flying = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(m_spriteStates.size())));
    // All sprites are hidden first, not just those about to fly: with 12 in the buffer and 5
    // flying, the other 7 must not show from an earlier, larger burst.
    for (SpriteState& state : m_spriteStates)
    {
        if (Engine::UISprite* sprite = state.sprite.Get())
        {
            sprite->Object().SetActive(false);
        }
    }
    for (std::size_t i = 0; i < flying; ++i)
    {
        SpriteState& state = m_spriteStates[i];
        state.cachedPosition = glm::vec3(0.0F);
        // A point inside the unit circle, so that every direction is as likely; the centre has none.
        glm::vec2 direction(0.0F);
        while (glm::length(direction) < 1e-4F || glm::length(direction) > 1.0F)
        {
            direction = {Engine::PresentationRandom::Range(-1.0F, 1.0F),
                         Engine::PresentationRandom::Range(-1.0F, 1.0F)};
        }
        direction = glm::normalize(direction);
        // The absolute value folds the lower half of the circle upwards: (-0.6, -0.8) launches as
        // (-0.6, 0.8), so no sprite starts downwards.
        state.force = glm::vec3(direction.x, std::abs(direction.y), 0.0F) * m_burstForce;
        if (Engine::UISprite* sprite = state.sprite.Get())
        {
            sprite->Object().GetTransform().SetLocalPosition(glm::vec3(0.0F));
            sprite->Object().SetActive(true);
        }
    }

    float timer = 0.0F;
    while (timer < m_delayTime)
    {
        for (std::size_t i = 0; i < flying; ++i)
        {
            ForceStep(m_spriteStates[i], Manager().Clock().deltaTime);
        }
        co_yield Engine::Waits::NextFrame{};
        // This must come before the next member access, since the component may have been
        // destroyed during the wait.
        if (!self)
        {
            co_return;
        }
        timer += Manager().Clock().deltaTime;
    }

    for (std::size_t i = 0; i < flying; ++i)
    {
        SpriteState& state = m_spriteStates[i];
        Engine::UISprite* sprite = state.sprite.Get();
        if (sprite == nullptr)
        {
            continue;
        }
        const glm::vec3 from = sprite->Object().GetTransform().LocalPosition();
        Engine::UITweener* tween = nullptr;
        if (state.positionTween)
        {
            PlayTween(state, from, destination);
            tween = state.positionTween.Get();
        }
        else
        {
            tween = &Engine::TweenPosition::Begin(sprite->Object(), 1.0F, destination);
        }
        // The tween can finish after the emitter is destroyed, so Publish is reached only while
        // m_alive still has its owner.
        std::weak_ptr<bool> alive = m_alive;
        tween->AddOnFinished(
            [this, alive]
            {
                if (!alive.expired())
                {
                    Publish(false);
                }
            });
    }

    while (true)
    {
        bool anyFlying = false;
        for (std::size_t i = 0; i < flying; ++i)
        {
            SpriteState& state = m_spriteStates[i];
            Engine::UISprite* sprite = state.sprite.Get();
            if (sprite == nullptr || !sprite->Enabled())
            {
                continue;
            }
            anyFlying = true;
            // The tween may have moved the sprite since the last frame. Reading the position back
            // makes the step add to that movement instead of undoing it.
            state.cachedPosition = sprite->Object().GetTransform().LocalPosition();
            ForceStep(state, Manager().Clock().deltaTime);
        }
        // If no sprite widget was enabled, this ends the loop on its first pass and the callback
        // runs without waiting for the tweens.
        if (!anyFlying)
        {
            break;
        }
        co_yield Engine::Waits::NextFrame{};
        if (!self)
        {
            co_return;
        }
    }
    // DebugEmit passes no callback, and calling an empty function would throw.
    if (callback)
    {
        callback();
    }
}

} // namespace Scripts
