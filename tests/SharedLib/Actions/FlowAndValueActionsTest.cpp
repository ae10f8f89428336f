#include <gtest/gtest.h>

#include <stdexcept>

#include "SharedLib/Actions/RulesWorld.h"
#include "Support/LogExpectations.h"

namespace Core::Actions
{
namespace
{

using Testing::Fighter;
using Testing::RulesWorld;

class FlowAndValueActionsTest : public ::testing::Test
{
protected:
    std::shared_ptr<Data::RuleDefinition> Child(std::string name, std::shared_ptr<Data::ConditionData> gate = {})
    {
        auto child = RulesWorld::Rule(std::move(name), "Probe");
        child->condition = std::move(gate);
        return child;
    }

    // The names of the rules the probe ran, in order.
    std::vector<std::string> ran;

    void RecordRuns()
    {
        world.probe->script = [this](const Data::RuleDefinition& rule, ContextContainer&)
        { ran.push_back(rule.name.str()); };
    }

    RulesWorld world;
    std::shared_ptr<Fighter> source = std::make_shared<Fighter>();
    std::shared_ptr<Fighter> target = std::make_shared<Fighter>();
};

TEST_F(FlowAndValueActionsTest, ConditionalChoosesEveryChildBeforeRunningAny)
{
    RecordRuns();
    auto conditional = RulesWorld::Rule("Choose", "Conditional");
    conditional->rules = {Child("Yes", RulesWorld::Gate(true)), Child("No", RulesWorld::Gate(false)), Child("Always")};
    auto context = world.Context(source, target);

    world.rules->Run(*conditional, *context);

    EXPECT_EQ(ran, (std::vector<std::string>{"Yes", "Always"}));
}

TEST_F(FlowAndValueActionsTest, NestedConditionalsKeepTheirOwnChoices)
{
    RecordRuns();
    auto inner = RulesWorld::Rule("Inner", "Conditional");
    inner->rules = {Child("InnerOnly")};
    auto outer = RulesWorld::Rule("Outer", "Conditional");
    outer->rules = {inner, Child("OuterSecond", RulesWorld::Gate(true))};
    auto context = world.Context(source, target);

    world.rules->Run(*outer, *context);

    EXPECT_EQ(ran, (std::vector<std::string>{"InnerOnly", "OuterSecond"}));
}

TEST_F(FlowAndValueActionsTest, RepeatRunsTheChildrenValueTimesWithTheirIndex)
{
    std::vector<std::int32_t> indexes;
    world.probe->script = [&](const Data::RuleDefinition&, ContextContainer& context)
    { indexes.push_back(context.GetValueAs<std::int32_t>("RepeatIndex")); };
    auto repeat = RulesWorld::Rule("Again", "Repeat");
    repeat->rules = {Child("Once")};

    const struct
    {
        std::optional<double> value;
        std::size_t runs;
    } cases[] = {{2.5, 2}, {3.5, 4}, {0.0, 0}, {-2.0, 0}, {std::nullopt, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value ? std::to_string(*c.value) : "absent");
        indexes.clear();
        repeat->value = c.value;
        auto context = world.Context(source, target);
        world.rules->Run(*repeat, *context);
        ASSERT_EQ(indexes.size(), c.runs);
        for (std::size_t i = 0; i < c.runs; ++i)
        {
            EXPECT_EQ(indexes[i], static_cast<std::int32_t>(i));
        }
    }
}

TEST_F(FlowAndValueActionsTest, RunChildRulesCanKeepTheTargetUnderAnotherKey)
{
    std::shared_ptr<Core::Object> kept;
    world.probe->script = [&](const Data::RuleDefinition&, ContextContainer& context)
    { context.TryGetValueAs<Core::Object>("Victim", kept); };
    auto run = RulesWorld::Rule("Children", "RunChildRules");
    run->valueString.Set("Victim");
    run->rules = {Child("Look")};
    auto context = world.Context(source, target);

    world.rules->Run(*run, *context);

    EXPECT_EQ(kept, target);
}

TEST_F(FlowAndValueActionsTest, DebugLogComplainsOnlyAboutOddArguments)
{
    ContextContainer context;
    world.actions->RunAction("DebugLog", ActionArgument(*RulesWorld::Rule("Any", "DebugLog")), context);
    world.actions->RunAction("DebugLog", ActionArgument(Core::Value("note")), context);
    {
        const Testing::ExpectLog expected("bad action, please investigate, type: [String]");
        world.actions->RunAction("DebugLog", ActionArgument(Core::Value("")), context);
    }
    EXPECT_THROW(world.actions->RunAction("DebugLog", ActionArgument(), context), std::invalid_argument);
}

TEST_F(FlowAndValueActionsTest, MultiplyValueScalesFlaggedAncestorsUpToTheFirstUnflagged)
{
    auto multiply = RulesWorld::Rule("Double", "MultiplyValue");
    multiply->valueString.Set("Boosted");
    multiply->value = 1.5;

    auto outer = world.Context(source, target);
    outer->Set("Boosted", true);
    outer->Set(Data::Consts::Value, 4.0);
    auto inner = outer->CreateChild();
    inner->Set(Data::Consts::Value, 10.0);
    world.rules->Run(*multiply, *inner);
    EXPECT_EQ(inner->GetValueAs<double>(Data::Consts::Value), 15.0);
    EXPECT_EQ(outer->GetValueAs<double>(Data::Consts::Value), 6.0);

    inner->Set("Boosted", false);
    world.rules->Run(*multiply, *inner);
    EXPECT_EQ(outer->GetValueAs<double>(Data::Consts::Value), 6.0);
}

TEST_F(FlowAndValueActionsTest, SetTrueOnParentMarksACountOfAncestors)
{
    auto mark = RulesWorld::Rule("Mark", "SetTrueOnParent");
    mark->valueString.Set("Marked");
    auto top = world.Context(source, target);
    auto middle = top->CreateChild();
    auto bottom = middle->CreateChild();

    mark->value = 2.9;
    world.rules->Run(*mark, *bottom);
    EXPECT_TRUE(bottom->GetValueAs<bool>("Marked"));
    EXPECT_TRUE(middle->GetValueAs<bool>("Marked"));
    EXPECT_FALSE(top->GetValueAs<bool>("Marked"));

    mark->value = 5;
    world.rules->Run(*mark, *bottom);
    EXPECT_TRUE(top->GetValueAs<bool>("Marked"));

    mark->value.reset();
    EXPECT_THROW(world.rules->Run(*mark, *bottom), std::invalid_argument);
}

TEST_F(FlowAndValueActionsTest, ACancelSetByAStatusRuleReachesTheRaisingRuleAtTwoLevels)
{
    auto strike = RulesWorld::Rule("Strike", "Probe");
    strike->tags = {"Melee"};
    strike->beforeSourceEvents = {"Parry"};
    auto cancel = RulesWorld::Rule("Parry", "SetRuleCancel");
    cancel->valueString.Set("Melee");

    for (const double levels : {1.0, 2.0})
    {
        SCOPED_TRACE(levels);
        cancel->value = levels;
        world.probe->targets.clear();
        // A status rule runs in a context one level below the raising rule's context.
        source->react = [&](std::string_view, ContextContainer& ruleContext)
        {
            auto statusContext = ruleContext.CreateChild();
            world.rules->Run(*cancel, *statusContext);
        };
        auto context = world.Context(source, target);
        world.rules->Run(*strike, *context);
        EXPECT_EQ(world.probe->targets.empty(), levels == 2.0);
    }
}

} // namespace
} // namespace Core::Actions
