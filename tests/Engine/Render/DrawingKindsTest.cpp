// Masks, meshes, lines and trails, read back from the software renderer.

#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 BLACK{0, 0, 0, 255};

bool Near(Color32 a, Color32 b, int tolerance = 3)
{
    auto close = [&](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

/// A 100 x 100 picture showing 10 x 10 units: 10 pixels a unit, the origin at (50, 50).
class DrawingTest : public ::testing::Test
{
protected:
    DrawingTest() : app(Settings())
    {
        SceneObject& cameraObject = Scene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        cameraObject.AddComponent<Camera>().orthographicSize = 5.0F;
    }

    static ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    Engine::Scene& Scene() { return app.Scenes().ActiveScene(); }
    Color32 At(int x, int y) { return app.GetRenderer().PixelAt(x, y); }

    std::shared_ptr<Sprite> Solid(Color32 color, int size, float pixelsPerUnit)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(size * size), PackRgba(color));
        return Sprite::Whole(app.GetRenderer().CreateTexture(size, size, pixels, "solid"), pixelsPerUnit);
    }

    Application app;
};
} // namespace

TEST_F(DrawingTest, AMaskShowsASpriteOnlyInsideOrOnlyOutsideItsOpaqueTexels)
{
    // The mask's picture is 20 x 20 texels with an opaque 10 x 10 square in its
    // upper-left quarter; at 10 texels a unit the square covers (-1, 0)..(0, 1).
    std::vector<uint32_t> texels(400, PackRgba({255, 255, 255, 0}));
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            texels[static_cast<size_t>(y * 20 + x)] = PackRgba({255, 255, 255, 255});
        }
    }
    SceneObject& holder = Scene().CreateObject("Holder");
    auto& mask = holder.AddComponent<SpriteMask>();
    mask.sprite = Sprite::Whole(app.GetRenderer().CreateTexture(20, 20, texels, "mask"), 10.0F);
    SceneObject& inner = holder.CreateChild("Inner");
    auto& sprite = inner.AddComponent<SpriteRenderer>();
    sprite.sprite = Solid(RED, 40, 10.0F); // (-2, -2)..(2, 2)

    struct Case
    {
        MaskInteraction interaction;
        float cutoff;
        bool insideRed;
        bool outsideRed;
    };
    const Case cases[] = {
        {MaskInteraction::None, 0.2F, true, true},
        {MaskInteraction::VisibleInsideMask, 0.2F, true, false},
        {MaskInteraction::VisibleOutsideMask, 0.2F, false, true},
        // No texel is above a cutoff of 1: the shape is empty.
        {MaskInteraction::VisibleInsideMask, 1.0F, false, false},
        {MaskInteraction::VisibleOutsideMask, 1.0F, true, true},
    };
    for (const Case& c : cases)
    {
        sprite.maskInteraction = c.interaction;
        mask.alphaCutoff = c.cutoff;
        app.Frame(1.0F / 60);
        SCOPED_TRACE(static_cast<int>(c.interaction));
        EXPECT_EQ(Near(At(45, 45), RED), c.insideRed);  // unit (-0.5, 0.5)
        EXPECT_EQ(Near(At(55, 45), RED), c.outsideRed); // unit (0.5, 0.5), transparent in the mask
        EXPECT_EQ(Near(At(45, 55), RED), c.outsideRed); // unit (-0.5, -0.5)
        EXPECT_TRUE(Near(At(80, 80), BLACK));
    }

    // A turned mask cuts along its turned edges: 45 degrees about the square's corner.
    sprite.maskInteraction = MaskInteraction::VisibleInsideMask;
    mask.alphaCutoff = 0.2F;
    holder.GetTransform().SetLocalEulerDegrees({0, 0, 45});
    inner.GetTransform().SetLocalEulerDegrees({0, 0, -45});
    app.Frame(1.0F / 60);
    // The square turns into a diamond centred on (-0.71, 0) with corners 0.71 from it.
    EXPECT_TRUE(Near(At(43, 50), RED));
    EXPECT_TRUE(Near(At(43, 44), RED));
    EXPECT_TRUE(Near(At(43, 55), RED));  // outside the unturned square
    EXPECT_FALSE(Near(At(48, 44), RED)); // inside the unturned square
    EXPECT_FALSE(Near(At(55, 50), RED));
}

