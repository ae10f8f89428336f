/*
 * Turns a widget's rectangle into quads or a triangle fan with matching texture coordinates.
 * UISprite::Fill first works out the texture, its coordinates and the tint, then takes one of
 * three paths: a partial fill, a plain quad or nine slices. Rectangles are held as left, bottom,
 * right, top, while texture rectangles run left, top, right, bottom, so each path has to flip the
 * vertical axis. The helpers at the top serve the partial fills, and UITexture::Fill is a shorter
 * path that draws a single quad.
 */
#include "Engine/Widgets/UISprite.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Render/Drawable.h"
#include "Engine/Render/Material.h"

namespace Engine
{

namespace
{
// The alpha passed in replaces the colour's own alpha, which is not read here.
Color32 Tinted(const Color& color, float alpha)
{
    return Color{color.r, color.g, color.b, alpha}.ToColor32();
}

/// The texture coordinate of a point of the rectangle, for sprites mapped linearly onto it.
glm::vec2 UvAt(glm::vec2 point, const glm::vec4& rect, const glm::vec4& uv)
{
    // A rectangle without width or height yields the fraction 0 instead of dividing by zero.
    const float fx = rect.z > rect.x ? (point.x - rect.x) / (rect.z - rect.x) : 0.0F;
    const float fy = rect.w > rect.y ? (point.y - rect.y) / (rect.w - rect.y) : 0.0F;
    // Texture rows run downwards, widget y upwards.
    return {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy};
}

/// The point where a ray from the centre at `angle` (clockwise from up) leaves the rectangle.
glm::vec2 EdgePoint(const glm::vec4& rect, float angle)
{
    // The ray is stretched until it meets the nearer pair of sides. With half sizes 50 by 20 and
    // an angle of 45 degrees, the side edges are 70.7 away and the top edge 28.3, so the smaller
    // distance wins and the point lies 20 right of and 20 above the centre.
    const glm::vec2 center((rect.x + rect.z) * 0.5F, (rect.y + rect.w) * 0.5F);
    const glm::vec2 half((rect.z - rect.x) * 0.5F, (rect.w - rect.y) * 0.5F);
    const glm::vec2 direction(std::sin(angle), std::cos(angle));
    // A ray nearly parallel to a pair of sides never reaches them; the huge distance makes the
    // other pair win without a division by zero.
    const float tx = std::abs(direction.x) > 1e-6F ? half.x / std::abs(direction.x) : 1e30F;
    const float ty = std::abs(direction.y) > 1e-6F ? half.y / std::abs(direction.y) : 1e30F;
    return center + direction * std::min(tx, ty);
}

// Expects an amount above 0 and below 1, which Fill ensures by handling both ends itself. Point 0
// is the centre, point 1 the middle of the top edge, then come the corners passed and the end of
// the sweep.
void FillRadial(const UIDrawContext& context, const Texture* texture, const glm::vec4& rect, const glm::vec4& uv,
                float amount, bool invert, Color32 color)
{
    constexpr float TAU = 2.0F * std::numbers::pi_v<float>;
    const glm::vec2 center((rect.x + rect.z) * 0.5F, (rect.y + rect.w) * 0.5F);
    // The fan passes each corner it sweeps over, so its edge follows the rectangle.
    glm::vec2 points[8];
    // At most seven entries are used: the centre, the start, four corners and the end. They make
    // five triangles, or 15 indices.
    glm::vec2 uvs[8];
    int count = 0;
    points[count++] = center;
    const float sweep = amount * TAU;
    const float sign = invert ? -1.0F : 1.0F;
    points[count++] = EdgePoint(rect, 0.0F);
    const glm::vec2 half((rect.z - rect.x) * 0.5F, (rect.w - rect.y) * 0.5F);
    // Angle from straight up to the top-right corner. The other corners follow by symmetry, in the
    // order the sweep meets them; negating them for an inverted fill gives the mirrored corners,
    // again in sweep order.
    const float cornerAngle = std::atan2(half.x, half.y);
    const float corners[4] = {cornerAngle, std::numbers::pi_v<float> - cornerAngle,
                              std::numbers::pi_v<float> + cornerAngle, TAU - cornerAngle};
    for (const float corner : corners)
    {
        // On a square at amount 0.5 the sweep is 180 degrees, so the corners at 45 and 135 are
        // added and those at 225 and 315 are not. The fan then has five points and three
        // triangles. A corner exactly at the sweep is left out because the end point lands on it.
        if (corner < sweep)
        {
            points[count++] = EdgePoint(rect, sign * corner);
        }
    }
    points[count++] = EdgePoint(rect, sign * sweep);
    uint32_t indices[18];
    int indexCount = 0;
    for (int i = 1; i + 1 < count; ++i)
    {
        indices[indexCount++] = 0;
        indices[indexCount++] = static_cast<uint32_t>(i);
        indices[indexCount++] = static_cast<uint32_t>(i + 1);
    }
    for (int i = 0; i < count; ++i)
    {
        uvs[i] = UvAt(points[i], rect, uv);
    }
    context.Mesh(texture, points, uvs, count, indices, indexCount, color);
}
} // namespace

// Fill reads the stored amount on its next call; nothing is drawn from here.
void UISprite::SetFillAmount(float amount)
{
    m_fillAmount = std::clamp(amount, 0.0F, 1.0F);
}

// Takes the size from the sprite's rectangle, whose z and w are width and height in pixels.
// Without a sprite the size stays as it was.
void UISprite::MakePixelPerfect()
{
    if (sprite != nullptr)
    {
        SetDimensions(sprite->rect.z, sprite->rect.w);
    }
}

void UISprite::Fill(const UIDrawContext& context)
{
    const glm::vec4 rect = LocalRect();
    const Color32 tint = Tinted(color, context.alpha);
    const Texture* texture = nullptr;
    glm::vec4 uv{0.0F, 0.0F, 1.0F, 1.0F};
    // Without a sprite texture the pointer stays null and the quad is drawn with the tint alone.
    if (sprite != nullptr && sprite->texture != nullptr)
    {
        texture = sprite->texture.get();
        const auto width = static_cast<float>(texture->Width());
        const auto height = static_cast<float>(texture->Height());
        // Computed from the sprite's own texture before the material may swap it, so a replacement
        // is sampled at the same fractions.
        uv = {sprite->rect.x / width, sprite->rect.y / height, (sprite->rect.x + sprite->rect.z) / width,
              (sprite->rect.y + sprite->rect.w) / height};
        if (material != nullptr)
        {
            texture = material->Resolve(texture, context.draw.renderer);
        }
    }

    // A full amount falls through to the plain quad below, and zero draws nothing. Amounts beyond
    // the range act like the nearer end.
    if (type == SpriteType::Filled && m_fillAmount < 1.0F)
    {
        if (m_fillAmount <= 0.0F)
        {
            return;
        }
        if (fillDirection == FillDirection::Radial360)
        {
            FillRadial(context, texture, rect, uv, m_fillAmount, invert, tint);
            return;
        }
        glm::vec2 low(rect.x, rect.y);
        glm::vec2 high(rect.z, rect.w);
        if (fillDirection == FillDirection::Horizontal)
        {
            // With a rectangle from 0 to 200 and an amount of 0.25, the strip is 50 wide: 0 to 50
            // normally, 150 to 200 when inverted.
            const float width = (rect.z - rect.x) * m_fillAmount;
            (invert ? low.x : high.x) = invert ? rect.z - width : rect.x + width;
        }
        else
        {
            const float height = (rect.w - rect.y) * m_fillAmount;
            (invert ? low.y : high.y) = invert ? rect.w - height : rect.y + height;
        }
        // The texture is cut in the same proportion as the rectangle, so a growing bar uncovers
        // the picture and does not squeeze it.
        const glm::vec2 uvLow = UvAt(low, rect, uv);
        const glm::vec2 uvHigh = UvAt(high, rect, uv);
        context.Quad(texture, low, high, {uvLow.x, uvHigh.y, uvHigh.x, uvLow.y}, tint);
        return;
    }

    if (type != SpriteType::Sliced || sprite == nullptr || sprite->border == glm::vec4(0.0F))
    {
        context.Quad(texture, {rect.x, rect.y}, {rect.z, rect.w}, uv, tint);
        return;
    }
    // Nine slices. Borders shrink together when the widget is smaller than they are.
    const glm::vec4 b = sprite->border * borderScale;
    // With borders of 20 on both sides and a width of 30, the factor is 0.75, so each border
    // becomes 15 wide and the middle vanishes. The small lower limit avoids dividing by zero when
    // an axis has no border.
    const float fitX = std::min(1.0F, (rect.z - rect.x) / std::max(b.x + b.z, 1e-6F));
    const float fitY = std::min(1.0F, (rect.w - rect.y) / std::max(b.y + b.w, 1e-6F));
    const float xs[4] = {rect.x, rect.x + b.x * fitX, rect.z - b.z * fitX, rect.z};
    const float ys[4] = {rect.y, rect.y + b.y * fitY, rect.w - b.w * fitY, rect.w};
    const auto tw = static_cast<float>(sprite->texture->Width());
    const auto th = static_cast<float>(sprite->texture->Height());
    const glm::vec4 r = sprite->rect;
    const glm::vec4 p = sprite->border;
    // The cuts use the unscaled border in sprite pixels. Neither borderScale nor the shrinking
    // above moves them, so corners are resized and not cropped.
    const float us[4] = {uv.x, (r.x + p.x) / tw, (r.x + r.z - p.z) / tw, uv.z};
    // From the bottom row up: texture v runs downwards.
    const float vs[4] = {uv.w, (r.y + r.w - p.y) / th, (r.y + p.w) / th, uv.y};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Columns or rows of no size, such as a missing border or a squeezed middle, draw
            // nothing.
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
            {
                context.Quad(texture, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                             {us[column], vs[row + 1], us[column + 1], vs[row]}, tint);
            }
        }
    }
}

