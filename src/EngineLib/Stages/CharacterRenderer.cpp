/*
 * Turns a dictionary of presentation entries into one visible character, and keeps its shadow and
 * bone root in place afterwards. SetupFromAestheticData starts the Setup routine, which hides the
 * renderer, loads each entry in turn, waiting between loads, and shows the renderer again at the
 * end before raising onSpriteChanged. The bone root is shared state: Setup replaces it,
 * CollectBones walks it, RescaleBoneRoot sizes it and LeanBoneRoot moves it on each late update.
 * The shadow has a routine of its own, started by the first call of shadow(), and UpdateShadow
 * then copies the sprite and flips to it.
 */
#include "EngineLib/Stages/CharacterRenderer.h"

#include <algorithm>
#include <limits>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "EngineLib/Materials/SpriteRendererExtensions.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(CharacterRenderer, "EngineLib.CharacterRenderer", Engine::Component,
                         QUARRIN_FIELDS(Field<&CharacterRenderer::m_spriteRenderer>("m_spriteRenderer", 0),
                                        Field<&CharacterRenderer::m_boneCollection>("m_boneCollection", 0),
                                        Field<&CharacterRenderer::m_enableShadows>("m_enableShadows", 0),
                                        Field<&CharacterRenderer::m_shadowOffset>("m_shadowOffset", 0),
                                        Field<&CharacterRenderer::m_boneRoot>("m_boneRoot", 0),
                                        Field<&CharacterRenderer::m_offsetTowards>("m_offsetTowards", 0),
                                        Field<&CharacterRenderer::m_offset>("m_offset", 0),
                                        Field<&CharacterRenderer::m_animator>("m_animator", 0),
                                        Field<&CharacterRenderer::m_spriteKey>("m_spriteKey", 0),
                                        Field<&CharacterRenderer::m_paletteKey>("m_paletteKey", 0),
                                        Field<&CharacterRenderer::m_normalMapKey>("m_normalMapKey", 0),
                                        Field<&CharacterRenderer::m_boneTemplateKey>("m_boneTemplateKey", 0),
                                        Field<&CharacterRenderer::m_animatorKey>("m_animatorKey", 0)),
                         QUARRIN_OPERATIONS(Operation<&CharacterRenderer::ClearSprite>("ClearSprite")))

namespace
{
// Gives null for a key the dictionary lacks, which Setup reads as an entry that was not supplied.
// The lookup goes through find, so asking never adds an entry.
template <typename T>
std::shared_ptr<T> Reference(const AestheticData::Dictionary& data, const std::string& key)
{
    auto found = data.find(key);
    return found == data.end() ? nullptr : found->second.GetObject<T>();
}
} // namespace

// References that were already set win; only an empty one is filled from this object's own
// components. Both may stay empty: without a renderer Setup ends at once, and without an animator
// it skips the animation part.
void CharacterRenderer::OnCreate()
{
    if (m_spriteRenderer == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::SpriteRenderer>())
        {
            m_spriteRenderer = own->HandleAs<Engine::SpriteRenderer>();
        }
    }
    if (!m_animator)
    {
        if (auto* own = Object().GetComponent<Engine::Animator>())
        {
            m_animator = own->HandleAs<Engine::Animator>();
        }
    }
}

// Covers a character whose bones are there from the start. Setup collects again when it puts a new
// bone root in place.
void CharacterRenderer::OnStart()
{
    if (m_boneCollection != nullptr)
    {
        CollectBones();
    }
}

// The renderer's enabled state follows the component's, so Setup can hide a character that has no
// sprite by disabling the component alone.
void CharacterRenderer::OnEnable()
{
    if (m_spriteRenderer != nullptr)
    {
        m_spriteRenderer->SetEnabled(true);
    }
}

void CharacterRenderer::OnDisable()
{
    if (m_spriteRenderer != nullptr)
    {
        m_spriteRenderer->SetEnabled(false);
    }
}

namespace
{
/// The half-extents, in world units, of the box around the sprite as the scene draws it: every scale and
/// turn above the renderer counts, as the fighters' figures are scaled by their templates.
glm::vec2 WorldHalfExtents(const Engine::SpriteRenderer& renderer)
{
    // The bounds hold two opposite corners, one in x and y and the other in z and w; the loop
    // below builds all four corners from them.
    const glm::vec4 local = renderer.LocalBounds();
    const glm::mat4& world = renderer.Object().GetTransform().WorldMatrix();
    // The limits start inverted so that the first corner replaces both. The upper one needs
    // lowest(), because min() of a float is the smallest positive value and would be wrong for a
    // box lying wholly below zero.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner : {glm::vec2(local.x, local.y), glm::vec2(local.z, local.y),
                                   glm::vec2(local.x, local.w), glm::vec2(local.z, local.w)})
    {
        // The fourth component of 1 makes the matrix's translation count. The box is taken around
        // the turned corners, so it grows with a turn: a 2 by 2 sprite turned by 45 degrees has
        // half-extents of about 1.41, not 1.
        const glm::vec2 point(world * glm::vec4(corner, 0.0F, 1.0F));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return (high - low) * 0.5F;
}
} // namespace

