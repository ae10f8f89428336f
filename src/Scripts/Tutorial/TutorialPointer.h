#pragma once
/// Where a tutorial shows the player to tap: an arrow kept turned towards its
/// target once per frame, after the frame's updates. On a widget it draws at
/// the widget's depth; on a dungeon marker it also follows the marker at the
/// offset it had when it was given the marker. A pointer drawn in the world
/// (a tile button's on the dungeon map) has a sprite renderer in place of a
/// widget.
///
/// `TutorialPointerSpriteAnimation` beside it flips the arrow's sprite frames,
/// on its widget's sprite or its renderer's, by real time unless told
/// otherwise.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"

namespace Engine
{
struct Sprite;
class SpriteRenderer;
class UISprite;
class UIWidget;
} // namespace Engine

namespace Scripts
{

class TutorialPointer final : public Engine::Component
{
    QUARRIN_COMPONENT(TutorialPointer)

public:
    enum class TargetType : std::int32_t
    {
        Unknown = 0,
        UIElement = 1,
        DungeonMarker = 2,
    };

    void SetUITarget(Engine::SceneObject* target);
    void SetDungeonMarkerTarget(Engine::SceneObject* target);
    TargetType GetTargetType() const { return m_targetType; }
    Engine::SceneObject* Target() const { return m_target.Get(); }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    TargetType m_targetType = TargetType::Unknown;
    Engine::Handle<Engine::SceneObject> m_target;
    Engine::Handle<Engine::UIWidget> m_widget;
    glm::vec3 m_targetOffset{0.0F};
};

class TutorialPointerSpriteAnimation final : public Engine::Component
{
    QUARRIN_COMPONENT(TutorialPointerSpriteAnimation)

public:
    std::int32_t frameIndex = 0;
    /// Frames a second; negative plays backwards, 0 stops advancing.
    std::int32_t framerate = 20;
    bool ignoreTimeScale = true;
    bool loop = true;
    std::vector<std::shared_ptr<Engine::Sprite>> frames;

    bool isPlaying() const { return Enabled(); }
    void Play();
    void Pause() { SetEnabled(false); }
    void ResetToBeginning();
    void UpdateSprite();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float Now() const;

    Engine::Handle<Engine::UISprite> m_sprite;
    Engine::Handle<Engine::SpriteRenderer> m_renderer;
    float m_update = 0.0F;
};

} // namespace Scripts
