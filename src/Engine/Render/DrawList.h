#pragma once
/// One frame's drawing as a sorted list of textured triangles.
///
/// Renderers add quads and meshes with a sort key; Finish orders them by
/// camera, sorting layer, order in layer, then distance from the camera (far
/// first), ties kept in the order added, and merges neighbours that share a
/// texture, clip rectangle and blend mode into batches, one
/// `SDL_RenderGeometry` call each. Positions are in window pixels; texture
/// coordinates lie in 0..1. The buffers keep their capacity between frames, so a
/// steady frame allocates nothing.
///
/// Given the picture's size, Finish leaves out whatever lies beneath the topmost
/// opaque rectangle over the whole picture (a loading screen's backdrop): the
/// picture is the same, and a scene that changes under such a cover leaves the
/// list as it was.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"

namespace Core::Fields
{
struct EnumName;
}

namespace Engine
{

class Texture;

/// Laid out like SDL_Vertex, so the renderer passes the buffer through unchanged.
struct Vertex
{
    float x = 0.0F;
    float y = 0.0F;
    Color32 color;
    float u = 0.0F;
    float v = 0.0F;
};

enum class BlendMode : uint8_t
{
    Alpha,
    Additive,
    Multiply,
};

/// "Alpha", "Additive", "Multiply" in templates.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(BlendMode);

struct ClipRect
{
    int x = 0;
    int y = 0;
    int width = -1;
    int height = -1;
    bool IsNone() const { return width < 0; }
    bool operator==(const ClipRect&) const = default;
};

struct SortKey
{
    int camera = 0;
    int sortingLayer = 0;
    int order = 0;
    /// Distance from the camera; larger draws first.
    float depth = 0.0F;
};

struct DrawBatch
{
    const Texture* texture = nullptr;
    ClipRect clip;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// The smallest upright rectangle around the vertices it is given; empty until the first.
struct VertexBounds
{
    float lowX = std::numeric_limits<float>::infinity();
    float highX = -std::numeric_limits<float>::infinity();
    float lowY = std::numeric_limits<float>::infinity();
    float highY = -std::numeric_limits<float>::infinity();

    void Add(const Vertex& vertex)
    {
        lowX = std::min(lowX, vertex.x);
        highX = std::max(highX, vertex.x);
        lowY = std::min(lowY, vertex.y);
        highY = std::max(highY, vertex.y);
    }
    bool Empty() const { return lowX > highX; }
    /// Around the vertices that `indices` name.
    static VertexBounds Of(const std::vector<Vertex>& vertices, std::span<const int> indices)
    {
        VertexBounds bounds;
        for (const int index : indices)
        {
            bounds.Add(vertices[static_cast<size_t>(index)]);
        }
        return bounds;
    }
};

/// The corners of two triangles that make one upright rectangle, split along its diagonal, as indices into
/// `vertices`: the top-left corner (smallest x and y) first, then on clockwise. None for any other shape.
std::optional<std::array<int, 4>> RectangleCorners(const std::vector<Vertex>& vertices, std::span<const int> quad);

class DrawList
{
public:
    void Clear();

    /// Four vertices to fill, clockwise from the top-left corner.
    std::span<Vertex, 4> AddQuad(const Texture* texture, const SortKey& key, const ClipRect& clip = {},
                                 BlendMode blend = BlendMode::Alpha);
    /// Vertices with triangle indices into them.
    void AddMesh(const Texture* texture, const SortKey& key, std::span<const Vertex> vertices,
                 std::span<const uint32_t> indices, const ClipRect& clip = {}, BlendMode blend = BlendMode::Alpha);

    /// Sorts and merges; after it the batch, vertex and index lists are ready. With a `picture` size, what an
    /// opaque cover of the whole picture hides is dropped.
    void Finish(glm::ivec2 picture = {0, 0});

    const std::vector<DrawBatch>& Batches() const { return m_batches; }
    const std::vector<Vertex>& Vertices() const { return m_sortedVertices; }
    const std::vector<int>& Indices() const { return m_sortedIndices; }
    size_t CommandCount() const { return m_commands.size(); }
    /// Texture of each command in drawing order, for tests.
    std::vector<const Texture*> TexturesInOrder() const;

private:
    struct Command
    {
        SortKey key;
        uint32_t sequence = 0;
        const Texture* texture = nullptr;
        ClipRect clip;
        BlendMode blend = BlendMode::Alpha;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    /// Whether the command is a plain rectangle, drawn opaque, that covers every pixel of `picture`.
    bool CoversPicture(const Command& command, glm::ivec2 picture) const;

    std::vector<Command> m_commands;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Vertex> m_sortedVertices;
    std::vector<int> m_sortedIndices;
    std::vector<DrawBatch> m_batches;
};

} // namespace Engine
