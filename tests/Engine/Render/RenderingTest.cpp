#include <functional>

#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/PostProcessingLayer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Text/TextRenderer.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 BLUE{0, 0, 255, 255};
constexpr Color32 GREEN{0, 255, 0, 255};

std::shared_ptr<Sprite> Solid(Renderer& renderer, Color32 color, int size = 10)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), PackRgba(color));
    return Sprite::Whole(renderer.CreateTexture(size, size, pixels, "solid"), 10.0F);
}

bool Near(Color32 a, Color32 b)
{
    auto close = [](uint8_t x, uint8_t y) { return (x > y ? x - y : y - x) <= 2; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}
} // namespace

class RenderingTest : public ::testing::Test
{
protected:
    RenderingTest() : app(Settings())
    {
        SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 5.0F; // 100 x 100 pixels show 10 x 10 units
        camera->backgroundColor = {0, 0, 0, 1};
    }

    static ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    /// Draws a frame, skipping what did not change, then the same frame whole: the two pictures are the same.
    void ExpectAFullDrawingToMatchThePartlyDrawnFrame()
    {
        Renderer& r = app.GetRenderer();
        app.Frame(1.0F / 60);
        const std::vector<uint32_t> partly = r.ReadPixels();
        app.SetSkippingUnchangedFrames(false);
        app.Frame(1.0F / 60);
        EXPECT_TRUE(r.ReadPixels() == partly) << "a full drawing of the same frame differs";
        app.SetSkippingUnchangedFrames(true);
        app.Frame(1.0F / 60);
    }

    SpriteRenderer& AddSprite(const std::string& name, Color32 color, glm::vec3 position, int order = 0)
    {
        SceneObject& object = app.Scenes().ActiveScene().CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = Solid(app.GetRenderer(), color);
        sprite.orderInLayer = order;
        return sprite;
    }

    Application app;
    Camera* camera = nullptr;
};

TEST_F(RenderingTest, ASpriteCoversItsUnitsOnScreenAndOrderDecidesOverlaps)
{
    AddSprite("Red", RED, {0, 0, 0}, 1);
    AddSprite("Blue", BLUE, {0.5F, 0, 0}, 0);
    app.Frame(1.0F / 60);
    Renderer& r = app.GetRenderer();
    // The red square spans pixels 45..54 and is above blue where they overlap.
    EXPECT_TRUE(Near(r.PixelAt(50, 50), RED));
    EXPECT_TRUE(Near(r.PixelAt(57, 50), BLUE));
    EXPECT_TRUE(Near(r.PixelAt(30, 50), {0, 0, 0, 255}));
    EXPECT_EQ(app.LastDrawList().CommandCount(), 2U);
}

TEST_F(RenderingTest, AnOpaqueSpriteReplacesWhatIsUnderItAndATranslucentOneStillBlends)
{
    AddSprite("Blue", BLUE, {0, 0, 0}, 0);
    SpriteRenderer& red = AddSprite("Red", RED, {0, 0, 0}, 1);
    ASSERT_TRUE(red.sprite->texture->IsOpaque());
    app.Frame(1.0F / 60);
    EXPECT_EQ(PackRgba(app.GetRenderer().PixelAt(50, 50)), PackRgba(RED));

    red.color = {1, 1, 1, 0.5F};
    app.Frame(1.0F / 60);
    EXPECT_TRUE(Near(app.GetRenderer().PixelAt(50, 50), {128, 0, 127, 255}));

    // A texture with a single clear pixel blends wherever it is drawn.
    red.color = {1, 1, 1, 1};
    std::vector<uint32_t> pixels(100, PackRgba(RED));
    pixels[0] = PackRgba({255, 0, 0, 0});
    red.sprite->texture->Update(pixels);
    EXPECT_FALSE(red.sprite->texture->IsOpaque());
    app.Frame(1.0F / 60);
    EXPECT_EQ(PackRgba(app.GetRenderer().PixelAt(50, 50)), PackRgba(RED));
}

