// The inventory in the village: a collection grants a few currencies inside one save scope, a purchase pays a
// short list of costs, and a reconciliation walks every row in inventory order. A player holds about 2,000 rows.

#include <benchmark/benchmark.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Text/StringId.h"
#include "NullInventoryStorage.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace
{

using namespace Core;

// Times a grant-and-pay round, a full read of the rows and a session load on one InventoryManager
// whose store discards everything. Village does the set-up outside the timed loops: it merges a
// minimal set of game data, loads an empty session and adds one material per requested row. Each
// benchmark then keeps using that same inventory, so an iteration starts from whatever the
// previous one left behind.
constexpr std::int64_t PLAYER = 7;
constexpr std::int32_t RESOURCE = GetID("Resource");
constexpr std::int32_t MATERIAL = GetID("Material");

struct Village
{
    explicit Village(int rows)
        : gameData(std::make_shared<Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<DataRef<Data::IGameData>>(gameData)),
          inventory(dataCenter, std::make_shared<Benchmarks::NullInventoryStorage>())
    {
        // Definitions are keyed by type, then by name. Both entries carry nothing but their names,
        // and they are merged before LoadSession so that they are in place when the session loads.
        Data::DataFromFileResult result;
        auto tuning = std::make_shared<Data::GlobalData>();
        tuning->SetName("Global");
        result.resourceByNameByType[&Data::GlobalData::StaticType()]["Global"] = tuning;
        auto grant = std::make_shared<Data::ObtainablesDefinition>();
        grant->SetName("NewPlayer");
        result.resourceByNameByType[&Data::ObtainablesDefinition::StaticType()]["NewPlayer"] = grant;
        gameData->Merge(std::move(result));

        InventoryCollaborators collaborators;
        collaborators.gameDataRef = reference;
        inventory.SetCollaborators(collaborators);
        inventory.LoadSession(PLAYER, std::make_shared<BoostMap>(), {});
        ContextContainer context;
        // Held to the end of the constructor, so all the grants below fall inside one scope, which
        // closes before any timing starts.
        const InventoryContext scope = inventory.GetContext();
        for (int i = 0; i < rows; ++i)
        {
            // Every row gets a name of its own: 2,000 rows run from Material0 to Material1999,
            // with 50 of each.
            Data::Obtainable material(MATERIAL, GetID("Material" + std::to_string(i)), 50);
            inventory.Add(material, context);
        }
    }

    // Members are built in this order: the reference needs gameData, and the inventory is handed
    // dataCenter, so each must stay below what it uses.
    std::shared_ptr<Data::GameData> gameData;
    std::shared_ptr<DataRef<Data::IGameData>> reference;
    DataCenter dataCenter;
    InventoryManager inventory;
};

void BM_CollectAndPurchase(benchmark::State& state)
{
    Village village(static_cast<int>(state.range(0)));
    ContextContainer context;
    // Gold is listed twice on purpose of the data shape: 30 and 10 add up to the 40 that each
    // iteration grants before it pays.
    const std::vector<Data::Obtainable> costs{Data::Obtainable(RESOURCE, GetID("Gold"), 30),
                                              Data::Obtainable(MATERIAL, GetID("Material3"), 2),
                                              Data::Obtainable(RESOURCE, GetID("Gold"), 10)};
    for (auto _ : state)
    {
        {
            // The inner braces close the scope before Pay runs, so the work done on closing it is
            // timed, and the purchase is not part of the grants' scope.
            const InventoryContext scope = village.inventory.GetContext();
            for (const char* currency : {"Gold", "Gems", "Wood"})
            {
                Data::Obtainable income(RESOURCE, GetID(currency), 40);
                village.inventory.Add(income, context);
            }
        }
        benchmark::DoNotOptimize(village.inventory.Pay(costs, context));
    }
}
BENCHMARK(BM_CollectAndPurchase)->Arg(2000);

void BM_WalkEveryRow(benchmark::State& state)
{
    Village village(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(village.inventory.GetInstances());
    }
}
BENCHMARK(BM_WalkEveryRow)->Arg(2000)->Arg(20000);

void BM_LoadRows(benchmark::State& state)
{
    Village village(static_cast<int>(state.range(0)));
    // Taken once before the loop, so the timing covers loading these rows and making a fresh
    // BoostMap, not collecting them.
    const InventoryRows rows = village.inventory.GetInstances();
    for (auto _ : state)
    {
        village.inventory.LoadSession(PLAYER, std::make_shared<BoostMap>(), rows);
    }
}
BENCHMARK(BM_LoadRows)->Arg(2000);

} // namespace
