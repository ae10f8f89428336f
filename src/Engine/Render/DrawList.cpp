/*
 * Turns a frame's loose quads and meshes into few draw calls. Each add appends vertices, indices
 * local to that shape and a command that records where both lie; nothing is ordered yet. Finish
 * then sorts the commands alone, drops those under a full cover, copies the survivors' geometry
 * into the sorted buffers and grows a batch while the state stays equal. The order of calls is
 * Clear, adds, Finish, then reading the batches. RectangleCorners stands apart from the list and
 * works on any vertex buffer.
 */
#include "Engine/Render/DrawList.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Render/Texture.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(BlendMode)
{
    // Static storage keeps the returned span valid after the call. The numbers have to match the
    // order of the enumerators in BlendMode.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Alpha", 0}, {"Additive", 1}, {"Multiply", 2}};
    return NAMES;
}

namespace
{
// Two triangles sharing the diagonal from corner 0 to corner 2. CoversPicture compares against
// this same pattern, so a quad with another split is not taken for a cover.
constexpr uint32_t QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
}

// Works by elimination: six valid indices, four distinct ones, each on its own corner of the
// bounds, and a shared edge that runs diagonally. The first check to fail returns nullopt.
std::optional<std::array<int, 4>> RectangleCorners(const std::vector<Vertex>& vertices, std::span<const int> quad)
{
    if (quad.size() != 6)
    {
        return std::nullopt;
    }
    // Two triangles over four corners, both sharing the one diagonal: a rectangle with no gap inside it.
    std::array<int, 4> corners{};
    size_t cornerCount = 0;
    for (const int index : quad)
    {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
        {
            return std::nullopt;
        }
        // Collects distinct indices in order of first use: {0, 1, 2, 0, 2, 3} gives 0, 1, 2, 3. A
        // fifth distinct index, or fewer than four in the end, rules the shape out. Two indices
        // whose vertices merely share a position count as different here and collide further down.
        if (std::find(corners.begin(), corners.begin() + cornerCount, index) == corners.begin() + cornerCount)
        {
            if (cornerCount == corners.size())
            {
                return std::nullopt;
            }
            corners[cornerCount++] = index;
        }
    }
    if (cornerCount != corners.size())
    {
        return std::nullopt;
    }
    // The bounds are copies of the corners' own coordinates, so the exact float comparisons below
    // need no tolerance.
    const auto [lowX, highX, lowY, highY] = VertexBounds::Of(vertices, corners);
    // Each corner on one of the rectangle's corners, and no two on the same one, in clockwise order.
    constexpr std::array<int, 4> CLOCKWISE{0, 1, 3, 2}; // by (right ? 1 : 0) + (bottom ? 2 : 0)
    // -1 marks a place not yet taken.
    std::array<int, 4> ordered{-1, -1, -1, -1};
    for (const int index : corners)
    {
        const Vertex& corner = vertices[static_cast<size_t>(index)];
        const bool onX = corner.x == lowX || corner.x == highX;
        const bool onY = corner.y == lowY || corner.y == highY;
        if (!onX || !onY)
        {
            return std::nullopt;
        }
        // With y growing downwards, the bottom-right corner gives 1 + 2 = 3 and so place 2, the
        // bottom-left gives 2 and place 3. In a shape without width each corner counts as right,
        // so two of them meet on one place and it is refused.
        const int place = CLOCKWISE[static_cast<size_t>((corner.x == highX ? 1 : 0) + (corner.y == highY ? 2 : 0))];
        if (ordered[static_cast<size_t>(place)] != -1)
        {
            return std::nullopt;
        }
        ordered[static_cast<size_t>(place)] = index;
    }
    // The shared edge joins opposite corners: a diagonal, not a side.
    std::array<int, 2> shared{};
    size_t sharedCount = 0;
    // Compares the first triangle's indices with the second's: {0, 1, 2} and {0, 2, 3} share 0 and
    // 2. A triangle that repeats an index can yield the same vertex twice, which the coordinate
    // test below turns away.
    for (size_t a = 0; a < 3; ++a)
    {
        for (size_t b = 3; b < 6; ++b)
        {
            if (quad[a] == quad[b] && sharedCount < shared.size())
            {
                shared[sharedCount++] = quad[a];
            }
        }
    }
    if (sharedCount != 2)
    {
        return std::nullopt;
    }
    const Vertex& one = vertices[static_cast<size_t>(shared[0])];
    const Vertex& other = vertices[static_cast<size_t>(shared[1])];
    if (one.x == other.x || one.y == other.y)
    {
        return std::nullopt;
    }
    return ordered;
}

