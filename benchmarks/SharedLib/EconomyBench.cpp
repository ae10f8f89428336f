// Reconciling the player's rows with the server's: a village of 2,000 rows is the usual size, 20,000 the
// largest. Each step alternates between two server answers, one that changes every tenth value and drops a row
// halfway, one that brings both back, so every step takes over values and walks the rows past the gap by id.

#include <benchmark/benchmark.h>

#include <chrono>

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

/// One inventory reconciled again and again with the two server answers in turn.
class Reconciler
{
public:
    explicit Reconciler(int rows)
        : m_ledger(rows), m_original(m_ledger.Copy(false)), m_changed(m_ledger.Copy(true)),
          m_reconciliation(m_ledger.inventory, m_ledger.inventory, *m_ledger.gameData)
    {
    }

    /// The server's rows become the inventory's own when added, so each answer is given as fresh copies. The
    /// previous answer goes with the reply it came in, before the next one: freeing the copies that were only
    /// read is the reply's cost, not the reconciliation's.
    void PrepareAnswer()
    {
        m_answer = InventoryRows();
        m_answer.reserve(m_original.size());
        for (const InventoryRow& row : m_toChanged ? m_changed : m_original)
        {
            m_answer.push_back(std::make_shared<Storage::InventoryInstance>(*row));
        }
    }

    void Reconcile()
    {
        benchmark::DoNotOptimize(m_reconciliation.ReconcileInventory(m_answer, false));
        m_toChanged = !m_toChanged;
    }

    /// One reconciliation of a fresh answer; the seconds it took.
    double TimeOne()
    {
        PrepareAnswer();
        const auto start = std::chrono::steady_clock::now();
        Reconcile();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    Ledger m_ledger;
    InventoryRows m_original;
    InventoryRows m_changed;
    Economy::InventoryReconciliation m_reconciliation;
    InventoryRows m_answer;
    bool m_toChanged = true;
};

void BM_ReconcileInventory(benchmark::State& state)
{
    Reconciler reconciler(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        reconciler.PrepareAnswer();
        state.ResumeTiming();
        reconciler.Reconcile();
    }
}
BENCHMARK(BM_ReconcileInventory)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The growth from the usual size to the largest, both timed turn about in the same run so that they meet the same
// load: each iteration reconciles the 2,000-row inventory nine times and then the 20,000-row one nine times, the
// first call of each untimed.
// `ratio` is the mean time of the large one over the small one's (at most 11 is the aim).
void BM_ReconcileGrowth(benchmark::State& state)
{
    constexpr int CALLS = 8;
    Reconciler small(2000);
    Reconciler large(20000);
    double smallSeconds = 0.0;
    double largeSeconds = 0.0;
    for (auto _ : state)
    {
        // One call of each size first, untimed, brings its rows back into the caches as the separate runs have them.
        small.TimeOne();
        double seconds = 0.0;
        for (int i = 0; i < CALLS; ++i)
        {
            seconds += small.TimeOne();
        }
        smallSeconds += seconds;
        large.TimeOne();
        for (int i = 0; i < CALLS; ++i)
        {
            const double one = large.TimeOne();
            largeSeconds += one;
            seconds += one;
        }
        state.SetIterationTime(seconds);
    }
    const double calls = static_cast<double>(state.iterations()) * CALLS;
    state.counters["small_us"] = smallSeconds / calls * 1e6;
    state.counters["large_us"] = largeSeconds / calls * 1e6;
    state.counters["ratio"] = smallSeconds > 0.0 ? largeSeconds / smallSeconds : 0.0;
}
BENCHMARK(BM_ReconcileGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
