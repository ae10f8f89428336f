// The cost of rebuilding a list of 200 items: clearing it, cloning and mapping every item (a sprite, a label
// and a model context each), then the frame that lays them out on a grid and draws them. The refresh variant maps
// a list of the same length again, which clones nothing.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchUi.h"

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Collections/UICollection.h"

namespace
{

// Three benchmarks share one fixture, which builds an offscreen UI with a switched-off item
// template and 200 names. Each constructs its own world before its timed loop, so set-up is not
// counted. Map hands the names to the collection, and the frame after it brings layout and drawing
// into the same iteration. The loops repeat clear, map and frame, or map and frame, or the frame
// alone, whose time is the share of the other two that is not mapping.
constexpr int ITEMS = 200;

struct ListWorld
{
    ListWorld() : app(Bench::OffscreenUiSettings())
    {
        const Bench::UiRoot ui = Bench::MakeUiRoot(app);
        Engine::SceneObject& root = *ui.root;

        Engine::SceneObject& list = root.CreateChild("List");
        list.AddComponent<Engine::UIGrid>();
        Engine::SceneObject& item = list.CreateChild("Item");
        item.AddComponent<Engine::UISprite>().SetDimensions(200.0F, 36.0F);
        item.AddComponent<EngineLib::ModelContext>();
        item.CreateChild("Name").AddComponent<Engine::UILabel>().SetText("Item");
        collection = &list.AddComponent<Scripts::UICollection>();
        collection->m_template = item.GetHandle();
        // The template is itself a child of the list, so it is switched off to keep it from
        // showing as a row.
        item.SetActive(false);
        app.Frame(1.0F / 60.0F);

        for (int i = 0; i < ITEMS; ++i)
        {
            names.push_back("Item " + std::to_string(i));
        }
    }

    void Map()
    {
        collection->Generate<std::string>(names,
                                          [](const std::string& name, Engine::SceneObject& item, int index)
                                          {
                                              // Used without a null check, because the template
                                              // was given its ModelContext in the constructor.
                                              auto* context = item.GetComponent<EngineLib::ModelContext>();
                                              context->SetValue("Name", Core::Value(name));
                                              context->SetValue("Index", Core::Value(index));
                                          });
    }

    Engine::Application app;
    Scripts::UICollection* collection = nullptr;
    std::vector<std::string> names;
};

void BM_RebuildCollectionOf200(benchmark::State& state)
{
    ListWorld world;
    for (auto _ : state)
    {
        // Without this the list would keep its length and Map would measure the refresh instead.
        world.collection->Clear();
        world.Map();
        world.app.Frame(1.0F / 60.0F);
    }
    // Checked after the loop, so it adds nothing to the timings.
    if (world.collection->Length() != ITEMS)
    {
        state.SkipWithError("the list was not rebuilt whole");
    }
}
BENCHMARK(BM_RebuildCollectionOf200)->Unit(benchmark::kMillisecond);

void BM_RefreshCollectionOf200(benchmark::State& state)
{
    ListWorld world;
    // The cloning happens here, untimed.
    world.Map();
    world.app.Frame(1.0F / 60.0F);
    for (auto _ : state)
    {
        // The names never change, so item 7 is given "Item 7" and 7 again.
        world.Map();
        world.app.Frame(1.0F / 60.0F);
    }
}
BENCHMARK(BM_RefreshCollectionOf200)->Unit(benchmark::kMillisecond);

void BM_FrameWithAShownCollectionOf200(benchmark::State& state)
{
    ListWorld world;
    world.Map();
    world.app.Frame(1.0F / 60.0F);
    for (auto _ : state)
    {
        world.app.Frame(1.0F / 60.0F);
    }
}
BENCHMARK(BM_FrameWithAShownCollectionOf200)->Unit(benchmark::kMillisecond);

} // namespace
