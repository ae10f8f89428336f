#pragma once
/// Triangles with a colour at every corner, placed by their object's
/// transform: ground shadows, fog, gradients, range markers.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

/// Corners in the object's own space; `colors` and `uvs` are read per corner
/// when they have as many entries as `positions` (white and 0,0 otherwise).
struct Mesh
{
    std::vector<glm::vec3> positions;
    std::vector<Color32> colors;
    std::vector<glm::vec2> uvs;
    /// Three corner indices per triangle.
    std::vector<uint32_t> triangles;

    /// A rectangle of `columns` x `rows` cells over (0,0)..`size`, texture
    /// coordinates 0..1 across it, all corners white.
    static Mesh Grid(glm::vec2 size, int columns, int rows);
};

class MeshRenderer : public Drawable
{
    QUARRIN_COMPONENT(MeshRenderer)

public:
    std::shared_ptr<Mesh> mesh;
    /// Drawn with vertex colours alone when none.
    std::shared_ptr<Texture> texture;
    /// Multiplies every corner's colour.
    Color color;
    BlendMode blend = BlendMode::Alpha;

    void Draw(DrawContext& context) override;

private:
    /// The triangles that can change a pixel of the picture: those that lie at least partly inside it and, unless
    /// they multiply, are not clear at every corner.
    void KeepTrianglesThatShow(const DrawContext& context, std::span<const uint32_t> triangles);

    // Screen corners and the triangles handed over at the last draw; kept to spare allocations per frame.
    std::vector<Vertex> m_vertices;
    std::vector<uint8_t> m_behindCamera;
    std::vector<uint32_t> m_shownTriangles;
};

} // namespace Engine
