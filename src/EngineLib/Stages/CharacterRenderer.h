#pragma once
/// Draws one character as a palette sprite with an optional normal map, drop
/// shadow and a hierarchy of bones, all named by its presentation data.
///
/// A set-up applies the entries in a fixed order and shows the character only
/// when everything is in place, in one frame: sprite, palette, normal map, then
/// (a frame later) the bones, then at the end of the frame the sprite appears.
/// The set-up is a routine of this component, so destroying the character
/// mid-load ends it cleanly.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Scheduling/SchedulerEvent.h"
#include "EngineLib/Stages/BoneCollection.h"

namespace EngineLib
{

class CharacterRenderer : public Engine::Component
{
    QUARRIN_COMPONENT(CharacterRenderer)

public:
    // References are handles, so a renderer, collection or target destroyed
    // before the character reads as none instead of dangling.
    Engine::Handle<Engine::SpriteRenderer> m_spriteRenderer;
    std::shared_ptr<Engine::Material> m_materialTemplate;
    Engine::Handle<BoneCollection> m_boneCollection;
    bool m_enableShadows = false;
    glm::vec3 m_shadowOffset{0.0F};
    Engine::Handle<Engine::SceneObject> m_boneRoot;
    Engine::Handle<Engine::SceneObject> m_offsetTowards;
    float m_offset = 0.0F;
    /// The animator on the same object when authored; none leaves animation out.
    Engine::Handle<Engine::Animator> m_animator;
    std::shared_ptr<AestheticData> m_aestheticData;
    std::string m_spriteKey = "sprite";
    std::string m_paletteKey = "colorPalette";
    std::string m_normalMapKey = "normalMap";
    std::string m_boneTemplateKey = "bones";
    std::string m_animatorKey = "animationController";
    SchedulerEvent<> onSpriteChanged;

    /// Sets the character up from a presentation dictionary; returns at its first wait.
    void SetupFromAestheticData(const AestheticData::Dictionary& data);
    void SetupFromAestheticData();
    void ClearSprite();

    /// The smaller half-extent of the sprite's bounds in the world, every scale above it included.
    float radius() const;
    /// The half-extents of the sprite's world bounds divided by the character's world scale on each axis.
    glm::vec2 size() const;
    /// The drop shadow; the first request starts loading it and gives none.
    Engine::SpriteRenderer* shadow();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Engine::Routine Setup(AestheticData::Dictionary data);
    Engine::Routine LoadShadow(Core::Task<std::shared_ptr<Engine::TemplateAsset>> load);
    void CollectBones();
    void RescaleBoneRoot();
    void UpdateShadow();
    /// Leans the bone root towards `m_offsetTowards`, whether or not the character has a shadow.
    void LeanBoneRoot();

    Engine::Handle<Engine::SceneObject> m_shadowObject;
    Engine::SpriteRenderer* m_shadowPlane = nullptr;
    bool m_shadowRequested = false;
    Engine::RoutineHandle m_setup;
};

} // namespace EngineLib
