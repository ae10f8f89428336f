#include "Engine/Render/MeshRenderer.h"

#include <limits>
#include <stdexcept>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(MeshRenderer, "Engine.MeshRenderer", Drawable,
                         QUARRIN_FIELDS(Field<&MeshRenderer::texture>("texture", 0),
                                        Field<&MeshRenderer::color>("color", 0),
                                        Field<&MeshRenderer::blend>("blend", 0)),
                         QUARRIN_OPERATIONS())

Mesh Mesh::Grid(glm::vec2 size, int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
    {
        throw std::invalid_argument("a mesh grid has at least one cell");
    }
    Mesh mesh;
    for (int row = 0; row <= rows; ++row)
    {
        for (int column = 0; column <= columns; ++column)
        {
            const glm::vec2 t{static_cast<float>(column) / static_cast<float>(columns),
                              static_cast<float>(row) / static_cast<float>(rows)};
            mesh.positions.emplace_back(t * size, 0.0F);
            mesh.uvs.emplace_back(t.x, 1.0F - t.y);
            mesh.colors.push_back({});
        }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row)
    {
        for (uint32_t column = 0; column < static_cast<uint32_t>(columns); ++column)
        {
            const uint32_t a = row * stride + column;
            mesh.triangles.insert(mesh.triangles.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    }
    return mesh;
}

void MeshRenderer::Draw(DrawContext& context)
{
    if (mesh == nullptr || mesh->positions.empty() || mesh->triangles.empty())
    {
        return;
    }
    const Mesh& m = *mesh;
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    const bool colored = m.colors.size() == m.positions.size();
    const bool mapped = m.uvs.size() == m.positions.size();
    const Color tint = color;
    m_vertices.resize(m.positions.size());
    m_behindCamera.resize(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i)
    {
        const glm::vec3 point = glm::vec3(world * glm::vec4(m.positions[i], 1.0F));
        m_behindCamera[i] = (context.viewProjection * glm::vec4(point, 1.0F)).w <= 0.0F;
        const glm::vec2 screen = context.ToScreen(point);
        Color32 c = colored ? m.colors[i] : Color32{};
        if (tint != Color{})
        {
            c = (Color::FromBytes(c.r, c.g, c.b, c.a) * tint).ToColor32();
        }
        const glm::vec2 uv = mapped ? m.uvs[i] : glm::vec2(0.0F);
        m_vertices[i] = Vertex{screen.x, screen.y, c, uv.x, uv.y};
    }
    KeepTrianglesThatShow(context, m.triangles);
    if (m_shownTriangles.empty())
    {
        return;
    }
    context.list.AddMesh(texture.get(), context.Key(sortingLayer, orderInLayer, glm::vec3(world[3])), m_vertices,
                         m_shownTriangles, context.clip, blend);
}

void MeshRenderer::KeepTrianglesThatShow(const DrawContext& context, std::span<const uint32_t> triangles)
{
    // Blended over the picture, a corner with no alpha adds nothing, so a triangle clear at all three corners
    // draws nothing at all; a multiplying blend darkens whatever its alpha, so there every triangle counts. The
    // fog is the mesh this is for: once the walk has lit a stretch, most of its triangles are clear, and the
    // rasteriser would fill each of them pixel by pixel for nothing.
    const bool clearDrawsNothing = blend != BlendMode::Multiply;
    const bool picture = context.screen.x > 0.0F && context.screen.y > 0.0F;
    // A pixel of margin for the corners' snapping and the rasteriser's edge rule, as for quads.
    constexpr float MARGIN = 1.0F;
    m_shownTriangles.clear();
    for (size_t at = 0; at + 3 <= triangles.size(); at += 3)
    {
        const std::span<const uint32_t> corners = triangles.subspan(at, 3);
        bool clear = clearDrawsNothing;
        // A corner behind the camera has no place in the picture, so its triangle may reach anywhere.
        bool behind = false;
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const uint32_t corner : corners)
        {
            if (corner >= m_vertices.size())
            {
                throw std::out_of_range("a mesh index points past its vertices");
            }
            const Vertex& vertex = m_vertices[corner];
            clear = clear && vertex.color.a == 0;
            behind = behind || m_behindCamera[corner] != 0;
            low = glm::min(low, glm::vec2(vertex.x, vertex.y));
            high = glm::max(high, glm::vec2(vertex.x, vertex.y));
        }
        const bool outside = picture && !behind &&
                             (high.x < -MARGIN || high.y < -MARGIN || low.x > context.screen.x + MARGIN ||
                              low.y > context.screen.y + MARGIN);
        if (!clear && !outside)
        {
            m_shownTriangles.insert(m_shownTriangles.end(), corners.begin(), corners.end());
        }
    }
}

} // namespace Engine