TEST_F(DrawingTest, AMeshBlendsTheColoursOfItsCorners)
{
    SceneObject& object = Scene().CreateObject("Gradient");
    object.GetTransform().SetLocalPosition({-4, -4, 0});
    auto& renderer = object.AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>(Mesh::Grid({8, 8}, 1, 1));
    // Corners row by row from the bottom: left red, right blue.
    mesh->colors = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
    renderer.mesh = mesh;
    app.Frame(1.0F / 60);
    const Color32 left = At(12, 50);
    const Color32 middle = At(50, 50);
    const Color32 right = At(88, 50);
    EXPECT_GT(left.r, 220);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 220);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
    EXPECT_TRUE(Near(At(5, 50), BLACK));
    EXPECT_EQ(app.LastDrawList().Batches().size(), 1U);
}

TEST_F(DrawingTest, AMeshHandsOverOnlyTheTrianglesThatCanChangeAPixel)
{
    // Three squares of two triangles: one clear at every corner, one clear but for a corner, one far off the
    // picture to the right.
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 squares[] = {{-4, -1, 0}, {1, -1, 0}, {40, -1, 0}};
    const uint8_t alphas[][4] = {{0, 0, 0, 0}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    for (size_t square = 0; square < 3; ++square)
    {
        const auto first = static_cast<uint32_t>(mesh->positions.size());
        for (const glm::vec3 corner : {glm::vec3(0, 0, 0), {2, 0, 0}, {0, 2, 0}, {2, 2, 0}})
        {
            mesh->positions.push_back(squares[square] + corner);
            mesh->colors.push_back({255, 0, 0, alphas[square][mesh->colors.size() % 4]});
        }
        mesh->triangles.insert(mesh->triangles.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
    }
    auto& renderer = Scene().CreateObject("Fog").AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    app.Frame(1.0F / 60);
    // Of the second square only the half with the opaque corner can show.
    EXPECT_EQ(app.LastDrawList().Indices().size(), 3U);
    EXPECT_TRUE(Near(At(20, 50), BLACK));
    EXPECT_GT(At(77, 42).r, 150);

    // A multiplying mesh darkens whatever its alpha, so the clear square is handed over too.
    renderer.blend = BlendMode::Multiply;
    app.Frame(1.0F / 60);
    EXPECT_EQ(app.LastDrawList().Indices().size(), 12U);
}

TEST_F(DrawingTest, ALineHasItsWidthAcrossTheViewAndRunsItsColours)
{
    SceneObject& object = Scene().CreateObject("Line");
    auto& line = object.AddComponent<LineRenderer>();
    line.SetPositions(std::vector<glm::vec3>{{-4, 0, 0}, {0, 0, 0}, {0, 4, 0}});
    line.startWidth = line.endWidth = 1.0F; // ten pixels
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    app.Frame(1.0F / 60);
    EXPECT_GT(At(12, 50).r, 200);
    EXPECT_GT(At(12, 46).r, 200);
    EXPECT_TRUE(Near(At(12, 43), BLACK));
    EXPECT_GT(At(50, 12).b, 200);
    EXPECT_TRUE(Near(At(56, 12), BLACK));
    // In its object's own space the line moves with it.
    line.useWorldSpace = false;
    object.GetTransform().SetLocalPosition({0, -3, 0});
    app.Frame(1.0F / 60);
    EXPECT_GT(At(12, 80).r, 200);
    EXPECT_TRUE(Near(At(12, 50), BLACK));
}

TEST_F(DrawingTest, ATrailFollowsItsObjectAndItsOldPointsFallAway)
{
    SceneObject& object = Scene().CreateObject("Comet");
    auto& trail = object.AddComponent<TrailRenderer>();
    trail.time = 0.5F;
    trail.minVertexDistance = 0.5F;
    trail.startWidth = trail.endWidth = 1.0F;
    trail.endColor = {1, 1, 1, 1};
    for (int i = 0; i <= 8; ++i)
    {
        object.GetTransform().SetLocalPosition({-4.0F + static_cast<float>(i), 0, 0});
        app.Frame(0.05F);
    }
    // Nine frames of 0.05 s: every point is younger than half a second.
    EXPECT_EQ(trail.PointCount(), 9U);
    EXPECT_GT(At(20, 50).r, 200);
    // Standing still, the trail shrinks to nothing behind the object.
    app.Frame(0.3F);
    app.Frame(0.3F);
    EXPECT_LE(trail.PointCount(), 1U);
    EXPECT_TRUE(Near(At(20, 50), BLACK));
    // A jump after Clear leaves no streak across the screen.
    trail.Clear();
    object.GetTransform().SetLocalPosition({-4, 3, 0});
    app.Frame(0.05F);
    EXPECT_TRUE(Near(At(70, 50), BLACK));
    EXPECT_TRUE(Near(At(50, 35), BLACK));
}
