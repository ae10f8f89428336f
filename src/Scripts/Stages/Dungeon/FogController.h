#pragma once
/// The fog over the unexplored part of a dungeon: a flat mesh of small quads
/// whose corner colours say what is hidden (white) and what has been revealed
/// (opaque black). The fog knows nothing of tiles; the dungeon stage sizes it
/// at set-up and reveals around the points the marker reaches.
///
/// Reveals only ever turn white corners black, so the revealed area grows
/// until the next `Generate`, which starts all white again. Four border quads
/// around the grid keep the camera from ever seeing past the fog's edge.
///
/// Drawn, the fog shows its tint at a white corner and nothing at a black one,
/// with the shades between blending the edge of what has been seen.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Content/Asset.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Scripts
{

/// The arrays of the fog's mesh, kept so that a reveal only rewrites colours.
struct MeshCache
{
    /// Kept from the cache's first design; nothing reads it.
    static constexpr int CACHE_COUNT = 100;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    std::vector<Engine::Color> vertexColors;

    bool HasData() const
    {
        return !vertices.empty() && !normals.empty() && !uvs.empty() && !triangles.empty() && !vertexColors.empty();
    }
    /// Copies a drawn mesh's arrays; nothing when there is no mesh. Drawn meshes carry no normals, so every
    /// corner faces the camera, as the fog's own do.
    MeshCache& Setup(const Engine::Mesh* meshInstance);
    /// Takes the five arrays; corners without a colour become white.
    void Setup(std::vector<glm::vec3> pVertices, std::vector<glm::vec3> pNormals, std::vector<glm::vec2> pUvs,
               std::vector<std::uint32_t> pTriangles, std::vector<Engine::Color> pVertexColors);
    /// Writes the arrays into the drawn mesh, each corner shaded from its colour with `tint`.
    void ApplyTo(Engine::Mesh& mesh, const Engine::Color& tint) const;
};

class FogController final : public Engine::Component
{
    QUARRIN_COMPONENT(FogController)

public:
    struct Quad
    {
        glm::vec3 position;
        glm::vec3 dimensions;
    };

    glm::vec3 m_size{2.0F, 2.0F, 0.0F};
    glm::vec2 m_quadDimensions{1.0F, 1.0F};
    Engine::Handle<Engine::MeshRenderer> m_meshRenderer;
    /// What a hidden corner shows.
    Engine::Color m_tint{0.18F, 0.12F, 0.17F, 1.0F};

    void Generate(glm::vec3 size);
    void Generate();
    /// Reveals the corners near a world point. The corners lie at the fog's local z 0 while the test uses the
    /// fog's world z, so a fog lifted off the ground reveals a little less: d² + z² < (radius + 1)².
    void Show(const glm::vec3& point, float radius);
    /// Whether the corner exactly at a world point is revealed; false when no corner is there.
    bool IsVisible(const glm::vec3& point) const;
    /// A material's tint becomes the fog's; any other asset leaves it as it is.
    void SetMaterial(const std::shared_ptr<Engine::Asset>& material);
    glm::vec3 pivot() const;
    /// For the author: takes the renderer of the fog's own object.
    void Reset();

    const MeshCache& meshCache() const { return m_meshCache; }
    const std::vector<Quad>& quads() const { return m_quadStream; }

protected:
    void OnCreate() override;

private:
    Engine::MeshRenderer* Renderer();
    void Apply();

    MeshCache m_meshCache;
    std::vector<Quad> m_quadStream;
};

} // namespace Scripts