// Needed before a new frame's adds: Finish leaves its commands in place, and they would be drawn
// again.
void DrawList::Clear()
{
    m_commands.clear();
    m_vertices.clear();
    m_indices.clear();
    m_sortedVertices.clear();
    m_sortedIndices.clear();
    m_batches.clear();
}

// The returned span points into m_vertices, which the next add may reallocate, so fill it before
// adding anything else. Until filled, the corners are white and lie at 0, 0.
std::span<Vertex, 4> DrawList::AddQuad(const Texture* texture, const SortKey& key, const ClipRect& clip,
                                       BlendMode blend)
{
    Command command;
    command.key = key;
    // The count before the push numbers the commands in the order added; Finish falls back on it
    // for equal keys.
    command.sequence = static_cast<uint32_t>(m_commands.size());
    command.texture = texture;
    command.clip = clip;
    command.blend = blend;
    command.firstVertex = static_cast<uint32_t>(m_vertices.size());
    command.vertexCount = 4;
    command.firstIndex = static_cast<uint32_t>(m_indices.size());
    command.indexCount = 6;
    m_commands.push_back(command);
    m_vertices.resize(m_vertices.size() + 4);
    m_indices.insert(m_indices.end(), std::begin(QUAD_INDICES), std::end(QUAD_INDICES));
    return std::span<Vertex, 4>(m_vertices.data() + command.firstVertex, 4);
}

// The indices count from the mesh's own first vertex, not from the start of the list; Finish
// shifts them.
void DrawList::AddMesh(const Texture* texture, const SortKey& key, std::span<const Vertex> vertices,
                       std::span<const uint32_t> indices, const ClipRect& clip, BlendMode blend)
{
    Command command;
    command.key = key;
    command.sequence = static_cast<uint32_t>(m_commands.size());
    command.texture = texture;
    command.clip = clip;
    command.blend = blend;
    command.firstVertex = static_cast<uint32_t>(m_vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertices.size());
    command.firstIndex = static_cast<uint32_t>(m_indices.size());
    command.indexCount = static_cast<uint32_t>(indices.size());
    // Checked before any buffer grows, so a throw leaves the list as it was.
    for (uint32_t index : indices)
    {
        if (index >= vertices.size())
        {
            throw std::out_of_range("a mesh index points past its vertices");
        }
    }
    m_commands.push_back(command);
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    m_indices.insert(m_indices.end(), indices.begin(), indices.end());
}

// May refuse a real cover but must not accept a false one, as Finish deletes everything beneath. A
// mesh with a quad's four vertices and index pattern can qualify too.
bool DrawList::CoversPicture(const Command& command, glm::ivec2 picture) const
{
    const bool unclipped = command.clip.IsNone() || (command.clip.x <= 0 && command.clip.y <= 0 &&
                                                     command.clip.x + command.clip.width >= picture.x &&
                                                     command.clip.y + command.clip.height >= picture.y);
    // Additive and Multiply mix with what lies beneath, so only Alpha can hide it.
    if (command.blend != BlendMode::Alpha || !unclipped || command.vertexCount != 4 || command.indexCount != 6 ||
        !std::equal(std::begin(QUAD_INDICES), std::end(QUAD_INDICES), m_indices.begin() + command.firstIndex))
    {
        return false;
    }
    const Vertex* c = m_vertices.data() + command.firstVertex;
    // The quad's two triangles fill a rectangle when its corners follow each other around it: neighbours share
    // one coordinate, opposite corners none.
    const bool aroundRectangle = ((c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) ||
                                  (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x)) &&
                                 c[0].x != c[2].x && c[0].y != c[2].y;
    // Corners 0 and 2 are opposite, so they span the rectangle whichever way it is turned. For an
    // 800 by 600 picture, (0, 0) to (800, 600) covers; a right edge at 799.5 does not.
    const bool wholePicture = std::min(c[0].x, c[2].x) <= 0.0F && std::min(c[0].y, c[2].y) <= 0.0F &&
                              std::max(c[0].x, c[2].x) >= static_cast<float>(picture.x) &&
                              std::max(c[0].y, c[2].y) >= static_cast<float>(picture.y);
    if (!aroundRectangle || !wholePicture ||
        std::any_of(c, c + 4, [](const Vertex& corner) { return corner.color.a != 255; }))
    {
        return false;
    }
    // Last, as it may read every pixel of the texture once.
    return command.texture == nullptr || command.texture->IsOpaque();
}

