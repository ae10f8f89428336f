// The cost of showing a pooled screen: its push, the two frames until it shows and its pop, against the same
// frames with nothing pushed. The difference is the push's own work.

#include <benchmark/benchmark.h>

#include "BenchUi.h"

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace
{

struct World
{
    World() : app(Bench::OffscreenUiSettings())
    {
        const Bench::UiRoot ui = Bench::MakeUiRoot(app);
        Engine::SceneObject& root = *ui.root;

        // A screen placed under the manager is pooled when the manager is made.
        Engine::SceneObject& screen = root.CreateChild("Shop");
        screen.AddComponent<Engine::UIPanel>();
        screen.AddComponent<EngineLib::ModelContext>();
        screen.AddComponent<Scripts::UIScreen>();
        for (int i = 0; i < 12; ++i)
        {
            Engine::SceneObject& item = screen.CreateChild("Item");
            item.GetTransform().SetLocalPosition({0.0F, static_cast<float>(i * 40), 0.0F});
            item.AddComponent<Engine::UISprite>().SetDimensions(200.0F, 36.0F);
        }
        manager = &root.AddComponent<Scripts::ScreenManager>();
        manager->SetCamera(ui.camera);
        app.Frame(1.0F / 60.0F);
    }

    Engine::Application app;
    Scripts::ScreenManager* manager = nullptr;
};

void BM_PushPooledScreen(benchmark::State& state)
{
    World world;
    Scripts::IScreenStack& layer = *world.manager->GetLayer("");
    for (auto _ : state)
    {
        layer.PushScreen(std::string("Shop"));
        world.app.Frame(1.0F / 60.0F);
        world.app.Frame(1.0F / 60.0F);
        layer.PopScreen();
        world.app.Frame(1.0F / 60.0F);
    }
    if (world.manager->InputBlockCount() != 0 || layer.GetStackCount() != 0)
    {
        state.SkipWithError("a push did not end");
    }
}
BENCHMARK(BM_PushPooledScreen)->Unit(benchmark::kMicrosecond);

void BM_SameFramesWithoutAPush(benchmark::State& state)
{
    World world;
    for (auto _ : state)
    {
        world.app.Frame(1.0F / 60.0F);
        world.app.Frame(1.0F / 60.0F);
        world.app.Frame(1.0F / 60.0F);
    }
}
BENCHMARK(BM_SameFramesWithoutAPush)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
