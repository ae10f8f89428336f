// What a frame of moving sprites costs next to submitting the same quads alone.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/DrawSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Template.h"

namespace
{
constexpr int SPRITES = 1000;

struct Mover : Engine::Component
{
    float phase = 0.0F;
    void OnUpdate() override
    {
        phase += 0.01F;
        // Sine and cosine keep x and y between -4 and 4 however many frames run, so the sprites do
        // not drift away during a long measurement.
        Object().GetTransform().SetLocalPosition({std::sin(phase) * 4.0F, std::cos(phase * 1.3F) * 4.0F, 0.0F});
    }
};

// The scene shared by the benchmarks below: an application without a window, a camera and 1,000
// moving sprites. Each benchmark builds its own, outside its timed loop.
struct Stage
{
    Stage() : app(Settings())
    {
        Engine::SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        cameraObject.AddComponent<Engine::Camera>();
        std::vector<uint32_t> pixels(16 * 16, Engine::PackRgba({200, 120, 40, 255}));
        // Every object gets this one sprite, so a single texture serves all 1,000 quads.
        auto sprite = Engine::Sprite::Whole(app.GetRenderer().CreateTexture(16, 16, pixels, "quad"), 32.0F);
        for (int i = 0; i < SPRITES; ++i)
        {
            Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject("Sprite");
            object.AddComponent<Engine::SpriteRenderer>().sprite = sprite;
            // Starting phases lie one radian apart, which spreads the sprites out. The first
            // object's first update brings its phase to 0.01 and puts it at about (0.04, 4).
            object.AddComponent<Mover>().phase = static_cast<float>(i);
        }
        // Runs one frame before anything is measured. It also produces the draw list that
        // BareGeometryOf1000Quads submits, so that benchmark depends on it.
        app.Frame(1.0F / 60);
    }

    // Static because it is called in the constructor's initialiser list, before app exists.
    static Engine::ApplicationSettings Settings()
    {
        Engine::ApplicationSettings settings;
        settings.window = false;
        settings.width = 540;
        settings.height = 960;
        return settings;
    }

    Engine::Application app;
};

/// A whole frame: 1,000 components move their objects, the scene becomes one
/// sorted draw list and the renderer draws it.
void SceneFrameOf1000MovingSprites(benchmark::State& state)
{
    Stage stage;
    // Counted apart from the timed loop, whose own bookkeeping allocates.
    const long before = Bench::AllocationCount();
    // A fixed 100 frames are averaged: 250 allocations in total would be reported as 2.5 per
    // frame.
    for (int i = 0; i < 100; ++i)
    {
        stage.app.Frame(1.0F / 60);
    }
    state.counters["allocations_per_frame"] = static_cast<double>(Bench::AllocationCount() - before) / 100.0;
    for (auto _ : state)
    {
        stage.app.Frame(1.0F / 60);
    }
    // Counts sprites rather than frames, so the reported rate is sprites per second and compares
    // directly with BareGeometryOf1000Quads.
    state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(SceneFrameOf1000MovingSprites)->Unit(benchmark::kMicrosecond);

/// The same quads drawn by the same renderer with nothing else: clear, one
/// geometry call, present.
void BareGeometryOf1000Quads(benchmark::State& state)
{
    Stage stage;
    // A reference to the list left by the frame in Stage's constructor. No Frame call may come
    // between here and the end of the loop, or the quads submitted could change.
    const Engine::DrawList& quads = stage.app.LastDrawList();
    Engine::Renderer& renderer = stage.app.GetRenderer();
    for (auto _ : state)
    {
        renderer.Clear({0, 0, 0, 1});
        renderer.Submit(quads);
        renderer.Present();
    }
    state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(BareGeometryOf1000Quads)->Unit(benchmark::kMicrosecond);

/// A template of 100 objects, each with a sprite, made into a live subtree.
void InstantiateA100ObjectTemplate(benchmark::State& state)
{
    Stage stage;
    auto sprite = Engine::Sprite::Whole(
        stage.app.GetRenderer().CreateTexture(1, 1, {Engine::PackRgba({255, 255, 255, 255})}, "white"));
    // The root and its 99 children make up the 100 objects. The lambda captures its own copy of
    // the sprite, so it does not depend on the local variable.
    const Engine::Template source{"Panel", [sprite](Engine::SceneObject& root)
                                  {
                                      for (int i = 0; i < 99; ++i)
                                      {
                                          Engine::SceneObject& child = root.CreateChild("Item");
                                          child.AddComponent<Engine::SpriteRenderer>().sprite = sprite;
                                      }
                                  }};
    Engine::Scene& scene = stage.app.Scenes().ActiveScene();
    for (auto _ : state)
    {
        Engine::SceneObject& made = source.Instantiate(scene);
        benchmark::DoNotOptimize(&made);
        // Removal is kept out of the timing but has to happen in every iteration, or the scene
        // would grow by 100 objects each time.
        state.PauseTiming();
        stage.app.Scenes().Destroy(made);
        // No frame runs in this loop, so the end-of-frame work that follows a Destroy is called by
        // hand.
        stage.app.Scenes().RunEndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateA100ObjectTemplate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
