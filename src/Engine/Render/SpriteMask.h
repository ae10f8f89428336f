#pragma once
/// A sprite that limits where other sprites show: a masked sprite renderer
/// draws only inside it (or only outside it).
///
/// The mask's shape is the rectangle around the texels of its sprite whose
/// alpha is above `alphaCutoff`, placed by the mask's transform; a cutoff of 1
/// leaves no texel and so an empty shape. Masked quads are cut against that
/// shape on the processor before they enter the draw list, so masking costs no
/// stencil and works on every driver. A sprite renderer is masked by the
/// nearest mask on its own object or above it.

#include <array>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Component.h"

namespace Core::Fields
{
struct EnumName;
}

namespace Engine
{

struct DrawContext;

enum class MaskInteraction
{
    None,
    VisibleInsideMask,
    VisibleOutsideMask,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(MaskInteraction);

/// A convex outline in screen pixels, corners in order (either winding); no
/// corners means an empty shape.
struct ConvexShape
{
    std::array<glm::vec2, 4> corners{};
    int count = 0;
};

class SpriteMask : public Component
{
    QUARRIN_COMPONENT(SpriteMask)

public:
    std::shared_ptr<Sprite> sprite;
    /// Texels at or below this alpha (0..1) lie outside the shape.
    float alphaCutoff = 0.2F;

    /// The shape in the object's own space (left, bottom, right, top); false when empty.
    bool LocalShape(glm::vec4& bounds) const;
    /// The shape as the camera of `context` sees it.
    ConvexShape ScreenShape(const DrawContext& context) const;

private:
    // The opaque rectangle is found by scanning texels; it is kept while the
    // sprite and the cutoff stay the same.
    mutable const Sprite* m_cachedSprite = nullptr;
    mutable float m_cachedCutoff = -1.0F;
    mutable bool m_cachedEmpty = true;
    mutable glm::vec4 m_cachedBounds{0.0F};
};

/// Adds the part of a quad that lies inside `shape` (or outside it) to the
/// context's draw list; positions, colours and texture coordinates of the cut
/// corners are interpolated.
void EmitMaskedQuad(DrawContext& context, const Texture* texture, const SortKey& key, const Vertex (&quad)[4],
                    const ConvexShape& shape, bool inside, BlendMode blend);

} // namespace Engine