float CharacterRenderer::radius() const
{
    if (m_spriteRenderer == nullptr)
    {
        return 0.0F;
    }
    const glm::vec2 half = WorldHalfExtents(*m_spriteRenderer);
    return std::min(half.x, half.y);
}

glm::vec2 CharacterRenderer::size() const
{
    if (m_spriteRenderer == nullptr)
    {
        return glm::vec2(0.0F);
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // The lengths of the matrix's first two columns are the world scale on x and y, free of any
    // turn and of the sign of a mirrored axis. A sprite 2 units wide on this object, scaled by 3
    // and not turned, has a world half-extent of 3, which divided by 3 gives 1.
    const glm::vec2 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])));
    const glm::vec2 half = WorldHalfExtents(*m_spriteRenderer);
    // A character squashed flat on an axis has no extent there to give back.
    return {scale.x > 0.0F ? half.x / scale.x : 0.0F, scale.y > 0.0F ? half.y / scale.y : 0.0F};
}

// Does nothing while no presentation data is set, so whatever is shown stays.
void CharacterRenderer::SetupFromAestheticData()
{
    if (m_aestheticData != nullptr)
    {
        SetupFromAestheticData(m_aestheticData->ToDictionary());
    }
}

void CharacterRenderer::SetupFromAestheticData(const AestheticData::Dictionary& data)
{
    // A new set-up replaces one still loading, so the last one asked decides.
    StopRoutine(m_setup);
    m_setup = StartRoutine(Setup(data));
}

// Leaves the renderer without a sprite, which the next Setup takes as a reason to rescale the bone
// root. The root goes back to scale 1 here because its scale may come from the width of the sprite
// being removed.
void CharacterRenderer::ClearSprite()
{
    if (Engine::SceneObject* root = m_boneRoot.Get())
    {
        root->GetTransform().SetLocalScale(glm::vec3(1.0F));
    }
    if (m_spriteRenderer != nullptr)
    {
        m_spriteRenderer->sprite.reset();
    }
    if (m_shadowPlane != nullptr && m_shadowObject)
    {
        m_shadowPlane->sprite.reset();
    }
}

