#pragma once
/// Views that drive scene objects rather than widgets: an animator, a
/// character, a sprite renderer, a size, and the views that fill other model
/// contexts from a value of their own (one context per list entry, an entry
/// by index, a value by name, a whole dictionary).
///
/// Loads are the view's own routines: the last one started is shown, and a
/// view that goes away mid-load never touches its target.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Render/SpriteRenderer.h"
#include "EngineLib/Stages/CharacterRenderer.h"
#include "ModelBinding/States/DesignerMarker.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

/// A controller reference installs its controller on the animator; no value stops the animator.
class ModelAnimationControllerView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelAnimationControllerView)

public:
    Engine::Handle<Engine::Animator> animator;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A presentation dictionary with a sprite under the character's sprite key sets the character up; anything else
/// hides it. A flag flips it.
class ModelCharacterRendererView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelCharacterRendererView)

public:
    ModelCharacterRendererView() { m_key = "Aesthetic"; }

    Engine::Handle<EngineLib::CharacterRenderer> m_character;
    std::string flipKey = "Flip";

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void OnFlip(const BlackboardValueEventData& eventData);
    EngineLib::ContextKeyChangedCallback FlipCallback() { return {this, &ModelCharacterRendererView::OnFlip}; }
};

/// Writes each dictionary of a list into the target under the text it holds at `keyedBy`.
class ModelCollectionByValueView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelCollectionByValueView)

public:
    Engine::Handle<ModelContext> targetContext;
    std::string keyedBy = "Please Set";

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

enum class FitInType : std::int32_t
{
    Random = 0,
    Vertical = 1,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(FitInType);

/// One clone of a template per list entry, placed inside the marker's box, each with the entry in its context.
class ModelCollectionFitInMarkerView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelCollectionFitInMarkerView)

public:
    Engine::Handle<DesignerMarker> designerMarker;
    Engine::Handle<Engine::SceneObject> m_template;
    FitInType fitInType = FitInType::Random;

    std::size_t CreatedCount() const { return m_created.size(); }

protected:
    void StartView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    Engine::SceneObject* Clone(std::size_t index);

    std::vector<Engine::Handle<Engine::SceneObject>> m_created;
    std::mt19937 m_placement{0x5EED};
};

/// An index into a list of the bound context: that entry fills the target.
class ModelContextIndexView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelContextIndexView)

public:
    std::string m_collectionKey;
    Engine::Handle<ModelContext> m_dataTarget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A key name: the bound context's value under it goes to the target's "Collection".
class ModelContextKeyView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelContextKeyView)

public:
    Engine::Handle<ModelContext> m_dataTarget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A dictionary fills the target context; no value clears it. The target is the nearest context from its own
/// object up when unset.
class ModelContextObjectView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelContextObjectView)

public:
    Engine::Handle<ModelContext> targetModelContext;

protected:
    void StartView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// Scales the target to the presentation's size over its asset size (a sprite) or its baseline size.
class ModelSizeView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelSizeView)

public:
    Engine::Handle<Engine::SceneObject> targetTransform;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

/// A sprite reference on a sprite renderer, with a palette from a second key.
class ModelSpriteRendererView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(ModelSpriteRendererView)

public:
    ModelSpriteRendererView() { m_key = "Aesthetic/icon"; }

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    std::string palletKey = "Aesthetic/colorPalette";

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void OnPalette(const BlackboardValueEventData& eventData);
    EngineLib::ContextKeyChangedCallback PaletteCallback() { return {this, &ModelSpriteRendererView::OnPalette}; }
    Engine::SpriteRenderer* Renderer();

    std::shared_ptr<Engine::Texture> m_queuedTexture;
};

} // namespace ModelBinding
