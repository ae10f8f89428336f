// Drawing components made from an XML template, as content authors them.

#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Particles/ParticlesTypes.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Tiles/TileMap.h"
#include "Engine/Tiles/TilesTypes.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

// Reads one XML scene through a TemplateLibrary, instantiates it in the active scene and checks
// the result twice: first the field values and references on the made components, then what they
// do in use. The second half depends on order: a single frame is drawn before the particle system
// is played, so the pixels read back hold no particles, and the collider queries work from
// positions the template gave.
TEST(DrawingTemplateTest, ATemplateSetsDrawingFieldsAssetsAndReferencesAndTheSceneDraws)
{
    Application app(Testing::OffscreenSettings(100, 100));
    ComponentRegistry registry;
    // The element names in the XML, such as TouchCameraController or TilemapCollider2D, are looked
    // up among these lists, so they are added before the template is read.
    registry.Add(RenderComponentTypes());
    registry.Add(ParticleComponentTypes());
    registry.Add(TileComponentTypes());
    registry.Add(PhysicsComponentTypes());
    TemplateLibrary library{registry};
    std::vector<uint32_t> red(100, PackRgba({255, 0, 0, 255}));
    // Ten pixels at 10 pixels per unit make the sprite one unit square, which the pixel and
    // overlap positions further down rely on.
    auto redSprite = Sprite::Whole(app.GetRenderer().CreateTexture(10, 10, red, "red"), 10.0F);
    auto wall = std::make_shared<Tile>();
    wall->sprite = redSprite;
    // With Grid the collider fills the tile's cell, here 0.5 by 0.25 units, and not the one-unit
    // square of its sprite.
    wall->collider = Tile::Collider::Grid;
    // Hands out the same wall and redSprite pointers on every fetch, which lets the checks below
    // compare by identity. Both are captured by reference, so they must outlive any use of the
    // library. An address that is neither of the two gives null.
    library.SetFetch(
        [&](std::string_view address) -> std::shared_ptr<Asset>
        {
            if (address == "tiles/wall")
            {
                auto asset = std::make_shared<TileAsset>();
                asset->tile = wall;
                return asset;
            }
            if (address != "sprites/red")
            {
                return nullptr;
            }
            auto asset = std::make_shared<SpriteAsset>();
            asset->sprite = redSprite;
            return asset;
        });
    // A value starting with # names another object of this template, while sprites/red and
    // tiles/wall are addresses passed to the fetch function. Shake is inactive, so its own camera
    // at depth 1 does not draw over the first one.
    const auto definition = library.Read(R"(<Object name="Corner">
  <Object name="Camera" position="0 0 10">
    <Camera orthographicSize="5" backgroundColor="#102030"/>
    <TouchCameraController minZoom="2" maxZoom="6" useBoundaries="true" boundaryMin="-8 -8" boundaryMax="8 8"/>
  </Object>
  <Object name="Shake" active="false">
    <Camera depth="1"/>
    <CameraShake follow="#Camera" amplitude="0.3"/>
  </Object>
  <Object name="Hut" position="2 0 0">
    <SpriteRenderer sprite="sprites/red" flipX="true" blend="Additive" orderInLayer="4"/>
    <BoxCollider2D size="1 2" offset="0 0.5"/>
  </Object>
  <Object name="Fire">
    <ParticleSystem sprite="sprites/red" rateOverTime="0" maxParticles="8" shape="Circle" radius="0.5"
                    startColor="#FFA000" randomSeed="9" playOnEnable="false">
      <bursts><Burst time="0" count="3"/><Burst time="0.5" count="2"/></bursts>
    </ParticleSystem>
  </Object>
  <Object name="Rig">
    <TargetGroup><members><Member target="#Hut" weight="2" radius="1.5"/><Member target="#Fire"/></members></TargetGroup>
  </Object>
  <Object name="Fence">
    <LineRenderer startWidth="0.2"><positions><Point>0 0 0</Point><Point>1 2 0</Point></positions></LineRenderer>
  </Object>
  <Object name="Ground">
    <TileMap cellSize="0.5 0.25" sortingLayer="-1">
      <palette><Tile>tiles/wall</Tile></palette>
      <rows><Row>0..</Row><Row>.00</Row></rows>
    </TileMap>
    <TilemapCollider2D/>
  </Object>
</Object>)",
                                         "scenes/corner.xml");
    SceneObject& corner = definition->Instantiate(app.Scenes().ActiveScene());

    auto* camera = corner.FindChild("Camera")->GetComponent<Camera>();
    // The six-digit colour carries no alpha, which then counts as 255.
    EXPECT_EQ(camera->backgroundColor.ToColor32(), (Color32{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(corner.FindChild("Camera")->GetComponent<TouchCameraController>()->boundaryMax, glm::vec2(8, 8));
    // The same "#Camera" text gives a component here because follow refers to a Camera; the
    // TargetGroup members below get the scene object itself.
    EXPECT_EQ(corner.FindChild("Shake")->GetComponent<CameraShake>()->follow.Get(), camera);
    const auto* hut = corner.FindChild("Hut")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(hut->sprite, redSprite);
    EXPECT_TRUE(hut->flipX);
    // Adding pure red to the #102030 background brings only the red channel to 255; green and blue
    // stay at 0x20 and 0x30.
    EXPECT_EQ(hut->blend, BlendMode::Additive);
    EXPECT_EQ(hut->orderInLayer, 4);
    auto* fire = corner.FindChild("Fire")->GetComponent<ParticleSystem>();
    EXPECT_EQ(fire->shape, EmitterShape::Circle);
    EXPECT_EQ(fire->maxParticles, 8);
    ASSERT_EQ(fire->bursts.size(), 2U);
    EXPECT_EQ(fire->bursts[1].time, 0.5F);
    EXPECT_EQ(fire->bursts[1].count, 2);
    auto& rig = *corner.FindChild("Rig")->GetComponent<TargetGroup>();
    ASSERT_EQ(rig.Members().size(), 2U);
    EXPECT_EQ(rig.Members()[0].target.Get(), corner.FindChild("Hut"));
    EXPECT_EQ(rig.Members()[0].weight, 2.0F);
    EXPECT_EQ(rig.Members()[0].radius, 1.5F);
    EXPECT_EQ(rig.Members()[1].target.Get(), corner.FindChild("Fire"));
    // The second Member writes no weight, so this is the default.
    EXPECT_EQ(rig.Members()[1].weight, 1.0F);
    EXPECT_EQ(corner.FindChild("Fence")->GetComponent<LineRenderer>()->positions,
              (std::vector<glm::vec3>{{0, 0, 0}, {1, 2, 0}}));
    const auto* ground = corner.FindChild("Ground")->GetComponent<TileMap>();
    EXPECT_EQ(ground->cellSize, glm::vec2(0.5F, 0.25F));
    // The rows paint from the top: the last row is y 0.
    EXPECT_EQ(ground->TileCount(), 3U);
    // In the rows, 0 is an index into the palette and a dot leaves the cell empty. "0.." is y 1
    // and fills (0, 1); ".00" is y 0 and fills (1, 0) and (2, 0).
    EXPECT_EQ(ground->GetTile({0, 1}), wall);
    EXPECT_EQ(ground->GetTile({0, 0}), nullptr);
    EXPECT_EQ(ground->GetTile({2, 0}), wall);

    app.Frame(1.0F / 60);
    // The written bursts are the only births: three at once, two more half a second in.
    fire->Play();
    // This step passes the burst at 0 and the next one, ending at 0.6 seconds, passes the burst at
    // 0.5. The total of 3 + 2 = 5 stays under maxParticles, which is 8.
    fire->Simulate(0.1F);
    EXPECT_EQ(fire->ParticleCount(), 3);
    fire->Simulate(0.5F);
    EXPECT_EQ(fire->ParticleCount(), 5);
    // The hut's sprite covers (1.5, -0.5)..(2.5, 0.5): pixels 65..74 across.
    EXPECT_EQ(app.GetRenderer().PixelAt(70, 50).r, 255);
    // The view shows 10 units across 100 pixels, so pixel 30 is x = (30 - 50) / 10 = -2, left of
    // everything drawn.
    EXPECT_EQ(app.GetRenderer().PixelAt(30, 50), (Color32{0x10, 0x20, 0x30, 255}));
    // Its collider stands half a unit up: a tap at (2, 1.4) finds it, one at (2, -0.6) does not.
    const Physics2D& physics = app.Scenes().Services().Get<Physics2D>();
    // A 1 by 2 box centred at (2, 0.5) spans y -0.5 to 1.5. Without the offset it would span -1 to
    // 1 and both answers would be reversed.
    EXPECT_NE(physics.OverlapPoint({2, 1.4F, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({2, -0.6F, 0}), nullptr);
    // Cell (1, 0) of the ground spans (0.5, 0)..(1, 0.25).
    EXPECT_NE(physics.OverlapPoint({0.75F, 0.1F, 0}), nullptr);
    // This point is in cell (0, 0), a dot in the last row. The wall above it in cell (0, 1) starts
    // at y 0.25.
    EXPECT_EQ(physics.OverlapPoint({0.25F, 0.1F, 0}), nullptr);
}