TEST_F(RenderingTest, AWorldSpriteStandsBetweenTwoPanelsOfTheUiCamera)
{
    SceneObject& uiCameraObject = app.Scenes().ActiveScene().CreateObject("UiCamera");
    uiCameraObject.GetTransform().SetLocalPosition({0, 0, 10});
    auto& ui = uiCameraObject.AddComponent<Camera>();
    ui.depth = 1;
    ui.clearColor = false;
    ui.orthographicSize = 50.0F;
    ui.cullingMask = 1U << 5;
    camera->cullingMask = ~(1U << 5);

    SpriteRenderer& back = AddSprite("Back", BLUE, {0, 0, 0});
    back.Object().SetLayer(5);
    back.Object().GetTransform().SetLocalScale({80, 80, 1}); // 80 px in the pixel camera
    back.sortingLayer = 0;
    AddSprite("World", RED, {0, 0, 0});
    SpriteRenderer& front = AddSprite("Front", GREEN, {20, 0, 0});
    front.Object().SetLayer(5);
    front.Object().GetTransform().SetLocalScale({20, 20, 1});
    front.sortingLayer = 1;
    back.Object().SetActive(false);
    back.Object().SetActive(true);
    app.Frame(1.0F / 60);
    Renderer& r = app.GetRenderer();
    // Both panels belong to the later camera, so the world sprite sits under the
    // back panel; that shows the list is ordered by camera first.
    EXPECT_TRUE(Near(r.PixelAt(50, 50), BLUE));
    EXPECT_TRUE(Near(r.PixelAt(70, 50), GREEN));

    // A panel with a lower camera depth than the world puts the world sprite between them.
    ui.depth = -1;
    camera->clearColor = false;
    ui.clearColor = true;
    app.Frame(1.0F / 60);
    EXPECT_TRUE(Near(r.PixelAt(50, 50), RED));
    const Color32 p = r.PixelAt(20, 50);
    EXPECT_TRUE(Near(p, BLUE)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
}

TEST_F(RenderingTest, ACameraTurnedDownSeesTheGroundPlane)
{
    camera->Object().GetTransform().SetLocalPosition({0, 10, 0});
    camera->Object().GetTransform().SetLocalEulerDegrees({-90, 0, 0});
    SpriteRenderer& ground = AddSprite("Ground", GREEN, {2, 0, -2});
    ground.Object().GetTransform().SetLocalEulerDegrees({-90, 0, 0});
    app.Frame(1.0F / 60);
    // x right, -z up on screen: (2, -2) lands right of and above the centre.
    const glm::vec3 screen = camera->WorldToScreen({2, 0, -2}, {100, 100});
    EXPECT_NEAR(screen.x, 70.0F, 0.01F);
    EXPECT_NEAR(screen.y, 30.0F, 0.01F);
    EXPECT_TRUE(Near(app.GetRenderer().PixelAt(70, 30), GREEN));
    // The view's corners: 10 x 10 units at any distance for this orthographic camera.
    const auto corners = camera->FrustumCorners({100, 100}, 1000.0F);
    EXPECT_EQ(corners[2].x - corners[0].x, 10.0F);
    EXPECT_EQ(corners[1].y - corners[3].y, 10.0F);
    EXPECT_EQ(corners[0], glm::vec3(-5.0F, -5.0F, -1000.0F));
    camera->orthographic = false;
    camera->fieldOfViewDegrees = 90.0F;
    EXPECT_NEAR(camera->FrustumCorners({200, 100}, 3.0F)[2].x, 6.0F, 1e-5F);
    camera->orthographic = true;
    const glm::vec3 back = camera->ScreenToWorld({70, 30}, {100, 100}, 10.0F);
    EXPECT_NEAR(back.x, 2.0F, 1e-4F);
    EXPECT_NEAR(back.z, -2.0F, 1e-4F);
}

TEST_F(RenderingTest, PostProcessingWashesThePictureAndShadesItsEdgesWhileEnabled)
{
    constexpr Color32 GREY{200, 200, 200, 255};
    SpriteRenderer& backdrop = AddSprite("Backdrop", GREY, {0, 0, 0});
    backdrop.Object().GetTransform().SetLocalScale({10, 10, 1});
    auto& layer = camera->Object().AddComponent<PostProcessingLayer>();
    layer.wash = {1.0F, 0.0F, 0.0F, 0.5F};
    layer.vignetteColor = {0, 0, 0, 1};
    layer.vignetteStrength = 1.0F;
    layer.vignetteWidth = 0.5F;
    app.Frame(1.0F / 60);
    Renderer& r = app.GetRenderer();
    // The middle is only washed; the corner is wholly shaded; half-way along the ramp is half shaded.
    EXPECT_TRUE(Near(r.PixelAt(50, 50), {228, 100, 100, 255}));
    EXPECT_LT(r.PixelAt(0, 0).r, 10);
    const Color32 ramp = r.PixelAt(50, 12);
    EXPECT_GT(ramp.r, 70);
    EXPECT_LT(ramp.r, 130);

    layer.SetEnabled(false);
    app.Frame(1.0F / 60);
    EXPECT_TRUE(Near(r.PixelAt(50, 50), GREY));
    EXPECT_TRUE(Near(r.PixelAt(0, 0), GREY));
}

TEST_F(RenderingTest, StillTextIsLaidOutOnceAndTintedWithoutRelayout)
{
    SceneObject& object = app.Scenes().ActiveScene().CreateObject("Label");
    auto& text = object.AddComponent<TextRenderer>();
    text.SetText("Héllo wörld, wrapped");
    text.SetWrapWidth(60);
    text.pixelsPerUnit = 10.0F;
    app.Frame(1.0F / 60);
    const uint64_t layouts = TextRenderer::LayoutCount();
    const glm::ivec2 size = text.PixelSize();
    EXPECT_LE(size.x, 60);
    EXPECT_GT(size.y, 30); // at least two lines
    text.color = {1, 0, 0, 1};
    app.Frame(1.0F / 60);
    app.Frame(1.0F / 60);
    EXPECT_EQ(TextRenderer::LayoutCount(), layouts);
    text.SetText("Other");
    app.Frame(1.0F / 60);
    EXPECT_EQ(TextRenderer::LayoutCount(), layouts + 1);
}

TEST(LetterboxTest, ALogicalSizeIsCentredInTheOutputAndReadBackWhole)
{
    ApplicationSettings settings = Testing::OffscreenSettings(200, 100);
    settings.logicalWidth = 100;
    settings.logicalHeight = 100;
    Application app(settings);
    SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
    cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    SceneObject& object = app.Scenes().ActiveScene().CreateObject("Red");
    object.GetTransform().SetLocalScale({100, 100, 1});
    std::vector<uint32_t> red(1, PackRgba(RED));
    object.AddComponent<SpriteRenderer>().sprite = Sprite::Whole(app.GetRenderer().CreateTexture(1, 1, red, "red"), 10);
    app.Frame(1.0F / 60);
    const std::vector<uint32_t> pixels = app.GetRenderer().ReadPixels();
    ASSERT_EQ(pixels.size(), 200U * 100U);
    // The 100 x 100 drawing sits in the middle; the bars keep the background.
    EXPECT_EQ(UnpackRgba(pixels[50 * 200 + 100]), RED);
    EXPECT_EQ(UnpackRgba(pixels[50 * 200 + 10]), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(app.GetRenderer().Size(), glm::ivec2(100, 100));
}

TEST_F(RenderingTest, AFrameThatWouldDrawTheSamePictureLeavesTheLastOneOnScreen)
{
    app.SetSkippingUnchangedFrames(true);
    SpriteRenderer& sprite = AddSprite("Red", RED, {0, 0, 0});
    Renderer& r = app.GetRenderer();
    auto frame = [&] { app.Frame(1.0F / 60); };

    frame();
    ASSERT_EQ(app.FramesDrawn(), 1U);
    frame();
    frame();
    EXPECT_EQ(app.FramesDrawn(), 1U) << "nothing changed";
    EXPECT_EQ(app.UnchangedFrames(), 2);
    EXPECT_TRUE(Near(r.PixelAt(50, 50), RED)) << "the picture stays as it was drawn";

    // Each kind of change draws again: a move, new pixels in the same texture, another texture in the same place,
    // the background.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { sprite.Object().GetTransform().SetLocalPosition({1, 0, 0}); }},
        {"repainted", [&] { sprite.sprite->texture->Update(std::vector<uint32_t>(100, PackRgba(BLUE))); }},
        {"another texture", [&] { sprite.sprite = Solid(r, GREEN); }},
        {"background", [&] { camera->backgroundColor = {0.5F, 0, 0, 1}; }},
    };
    uint64_t drawn = app.FramesDrawn();
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        change();
        frame();
        EXPECT_EQ(app.FramesDrawn(), ++drawn);
        EXPECT_EQ(app.UnchangedFrames(), 0);
        frame();
        EXPECT_EQ(app.FramesDrawn(), drawn);
    }
    EXPECT_TRUE(Near(r.PixelAt(60, 50), GREEN));

    // A program that steps its own frames draws every one of them.
    app.SetSkippingUnchangedFrames(false);
    frame();
    frame();
    EXPECT_EQ(app.FramesDrawn(), drawn + 2);
}

