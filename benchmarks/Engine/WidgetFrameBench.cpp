// What a frame of a still screen of widgets costs: it must lay out no text and
// allocate nothing, with the mouse resting over a button.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"

namespace
{
using namespace Engine;

// A layer index, not a mask: the camera's masks need it as a bit, so 1U << 5 gives 32. The root
// object and both masks must agree on it.
constexpr int UI_LAYER = 5;

// The constructor builds the whole widget tree and runs the first frames, so whoever holds a
// Screen starts from one that has already settled.
struct Screen
{
    Screen() : app(Settings())
    {
        SceneObject& root = app.Scenes().ActiveScene().CreateObject("UI Root");
        root.SetLayer(UI_LAYER);
        root.AddComponent<UIRoot>();
        root.AddComponent<UIPanel>();
        SceneObject& cameraObject = root.CreateChild("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 100});
        UICamera& camera = cameraObject.AddComponent<UICamera>();
        camera.GetCamera().cullingMask = 1U << UI_LAYER;
        camera.GetCamera().eventMask = 1U << UI_LAYER;
        camera.GetCamera().clearColor = true;

        // The position is relative to the parent, so a caption at {0, 0} sits on its button or
        // tile. Depth 2 puts the text above the button sprites at depth 1. The label is returned
        // so that a caller can change it further, as the paragraph does with its overflow.
        auto label = [](SceneObject& parent, const std::string& text, glm::vec2 at, glm::vec2 size)
        {
            SceneObject& object = parent.CreateChild("Label");
            object.GetTransform().SetLocalPosition({at, 0});
            UILabel& result = object.AddComponent<UILabel>();
            result.SetDimensions(size.x, size.y);
            result.SetText(text);
            result.SetDepth(2);
            return &result;
        };
        label(root, "[b]Still screen[/b] with [46a0ff]markup[-]", {0, 440}, {500, 50});
        label(root, "A paragraph that wraps over a few lines inside its box, as screens show them.", {0, 360},
              {480, 80})
            ->SetOverflow(UILabel::Overflow::ClampContent);
        // A row of buttons, the mouse over the first.
        for (int i = 0; i < 4; ++i)
        {
            SceneObject& object = root.CreateChild("Button");
            // Steps of 120 from -180 put the four buttons at x = -180, -60, 60 and 180; at 110
            // wide, that leaves gaps of 10.
            object.GetTransform().SetLocalPosition({-180.0F + 120.0F * static_cast<float>(i), 260, 0});
            UISprite& sprite = object.AddComponent<UISprite>();
            sprite.SetDimensions(110, 50);
            sprite.SetDepth(1);
            object.AddComponent<UIButton>();
            label(object, "Button " + std::to_string(i + 1), {0, 0}, {100, 40});
        }
        SceneObject& bar = root.CreateChild("Bar");
        bar.GetTransform().SetLocalPosition({0, 180, 0});
        bar.AddComponent<UISprite>().SetDimensions(400, 20);
        SceneObject& fill = bar.CreateChild("Fill");
        UISprite& fillSprite = fill.AddComponent<UISprite>();
        fillSprite.type = UISprite::SpriteType::Filled;
        fillSprite.SetDimensions(400, 20);
        fillSprite.SetDepth(1);
        UIProgressBar& progress = bar.AddComponent<UIProgressBar>();
        progress.foregroundWidget = fillSprite.HandleAs<UIWidget>();
        progress.SetValue(0.4F);

        // A clipped scroll view of 24 tiles in a grid.
        SceneObject& view = root.CreateChild("View");
        view.GetTransform().SetLocalPosition({0, -150, 0});
        UIPanel& panel = view.AddComponent<UIPanel>();
        panel.SetDepth(1);
        panel.clipping = UIPanel::Clipping::Clip;
        // 24 tiles at 4 to a line make 6 lines, 600 high with cells of 100, against a region 400
        // high, so part of the grid lies outside the clip.
        panel.clipRegion = {0, 0, 480, 400};
        view.AddComponent<UIScrollView>();
        SceneObject& grid = view.CreateChild("Grid");
        grid.GetTransform().SetLocalPosition({-180, 150, 0});
        UIGrid& layout = grid.AddComponent<UIGrid>();
        layout.cellWidth = 120;
        layout.cellHeight = 100;
        layout.maxPerLine = 4;
        for (int i = 0; i < 24; ++i)
        {
            // Unlike the buttons, tiles are given no position of their own: placing them is left
            // to the grid.
            SceneObject& tile = grid.CreateChild("Tile");
            tile.AddComponent<UISprite>().SetDimensions(110, 90);
            tile.AddComponent<UIDragScrollView>();
            tile.AddComponent<UIButton>();
            label(tile, "Item " + std::to_string(i + 1), {0, 0}, {100, 30});
        }
        // The pointer counts from the top left corner. On the 540 by 960 screen the first button,
        // at (-180, 260) from the centre, is at x = 270 - 180 = 90 and y = 480 - 260 = 220. Moving
        // that button or changing the screen size means changing this point too.
        app.GetInput().InjectPointerMove({90, 220});
        // Half a second of frames at 1/60 s each, so that the first text layouts and allocations
        // fall before the benchmark reads its counters.
        for (int i = 0; i < 30; ++i)
        {
            app.Frame(1.0F / 60.0F);
        }
    }

    // Static because it runs in the initializer of app, before the Screen is fully constructed.
    static ApplicationSettings Settings()
    {
        ApplicationSettings settings;
        settings.window = false;
        settings.width = 540;
        settings.height = 960;
        return settings;
    }

    Application app;
};

void StillWidgetScreenFrame(benchmark::State& state)
{
    Screen screen;
    // Both counts are running totals, so they are read after the screen is built and only their
    // growth over the loop is reported.
    const long allocations = Bench::AllocationCount();
    const uint64_t layouts = UILabel::LayoutCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        screen.app.Frame(1.0F / 60.0F);
        ++frames;
    }
    // Dividing as doubles keeps rare events visible: 5 allocations over 1000 frames show as 0.005,
    // where integer division would give 0.
    state.counters["allocations_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(frames);
    state.counters["layouts_per_frame"] =
        static_cast<double>(UILabel::LayoutCount() - layouts) / static_cast<double>(frames);
}
} // namespace

BENCHMARK(StillWidgetScreenFrame)->Unit(benchmark::kMicrosecond);
