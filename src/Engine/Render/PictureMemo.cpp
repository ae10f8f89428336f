#include "Engine/Render/PictureMemo.h"

#include <algorithm>
#include <cstring>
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
    return {batch.texture != nullptr ? batch.texture->Revision() : 0, batch.clip, batch.blend, batch.firstIndex,
            batch.indexCount};
}

bool PictureMemo::Shows(const DrawList& list, const PictureFrame& frame) const
{
    if (!m_known || !(frame == m_frame) || list.Batches().size() != m_batches.size() || list.Indices() != m_indices ||
        !SameVertices(list.Vertices(), m_vertices))
    {
        return false;
    }
    return std::equal(m_batches.begin(), m_batches.end(), list.Batches().begin(),
                      [](const Batch& remembered, const DrawBatch& batch) { return remembered == Describe(batch); });
}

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
