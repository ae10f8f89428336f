// The conversions as screens use them: a list of 200 entities, each with its equipment, stats and level bonuses,
// turned into display dictionaries; and the session's rebuild of every inventory-derived value, which runs after
// every change of the inventory, over 2,000 rows: currencies and materials, objectives, scrolls, choice boxes and
// the new player's hero with its equipment.

#include <benchmark/benchmark.h>

#include "CoreLib/Context/Consts.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace
{

using ModelBinding::ToModeContextConversions;

void ConvertTwoHundredEntities(benchmark::State& state)
{
    Testing::ConversionWorld world;
    world.Package("Hero", {{"aesthetic", "Hero"}, {"locDescId", "HERO_TEXT"}});
    world.Package("Sword", {{"aesthetic", "Coin"}});
    world.Package("Health", {{"aesthetic", "Stat"}, {"locDescId", "HEALTH_LINE"}});
    world.Package("Hands", {{"aesthetic", "Slot"}});
    world.entities.world.StartNewPlayer();
    Core::ContextContainer root;
    std::vector<std::shared_ptr<Core::EntityInstance>> party;
    for (std::int64_t i = 0; i < 200; ++i)
    {
        party.push_back(world.entities.manager->CreateEntityInstance(Core::GetID("Hero"), i + 1, 3, root, 1, nullptr));
    }
    world.Wait(ToModeContextConversions::ToModelContext(party));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world.Wait(ToModeContextConversions::ToModelContext(party)));
    }
    for (const auto& entity : party)
    {
        entity->Release();
    }
}
BENCHMARK(ConvertTwoHundredEntities)->Unit(benchmark::kMillisecond);

void RebuildInventoryViewsOverTwoThousandRows(benchmark::State& state)
{
    Testing::ConversionWorld world;
    world.entities.world.StartNewPlayer();
    for (std::int32_t kind = 0; kind < 1000; ++kind)
    {
        world.entities.world.GiveRows(Testing::InventoryWorld::RESOURCE, Core::GetID("Goods" + std::to_string(kind)),
                                      {kind + 1});
    }
    for (const std::int32_t type :
         {Core::Data::Consts::Objective, Core::Data::Consts::Scroll, Core::Data::Consts::ChoiceBox})
    {
        for (std::int32_t kind = 0; kind < 333; ++kind)
        {
            world.entities.world.GiveRows(type, Core::GetID("Thing" + std::to_string(kind)), {1});
        }
    }
    // Every objective is a quest's, with its definition, so the filter reads each row's stored data.
    auto quest = std::make_shared<Core::Storage::ObjectiveStoredData>();
    quest->managerId = Core::Data::Consts::Quest;
    for (std::int32_t kind = 0; kind < 333; ++kind)
    {
        world.entities.world.data.Add<Core::Data::ObjectiveDefinition>("Thing" + std::to_string(kind))->targetNumber =
            5;
    }
    for (const auto& row : world.entities.world.inventory.GetInstances(Core::Data::Consts::Objective))
    {
        row->SetMetaData(quest);
    }
    state.counters["rows"] = static_cast<double>(world.entities.world.inventory.GetInstances().size());
    world.Wait(world.session->UpdateInventoryScriptables());
    for (auto _ : state)
    {
        world.Wait(world.session->UpdateInventoryScriptables());
    }
}
BENCHMARK(RebuildInventoryViewsOverTwoThousandRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
