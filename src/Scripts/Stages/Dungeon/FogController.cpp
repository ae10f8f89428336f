/*
 * Builds a flat mesh of quads over an area and clears it corner by corner. Generate lays out the
 * quads, puts their corners into the mesh cache and gives the renderer a new mesh; Show then
 * blackens cached corners, and IsVisible reads them back. The cache is the record of what has been
 * revealed, and Apply copies it into the renderer's mesh, so reveals are kept even while there is
 * no renderer. Before the first Generate the cache is empty and Show finds nothing to reveal.
 */
#include "Scripts/Stages/Dungeon/FogController.h"

#include <algorithm>

#include "Engine/Render/Material.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(FogController, "Scripts.FogController", Engine::Component,
                         QUARRIN_FIELDS(Field<&FogController::m_size>("m_size", 0),
                                        Field<&FogController::m_quadDimensions>("m_quadDimensions", 0),
                                        Field<&FogController::m_meshRenderer>("m_meshRenderer", 0),
                                        Field<&FogController::m_tint>("m_tint", 0)),
                         QUARRIN_OPERATIONS(Operation<&FogController::Reset>("Reset")))

namespace
{
constexpr Engine::Color FOGGED{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Engine::Color REVEALED{0.0F, 0.0F, 0.0F, 1.0F};
constexpr glm::vec3 FACING{0.0F, 0.0F, -1.0F};

// Rounds to the nearest byte: 0.18 becomes 46.4 and is cut to 46. The clamp comes first because
// converting a value outside the byte's range is undefined.
std::uint8_t Channel(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
}
} // namespace

void MeshCache::Setup(std::vector<glm::vec3> pVertices, std::vector<glm::vec3> pNormals, std::vector<glm::vec2> pUvs,
                      std::vector<std::uint32_t> pTriangles, std::vector<Engine::Color> pVertexColors)
{
    vertices = std::move(pVertices);
    normals = std::move(pNormals);
    uvs = std::move(pUvs);
    triangles = std::move(pTriangles);
    vertexColors = std::move(pVertexColors);
    // Any difference in count turns the whole list white, not just the missing corners. Show and
    // IsVisible index both arrays with one counter and rely on the equal lengths.
    if (vertexColors.size() != vertices.size())
    {
        vertexColors.assign(vertices.size(), FOGGED);
    }
}

MeshCache& MeshCache::Setup(const Engine::Mesh* meshInstance)
{
    if (meshInstance == nullptr)
    {
        return *this;
    }
    std::vector<Engine::Color> colours;
    colours.reserve(meshInstance->colors.size());
    for (const Engine::Color32& colour : meshInstance->colors)
    {
        colours.push_back(Engine::Color::FromBytes(colour.r, colour.g, colour.b, colour.a));
    }
    Setup(meshInstance->positions, std::vector<glm::vec3>(meshInstance->positions.size(), FACING), meshInstance->uvs,
          meshInstance->triangles, std::move(colours));
    return *this;
}

// Only alpha differs between corners: with a tint alpha of 0.8, a white corner gets 204 and a
// revealed one 0. The normals stay in the cache.
void MeshCache::ApplyTo(Engine::Mesh& mesh, const Engine::Color& tint) const
{
    mesh.positions = vertices;
    mesh.triangles = triangles;
    mesh.uvs = uvs;
    mesh.colors.resize(vertexColors.size());
    for (size_t i = 0; i < vertexColors.size(); ++i)
    {
        // Brightness is how hidden a corner is: white shows the whole tint, black nothing.
        mesh.colors[i] = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a * vertexColors[i].r)};
    }
}

void FogController::OnCreate()
{
    m_quadStream.reserve(1024);
}

// A renderer already set is kept; otherwise the object's own is looked up and remembered. The
// result is null when there is neither.
Engine::MeshRenderer* FogController::Renderer()
{
    if (m_meshRenderer.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::MeshRenderer>())
        {
            m_meshRenderer = own->HandleAs<Engine::MeshRenderer>();
        }
    }
    return m_meshRenderer.Get();
}

void FogController::Generate(glm::vec3 size)
{
    m_size = size;
    Generate();
}

