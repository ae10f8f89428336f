// A rule run is the unit of every fight: condition set, rule context from the pool, before and after events,
// the work, and child rules. These measure the machinery itself with actions that do almost nothing.

#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/IRuleParticipant.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Rules/RulesSystem.h"

namespace
{

// Measures what the rules system costs around an action, first for a single rule and then for a
// rule with four children. Machinery wires the action library, the condition library and the rules
// system together, and Rule builds the definitions to run. Participant stands in for both source
// and target: it belongs to team 2 and ignores the status events raised on it, so those events
// cost little beyond raising them. Each benchmark prepares one context and runs the same rule in
// it on every iteration.
class Participant : public Core::Object, public Core::Actions::IRuleParticipant
{
public:
    std::uint32_t ParticipantTeam() const override { return 2; }
    void RaiseStatusEvent(std::string_view, Core::ContextContainer&, Core::Systems::IGameSystems&) override {}
};

// The two libraries take the address of systems, which is therefore declared first, and the
// constructor then registers them in it. The rules system gets raw pointers to both libraries, so
// they are declared before it and outlive it.
struct Machinery
{
    Machinery()
        : gameData(std::make_shared<Core::Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<Core::DataRef<Core::Data::IGameData>>(gameData)),
          actions(std::make_shared<Core::Actions::ActionLibrary>(&systems)),
          conditions(
              std::make_shared<Core::ConditionLibrary>(Core::ConditionLibrary::Services{reference.get(), &systems})),
          rules(std::make_shared<Core::RulesSystem>(actions.get(), conditions.get()))
    {
        // Registered under the interface types, so a lookup has to ask for the interface and not
        // for the concrete class.
        systems.RegisterSystem<Core::Actions::IActionLibrary>(actions, false);
        systems.RegisterSystem<Core::IConditionLibrary>(conditions, false);
        systems.RegisterSystem<Core::IRulesSystem>(rules, false);
    }

    Core::Systems::GameSystems systems;
    std::shared_ptr<Core::Data::GameData> gameData;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> reference;
    std::shared_ptr<Core::Actions::ActionLibrary> actions;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::RulesSystem> rules;
};

// Builds a new definition on each call, so the four children of the tree share neither a rule nor
// a condition object.
std::shared_ptr<Core::Data::RuleDefinition> Rule(std::string function, bool gated)
{
    auto rule = std::make_shared<Core::Data::RuleDefinition>();
    // Must come before the next line, which moves the string away; in the other order the name
    // would be read from a moved-from string.
    rule->SetName(function);
    rule->function.Set(std::move(function));
    rule->value = 1.5;
    rule->valueString.Set("Scaled");
    rule->beforeSourceEvents = {"Before"};
    rule->targetEvents = {"After"};
    if (gated)
    {
        // Compares the context's Value with 0. Both benchmarks set it to 2.0, so the gate is open
        // when the loop starts and the rule's work is reached.
        auto condition = std::make_shared<Core::Data::Condition>("Value", "", "GreaterThan", 0);
        rule->condition = std::make_shared<Core::Data::ConditionData>(
            "Gate", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{condition}, false);
    }
    return rule;
}

void BM_RunOneGatedRule(benchmark::State& state)
{
    Machinery machinery;
    const auto rule = Rule("MultiplyValue", true);
    // Requested once before the loop, so taking this outer context from the pool is not part of
    // the timing.
    Core::ContextHandle context = machinery.rules->RequestPooledContext();
    context->Set(Core::Data::Consts::Source, std::make_shared<Participant>());
    context->Set(Core::Data::Consts::Target, std::make_shared<Participant>());
    context->Set(Core::Data::Consts::Value, 2.0);
    for (auto _ : state)
    {
        machinery.rules->Run(*rule, *context);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunOneGatedRule);

// A conditional over four children: five rule runs and their contexts per iteration.
void BM_RunConditionalTree(benchmark::State& state)
{
    Machinery machinery;
    // The parent has no gate, while each of its children has one.
    auto tree = Rule("Conditional", false);
    for (int i = 0; i < 4; ++i)
    {
        tree->rules.push_back(Rule("MultiplyValue", true));
    }
    Core::ContextHandle context = machinery.rules->RequestPooledContext();
    context->Set(Core::Data::Consts::Source, std::make_shared<Participant>());
    context->Set(Core::Data::Consts::Target, std::make_shared<Participant>());
    context->Set(Core::Data::Consts::Value, 2.0);
    for (auto _ : state)
    {
        machinery.rules->Run(*tree, *context);
    }
    // Counts the parent and its four children, so the items per second are per rule and can be set
    // beside those of the single rule.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_RunConditionalTree);

} // namespace
