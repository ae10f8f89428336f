/*
 * Runs rules through a real RulesSystem whose action library holds a recording action, and reads
 * from the recorded names which rules got past their conditions. Helper rules carry a single true
 * or false condition and an optional function name. The fixture wires the action and condition
 * libraries to the same systems object. Bad rule data is expected to surface as an exception from
 * Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Data::RuleDefinition;

// Records the names of the rules it runs; may append a rule to a list while it runs.
class Record : public Actions::IAction
{
public:
    void Execute(const Actions::ActionArgument& action, ContextContainer&, Systems::IGameSystems&) override
    {
        ran.push_back(action.Rule()->name.str());
        if (growing != nullptr)
        {
            // Appends to the very list being run, so a run that walked the live list would meet
            // its own additions.
            growing->push_back(growing->front());
        }
    }

    std::vector<std::string> ran;
    Data::DefinitionList<RuleDefinition>* growing = nullptr;
};

class RecordingLibrary : public Actions::ActionLibrary
{
public:
    RecordingLibrary(Systems::IGameSystems* systems, std::shared_ptr<Record> record) : ActionLibrary(systems)
    {
        AddAction("Record", std::move(record));
    }
};

std::shared_ptr<RuleDefinition> Rule(std::string name, std::string function, bool passes = true)
{
    auto rule = std::make_shared<RuleDefinition>();
    rule->SetName(std::move(name));
    // An empty name leaves the function unset, which gives a rule that passes its gate and runs
    // nothing.
    if (!function.empty())
    {
        rule->function.Set(std::move(function));
    }
    auto condition = std::make_shared<Data::Condition>(passes ? "True" : "False", "", "Equal", 1);
    rule->condition = std::make_shared<Data::ConditionData>(
        "Gate", std::vector<Data::DefinitionPtr<Data::Condition>>{condition}, false);
    return rule;
}

class RulesSystemTest : public ::testing::Test
{
protected:
    RulesSystemTest()
        : record(std::make_shared<Record>()), actions(&systems, record),
          conditions(ConditionLibrary::Services{game.reference.get(), &systems}), rules(&actions, &conditions)
    {
    }

    // Declaration order matters: actions and conditions are built from systems, game and record,
    // and rules from those two libraries, so each member must come before its users.
    Systems::GameSystems systems;
    Testing::TestGameData game;
    std::shared_ptr<Record> record;
    RecordingLibrary actions;
    ConditionLibrary conditions;
    RulesSystem rules;
    ContextContainer context;
};

TEST_F(RulesSystemTest, TheConditionGatesTheActionUnlessBypassed)
{
    rules.Run(*Rule("Open", "Record"), context);
    rules.Run(*Rule("Shut", "Record", false), context);
    rules.RunBypassCondition(*Rule("Forced", "Record", false), context);
    rules.Run(*Rule("Idle", ""), context);

    EXPECT_EQ(record->ran, (std::vector<std::string>{"Open", "Forced"}));
}

TEST_F(RulesSystemTest, DataErrorsReachTheCaller)
{
    // Action names are case-sensitive: "record" does not find "Record".
    EXPECT_THROW(rules.Run(*Rule("Unknown", "record"), context), Actions::UnknownActionError);
    auto malformed = Rule("Malformed", "Record");
    auto set = std::make_shared<Data::ConditionData>(*malformed->condition);
    // Without a SucceedOnAny value the set cannot be evaluated, so Run throws before the action is
    // reached.
    set->SucceedOnAny.reset();
    malformed->condition = set;
    EXPECT_THROW(rules.Run(*malformed, context), ConditionDataError);
    EXPECT_TRUE(record->ran.empty());
}

TEST_F(RulesSystemTest, AListRunsOnlyTheRulesItHeldAtTheStart)
{
    Data::DefinitionList<RuleDefinition> list = {Rule("First", "Record"), Rule("Second", "Record", false),
                                                 Rule("Third", "Record")};
    record->growing = &list;

    rules.Run(list, context);

    // First and Third each append another entry for First, so 3 + 2 = 5 entries. Running the
    // additions too would append without end.
    EXPECT_EQ(record->ran, (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(list.size(), 5U);
}

} // namespace
} // namespace Core
