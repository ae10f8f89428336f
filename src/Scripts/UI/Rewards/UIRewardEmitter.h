#pragma once
/// A reward being collected: a burst of small sprites springs out of the
/// emitter, drifts under a little force and gravity, then each sprite flies to
/// the destination, where its arrival effect plays and it hides.
///
/// The sprites are made once (`GenerateBuffer`) and reused by every emission.
/// A sprite counts as flying while its widget is enabled: the emitter only ever
/// disables them (when made and on arrival); the template's own views enable
/// them when the owner writes the reward into the emitter's model context.
/// Positions, forces and destinations are in the emitter's local space.

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Core
{
class MessageHub;
}

namespace Engine
{
class UISprite;
class UITweener;
class TweenPosition;
} // namespace Engine

namespace Scripts
{

class UIRewardEmitter final : public Engine::Component
{
    QUARRIN_COMPONENT(UIRewardEmitter)

public:
    struct SpriteState
    {
        Engine::Handle<Engine::UISprite> sprite;
        Engine::Handle<Engine::SceneObject> vfx;
        glm::vec3 cachedPosition{0.0F};
        glm::vec3 force{0.0F};
        Engine::Handle<Engine::TweenPosition> positionTween;
    };

    Engine::Handle<Engine::SceneObject> m_template;
    int m_particleCount = 12;
    float m_burstForce = 1.0F;
    float m_delayTime = 1.0F;
    /// Applied to the force once per frame, not per second.
    float m_drag = 0.8F;
    glm::vec3 m_gravity{0.0F, -1.0F, 0.0F};
    Engine::Handle<Engine::SceneObject> m_arrivalVFX;
    std::vector<SpriteState> m_spriteStates;
    /// Hears of each burst and each arrival; taken from the screen manager after loading when not set.
    Core::MessageHub* _eventMessenger = nullptr;

    /// Makes the sprites once; later calls keep them.
    void GenerateBuffer();
    /// Flies `emitCount` sprites (0: all) to `destination`; `callback` runs once none flies any more.
    void EmitTo(glm::vec3 destination, int emitCount, std::function<void()> callback);
    void DebugEmit() { EmitTo(glm::vec3(0.0F), 0, nullptr); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine Emission(glm::vec3 destination, int count, std::function<void()> callback);
    void ForceStep(SpriteState& state, float deltaTime) const;
    void PlayTween(SpriteState& state, glm::vec3 from, glm::vec3 to);
    void Publish(bool start);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
