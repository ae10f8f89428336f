/*
 * Renders sprites whose texture holds palette indices and checks the materials that turn them into
 * colours. The fixture draws offscreen at 100 x 100 and offers one index map and two palettes.
 * Setting a palette on a renderer fetches a material from a static cache, so renderers with the
 * same index map and palette share it. Normal maps and palette controllers must therefore work on
 * a material of their own.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "EngineLib/Materials/SpriteRendererExtensions.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"

using namespace EngineLib;
using Engine::Color32;
using Engine::PackRgba;

class MaterialCacheTest : public ::testing::Test
{
protected:
    MaterialCacheTest() : app(Settings())
    {
        // The cache is static, so entries left by an earlier test would otherwise be found here.
        MaterialCache::Clear();
        Engine::SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        // Half the visible height: 10 units fill 100 pixels, so one unit is 10 pixels.
        cameraObject.AddComponent<Engine::Camera>().orthographicSize = 5.0F;
        // A 4 x 4 index map: left half index 0, right half index 1.
        std::vector<uint32_t> indices(16);
        for (size_t i = 0; i < indices.size(); ++i)
        {
            // i % 4 is the column, so columns 0 and 1 hold index 0 and columns 2 and 3 hold index
            // 1. The index sits in the red channel.
            indices[i] = PackRgba({static_cast<uint8_t>(i % 4 < 2 ? 0 : 1), 0, 0, 255});
        }
        indexMap = app.GetRenderer().CreateTexture(4, 4, indices, "goblin");
        // Smoothing would blend neighbouring indices into values that belong to neither half.
        indexMap->SetSmooth(false);
        warm = Palette("warm", {255, 0, 0, 255}, {255, 255, 0, 255});
        cold = Palette("cold", {0, 0, 255, 255}, {0, 255, 255, 255});
    }
    // The body runs before the members are destroyed, so the cache lets go of its materials while
    // the application still exists.
    ~MaterialCacheTest() override { MaterialCache::Clear(); }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    std::shared_ptr<Engine::Texture> Palette(const std::string& name, Color32 first, Color32 second)
    {
        return app.GetRenderer().CreateTexture(2, 1, {PackRgba(first), PackRgba(second)}, name);
    }

    Engine::SpriteRenderer& Character(const std::string& name, float x)
    {
        Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject(name);
        object.GetTransform().SetLocalPosition({x, 0, 0});
        auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = Engine::Sprite::Whole(indexMap, 4.0F); // 1 unit: 10 pixels
        return renderer;
    }

    // Declared before the textures, so it is destroyed after the fixture's own references to them.
    Engine::Application app;
    std::shared_ptr<Engine::Texture> indexMap;
    std::shared_ptr<Engine::Texture> warm;
    std::shared_ptr<Engine::Texture> cold;
};

TEST_F(MaterialCacheTest, OneMaterialPerTripleAndTwoPalettesDrawTheirOwnColours)
{
    Engine::SpriteRenderer& a = Character("A", -2.5F);
    Engine::SpriteRenderer& b = Character("B", 2.5F);
    Engine::SpriteRenderer& c = Character("C", 2.5F);
    // C stands on the same spot as B and would be drawn over the pixels read below; it is needed
    // just for its material.
    c.Object().SetActive(false);
    SpriteRendererExtensions::SetColorPalette(a, warm);
    SpriteRendererExtensions::SetColorPalette(c, warm);
    SpriteRendererExtensions::SetColorPalette(b, cold);
    EXPECT_EQ(a.material, c.material);
    EXPECT_NE(a.material, b.material);
    EXPECT_EQ(a.material->Shader(), MaterialCache::SHADER_3D);
    EXPECT_EQ(a.material->name, "Custom/Sprite 3D_goblin_warm_cache");
    EXPECT_EQ(a.material->GetInt("_Dimension"), 2);

    app.Frame(1.0F / 60);
    Engine::Renderer& r = app.GetRenderer();
    // Each character spans 10 pixels: its left half shows palette colour 0, its right half colour 1.
    EXPECT_EQ(r.PixelAt(22, 50), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(r.PixelAt(28, 50), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(r.PixelAt(72, 50), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(r.PixelAt(78, 50), (Color32{0, 255, 255, 255}));
    app.Frame(1.0F / 60);
    // The second frame reuses the baked result, so the count stays at 1.
    EXPECT_EQ(a.material->BakeCount(), 1);

    // A keeps its material alive through its own pointer. C asks again after the clearing and gets
    // a new one, so the two differ.
    MaterialCache::Clear();
    SpriteRendererExtensions::SetColorPalette(c, warm);
    EXPECT_NE(a.material, c.material);
}

TEST_F(MaterialCacheTest, FailuresAreLoggedAndSpritelessRenderersAreLeftAlone)
{
    Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject("Empty");
    auto& empty = object.AddComponent<Engine::SpriteRenderer>();
    SpriteRendererExtensions::SetColorPalette(empty, warm);
    EXPECT_EQ(empty.material, nullptr);
    {
        Testing::ExpectLog expected("palette material needs");
        EXPECT_EQ(MaterialCache::GetMaterial(indexMap, nullptr, MaterialCache::DEFAULT_SPRITE_MATERIAL_3D()), nullptr);
    }
    // Neither the renderer without a sprite nor the failed request may leave an entry behind.
    EXPECT_EQ(MaterialCache::Count(), 0U);
}

TEST_F(MaterialCacheTest, NormalMapsGoOnAPrivateCopyAndControllersUseTheirOwnMaterial)
{
    Engine::SpriteRenderer& a = Character("A", 0);
    SpriteRendererExtensions::SetColorPalette(a, warm);
    // Held so that the cached material can still be inspected after the renderer has moved to its
    // copy.
    const std::shared_ptr<Engine::Material> shared = a.material;
    SpriteRendererExtensions::SetNormalMap(a, indexMap);
    EXPECT_NE(a.material, shared);
    EXPECT_EQ(shared->GetTexture("_NormalMap"), nullptr);
    EXPECT_EQ(a.material->GetTexture("_NormalMap"), indexMap);

    auto& controller = a.Object().AddComponent<ColorPaletteController>();
    controller.SetColorPalette(indexMap, cold);
    EXPECT_EQ(a.material->GetTexture("_PaletteMap"), cold);
    // The controller changed what this renderer shows, while the cached material keeps its warm
    // palette for others that share it.
    EXPECT_EQ(shared->GetTexture("_PaletteMap"), warm);
}