// The dictionary is taken by value because the routine outlives the call that started it: a
// reference to the caller's dictionary could dangle after the first wait.
Engine::Routine CharacterRenderer::Setup(AestheticData::Dictionary data)
{
    if (m_spriteRenderer == nullptr)
    {
        co_return;
    }
    // Hidden through all the loads, so that a new sprite is never seen with the old palette or
    // bones.
    m_spriteRenderer->SetEnabled(false);

    if (m_animator)
    {
        auto controllerReference = Reference<IndirectAnimatorController>(data, m_animatorKey);
        if (controllerReference != nullptr)
        {
            Core::Task<std::shared_ptr<Engine::AnimatorControllerAsset>> load = controllerReference->LoadAsync();
            co_yield Coroutines::Await(load);
            const auto loaded = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
            // Fetched again from the handle, since the animator may have been destroyed during the
            // wait. A controller that is already in use is left alone, so its animation runs on
            // without a jump.
            Engine::Animator* animator = m_animator.Get();
            if (animator != nullptr && loaded != nullptr && loaded->controller != animator->controller)
            {
                animator->SetController(loaded->controller);
                // Characters of one kind must not move in step.
                animator->Update(2.0F * Engine::PresentationRandom::Range(0.0F, 1.0F));
                animator->SetEnabled(true);
            }
        }
        else
        {
            // No controller entry means a character without animation. A controller that is named
            // but fails to load does not come here and leaves the animator as it was.
            m_animator->SetEnabled(false);
        }
    }

    auto spriteReference = Reference<IndirectSprite>(data, m_spriteKey);
    if (spriteReference == nullptr)
    {
        // Without a sprite entry the whole component is disabled, and the set-up ends before the
        // palette, the bones and onSpriteChanged.
        SetEnabled(false);
        co_return;
    }
    Core::Task<std::shared_ptr<Engine::SpriteAsset>> spriteLoad = spriteReference->LoadAsync();
    co_yield Coroutines::Await(spriteLoad);
    std::shared_ptr<Engine::SpriteAsset> loaded = spriteLoad.IsCompletedSuccessfully() ? spriteLoad.Get() : nullptr;
    std::shared_ptr<Engine::Sprite> sprite = loaded != nullptr ? loaded->sprite : nullptr;
    // Has to be worked out before the next statement replaces the old sprite. A first sprite gives
    // true, a sprite on another texture gives true, and another sprite on the same texture gives
    // false, as does a failed load over an existing sprite.
    bool rescale = m_spriteRenderer->sprite == nullptr ||
                   (sprite != nullptr && m_spriteRenderer->sprite->texture != sprite->texture);
    m_spriteRenderer->sprite = sprite;

    // An entry that is absent, not loadable or fails to load leaves the renderer's palette
    // untouched; the normal map below follows the same rule.
    if (auto palette = Reference<IndirectTexture>(data, m_paletteKey); palette != nullptr && palette->isLoadable())
    {
        Core::Task<std::shared_ptr<Engine::TextureAsset>> load = palette->LoadAsync();
        co_yield Coroutines::Await(load);
        if (load.IsCompletedSuccessfully() && load.Get() != nullptr)
        {
            SpriteRendererExtensions::SetColorPalette(*m_spriteRenderer, load.Get()->texture,
                                                      m_materialTemplate != nullptr
                                                          ? m_materialTemplate
                                                          : MaterialCache::DEFAULT_SPRITE_MATERIAL_3D_NORMAL_MAPPED());
        }
    }
    if (auto normal = Reference<IndirectTexture>(data, m_normalMapKey); normal != nullptr && normal->isLoadable())
    {
        Core::Task<std::shared_ptr<Engine::TextureAsset>> load = normal->LoadAsync();
        co_yield Coroutines::Await(load);
        if (load.IsCompletedSuccessfully() && load.Get() != nullptr)
        {
            SpriteRendererExtensions::SetNormalMap(*m_spriteRenderer, load.Get()->texture);
        }
    }

    co_yield Engine::Waits::NextFrame{};
    if (auto bones = Reference<IndirectTemplate>(data, m_boneTemplateKey))
    {
        // The template's name identifies the bones in place: the instance is given this name
        // below, so a later set-up with the same template keeps its bones instead of loading them
        // again.
        const std::string templateName = bones->assetName().value_or("");
        Engine::SceneObject* root = m_boneRoot.Get();
        if (root != nullptr && root->Name() == templateName)
        {
            // Kept bones follow the new sprite's width only when they are named "BoneRoot"; bones
            // of any other name keep the scale they have.
            rescale = rescale && templateName == "BoneRoot";
        }
        else
        {
            if (root != nullptr)
            {
                Manager().Destroy(*root);
            }
            Core::Task<std::shared_ptr<Engine::TemplateAsset>> load = bones->LoadAsync();
            co_yield Coroutines::Await(load);
            std::shared_ptr<Engine::TemplateAsset> source = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
            if (source == nullptr)
            {
                co_return;
            }
            Engine::SceneObject& made = source->source.Instantiate(Object());
            made.GetTransform().SetLocalPosition(glm::vec3(0.0F));
            made.SetName(templateName);
            // Must be set before CollectBones, which starts its walk at this handle.
            m_boneRoot = made.GetHandle();
            if (m_boneCollection != nullptr)
            {
                // The collection still lists the bones of the former root, so it is emptied before
                // the new ones go in.
                m_boneCollection->Clear();
                CollectBones();
            }
            // Fresh bones keep the scale their template gives them.
            rescale = false;
            if (m_animator)
            {
                // The clips' tracks find the new bones once they have taken their place.
                co_yield Engine::Waits::NextFrame{};
                if (Engine::Animator* animator = m_animator.Get())
                {
                    animator->Rebind();
                }
            }
        }
    }
    co_yield Engine::Waits::EndOfFrame{};
    m_spriteRenderer->SetEnabled(true);
    if (rescale)
    {
        RescaleBoneRoot();
    }
    // Raised only by a set-up that ran to its end, so listeners find the sprite, the bones and
    // their scale already in place.
    onSpriteChanged.Raise();
}

// Lists the start object and everything below it, parents before children. Without a bone root the
// walk starts at the character's own object.
void CharacterRenderer::CollectBones()
{
    std::vector<BoneCollection::Bone> bones;
    Engine::SceneObject* start = m_boneRoot.Get() != nullptr ? m_boneRoot.Get() : &Object();
    std::vector<Engine::SceneObject*> stack{start};
    while (!stack.empty())
    {
        Engine::SceneObject* at = stack.back();
        stack.pop_back();
        // An object on its way out is skipped together with its whole subtree, as its children are
        // never pushed.
        if (at->IsDestroying())
        {
            continue;
        }
        bones.push_back(at->GetHandle());
        // Children are pushed last to first so that the first is popped first. A root with
        // children A and B, where A has a child C, is listed as root, A, C, B.
        for (size_t i = at->ChildCount(); i-- > 0;)
        {
            stack.push_back(&at->Child(i));
        }
    }
    if (m_boneCollection != nullptr)
    {
        m_boneCollection->InputDynamicBones(std::move(bones));
    }
}

