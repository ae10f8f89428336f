/*
 * Turns a mask's sprite into a convex outline on screen and cuts quads against that outline one
 * edge at a time. Control runs from the rectangle in object space, through the world matrix and
 * the context's camera, to the screen corners that the cutting works on. The cutting itself keeps
 * no state and knows nothing of sprites: it takes a quad, an outline and the wanted side, and adds
 * the remaining convex pieces to the draw list as meshes. An outline without area counts as
 * containing nothing, so the inside draws nothing and the outside draws the whole quad.
 */
#include "Engine/Render/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Drawable.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

// The unnamed argument only selects the overload by its type. The numbers must match the order of
// the enumerators, and the table is static because the returned span points into it.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(MaskInteraction)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(SpriteMask, "Engine.SpriteMask", Component,
                         QUARRIN_FIELDS(Field<&SpriteMask::sprite>("sprite", 0),
                                        Field<&SpriteMask::alphaCutoff>("alphaCutoff", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// A convex quad cut by up to four edges gains at most one corner per edge.
constexpr int MAX_CORNERS = 12;

struct Polygon
{
    Vertex corners[MAX_CORNERS];
    int count = 0;
};

// The cross product of a-b and a-point: zero on the line through a and b, with opposite signs on
// its two sides. Its size grows with the distance from the line, which lets ClipAgainst use two
// such values as a ratio.
float Side(const glm::vec2& a, const glm::vec2& b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The difference is taken in float, so it may be negative, and the result is rounded rather than
// cut down: from 255 to 0 at t 0.75 gives 63.75, stored as 64. With t in 0..1 the result stays
// within a byte.
uint8_t Mix(uint8_t a, uint8_t b, float t)
{
    return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

Vertex Between(const Vertex& a, const Vertex& b, float t)
{
    return {a.x + (b.x - a.x) * t,
            a.y + (b.y - a.y) * t,
            {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t), Mix(a.color.b, b.color.b, t),
             Mix(a.color.a, b.color.a, t)},
            a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t};
}

/// Keeps the part of `in` on the side of edge a-b that `sign` names.
void ClipAgainst(const Polygon& in, const glm::vec2& a, const glm::vec2& b, float sign, Polygon& out)
{
    // `out` is written while `in` is still being read, so the two must be different polygons. An
    // empty `in` gives an empty `out`.
    out.count = 0;
    for (int i = 0; i < in.count; ++i)
    {
        const Vertex& current = in.corners[i];
        const Vertex& next = in.corners[(i + 1) % in.count];
        const float sideCurrent = sign * Side(a, b, current.x, current.y);
        const float sideNext = sign * Side(a, b, next.x, next.y);
        // A corner exactly on the edge counts as kept for either sign, so neighbouring pieces
        // share their border and leave no gap.
        if (sideCurrent >= 0.0F && out.count < MAX_CORNERS)
        {
            out.corners[out.count++] = current;
        }
        // The two sides differ here, so the divisor below cannot be zero. Distances of 3 and -1
        // give t = 3 / 4, three quarters of the way to the next corner.
        if ((sideCurrent >= 0.0F) != (sideNext >= 0.0F) && out.count < MAX_CORNERS)
        {
            out.corners[out.count++] = Between(current, next, sideCurrent / (sideCurrent - sideNext));
        }
    }
}

void EmitPolygon(DrawContext& context, const Texture* texture, const SortKey& key, const Polygon& polygon,
                 BlendMode blend)
{
    // A cut that only touches the quad can leave one or two corners, which enclose no area.
    if (polygon.count < 3)
    {
        return;
    }
    uint32_t indices[(MAX_CORNERS - 2) * 3];
    int indexCount = 0;
    // A fan around corner 0 covers the polygon because it is convex: five corners give 0-1-2,
    // 0-2-3 and 0-3-4. The indices count from the polygon's own first corner.
    for (int i = 1; i + 1 < polygon.count; ++i)
    {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<uint32_t>(i);
        indices[indexCount++] = static_cast<uint32_t>(i + 1);
    }
    context.list.AddMesh(texture, key, std::span<const Vertex>(polygon.corners, static_cast<size_t>(polygon.count)),
                         std::span<const uint32_t>(indices, static_cast<size_t>(indexCount)), context.clip, blend);
}
} // namespace

// Without a sprite or texture `bounds` is left untouched; when no texel passes the cutoff it is
// written but holds no usable rectangle. Callers must check the result first.
bool SpriteMask::LocalShape(glm::vec4& bounds) const
{
    if (sprite == nullptr || sprite->texture == nullptr)
    {
        return false;
    }
    if (m_cachedSprite != sprite.get() || m_cachedCutoff != alphaCutoff)
    {
        m_cachedSprite = sprite.get();
        m_cachedCutoff = alphaCutoff;
        const Texture& texture = *sprite->texture;
        const glm::vec4 r = sprite->rect;
        const int left = static_cast<int>(r.x);
        const int top = static_cast<int>(r.y);
        const int right = std::min(texture.Width(), static_cast<int>(r.x + r.z));
        const int bottom = std::min(texture.Height(), static_cast<int>(r.y + r.w));
        glm::ivec4 texels{left, top, right, bottom};
        const std::vector<uint32_t>& pixels = texture.Pixels();
        // Without a copy of the pixels there is nothing to scan, and the sprite's whole rectangle,
        // cut to the texture, is the shape.
        if (!pixels.empty())
        {
            // Scan for the texels above the cutoff; none leaves the shape empty.
            const float threshold = std::clamp(alphaCutoff, 0.0F, 1.0F) * 255.0F;
            // Starts inside out, so that the first texel found sets all four sides. If none is
            // found, the right side stays at or before the left one and the shape is marked empty
            // below.
            texels = {right, bottom, left, top};
            for (int y = top; y < bottom; ++y)
            {
                for (int x = left; x < right; ++x)
                {
                    const uint32_t pixel =
                        pixels[static_cast<size_t>(y) * static_cast<size_t>(texture.Width()) + static_cast<size_t>(x)];
                    // Strictly above: a cutoff of 0.2 gives a threshold of 51, so alpha 51 is
                    // outside and 52 inside.
                    if (static_cast<float>(UnpackRgba(pixel).a) > threshold)
                    {
                        texels = {std::min(texels.x, x), std::min(texels.y, y), std::max(texels.z, x + 1),
                                  std::max(texels.w, y + 1)};
                    }
                }
            }
        }
        m_cachedEmpty = texels.z <= texels.x || texels.w <= texels.y;
        // Texel rows run downwards, the object's y upwards; the pivot is the origin.
        const float ppu = sprite->pixelsPerUnit;
        const glm::vec2 origin = sprite->pivot * glm::vec2(r.z, r.w);
        // For a 32 by 32 rectangle at 0,0 with a centred pivot and 16 pixels per unit, texels
        // 8..24 across and 4..20 down become -0.5..0.5 in x and -0.25..0.75 in y. The lowest texel
        // row gives the bottom.
        m_cachedBounds = {(static_cast<float>(texels.x) - r.x - origin.x) / ppu,
                          (r.y + r.w - static_cast<float>(texels.w) - origin.y) / ppu,
                          (static_cast<float>(texels.z) - r.x - origin.x) / ppu,
                          (r.y + r.w - static_cast<float>(texels.y) - origin.y) / ppu};
    }
    bounds = m_cachedBounds;
    return !m_cachedEmpty;
}

ConvexShape SpriteMask::ScreenShape(const DrawContext& context) const
{
    ConvexShape shape;
    glm::vec4 b;
    if (!LocalShape(b))
    {
        return shape;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // Top left, top right, bottom right, bottom left: walking around the rectangle keeps the
    // outline convex, which the cutting relies on.
    const glm::vec2 local[4] = {{b.x, b.w}, {b.z, b.w}, {b.z, b.y}, {b.x, b.y}};
    for (int i = 0; i < 4; ++i)
    {
        shape.corners[static_cast<size_t>(i)] = context.ToScreen(glm::vec3(world * glm::vec4(local[i], 0.0F, 1.0F)));
    }
    shape.count = 4;
    return shape;
}

void EmitMaskedQuad(DrawContext& context, const Texture* texture, const SortKey& key, const Vertex (&quad)[4],
                    const ConvexShape& shape, bool inside, BlendMode blend)
{
    Polygon current;
    std::copy(std::begin(quad), std::end(quad), current.corners);
    current.count = 4;
    if (shape.count < 3)
    {
        if (!inside)
        {
            EmitPolygon(context, texture, key, current, blend);
        }
        return;
    }
    // The winding of the shape tells which side of each edge is inside.
    float area = 0.0F;
    // Sums to twice the signed area. Multiplying Side by its sign makes the inner side of every
    // edge positive, whichever way a mirrored transform has turned the outline.
    for (int i = 0; i < shape.count; ++i)
    {
        const glm::vec2& a = shape.corners[static_cast<size_t>(i)];
        const glm::vec2& b = shape.corners[static_cast<size_t>((i + 1) % shape.count)];
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0.0F)
    {
        if (!inside)
        {
            EmitPolygon(context, texture, key, current, blend);
        }
        return;
    }
    const float sign = area > 0.0F ? 1.0F : -1.0F;
    Polygon kept;
    Polygon outside;
    for (int i = 0; i < shape.count; ++i)
    {
        const glm::vec2& a = shape.corners[static_cast<size_t>(i)];
        const glm::vec2& b = shape.corners[static_cast<size_t>((i + 1) % shape.count)];
        // For a quad of 30 by 30 around a centred mask of 10 by 10, the four edges give pieces of
        // 300, 200, 200 and 100 square pixels: 800, the quad less the mask. Narrowing `current`
        // after each edge keeps the pieces from overlapping, which would blend translucent pixels
        // twice.
        if (!inside)
        {
            // What lies beyond this edge but inside every earlier one is outside
            // the shape and meets no other piece.
            ClipAgainst(current, a, b, -sign, outside);
            EmitPolygon(context, texture, key, outside, blend);
        }
        ClipAgainst(current, a, b, sign, kept);
        current = kept;
        // Nothing is left within the edges so far, so nothing lies inside the shape; for the
        // outside, every piece has already been added.
        if (current.count == 0)
        {
            return;
        }
    }
    if (inside)
    {
        EmitPolygon(context, texture, key, current, blend);
    }
}

} // namespace Engine
