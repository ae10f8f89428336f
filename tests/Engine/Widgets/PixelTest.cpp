// Pixel checks on the software renderer: what a clipped scroll view shows, and
// a world sprite drawn between the widgets of two panels.

#include <gtest/gtest.h>

#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::Color;
using Engine::Color32;
using Engine::UIPanel;
using Engine::UISprite;

namespace
{
const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};
constexpr Color32 BLACK{0, 0, 0, 255};

Color32 At(Testing::UiStage& stage, const Engine::SceneObject& object, glm::vec2 local)
{
    const glm::vec2 screen = stage.ScreenOf(object, local);
    return stage.app.GetRenderer().PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
}
} // namespace

TEST(PixelTest, ClippedScrollViewShowsOnlyItsWindowAndScrolledContent)
{
    // A window of 100 x 100 over a column of a red, a green and a blue band, 100 high each.
    Testing::UiStage stage;
    Engine::SceneObject& viewObject = stage.root->CreateChild("View");
    UIPanel& panel = viewObject.AddComponent<UIPanel>();
    panel.SetDepth(1);
    panel.clipping = UIPanel::Clipping::Clip;
    panel.clipRegion = {0, 0, 100, 100};
    auto& view = viewObject.AddComponent<Engine::UIScrollView>();
    view.dragEffect = Engine::UIScrollView::DragEffect::None;
    const Color bands[3] = {RED, GREEN, BLUE};
    for (int i = 0; i < 3; ++i)
    {
        UISprite& band = stage.Add<UISprite>("Band", {0, -100.0F * static_cast<float>(i)}, {100, 100}, &viewObject);
        band.color = bands[i];
    }
    stage.Frame();
    EXPECT_EQ(At(stage, viewObject, {0, 0}), (Color32{255, 0, 0, 255}));
    // Below the window the green band is cut away.
    EXPECT_EQ(At(stage, viewObject, {0, -70}), BLACK);

    // Scrolled down by 150: the window shows the green band's lower half and the blue band's top.
    view.MoveRelative({0, 150});
    stage.Frame();
    EXPECT_EQ(At(stage, *stage.root, {0, 30}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(stage, *stage.root, {0, -30}), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(stage, *stage.root, {0, 70}), BLACK);
    EXPECT_EQ(At(stage, *stage.root, {0, -70}), BLACK);
}

TEST(PixelTest, WorldSpriteDrawsAboveOnePanelAndBelowTheNext)
{
    Testing::UiStage stage;
    Engine::SceneObject& lowObject = stage.root->CreateChild("Low");
    UIPanel& low = lowObject.AddComponent<UIPanel>();
    low.SetDepth(10);
    stage.Add<UISprite>("Red", {0, 0}, {200, 200}, &lowObject).color = RED;
    Engine::SceneObject& highObject = stage.root->CreateChild("High");
    highObject.AddComponent<UIPanel>().SetDepth(20);
    stage.Add<UISprite>("Blue", {50, 0}, {100, 200}, &highObject).color = BLUE;

    // A plain world sprite on the UI's layer, ordered just above the low panel.
    Engine::SceneObject& world = stage.root->CreateChild("World Sprite");
    std::vector<uint32_t> white(16 * 16, Engine::PackRgba({255, 255, 255, 255}));
    auto& sprite = world.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = Engine::Sprite::Whole(stage.app.GetRenderer().CreateTexture(16, 16, white, "white"), 0.1F);
    sprite.color = GREEN;
    sprite.orderInLayer = low.RenderQueue() + 1;
    stage.Frame();

    EXPECT_EQ(At(stage, *stage.root, {-60, 0}), (Color32{0, 255, 0, 255})); // the sprite over the red panel
    EXPECT_EQ(At(stage, *stage.root, {60, 0}), (Color32{0, 0, 255, 255}));  // the blue panel over the sprite
    EXPECT_EQ(At(stage, *stage.root, {-90, 90}), (Color32{255, 0, 0, 255}));
}

TEST(PixelTest, PanelAlphaFadesItsWidgetsAndADisabledPanelDrawsNothing)
{
    Testing::UiStage stage;
    Engine::SceneObject& object = stage.root->CreateChild("Faded");
    UIPanel& panel = object.AddComponent<UIPanel>();
    panel.SetDepth(1);
    panel.alpha = 0.5F;
    stage.Add<UISprite>("White", {0, 0}, {100, 100}, &object);
    stage.Frame();
    const Color32 half = At(stage, object, {0, 0});
    EXPECT_NEAR(half.r, 128, 2);
    panel.SetEnabled(false);
    stage.Frame();
    EXPECT_EQ(At(stage, object, {0, 0}), BLACK);
}
