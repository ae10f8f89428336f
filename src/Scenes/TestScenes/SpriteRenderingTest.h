#pragma once
/// A test scene for the cost of drawing many palette-coloured sprites: the
/// tester picks a definition from the screen's list and spawns a group of
/// sprites of it, each dressed in the definition's palette and icon, each then
/// walking the scene's loop of waypoints for ever. The screen's controls fade
/// out two seconds after the last touch so that they do not hide the sprites.
///
/// A loop without waypoints leaves the sprites where they appear, and a sprite
/// cleared while its looks load is skipped; both are logged once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Engine
{
class SceneObject;
class UILabel;
} // namespace Engine

namespace EngineLib
{
class ModelContext;
}

namespace Scenes
{

using ResourcePtr = std::shared_ptr<const Core::Data::NamedResource>;

/// A spawn button's ask: that many sprites of that definition.
struct SpawnRequest
{
    std::int32_t spawnCount = 0;
    ResourcePtr resource;
};

class SpriteRenderingTestScreen final : public Scripts::UIScreen
{
    QUARRIN_COMPONENT(SpriteRenderingTestScreen)

public:
    static constexpr const char* SCREEN_NAME = "SpriteRenderingTestScreen";
    static constexpr const char* DEFINITIONS_KEY = "Definitions";
    static constexpr const char* CONTEXT_KEY = "Context";
    /// Seconds after the last touch before the controls fade, and the seconds the fade takes.
    static constexpr float HIDE_DELAY = 2.0F;
    static constexpr float HIDE_DURATION = 1.0F;

    Core::ActionSet<> clearRequestedEvent;
    Core::ActionSet<SpawnRequest> spawnRequestedEvent;
    std::int32_t m_spawnGroupCount = 1;
    /// The entities the list offers, by name.
    std::vector<std::string> m_definitions;

    /// Fills the list and starts the fade of the controls.
    void Setup();
    /// Bound to the count field: its text as a decimal count; anything else fails and keeps the count.
    void SetSpawnGroupCount(std::string label);
    /// Bound to a list item's spawn button, with the item's context.
    void Spawn(EngineLib::ModelContext* context);
    /// Bound to the clear button.
    void Clear();
    /// Waits `delay` seconds, then fades the controls out over `duration` seconds.
    Engine::Routine HideHUD(float delay, float duration);

protected:
    void OnUpdate() override;

private:
    void SetControlsAlpha(float alpha);
    float ControlsAlpha() const;
};

class SpriteRenderingTest final : public Engine::Component
{
    QUARRIN_COMPONENT(SpriteRenderingTest)

public:
    struct SpriteInstance
    {
        Engine::Handle<Engine::SceneObject> sceneObject;
        std::size_t waypointIndex = 0;
    };

    /// An inactive sprite, copied for every one spawned.
    Engine::Handle<Engine::SceneObject> m_spriteTemplate;
    Engine::Handle<Engine::SceneObject> m_spawnTarget;
    std::vector<Engine::Handle<Engine::SceneObject>> m_waypointSequence;
    float m_spawnDelay = 2.0F;
    float m_movementSpeed = 1.0F;
    float m_nearing = 1.0F;

    SpriteRenderingTest() { m_spriteIntances.reserve(1024); }

    void HandleSpawnRequest(SpawnRequest request);
    void HandleClearRequest();
    /// One frame of every sprite's walk over `seconds`.
    void Walk(float seconds);

    const std::vector<SpriteInstance>& sprites() const { return m_spriteIntances; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Routine SpawnRoutine(std::int32_t spawnCount, ResourcePtr resource);
    Engine::Routine DressRoutine(Engine::Handle<Engine::SceneObject> sprite, ResourcePtr resource);

    std::vector<SpriteInstance> m_spriteIntances;
    bool m_toldNoWaypoints = false;
    bool m_toldCleared = false;
};

std::span<const Engine::ComponentTypeGetter> SpriteRenderingComponentTypes();

} // namespace Scenes