// Only the small commands are sorted; the geometry stays where it was added until it is copied
// once, in drawing order.
void DrawList::Finish(glm::ivec2 picture)
{
    // The sequence number makes every key distinct, so the unstable sort (which
    // needs no buffer) still keeps ties in the order added.
    std::sort(m_commands.begin(), m_commands.end(),
              [](const Command& a, const Command& b)
              {
                  if (a.key.camera != b.key.camera)
                  {
                      return a.key.camera < b.key.camera;
                  }
                  if (a.key.sortingLayer != b.key.sortingLayer)
                  {
                      return a.key.sortingLayer < b.key.sortingLayer;
                  }
                  if (a.key.order != b.key.order)
                  {
                      return a.key.order < b.key.order;
                  }
                  if (a.key.depth != b.key.depth)
                  {
                      return a.key.depth > b.key.depth;
                  }
                  return a.sequence < b.sequence;
              });
    if (picture.x > 0 && picture.y > 0)
    {
        // Searching from the back finds the topmost cover, which hides the most.
        const auto cover = std::find_if(m_commands.rbegin(), m_commands.rend(),
                                        [&](const Command& command) { return CoversPicture(command, picture); });
        if (cover != m_commands.rend())
        {
            // The base of a reverse iterator lies one past its element, so prev points at the
            // cover itself and it is kept. With the cover at position 3 of 5, positions 0 to 2 go
            // and two commands remain.
            m_commands.erase(m_commands.begin(), std::prev(cover.base()));
        }
    }
    m_sortedVertices.clear();
    m_sortedIndices.clear();
    m_batches.clear();
    for (const Command& command : m_commands)
    {
        // Shifts local indices to the command's place in the sorted buffer: for a second quad the
        // base is 4, and its index 2 becomes 6.
        const auto base = static_cast<int>(m_sortedVertices.size());
        m_sortedVertices.insert(m_sortedVertices.end(), m_vertices.begin() + command.firstVertex,
                                m_vertices.begin() + command.firstVertex + command.vertexCount);
        const auto firstIndex = static_cast<uint32_t>(m_sortedIndices.size());
        for (uint32_t i = 0; i < command.indexCount; ++i)
        {
            m_sortedIndices.push_back(base + static_cast<int>(m_indices[command.firstIndex + i]));
        }
        if (!m_batches.empty())
        {
            DrawBatch& last = m_batches.back();
            // Only the last batch may grow, since joining an earlier one would change what is
            // drawn over what. Its indices are contiguous, so two matching quads become one batch
            // of 12 indices starting at 0.
            if (last.texture == command.texture && last.clip == command.clip && last.blend == command.blend)
            {
                last.indexCount += command.indexCount;
                continue;
            }
        }
        m_batches.push_back({command.texture, command.clip, command.blend, firstIndex, command.indexCount});
    }
}

// One entry for each command, even where several share a batch. Before Finish the order is that of
// adding; afterwards covered commands are gone.
std::vector<const Texture*> DrawList::TexturesInOrder() const
{
    std::vector<const Texture*> textures;
    for (const Command& command : m_commands)
    {
        textures.push_back(command.texture);
    }
    return textures;
}

} // namespace Engine
