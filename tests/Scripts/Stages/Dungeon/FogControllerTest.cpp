/*
 * Checks the fog mesh that covers a dungeon and is cleared corner by corner. `Generate` lays out
 * the quads and hands a mesh to the renderer on the same object, and `Show` then blackens the
 * cached corner colours within reach. The tests read the result from the fog's mesh cache and from
 * the renderer's mesh, so both have to agree. A last test covers the cache alone, filled from an
 * existing mesh.
 */
#include <gtest/gtest.h>

#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Stages/Dungeon/FogController.h"

namespace
{
using Scripts::FogController;

// The scene owns the object and both components. The raw pointers are good for as long as `scenes`
// lives.
class FogControllerTest : public ::testing::Test
{
protected:
    FogControllerTest()
    {
        Engine::SceneObject& object = scenes.CreateScene("Fog").CreateObject("Fog");
        renderer = &object.AddComponent<Engine::MeshRenderer>();
        fog = &object.AddComponent<FogController>();
    }

    /// How many corners are revealed.
    size_t Revealed() const
    {
        // Quads do not share corners, so a grid point where four quads meet counts four times.
        size_t count = 0;
        for (const auto& colour : fog->meshCache().vertexColors)
        {
            count += colour.r == 0.0F ? 1 : 0;
        }
        return count;
    }

    Engine::SceneManager scenes;
    Engine::MeshRenderer* renderer = nullptr;
    FogController* fog = nullptr;
};

TEST_F(FogControllerTest, AGridOfQuadsAndFourBordersCoverFiveTimesTheSize)
{
    fog->Generate({2.5F, 2.0F, 0.0F});
    // A partial column becomes a whole one: 3 × 2 grid quads, then the borders.
    ASSERT_EQ(fog->quads().size(), 6U + 4U);
    // The grid runs row by row, so quad 2 is the third column of the bottom row. The borders
    // follow it and use the size as given, not rounded up: the first starts at -2 * 2.5 and -2 *
    // 2, the second is 2 * 2.5 wide and 5 * 2 high.
    EXPECT_EQ(fog->quads()[2].position, glm::vec3(2.0F, 0.0F, 0.0F));
    EXPECT_EQ(fog->quads()[6].position, glm::vec3(-5.0F, -4.0F, 0.0F));
    EXPECT_EQ(fog->quads()[7].dimensions, glm::vec3(5.0F, 10.0F, 0.0F));
    ASSERT_NE(renderer->mesh, nullptr);
    // Ten quads have 4 corners and 6 triangle indices each.
    EXPECT_EQ(renderer->mesh->positions.size(), 40U);
    EXPECT_EQ(renderer->mesh->triangles.size(), 60U);
    EXPECT_EQ(std::vector<std::uint32_t>(renderer->mesh->triangles.begin(), renderer->mesh->triangles.begin() + 6),
              (std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(Revealed(), 0U) << "a new fog hides everything";
}

TEST_F(FogControllerTest, ARevealTurnsNearCornersBlackOnceAndTheFogsHeightShrinksItsReach)
{
    fog->Generate({4.0F, 4.0F, 0.0F});
    // The expected counts fit d² + height² < (radius + 1)², where d is the distance in the plane.
    fog->Show({2.0F, 2.0F, 0.0F}, 0.0F);
    // At world z 0 the reach is below 1: only the corners at (2, 2), one per quad meeting there.
    EXPECT_EQ(Revealed(), 4U);
    EXPECT_TRUE(fog->IsVisible({2.0F, 2.0F, 0.0F}));
    EXPECT_FALSE(fog->IsVisible({2.5F, 2.0F, 0.0F})) << "no corner there";
    EXPECT_EQ(renderer->mesh->colors[fog->meshCache().vertexColors.size() - 1].a, 255) << "a hidden corner shows";

    // Generating without a size keeps the 4 × 4 one and hides everything again; otherwise the four
    // corners revealed above would still count below.
    fog->Generate();
    fog->Object().GetTransform().SetLocalPosition({0.0F, 0.0F, -1.0F});
    fog->Show({2.0F, 2.0F, -1.0F}, 0.0F);
    EXPECT_EQ(Revealed(), 0U) << "lifted by 1, radius 0 reaches nothing";
    fog->Show({2.0F, 2.0F, -1.0F}, 1.0F);
    // d² + 1 < 4: the centre and its eight neighbours (d² 1 and 2), each a corner of the four quads meeting there.
    EXPECT_EQ(Revealed(), 9U * 4U);
    const std::vector<Engine::Color> before = fog->meshCache().vertexColors;
    fog->Show({2.0F, 2.0F, -1.0F}, 1.0F);
    EXPECT_EQ(fog->meshCache().vertexColors, before) << "a revealed corner stays as it is";
}

} // namespace

TEST(MeshCacheTest, ACacheCopiedFromAMeshKeepsItsColoursAndMakesUncolouredCornersWhite)
{
    Scripts::MeshCache cache;
    // A null mesh leaves the cache empty, and `Setup` returns the cache so that the call can be
    // chained.
    EXPECT_FALSE(cache.Setup(nullptr).HasData());

    Engine::Mesh mesh = Engine::Mesh::Grid({1.0F, 1.0F}, 1, 1);
    mesh.colors.assign(mesh.positions.size(), Engine::Color32{0, 0, 0, 255});
    cache.Setup(&mesh);
    ASSERT_TRUE(cache.HasData());
    EXPECT_EQ(cache.vertices, mesh.positions);
    EXPECT_EQ(cache.triangles, mesh.triangles);
    EXPECT_EQ(cache.normals.size(), mesh.positions.size());
    // Byte colours become floats from 0 to 1, so an alpha of 255 reads as 1.
    EXPECT_EQ(cache.vertexColors.front(), (Engine::Color{0.0F, 0.0F, 0.0F, 1.0F}));

    mesh.colors.clear();
    // A second `Setup` replaces the first: no black is left over from the coloured mesh.
    cache.Setup(&mesh);
    EXPECT_EQ(cache.vertexColors, std::vector<Engine::Color>(mesh.positions.size(), Engine::Color{}));
}