// Unlike a UISprite, a missing texture draws nothing here, not a flat rectangle. The width and
// height in uvRect are turned into right and bottom edges for the quad.
void UITexture::Fill(const UIDrawContext& context)
{
    if (texture == nullptr)
    {
        return;
    }
    const Texture* drawn = texture.get();
    if (material != nullptr)
    {
        drawn = material->Resolve(drawn, context.draw.renderer);
    }
    const glm::vec4 rect = LocalRect();
    context.Quad(drawn, {rect.x, rect.y}, {rect.z, rect.w},
                 {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                 Color{color.r, color.g, color.b, context.alpha}.ToColor32());
}

// The numbers must match the declaration order of the enum in the header; reordering one without
// the other would attach names to the wrong values.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UISprite::SpriteType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UISprite::FillDirection)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
    return NAMES;
}

// The fillAmount field is bound to the member itself and not to SetFillAmount, so the clamping
// there is not part of the field.
QUARRIN_DEFINE_COMPONENT(UISprite, "Engine.UISprite", UIWidget,
                         QUARRIN_FIELDS(Field<&UISprite::sprite>("sprite", 0), Field<&UISprite::type>("type", 0),
                                        Field<&UISprite::fillDirection>("fillDirection", 0),
                                        Field<&UISprite::invert>("invert", 0),
                                        Field<&UISprite::borderScale>("borderScale", 0),
                                        Field<&UISprite::material>("material", 0),
                                        Field<&UISprite::m_fillAmount>("fillAmount", 0)),
                         QUARRIN_OPERATIONS(Operation<&UISprite::SetFillAmount>("SetFillAmount"),
                                            Operation<&UISprite::MakePixelPerfect>("MakePixelPerfect")))

QUARRIN_DEFINE_COMPONENT(UITexture, "Engine.UITexture", UIWidget,
                         QUARRIN_FIELDS(Field<&UITexture::texture>("texture", 0),
                                        Field<&UITexture::uvRect>("uvRect", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
