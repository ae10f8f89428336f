#pragma once
/// What the last drawn frame showed, so that a frame which would draw the same
/// picture again can be left out.
///
/// Two frames show the same picture when their finished draw lists hold the
/// same triangles, in the same batches, over textures of the same revisions,
/// cleared to the same background in the same viewport. The memo copies the
/// lists into buffers that keep their capacity, so a steady frame allocates
/// nothing.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/DrawList.h"

namespace Engine
{

/// Where and over what a draw list is drawn.
struct PictureFrame
{
    glm::ivec2 output{0};
    glm::ivec4 viewport{0};
    Color32 background;

    bool operator==(const PictureFrame&) const = default;
};

/// The part of the picture that changed, in picture pixels; empty when nothing did.
struct Damage
{
    ClipRect rect{0, 0, 0, 0};
    /// Whether the whole picture has to be drawn again: the frame or the batches themselves differ.
    bool whole = true;

    bool None() const { return !whole && (rect.width <= 0 || rect.height <= 0); }
};

class PictureMemo
{
public:
    /// Whether `list`, drawn in `frame`, shows what the remembered frame showed.
    bool Shows(const DrawList& list, const PictureFrame& frame) const;
    /// What drawing `list` in `frame` would change of the remembered picture: nothing, a rectangle around every
    /// triangle that moved or whose texture changed (before and after), or the whole picture. Changes that an
    /// unchanged opaque rectangle drawn after them covers whole are nothing.
    Damage Compare(const DrawList& list, const PictureFrame& frame) const;
    void Remember(const DrawList& list, const PictureFrame& frame);
    /// The next frame is drawn whatever it shows: the window lost its picture, or it was resized.
    void Forget() { m_known = false; }

private:
    struct Batch
    {
        uint64_t textureRevision = 0;
        ClipRect clip;
        BlendMode blend = BlendMode::Alpha;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;

        bool operator==(const Batch&) const = default;
    };

    static Batch Describe(const DrawBatch& batch);
    /// Whether the batch, from the index `from` on, draws an opaque, untextured rectangle over the whole of `rect`,
    /// which hides whatever was drawn there before it. Any two triangles in a row that make such a rectangle count.
    static bool Covers(const DrawList& list, const DrawBatch& batch, uint32_t from, const ClipRect& rect);
    static bool OpaqueRectangleCovers(const std::vector<Vertex>& vertices, std::span<const int> quad,
                                      const ClipRect& rect);

    bool m_known = false;
    PictureFrame m_frame;
    std::vector<Batch> m_batches;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace Engine