TEST_F(RenderingTest, AFrameThatDrawsOnlyWhatMovedLeavesThePictureAFullDrawingWouldMake)
{
    app.SetSkippingUnchangedFrames(true);
    AddSprite("Back", BLUE, {0, 0, 0}, 0);
    SpriteRenderer& moving = AddSprite("Moving", RED, {-2, 0, 0}, 1);
    // Around it, what the rectangle drawn again leaves out or cuts: a far sprite, a turned one that overlaps the
    // moving one's place and one over it.
    AddSprite("Far", GREEN, {3.5F, 3.5F, 0}, 2);
    AddSprite("Turned", GREEN, {-1.2F, -0.6F, 0}, 2).Object().GetTransform().SetLocalEulerDegrees({0, 0, 30});
    AddSprite("Over", BLUE, {-2.3F, 0.2F, 0}, 3).Object().GetTransform().SetLocalScale({0.3F, 0.3F, 1});
    app.Frame(1.0F / 60);

    // Sub-pixel steps, a colour and a texture's new pixels: each frame draws only around what changed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { moving.Object().GetTransform().SetLocalPosition({-1.37F, 0.4F, 0}); }},
        {"moved back", [&] { moving.Object().GetTransform().SetLocalPosition({-2.0F, 0, 0}); }},
        {"tinted", [&] { moving.color = {0.5F, 1.0F, 1.0F, 1.0F}; }},
        {"repainted", [&] { moving.sprite->texture->Update(std::vector<uint32_t>(100, PackRgba(GREEN))); }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        change();
        ExpectAFullDrawingToMatchThePartlyDrawnFrame();
    }
}

