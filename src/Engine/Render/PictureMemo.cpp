/*
 * Remembers the last draw list and works out which part of the picture a new list could change.
 * Remember stores the batches, vertices and indices; Compare sets a new list against them and
 * answers with nothing, a rectangle, or a default Damage when the two lists are not built alike. A
 * rectangle is dropped when an opaque one drawn later hides it completely. Remember has to follow
 * each drawn list, since Compare knows just the last one stored.
 */
#include "Engine/Render/PictureMemo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "Engine/Render/Texture.h"

namespace Engine
{

namespace
{

static_assert(std::is_trivially_copyable_v<Vertex> && sizeof(Vertex) == 5 * sizeof(float),
              "vertices are compared byte for byte, so they have no padding");

// Byte for byte: a coordinate that differs only in the sign of a zero draws
// again, which costs a frame and never shows a stale picture.
bool SameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

} // namespace

PictureMemo::Batch PictureMemo::Describe(const DrawBatch& batch)
{
    // Keeps the texture's revision instead of its pointer, so the memo never touches a texture
    // that may since have been destroyed. A batch without a texture counts as revision 0.
    return {batch.texture != nullptr ? batch.texture->Revision() : 0, batch.clip, batch.blend, batch.firstIndex,
            batch.indexCount};
}

bool PictureMemo::Shows(const DrawList& list, const PictureFrame& frame) const
{
    return Compare(list, frame).None();
}

namespace
{

/// A growing rectangle of whole pixels around the triangles that changed.
class DamageBounds
{
public:
    void Add(const Vertex& vertex) { m_bounds.Add(vertex); }
    bool Empty() const { return m_bounds.Empty(); }
    /// Two pixels wider on every side: smooth scaling reads a texel beyond a triangle's edge.
    ClipRect Rect() const
    {
        constexpr float MARGIN = 2.0F;
        // Low edges round down and high edges round up, so partly touched pixels are included.
        // Bounds from 10.3 to 20.6 become 8 to 23, a width of 15.
        const int left = static_cast<int>(std::floor(m_bounds.lowX - MARGIN));
        const int top = static_cast<int>(std::floor(m_bounds.lowY - MARGIN));
        const int right = static_cast<int>(std::ceil(m_bounds.highX + MARGIN));
        const int bottom = static_cast<int>(std::ceil(m_bounds.highY + MARGIN));
        return {left, top, right - left, bottom - top};
    }

private:
    VertexBounds m_bounds;
};

bool SameVertex(const Vertex& a, const Vertex& b)
{
    return std::memcmp(&a, &b, sizeof(Vertex)) == 0;
}

constexpr Damage NOTHING{.rect = {0, 0, 0, 0}, .whole = false};

} // namespace

Damage PictureMemo::Compare(const DrawList& list, const PictureFrame& frame) const
{
    const std::vector<DrawBatch>& batches = list.Batches();
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    // Equal vertex counts and identical indices let the code below use one index for both the old
    // and the new vertices.
    if (!m_known || !(frame == m_frame) || batches.size() != m_batches.size() || vertices.size() != m_vertices.size() ||
        indices != m_indices)
    {
        return {};
    }
    const bool sameBatches =
        std::equal(m_batches.begin(), m_batches.end(), batches.begin(),
                   [](const Batch& remembered, const DrawBatch& batch) { return remembered == Describe(batch); });
    if (sameBatches && SameVertices(vertices, m_vertices))
    {
        return NOTHING;
    }
    // The same batches over the same triangles: what changed is where some of them stand, their colours or
    // texture coordinates, or the pictures of their textures.
    DamageBounds bounds;
    // End of the last changed triangle in the index list. Nothing from here on differs from the
    // remembered list, which is what lets a later rectangle count as an unmoved cover.
    uint32_t afterChanges = 0;
    for (size_t b = 0; b < batches.size(); ++b)
    {
        Batch now = Describe(batches[b]);
        const bool repainted = now.textureRevision != m_batches[b].textureRevision;
        // With the revision made equal, the comparison below tests only clip, blend and index
        // range. A new revision alone does not give up on the rectangle; it marks all triangles of
        // the batch as changed.
        now.textureRevision = m_batches[b].textureRevision;
        if (!(now == m_batches[b]) || static_cast<size_t>(now.firstIndex) + now.indexCount > indices.size())
        {
            return {};
        }
        const uint32_t end = now.firstIndex + now.indexCount;
        for (uint32_t i = now.firstIndex; i + 3 <= end; i += 3)
        {
            const auto first = static_cast<size_t>(indices[i]);
            const auto second = static_cast<size_t>(indices[i + 1]);
            const auto third = static_cast<size_t>(indices[i + 2]);
            if (!repainted && SameVertex(vertices[first], m_vertices[first]) &&
                SameVertex(vertices[second], m_vertices[second]) && SameVertex(vertices[third], m_vertices[third]))
            {
                continue;
            }
            for (const size_t v : {first, second, third})
            {
                // Both places count: the new one must be painted, and the old one must show again
                // what lay behind it.
                bounds.Add(vertices[v]);
                bounds.Add(m_vertices[v]);
            }
            afterChanges = i + 3;
        }
    }
    // Vertices can differ without any batch's triangles using them, and then no pixel is affected.
    if (bounds.Empty())
    {
        return NOTHING;
    }
    const ClipRect rect = bounds.Rect();
    // Cuts the rectangle to the picture: x from -2 to 8 becomes 0 to 8. A change wholly outside
    // ends with a width or height of 0 instead of a negative one.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, frame.viewport.z);
    const int bottom = std::min(rect.y + rect.height, frame.viewport.w);
    const ClipRect changed{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    // What changed under an opaque cover that has not moved (a screen's backdrop over the stage) shows nothing new.
    for (const DrawBatch& batch : batches)
    {
        // Batches that end at or before the last change are painted under it and cannot hide it.
        if (batch.firstIndex + batch.indexCount > afterChanges && Covers(list, batch, afterChanges, changed))
        {
            return NOTHING;
        }
    }
    return {.rect = changed, .whole = false};
}

bool PictureMemo::Covers(const DrawList& list, const DrawBatch& batch, uint32_t from, const ClipRect& rect)
{
    // A clip that cuts off any part of the changed area rules the batch out, because the cover
    // would leave that part visible.
    const bool clipped = !batch.clip.IsNone() && (batch.clip.x > rect.x || batch.clip.y > rect.y ||
                                                  batch.clip.x + batch.clip.width < rect.x + rect.width ||
                                                  batch.clip.y + batch.clip.height < rect.y + rect.height);
    // A texture may have clear texels and other blends may let the picture below through, so only
    // untextured alpha batches qualify.
    if (batch.texture != nullptr || batch.blend != BlendMode::Alpha || clipped)
    {
        return false;
    }
    const std::vector<Vertex>& vertices = list.Vertices();
    const std::vector<int>& indices = list.Indices();
    const uint32_t end = batch.firstIndex + batch.indexCount;
    // Rounds up to the next whole triangle of this batch, so that a changed triangle is never
    // taken for part of the cover. With firstIndex 6 and from 13, (7 + 2) / 3 * 3 = 9 gives 15.
    const uint32_t first =
        from <= batch.firstIndex ? batch.firstIndex : batch.firstIndex + (from - batch.firstIndex + 2) / 3 * 3;
    // Takes two neighbouring triangles as a possible rectangle but steps by one, so a rectangle is
    // found even after an odd number of other triangles.
    for (uint32_t i = first; i + 6 <= end; i += 3)
    {
        if (OpaqueRectangleCovers(vertices, std::span(indices).subspan(i, 6), rect))
        {
            return true;
        }
    }
    return false;
}

bool PictureMemo::OpaqueRectangleCovers(const std::vector<Vertex>& vertices, std::span<const int> quad,
                                        const ClipRect& rect)
{
    const std::optional<std::array<int, 4>> corners = RectangleCorners(vertices, quad);
    if (!corners)
    {
        return false;
    }
    // One corner below full alpha would let the change shine through part of the rectangle.
    for (const int index : *corners)
    {
        if (vertices[static_cast<size_t>(index)].color.a != 255)
        {
            return false;
        }
    }
    const Vertex& topLeft = vertices[static_cast<size_t>((*corners)[0])];
    const Vertex& bottomRight = vertices[static_cast<size_t>((*corners)[2])];
    // Touching edges are enough here, since the changed area already includes its margin.
    return topLeft.x <= static_cast<float>(rect.x) && topLeft.y <= static_cast<float>(rect.y) &&
           bottomRight.x >= static_cast<float>(rect.x + rect.width) &&
           bottomRight.y >= static_cast<float>(rect.y + rect.height);
}

// Copies the list, so the caller may clear or refill its own afterwards. Assigning into the
// existing vectors reuses their storage from frame to frame.
void PictureMemo::Remember(const DrawList& list, const PictureFrame& frame)
{
    m_frame = frame;
    m_batches.clear();
    for (const DrawBatch& batch : list.Batches())
    {
        m_batches.push_back(Describe(batch));
    }
    m_vertices.assign(list.Vertices().begin(), list.Vertices().end());
    m_indices.assign(list.Indices().begin(), list.Indices().end());
    m_known = true;
}

} // namespace Engine