// Scales the root evenly on all axes by the sprite's width: a sprite 1.5 units wide gives a scale
// of 1.5 on x, y and z. An exception is logged here, so Setup still goes on to raise
// onSpriteChanged.
void CharacterRenderer::RescaleBoneRoot()
{
    try
    {
        Engine::SceneObject* root = m_boneRoot.Get();
        if (root == nullptr || m_spriteRenderer == nullptr || m_spriteRenderer->sprite == nullptr)
        {
            return;
        }
        const float width = m_spriteRenderer->sprite->SizeInUnits().x;
        root->GetTransform().SetLocalScale(glm::vec3(width));
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogError(std::string("Exception occurred while trying to SetupBoneRootScale: ") + error.what());
    }
}

Engine::SpriteRenderer* CharacterRenderer::shadow()
{
    // The plane is a plain pointer into the shadow object, so it is handed out only while the
    // object's handle still finds something.
    if (m_shadowObject.Get() != nullptr)
    {
        return m_shadowPlane;
    }
    if (m_shadowRequested)
    {
        return nullptr;
    }
    // Set before the catalog is asked and never cleared, so a component makes one request at most,
    // however often this is called while the load runs.
    m_shadowRequested = true;
    auto catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        return nullptr;
    }
    StartRoutine(LoadShadow(catalog->LoadAssetAsync<Engine::TemplateAsset>("SpriteShadowCaster")));
    return nullptr;
}

Engine::Routine CharacterRenderer::LoadShadow(Core::Task<std::shared_ptr<Engine::TemplateAsset>> load)
{
    // A routine of this component: a character destroyed meanwhile never gets its shadow.
    co_yield Coroutines::Await(load);
    std::shared_ptr<Engine::TemplateAsset> source = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    if (source == nullptr)
    {
        co_return;
    }
    Engine::SceneObject& made = source->source.Instantiate(Object());
    made.GetTransform().SetLocalScale(glm::vec3(1.0F));
    made.SetActive(true);
    m_shadowObject = made.GetHandle();
    // Null when the template's root has no sprite renderer; UpdateShadow checks for that.
    m_shadowPlane = made.GetComponent<Engine::SpriteRenderer>();
}

void CharacterRenderer::OnLateUpdate()
{
    UpdateShadow();
    LeanBoneRoot();
}

void CharacterRenderer::UpdateShadow()
{
    // A character drawn without a shadow never loads the shadow's template.
    if (!m_enableShadows && !m_shadowObject)
    {
        return;
    }
    // Null in the frames while the template loads; the shadow is picked up on the first update
    // after it exists.
    Engine::SpriteRenderer* plane = shadow();
    if (plane != nullptr && m_shadowObject)
    {
        Engine::SceneObject& object = *m_shadowObject;
        if (m_enableShadows)
        {
            object.GetTransform().SetLocalPosition(m_shadowOffset);
            if (m_spriteRenderer != nullptr)
            {
                plane->flipX = m_spriteRenderer->flipX;
                plane->flipY = m_spriteRenderer->flipY;
                if (plane->sprite != m_spriteRenderer->sprite)
                {
                    plane->sprite = m_spriteRenderer->sprite;
                }
            }
            // A shadow without a sprite is switched off, as happens after ClearSprite.
            object.SetActive(plane->sprite != nullptr);
        }
        else
        {
            // Only hidden, not destroyed, so turning shadows on again needs no new load.
            object.SetActive(false);
        }
    }
}

void CharacterRenderer::LeanBoneRoot()
{
    Engine::SceneObject* root = m_boneRoot.Get();
    if (m_offsetTowards != nullptr && root != nullptr)
    {
        const glm::vec3 from = root->GetTransform().WorldPosition();
        glm::vec3 towards = m_offsetTowards->GetTransform().WorldPosition() - from;
        // Normalizing a zero vector would give invalid numbers. When the target lies exactly on
        // the root, the direction stays zero and the root goes to the character's own position.
        if (glm::length(towards) > 0.0F)
        {
            towards = glm::normalize(towards);
        }
        // Measured from the character and not from the root's last place, so the lean does not add
        // up over frames. With the character at the origin, the target at (4, 0, 0) and m_offset
        // 0.5, the root sits at (0.5, 0, 0) in every frame.
        root->GetTransform().SetWorldPosition(Object().GetTransform().WorldPosition() + m_offset * towards);
    }
}

} // namespace EngineLib
