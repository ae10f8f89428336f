// The bag on 500 monsters: how long it takes to open, from the push until the list shows every one of them, and
// what a frame of scrolling that list costs. At 9 by 16 pixels the software rasteriser has next to nothing to
// fill, so the scrolling frames are the client's own work, the figure the 4 ms goal applies to.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchClient.h"
#include "BenchWalk.h"

#include "CoreLib/Context/ContextContainer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIScrollView.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/Inventory/InventoryScreen.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"

namespace
{

using Bench::BenchClient;
using Bench::FRAME_SECONDS;
using Bench::ThreadMilliseconds;

constexpr int ITEMS = 500;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Percentile99(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() * 99 / 100];
}

std::size_t OwnedMonsters()
{
    const auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    const auto units = session != nullptr ? session->units.Value() : nullptr;
    return units != nullptr ? units->size() : 0;
}

/// Grants monsters until the player owns `count` of them, and lets the session's lists catch up.
void OwnMonsters(BenchClient& client, int count)
{
    auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    Core::ContextContainer context;
    {
        const Core::InventoryContext scope(*inventory);
        // Each monster is a row of its own.
        for (auto i = static_cast<int>(OwnedMonsters()); i < count; ++i)
        {
            Core::Data::Obtainable monster;
            monster.type = Core::GetID("Entity");
            monster.subType = Core::GetID("Sproutling");
            monster.amount = 1;
            inventory->Add(monster, context);
        }
    }
    // As the client's own grants do, the session's lists are rebuilt once the rows are in.
    static_cast<void>(Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->UpdateInventoryScriptables());
    for (int frame = 0; frame < 120; ++frame)
    {
        client.App().Frame(FRAME_SECONDS);
    }
}

Scripts::IScreenStack& DefaultLayer()
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    return *screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME);
}

/// The bag on top, or null.
Scripts::InventoryScreen* Bag()
{
    return dynamic_cast<Scripts::InventoryScreen*>(DefaultLayer().GetTop());
}

/// Items of the bag's list that show an item.
int ShownItems(Scripts::InventoryScreen& bag)
{
    Scripts::UICollection* list = bag.m_itemsCollection.Get();
    int shown = 0;
    for (int i = 0; list != nullptr && i < list->Length(); ++i)
    {
        shown += (*list)[i] != nullptr && (*list)[i]->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

/// Runs frames until the bag lists every monster; false when it never did.
bool RunUntilListed(BenchClient& client)
{
    for (int frame = 0; frame < Bench::FRAME_LIMIT; ++frame)
    {
        Scripts::InventoryScreen* bag = Bag();
        if (bag != nullptr && ShownItems(*bag) >= ITEMS)
        {
            return true;
        }
        client.App().Frame(FRAME_SECONDS);
    }
    return false;
}

void BM_OpenInventoryOn500Items(benchmark::State& state)
{
    BenchClient client("inventory-open", 9);
    if (!Bench::RunToVillagePastFirstWalk(client))
    {
        state.SkipWithError("the village never took input");
        return;
    }
    OwnMonsters(client, ITEMS);
    for (auto _ : state)
    {
        const auto start = Clock::now();
        DefaultLayer().PushScreen(std::string("InventoryScreen"));
        const bool listed = RunUntilListed(client);
        state.SetIterationTime(Milliseconds(start) / 1000.0);
        if (!listed)
        {
            state.SkipWithError("the bag never listed every monster");
            return;
        }
        DefaultLayer().PopScreen();
        for (int frame = 0; frame < 60; ++frame)
        {
            client.App().Frame(FRAME_SECONDS);
        }
    }
}
BENCHMARK(BM_OpenInventoryOn500Items)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One frame of the bag's list scrolled by a steady amount, down to its end and up again, at the client's own
// size and at 9 by 16 pixels.
void BM_ScrollInventoryOf500Items(benchmark::State& state)
{
    BenchClient client("inventory-scroll", static_cast<int>(state.range(0)));
    if (!Bench::RunToVillagePastFirstWalk(client))
    {
        state.SkipWithError("the village never took input");
        return;
    }
    OwnMonsters(client, ITEMS);
    DefaultLayer().PushScreen(std::string("InventoryScreen"));
    Scripts::InventoryScreen* bag = RunUntilListed(client) ? Bag() : nullptr;
    Scripts::UICollection* list = bag != nullptr ? bag->m_itemsCollection.Get() : nullptr;
    Engine::UIScrollView* view =
        list != nullptr ? list->Object().GetComponentInParent<Engine::UIScrollView>() : nullptr;
    if (view == nullptr)
    {
        state.SkipWithError("the bag has no scrolling list");
        return;
    }
    std::vector<double> milliseconds;
    std::vector<double> processor;
    float step = 40.0F;
    int frame = 0;
    for (auto _ : state)
    {
        // 125 lines of 110 units: 300 frames of 40 take the list to its end and back.
        if (++frame % 300 == 0)
        {
            step = -step;
        }
        view->MoveRelative({0.0F, step});
        const auto start = Clock::now();
        const double startProcessor = ThreadMilliseconds();
        client.App().Frame(FRAME_SECONDS);
        milliseconds.push_back(Milliseconds(start));
        processor.push_back(ThreadMilliseconds() - startProcessor);
    }
    state.counters["p99_ms"] = Percentile99(milliseconds);
    state.counters["max_ms"] = milliseconds.back();
    state.counters["cpu_p99_ms"] = Percentile99(processor);
}
BENCHMARK(BM_ScrollInventoryOf500Items)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
