#include "Engine/Render/MeshRenderer.h"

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
    for (size_t i = 0; i < m.positions.size(); ++i)
    {
        const glm::vec2 screen = context.ToScreen(glm::vec3(world * glm::vec4(m.positions[i], 1.0F)));
        Color32 c = colored ? m.colors[i] : Color32{};
        if (tint != Color{})
        {
            c = (Color::FromBytes(c.r, c.g, c.b, c.a) * tint).ToColor32();
        }
        const glm::vec2 uv = mapped ? m.uvs[i] : glm::vec2(0.0F);
        m_vertices[i] = Vertex{screen.x, screen.y, c, uv.x, uv.y};
    }
    context.list.AddMesh(texture.get(), context.Key(sortingLayer, orderInLayer, glm::vec3(world[3])), m_vertices,
                         m.triangles, context.clip, blend);
}

} // namespace Engine
