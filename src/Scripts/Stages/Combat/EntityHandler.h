#pragma once
/// The pooled scene object that shows one combat entity: it binds the object
/// to its entity through a model context, hangs the entity's floating UI on
/// the combat HUD, drives the animator's movement, death and revival flags,
/// gives out the character's bones and size, and keeps the visual events
/// that wait for a moment of the attack animation.
///
/// Between `SetupAsync` and `ResetController` the object belongs to one
/// entity; a reset object holds no entity, no sprite, no display values and
/// no waiting events. Main thread, except `isDead`, which the playback may
/// set from the combat's worker (its scene work is posted).

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIFloatingText.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Stages/CharacterRenderer.h"
#include "EngineLib/Stages/GridPartition.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

class EntityHandler : public Engine::Component, public EngineLib::IGridPartitionObject
{
    QUARRIN_COMPONENT(EntityHandler)

public:
    static constexpr const char* SHOW_UI_KEY = "ShowUI";
    static constexpr const char* IS_DEAD_KEY = "IsDead";
    /// True while the fighter runs at its foe and back; its bar and status icons keep out of sight meanwhile.
    static constexpr const char* RUNNING_KEY = "Running";

    Engine::Handle<Engine::SceneObject> m_localUIRoot;
    Engine::Handle<Engine::SceneObject> m_uiContents;
    Engine::Handle<Engine::UIFloatingText> m_hudText;
    Engine::Handle<EngineLib::CharacterRenderer> m_characterRenderer;
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<Engine::SpriteRenderer> m_spriteRenderer;
    Engine::Handle<EngineLib::GridOccupier> m_gridOccupier;

    Engine::Animator* animator() const { return m_animator.Get(); }
    Engine::SpriteRenderer* spriteRenderer() const { return m_spriteRenderer.Get(); }
    EngineLib::ModelContext* modelContext() const { return m_modelContext.Get(); }
    Engine::UIFloatingText* hudText() const { return m_hudText.Get(); }
    EngineLib::CharacterRenderer* characterRenderer() const { return m_characterRenderer.Get(); }
    const Core::EntityPtr& entityInstance() const { return m_entityInstance; }

    glm::vec3 worldPosition() const override;
    glm::vec3 worldBounds() const override;
    void SetPosition(const glm::vec3& worldPosition) override;
    /// The character's radius; 0 without a character.
    float radius() const;
    /// The character's size; (1, 1) without a character.
    glm::vec2 size() const;

    bool isDead() const { return m_isDead; }
    void SetIsDead(bool dead);
    bool isMoving() const { return m_isMoving; }
    void SetIsMoving(bool moving);

    /// Shows `entity`: its display values, its floating UI on the HUD, and its death when its context says so.
    Core::Task<> SetupAsync(Core::EntityPtr entity);
    /// The set-up the pool started last; whoever shows the visual's values elsewhere may wait for it.
    Core::Task<> lastSetup;
    /// Back to the pooled state.
    void ResetController();
    /// The character's bone of that name, or the object itself without a character or with an empty name.
    Engine::SceneObject& GetBone(const std::string& boneName);
    void RegisterVisualEvent(const std::string& eventName, std::function<void()> callback);
    /// Runs, once and in order, every action waiting for `eventName`.
    void PlayVisualEvent(const std::string& eventName);
    void ParentUIContents(Engine::SceneObject& parent);
    size_t PendingVisualEventCount() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Puts the object and everything below it on the layer.
    static void TakeLayer(Engine::SceneObject& object, int layer);
    /// A floating UI that carries an observer follows the handler's own context, wherever it hangs.
    void ObserveOwnContext();
    bool AnimatorUsable() const;
    void ApplyDead(bool dead, bool wasDead);

    Core::EntityPtr m_entityInstance;
    tsl::ordered_map<std::string, std::vector<std::function<void()>>> m_pendingVisualEventsByName;
    std::atomic<bool> m_isDead = false;
    bool m_isMoving = false;
};

/// On the animated child: turns the clips' events ("Attack", "OnHit") into the handler's visual events, shakes
/// the camera and tints the fighter's sprite.
class EntityAnimationEventHandler : public Engine::Component
{
    QUARRIN_COMPONENT(EntityAnimationEventHandler)

public:
    /// The shared value the combat stage's shake listens to.
    Engine::Shared<EngineLib::FloatScriptableVariable> m_cameraShake;

    void PlayEvent(const std::string& eventName);
    void PlayAttackEvent() { PlayEvent("Attack"); }
    void PlayOnHitEvent() { PlayEvent("OnHit"); }
    /// Tells the camera shake to shake, when there is one to tell.
    void PlayCameraShake();
    /// Tints the fighter's sprite with the game's colour of that name (white, logged, for an unknown one), once
    /// the colours are loaded.
    void SetSpriteColour(std::string colourName);

protected:
    void OnStart() override;

private:
    Engine::Handle<EntityHandler> m_entityHandler;
};

} // namespace Scripts
