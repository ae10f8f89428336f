#pragma once
/// Draws one sprite at its object's transform: tinted, flipped, simple or
/// nine-sliced to a size, through a palette material when it has one, and
/// cut by the nearest sprite mask when it asks to be.

#include <memory>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

class Material;

class SpriteRenderer : public Drawable
{
    QUARRIN_COMPONENT(SpriteRenderer)

public:
    enum class Mode
    {
        Simple,
        /// Corners keep their size, edges and middle stretch to `size`.
        Sliced,
    };

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    Mode mode = Mode::Simple;
    /// Size in world units for sliced drawing.
    glm::vec2 size{1.0F};
    BlendMode blend = BlendMode::Alpha;
    /// Replaces the sprite's texture when it has one of its own (palette materials).
    std::shared_ptr<Material> material;
    /// Whether the nearest sprite mask on this object or above limits it.
    MaskInteraction maskInteraction = MaskInteraction::None;

    void Draw(DrawContext& context) override;
    void SetColor(Color value) { color = value; }
    void SetFlipX(bool flip) { flipX = flip; }

    /// The renderer's private copy of its material, made from the shared one on first request.
    std::shared_ptr<Material> OwnMaterial();

    /// The sprite's corners in the object's own space: bottom-left and top-right.
    glm::vec4 LocalBounds() const;

private:
    std::shared_ptr<Material> m_ownMaterial;
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(SpriteRenderer::Mode);

/// Writes one quad: `corners` are the world positions of top-left, top-right,
/// bottom-right and bottom-left; `uv` is left, top, right, bottom in 0..1.
void EmitQuad(DrawContext& context, const Texture* texture, const SortKey& key, const glm::vec3 corners[4],
              const glm::vec4& uv, Color32 color, BlendMode blend);

} // namespace Engine
