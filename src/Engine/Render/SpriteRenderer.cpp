/*
 * Draws a sprite as one quad, or as up to nine when it is sliced, on the object's plane. Draw
 * works out texture, tint, sort key, local bounds and mask outline once, then sends each piece
 * through one local function that flips it, places it in the world and adds it to the draw list.
 * Unmasked pieces go in as plain quads, and masked ones are cut by EmitMaskedQuad first.
 */
#include "Engine/Render/SpriteRenderer.h"

#include "Engine/Render/Material.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(SpriteRenderer::Mode)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Simple", 0}, {"Sliced", 1}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(
    SpriteRenderer, "Engine.SpriteRenderer", Drawable,
    QUARRIN_FIELDS(Field<&SpriteRenderer::sprite>("sprite", 0), Field<&SpriteRenderer::color>("color", 0),
                   Field<&SpriteRenderer::flipX>("flipX", 0), Field<&SpriteRenderer::flipY>("flipY", 0),
                   Field<&SpriteRenderer::mode>("mode", 0), Field<&SpriteRenderer::size>("size", 0),
                   Field<&SpriteRenderer::blend>("blend", 0), Field<&SpriteRenderer::material>("material", 0),
                   Field<&SpriteRenderer::maskInteraction>("maskInteraction", 0)),
    QUARRIN_OPERATIONS(Operation<&SpriteRenderer::SetColor>("SetColor"),
                       Operation<&SpriteRenderer::SetFlipX>("SetFlipX")))

void EmitQuad(DrawContext& context, const Texture* texture, const SortKey& key, const glm::vec3 corners[4],
              const glm::vec4& uv, Color32 color, BlendMode blend)
{
    // The list hands back the four vertices of the new quad to be filled in. `corners` must run
    // top left, top right, bottom right, bottom left, to match `uv` as left, top, right, bottom.
    std::span<Vertex, 4> quad = context.list.AddQuad(texture, key, context.clip, blend);
    const float us[4] = {uv.x, uv.z, uv.z, uv.x};
    const float vs[4] = {uv.y, uv.y, uv.w, uv.w};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 screen = context.ToScreen(corners[i]);
        quad[i] = Vertex{screen.x, screen.y, color, us[i], vs[i]};
    }
}

// Gives this renderer a material it can change without affecting others that share the original.
// The copy is made on the first call and again whenever `material` has since been set to something
// else; without a material a default one is made. Because `material` is pointed at the copy, later
// calls return the same one and Draw uses it.
std::shared_ptr<Material> SpriteRenderer::OwnMaterial()
{
    if (m_ownMaterial == nullptr || m_ownMaterial != material)
    {
        m_ownMaterial = material != nullptr ? material->Clone() : std::make_shared<Material>();
        material = m_ownMaterial;
    }
    return m_ownMaterial;
}

glm::vec4 SpriteRenderer::LocalBounds() const
{
    if (sprite == nullptr)
    {
        return glm::vec4(0.0F);
    }
    const glm::vec2 extent = mode == Mode::Sliced ? size : sprite->SizeInUnits();
    // The pivot is a fraction of the extent and lands on the object's origin: pivot (0.5, 0) and
    // extent (2, 3) give -1..1 across and 0..3 up.
    const glm::vec2 low = -sprite->pivot * extent;
    return {low.x, low.y, low.x + extent.x, low.y + extent.y};
}

