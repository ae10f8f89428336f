// Reconciling the player's rows with the server's: a village of 2,000 rows is the usual size, 20,000 the
// largest. Each step alternates between two server answers, one that changes every tenth value and drops a row
// halfway, one that brings both back, so every step takes over values and walks the rows past the gap by id.

#include <benchmark/benchmark.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Text/StringId.h"
#include "NullInventoryStorage.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Economy/InventoryReconciliation.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace
{

using namespace Core;

constexpr std::int64_t PLAYER = 7;
constexpr std::int32_t MATERIAL = GetID("Material");

struct Ledger
{
    explicit Ledger(int rows)
        : gameData(std::make_shared<Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<DataRef<Data::IGameData>>(gameData)),
          inventory(dataCenter, std::make_shared<Benchmarks::NullInventoryStorage>())
    {
        Data::DataFromFileResult result;
        auto tuning = std::make_shared<Data::GlobalData>();
        tuning->SetName("Global");
        tuning->globalVariables["TrustThreshold"] = "1000000000";
        tuning->mistrustByType[MATERIAL] = 1;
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
        const InventoryContext scope = inventory.GetContext();
        for (int i = 0; i < rows; ++i)
        {
            Data::Obtainable material(MATERIAL, GetID("Material" + std::to_string(i)), 50);
            inventory.Add(material, context);
        }
    }

    InventoryRows Copy(bool changed) const
    {
        InventoryRows rows;
        const InventoryRows local = inventory.GetInstances();
        for (std::size_t i = 0; i < local.size(); ++i)
        {
            if (changed && i == local.size() / 2)
            {
                continue;
            }
            auto row = std::make_shared<Storage::InventoryInstance>(*local[i]);
            if (changed && i % 10 == 0 && row->type == MATERIAL)
            {
                row->value += 1;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::shared_ptr<Data::GameData> gameData;
    std::shared_ptr<DataRef<Data::IGameData>> reference;
    DataCenter dataCenter;
    InventoryManager inventory;
};

void BM_ReconcileInventory(benchmark::State& state)
{
    Ledger ledger(static_cast<int>(state.range(0)));
    const InventoryRows original = ledger.Copy(false);
    const InventoryRows changed = ledger.Copy(true);
    Economy::InventoryReconciliation reconciliation(ledger.inventory, ledger.inventory, *ledger.gameData);
    bool toChanged = true;
    InventoryRows answer;
    for (auto _ : state)
    {
        // The server's rows become the inventory's own when added, so each answer is given as fresh copies. The
        // previous answer goes with the reply it came in, outside the timing: freeing the copies that were only
        // read is the reply's cost, not the reconciliation's.
        state.PauseTiming();
        answer = InventoryRows();
        answer.reserve(original.size());
        for (const InventoryRow& row : toChanged ? changed : original)
        {
            answer.push_back(std::make_shared<Storage::InventoryInstance>(*row));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(reconciliation.ReconcileInventory(answer, false));
        toChanged = !toChanged;
    }
}
BENCHMARK(BM_ReconcileInventory)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
