// The statuses of a unit in combat: every turn raises a few named events on its container, most of which find
// a handful of statuses to count down or run. Adding and removing a status happens every few turns.

#include <benchmark/benchmark.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/IActionLibrary.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Statuses/StatusContainer.h"

namespace
{

using namespace Core;

// Every rule's action does nothing: the cost measured is the container's and the rules system's.
class NoActions : public Actions::IActionLibrary
{
public:
    // An empty map is enough here, because RunAction ignores the name it is given and "NoAction"
    // needs no entry.
    Actions::ActionMap GetActions() const override { return {}; }
    void RunAction(std::string_view, const Actions::ActionArgument&, ContextContainer&) override {}
};

// Prepares eight status definitions, the game data that holds them and a rules system whose
// actions do nothing. The statuses vary in event and cooldown so that one raised event meets
// several cases in the container.
struct Setup
{
    Setup()
    {
        gameData = std::make_shared<Data::GameData>(nullptr, std::vector<std::string>{});
        Data::DataFromFileResult result;
        const Fields::TypeInfo* kind = &Data::StatusDefinition::StaticType();
        for (int i = 0; i < 8; ++i)
        {
            auto status = std::make_shared<Data::StatusDefinition>();
            status->SetName("Status" + std::to_string(i));
            // Status0, 2, 4 and 6 run their rule on OnTurn and the odd ones on EndTurn, so each of
            // the two events has four rules to run.
            status->ruleEvent = RecordText(i % 2 == 0 ? "OnTurn" : "EndTurn");
            status->cooldownEvent = RecordText("OnTurn");
            // Gives 0, 1, 2, 0, 1, 2, 0, 1: three statuses have no cooldown, three have 1 and two
            // have 2.
            status->cooldown = i % 3;
            status->removeEvent = RecordText("EndTurn");
            status->duration = 1000000;
            status->tags = {"Buff"};
            auto rule = std::make_shared<Data::RuleDefinition>();
            rule->SetName("Tick");
            rule->function = RecordText("NoAction");
            status->rules.push_back(rule);
            result.resourceByNameByType[kind][status->name.str()] = status;
            result.resourceByIdByType[kind][status->id] = status;
            definitions.push_back(status);
        }
        gameData->Merge(std::move(result));
        systems.RegisterSystem<Data::IGameData>(gameData, false);
        // No condition library is passed, which fits as long as the rules above carry no
        // condition. A gated rule added here would need one.
        rules = std::make_shared<RulesSystem>(&actions, nullptr);
        systems.RegisterSystem<IRulesSystem>(rules, false);
    }

    // The rules system keeps a raw pointer to this member, so it is declared before rules and
    // destroyed after it.
    NoActions actions;
    Systems::GameSystems systems;
    std::shared_ptr<Data::GameData> gameData;
    std::shared_ptr<RulesSystem> rules;
    // Keeps the definitions in order, so the benchmarks can add them without a lookup by name.
    std::vector<std::shared_ptr<Data::StatusDefinition>> definitions;
};

void StatusTurnEvents(benchmark::State& state)
{
    Setup setup;
    StatusContainer statuses;
    ContextContainer context;
    for (const auto& definition : setup.definitions)
    {
        statuses.AddStatus(*definition, context, setup.systems);
    }
    for (auto _ : state)
    {
        statuses.Event("OnTurn", context, setup.systems);
        statuses.Event("EndTurn", context, setup.systems);
        // No status uses this name, so it times an event that finds nothing to do.
        statuses.Event("Nothing", context, setup.systems);
    }
    // Three events are raised per iteration, so the rate reads as events and not as turns.
    state.SetItemsProcessed(state.iterations() * 3);
    statuses.Clear();
}
BENCHMARK(StatusTurnEvents);

void StatusAddAndRemove(benchmark::State& state)
{
    Setup setup;
    StatusContainer statuses;
    ContextContainer context;
    for (auto _ : state)
    {
        // Status0 has no cooldown. The returned pointer keeps the status alive while Remove works
        // on it by reference.
        const StatusPtr status = statuses.AddStatus(*setup.definitions[0], context, setup.systems);
        statuses.Remove(*status, setup.systems);
        // Sweeps after each removal, so removed statuses don't pile up from one iteration to the
        // next.
        statuses.ClearDeletedStatuses();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StatusAddAndRemove);

} // namespace