void SpriteRenderer::Draw(DrawContext& context)
{
    if (sprite == nullptr || sprite->texture == nullptr)
    {
        return;
    }
    const Texture* texture = sprite->texture.get();
    Color tint = color;
    if (material != nullptr)
    {
        texture = material->Resolve(texture, context.renderer);
        tint = tint * material->tint;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // Measured on the sprite's own texture, even when the material resolves to another one,
    // because the sprite's rectangle and borders are in texels of that texture.
    const auto textureWidth = static_cast<float>(sprite->texture->Width());
    const auto textureHeight = static_cast<float>(sprite->texture->Height());
    const glm::vec4 r = sprite->rect;
    const SortKey key = context.Key(sortingLayer, orderInLayer, glm::vec3(world[3]));
    const Color32 c = tint.ToColor32();
    const glm::vec4 bounds = LocalBounds();
    ConvexShape maskShape;
    const bool masked = maskInteraction != MaskInteraction::None;
    if (masked)
    {
        // Without an active mask the outline stays empty: a sprite visible inside a mask then
        // draws nothing, and one visible outside draws whole.
        if (const SpriteMask* mask = Object().GetComponentInParent<SpriteMask>();
            mask != nullptr && mask->IsActiveAndEnabled())
        {
            maskShape = mask->ScreenShape(context);
        }
    }
    const bool inside = maskInteraction == MaskInteraction::VisibleInsideMask;

    auto emit = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
    {
        // Flipping mirrors positions within the bounds, so the pivot stays put.
        if (flipX)
        {
            x0 = bounds.x + bounds.z - x0;
            x1 = bounds.x + bounds.z - x1;
        }
        if (flipY)
        {
            y0 = bounds.y + bounds.w - y0;
            y1 = bounds.y + bounds.w - y1;
        }
        const glm::vec3 corners[4] = {
            glm::vec3(world * glm::vec4(x0, y1, 0.0F, 1.0F)), glm::vec3(world * glm::vec4(x1, y1, 0.0F, 1.0F)),
            glm::vec3(world * glm::vec4(x1, y0, 0.0F, 1.0F)), glm::vec3(world * glm::vec4(x0, y0, 0.0F, 1.0F))};
        if (!masked)
        {
            EmitQuad(context, texture, key, corners, {u0, v0, u1, v1}, c, blend);
            return;
        }
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v0, v0, v1, v1};
        Vertex quad[4];
        for (int i = 0; i < 4; ++i)
        {
            const glm::vec2 screen = context.ToScreen(corners[i]);
            quad[i] = Vertex{screen.x, screen.y, c, us[i], vs[i]};
        }
        EmitMaskedQuad(context, texture, key, quad, maskShape, inside, blend);
    };

    const float u0 = r.x / textureWidth;
    const float u1 = (r.x + r.z) / textureWidth;
    const float v0 = r.y / textureHeight;
    const float v1 = (r.y + r.w) / textureHeight;
    // A sliced sprite without borders has nothing to hold at a fixed width, so its whole rectangle
    // is stretched over `size`.
    if (mode == Mode::Simple || sprite->border == glm::vec4(0.0F))
    {
        emit(bounds.x, bounds.y, bounds.z, bounds.w, u0, v0, u1, v1);
        return;
    }
    // Nine slices: the border widths in units, and their share of the rectangle in 0..1.
    const float ppu = sprite->pixelsPerUnit;
    const glm::vec4 b = sprite->border;
    // Borders keep their width in units and the middle takes the rest: bounds of -2..2 with
    // borders of 8 texels at 16 pixels per unit split at -1.5 and 1.5.
    const float xs[4] = {bounds.x, bounds.x + b.x / ppu, bounds.z - b.z / ppu, bounds.z};
    const float ys[4] = {bounds.y, bounds.y + b.y / ppu, bounds.w - b.w / ppu, bounds.w};
    const float us[4] = {u0, (r.x + b.x) / textureWidth, (r.x + r.z - b.z) / textureWidth, u1};
    // Texture rows run downwards, world y upwards.
    const float vs[4] = {v1, (r.y + r.w - b.y) / textureHeight, (r.y + b.w) / textureHeight, v0};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Skips pieces without area, such as the left column when the left border is zero. The
            // test comes before flipping, while the positions still ascend.
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
            {
                // Rows count from the bottom, so the piece's upper edge takes the next entry of
                // `vs`. For a full texture 32 texels high with a bottom border of 8, row 0 runs
                // from v 0.75 at its top to 1 at its bottom.
                emit(xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row + 1], us[column + 1],
                     vs[row]);
            }
        }
    }
}

} // namespace Engine