void FogController::Generate()
{
    m_quadStream.clear();
    // A dimension of zero or less falls back to 1, which keeps the divisions below defined. A part
    // column gets a full quad: width 2.5 with quads of 1 makes 3 columns.
    const float quadX = m_quadDimensions.x > 0.0F ? m_quadDimensions.x : 1.0F;
    const float quadY = m_quadDimensions.y > 0.0F ? m_quadDimensions.y : 1.0F;
    const float columns = m_size.x * (1.0F / quadX);
    const float rows = m_size.y * (1.0F / quadY);
    for (int row = 0; static_cast<float>(row) < rows; ++row)
    {
        for (int column = 0; static_cast<float>(column) < columns; ++column)
        {
            m_quadStream.push_back(
                {{static_cast<float>(column) * quadX, static_cast<float>(row) * quadY, 0.0F}, {quadX, quadY, 0.0F}});
        }
    }
    // The side borders run from -2h to 3h and the other two fill the gaps above and below the
    // grid, so the fog spans five times the size each way. A 2 × 2 size with unit quads gives 4 +
    // 4 = 8 quads, 32 corners and 48 indices.
    const float w = m_size.x;
    const float h = m_size.y;
    m_quadStream.push_back({{-2.0F * w, -2.0F * h, 0.0F}, {2.0F * w, 5.0F * h, 0.0F}});
    m_quadStream.push_back({{w, -2.0F * h, 0.0F}, {2.0F * w, 5.0F * h, 0.0F}});
    m_quadStream.push_back({{0.0F, h, 0.0F}, {w, 2.0F * h, 0.0F}});
    m_quadStream.push_back({{0.0F, -2.0F * h, 0.0F}, {w, 2.0F * h, 0.0F}});

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(m_quadStream.size() * 4);
    uvs.reserve(m_quadStream.size() * 4);
    triangles.reserve(m_quadStream.size() * 6);
    for (const Quad& quad : m_quadStream)
    {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const glm::vec3 p = quad.position;
        vertices.insert(vertices.end(),
                        {p, p + glm::vec3(quad.dimensions.x, 0.0F, 0.0F), p + glm::vec3(0.0F, quad.dimensions.y, 0.0F),
                         p + glm::vec3(quad.dimensions.x, quad.dimensions.y, 0.0F)});
        uvs.insert(uvs.end(), {{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}});
        // Both triangles wind so that their cross product points along FACING.
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
    }
    // Has to be counted before the next line moves `vertices` away.
    std::vector<glm::vec3> normals(vertices.size(), FACING);
    m_meshCache.Setup(std::move(vertices), std::move(normals), std::move(uvs), std::move(triangles), {});
    if (Engine::MeshRenderer* renderer = Renderer())
    {
        renderer->mesh = std::make_shared<Engine::Mesh>();
    }
    Apply();
}

void FogController::Show(const glm::vec3& point, float radius)
{
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(point, 1.0F));
    const glm::vec3 probe{local.x, local.y, Object().GetTransform().WorldPosition().z};
    // Squared lengths are compared, strictly: radius 2 gives 9, so a corner 2.9 away (8.41) is
    // revealed and one at 3 is not.
    const float reach = (radius + 1.0F) * (radius + 1.0F);
    bool changed = false;
    for (size_t i = 0; i < m_meshCache.vertices.size(); ++i)
    {
        const glm::vec3 offset = m_meshCache.vertices[i] - probe;
        Engine::Color& colour = m_meshCache.vertexColors[i];
        // Corners already black are skipped, so a call that reveals nothing new does not rewrite
        // the mesh.
        if (glm::dot(offset, offset) < reach && colour.r > 0.0F && colour.g > 0.0F && colour.b > 0.0F)
        {
            colour = REVEALED;
            changed = true;
        }
    }
    if (changed)
    {
        Apply();
    }
}

bool FogController::IsVisible(const glm::vec3& point) const
{
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    const glm::vec3 local = glm::vec3(glm::inverse(world) * glm::vec4(point, 1.0F));
    const glm::vec3 probe{local.x, local.y, 0.0F};
    for (size_t i = 0; i < m_meshCache.vertices.size(); ++i)
    {
        // The match is exact, so a point between corners gives false. Neighbouring quads keep
        // their own copies of a shared corner, but Show judges by position alone, so the first
        // copy found speaks for the others at that position.
        if (m_meshCache.vertices[i] == probe)
        {
            const Engine::Color& colour = m_meshCache.vertexColors[i];
            return colour.r == REVEALED.r && colour.g == REVEALED.g && colour.b == REVEALED.b && colour.a == REVEALED.a;
        }
    }
    return false;
}

void FogController::SetMaterial(const std::shared_ptr<Engine::Asset>& material)
{
    if (const auto typed = std::dynamic_pointer_cast<Engine::MaterialAsset>(material);
        typed != nullptr && typed->material != nullptr)
    {
        m_tint = typed->material->tint;
        Apply();
    }
}

// Unlike Renderer, this replaces a handle already set, and empties it when the object has no
// renderer.
void FogController::Reset()
{
    auto* own = Object().GetComponent<Engine::MeshRenderer>();
    m_meshRenderer = own != nullptr ? own->HandleAs<Engine::MeshRenderer>() : Engine::Handle<Engine::MeshRenderer>{};
}

glm::vec3 FogController::pivot() const
{
    return Object().GetTransform().WorldPosition() + m_size * 0.5F;
}

void FogController::Apply()
{
    Engine::MeshRenderer* renderer = Renderer();
    if (renderer == nullptr || !m_meshCache.HasData())
    {
        return;
    }
    // Covers a renderer that turned up only after Generate had run.
    if (renderer->mesh == nullptr)
    {
        renderer->mesh = std::make_shared<Engine::Mesh>();
    }
    m_meshCache.ApplyTo(*renderer->mesh, m_tint);
}

} // namespace Scripts