TEST_F(RenderingTest, APictureDrawnScaledShowsTheSamePixelsOnceItsScaledCopyIsKept)
{
    // A smooth picture with translucent parts, drawn at sizes of no whole ratio to its own.
    constexpr int SIZE = 41;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            pixels.push_back(PackRgba({static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6),
                                       static_cast<uint8_t>((x * y) % 256), static_cast<uint8_t>(255 - x * 3)}));
        }
    }
    const std::shared_ptr<Texture> gradient = app.GetRenderer().CreateTexture(SIZE, SIZE, pixels, "gradient");
    AddSprite("Back", RED, {0.3F, -0.2F, 0}, 0).sprite = Sprite::Whole(gradient, 6.3F);
    // And a rectangle of it, as a sheet's cell or a slice is drawn, which the library draws its own way.
    auto cell = std::make_shared<Sprite>(*Sprite::Whole(gradient, 7.1F));
    cell->rect = {5.0F, 7.0F, 29.0F, 23.0F};
    AddSprite("Cell", RED, {2.9F, 2.9F, 0}, 0).sprite = cell;
    SpriteRenderer& moving = AddSprite("Moving", BLUE, {-2, 0, 0}, 1);
    Renderer& r = app.GetRenderer();

    // The first frame has the library scale the picture; the ones after it draw the copy scaled once.
    app.Frame(1.0F / 60);
    const std::vector<uint32_t> scaledByTheLibrary = r.ReadPixels();
    app.Frame(1.0F / 60);
    app.Frame(1.0F / 60);
    EXPECT_TRUE(r.ReadPixels() == scaledByTheLibrary);

    // A rectangle drawn again over the copy leaves what a full drawing makes, sub-pixel steps included.
    app.SetSkippingUnchangedFrames(true);
    for (const float x : {-1.37F, -0.81F, 0.45F})
    {
        SCOPED_TRACE(x);
        moving.Object().GetTransform().SetLocalPosition({x, 0.4F, 0});
        ExpectAFullDrawingToMatchThePartlyDrawnFrame();
    }
}
