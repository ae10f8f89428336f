// Every grant raises an "Acquire" objective event, so a collection pays for the walk over the player's live
// objectives: here thirty that count every acquisition and thirty that count one thing each.

#include <string>

#include <benchmark/benchmark.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Text/StringId.h"
#include "NullInventoryStorage.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace
{

using namespace Core;

// Times three currency grants while sixty objectives listen for acquisitions. QuestLog registers
// the objective definitions, gives the player one inventory row for each, and lets the objective
// system load itself from those rows. The inventory and the objective system point at each other,
// so a grant can reach the objectives. All of that happens once, and the timed loop only grants.
constexpr std::int64_t PLAYER = 7;
constexpr std::int32_t RESOURCE = GetID("Resource");
constexpr std::int32_t OBJECTIVE = GetID("Objective");

struct QuestLog
{
    // The services hold raw pointers to sibling members, so a QuestLog has to stay where it was
    // built; a copy would still point into the old one.
    QuestLog()
        : gameData(std::make_shared<Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<DataRef<Data::IGameData>>(gameData)),
          inventory(dataCenter, std::make_shared<Benchmarks::NullInventoryStorage>()),
          conditions(ConditionLibrary::Services{reference.get(), nullptr}),
          objectives(&dataCenter, ObjectiveSystem::Services{&conditions, reference.get(), nullptr, &inventory})
    {
        Data::DataFromFileResult result;
        auto tuning = std::make_shared<Data::GlobalData>();
        tuning->SetName("Global");
        result.resourceByNameByType[&Data::GlobalData::StaticType()]["Global"] = tuning;
        auto grant = std::make_shared<Data::ObtainablesDefinition>();
        grant->SetName("NewPlayer");
        result.resourceByNameByType[&Data::ObtainablesDefinition::StaticType()]["NewPlayer"] = grant;
        for (int i = 0; i < 60; ++i)
        {
            auto objective = std::make_shared<Data::ObjectiveDefinition>();
            objective->SetName("Objective" + std::to_string(i));
            objective->type.Set("Acquire");
            // Far out of reach: an iteration grants 3 times 40, or 120, so even an objective that
            // adds up every amount needs over eight million iterations to get there.
            objective->targetNumber = 1'000'000'000;
            if (i % 2 == 1)
            {
                // For odd i, i % 6 is 1, 3 or 5, which gives ten objectives to each of those
                // currencies. The loop grants Currency0 to Currency2, so Currency1 is the one
                // granted currency that these name.
                objective->subType = GetID("Currency" + std::to_string(i % 6));
            }
            result.resourceByNameByType[&Data::ObjectiveDefinition::StaticType()][objective->name.str()] = objective;
            result.resourceByIdByType[&Data::ObjectiveDefinition::StaticType()][objective->id] = objective;
        }
        gameData->Merge(std::move(result));

        InventoryCollaborators collaborators;
        collaborators.gameDataRef = reference;
        // Set here and not in the initialiser list, because the objective system takes the
        // inventory in its own constructor and so comes second.
        collaborators.objectiveSystem = &objectives;
        inventory.SetCollaborators(collaborators);
        inventory.LoadSession(PLAYER, std::make_shared<BoostMap>(), {});
        const InventoryContext scope = inventory.GetContext();
        for (int i = 0; i < 60; ++i)
        {
            // Rows are built by hand and enter through ReconcileAdd, each with a generated id. The
            // subtype is the string id of a definition name registered above, so the two loops
            // must keep the same names and count.
            auto row = std::make_shared<Storage::InventoryInstance>();
            row->id = inventory.GenerateUniqueID();
            row->playerId = PLAYER;
            row->type = OBJECTIVE;
            row->subType = GetID("Objective" + std::to_string(i));
            inventory.ReconcileAdd(row);
        }
        // Has to follow the loop, since it reads the rows that the loop put in.
        objectives.LoadFromInventory(inventory);
    }

    std::shared_ptr<Data::GameData> gameData;
    std::shared_ptr<DataRef<Data::IGameData>> reference;
    DataCenter dataCenter;
    InventoryManager inventory;
    ConditionLibrary conditions;
    ObjectiveSystem objectives;
};

void BM_CollectionWithLiveObjectives(benchmark::State& state)
{
    QuestLog log;
    ContextContainer context;
    for (auto _ : state)
    {
        // Closes at the end of each iteration, so its closing work is timed with the three grants.
        const InventoryContext scope = log.inventory.GetContext();
        for (int currency = 0; currency < 3; ++currency)
        {
            Data::Obtainable income(RESOURCE, GetID("Currency" + std::to_string(currency)), 40);
            log.inventory.Add(income, context);
        }
    }
}
BENCHMARK(BM_CollectionWithLiveObjectives);

} // namespace
