/*
 * Checks the actions that steer other rules or change values in the chain of contexts. The first
 * fixture uses light fighters and a probe action whose script records what a child rule saw. The
 * second uses real entities, because health, an entity's own context and target picking need them.
 * Many cases build a parent context with children below it, run a rule in the lowest one and then
 * read every level to see how far the action reached.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SharedLib/Actions/ActionWorld.h"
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
    // A child without a gate has no condition, and Conditional then takes it as chosen.
    std::shared_ptr<Data::RuleDefinition> Child(std::string name, std::shared_ptr<Data::ConditionData> gate = {})
    {
        auto child = RulesWorld::Rule(std::move(name), "Probe");
        child->condition = std::move(gate);
        return child;
    }

    // The names of the rules the probe ran, in order.
    std::vector<std::string> ran;

    // Has to be called before the rules run. A test that needs something else from the context
    // sets its own probe script instead.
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
    // The gated "No" is left out, and the other two run in the order they are listed.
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
    // The inner conditional runs while the outer one is still working through its choices. If both
    // kept their choices in one shared place, the inner run would disturb the outer list and
    // "OuterSecond" could be lost.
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

    // Halves go to the even neighbour: 2.5 runs twice and 3.5 runs four times, where truncation
    // would give 3 for the latter. Zero, a negative value and no value at all mean no runs,
    // without an error.
    const struct
    {
        std::optional<double> value;
        std::size_t runs;
    } cases[] = {{2.5, 2}, {3.5, 4}, {0.0, 0}, {-2.0, 0}, {std::nullopt, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value ? std::to_string(*c.value) : "absent");
        // The probe script writes into one vector for all cases, so it has to be emptied first.
        indexes.clear();
        repeat->value = c.value;
        auto context = world.Context(source, target);
        world.rules->Run(*repeat, *context);
        // Stops the test on a wrong count, because the loop below indexes up to the expected
        // number of runs.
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
    // The value string is the key under which the children find the rule's target. Without that
    // key "kept" would stay null and the comparison would fail.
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
    // An argument that holds nothing is an error by exception, unlike the odd argument above,
    // which is just logged.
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
    // The child has no flag of its own and finds the parent's, so both levels count as flagged: 10
    // * 1.5 = 15 and 4 * 1.5 = 6.
    auto inner = outer->CreateChild();
    inner->Set(Data::Consts::Value, 10.0);
    world.rules->Run(*multiply, *inner);
    EXPECT_EQ(inner->GetValueAs<double>(Data::Consts::Value), 15.0);
    EXPECT_EQ(outer->GetValueAs<double>(Data::Consts::Value), 6.0);

    // A false flag on the child hides the parent's true one. The walk stops at the child, and the
    // outer value stays at 6.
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

    // The count is truncated and starts with the rule's own context: 2.9 marks two levels, bottom
    // and middle. Rounding would give 3 and mark the top as well.
    mark->value = 2.9;
    world.rules->Run(*mark, *bottom);
    EXPECT_TRUE(bottom->GetValueAs<bool>("Marked"));
    EXPECT_TRUE(middle->GetValueAs<bool>("Marked"));
    EXPECT_FALSE(top->GetValueAs<bool>("Marked"));

    // More levels than the three built here: the top gets marked too, and the surplus causes no
    // error.
    mark->value = 5;
    world.rules->Run(*mark, *bottom);
    EXPECT_TRUE(top->GetValueAs<bool>("Marked"));

    // The count has no default, so a rule without a value throws.
    mark->value.reset();
    EXPECT_THROW(world.rules->Run(*mark, *bottom), std::invalid_argument);
}

TEST_F(FlowAndValueActionsTest, ACancelSetByAStatusRuleReachesTheRaisingRuleAtTwoLevels)
{
    auto strike = RulesWorld::Rule("Strike", "Probe");
    strike->tags = {"Melee"};
    strike->beforeSourceEvents = {"Parry"};
    auto cancel = RulesWorld::Rule("Parry", "SetRuleCancel");
    // Must match a tag of the strike, since the cancel is set under that name.
    cancel->valueString.Set("Melee");

    for (const double levels : {1.0, 2.0})
    {
        SCOPED_TRACE(levels);
        cancel->value = levels;
        // The probe keeps its targets between runs, so an earlier strike would otherwise count for
        // this one.
        world.probe->targets.clear();
        // A status rule runs in a context one level below the raising rule's context.
        source->react = [&](std::string_view, ContextContainer& ruleContext)
        {
            auto statusContext = ruleContext.CreateChild();
            world.rules->Run(*cancel, *statusContext);
        };
        auto context = world.Context(source, target);
        world.rules->Run(*strike, *context);
        // One level marks just the status context and the strike goes through. Two levels reach
        // the context of the strike itself, so the probe is not run.
        EXPECT_EQ(world.probe->targets.empty(), levels == 2.0);
    }
}

// The actions that need real entities: health shares, entity contexts and picked targets.
class EntityValueActionsTest : public ::testing::Test
{
protected:
    Testing::ActionWorld world;
    // These members follow the world because their initialisers call it.
    EntityPtr knight = world.Fighter("Knight", 1, 100.0);
    EntityPtr goblin = world.Fighter("Goblin", 2, 100.0);
};

TEST_F(EntityValueActionsTest, HealthSharesScaleOrRaiseTheFlaggedAncestors)
{
    // With 30 of 120 health the share is 0.25: the health form multiplies by 0.25 * 2 = 0.5, so 10
    // becomes 5, and the low health form by 0.75 * 2 = 1.5, so 10 becomes 15. The bonus forms read
    // the value as a percentage: 50% of 10 at half health adds about 2.5. The outer context then
    // ends at the same 12.5 and not at 4 + 2.5, because the total is worked out from the nearest
    // value.
    const struct
    {
        const char* function;
        double value;
        double health;
        double maxHealth;
        double inner;
        double outer;
    } cases[] = {
        {"MultiplyValueFromHealth", 2.0, 30.0, 120.0, 5.0, 2.0},
        {"MultiplyValueFromLowHealth", 2.0, 30.0, 120.0, 15.0, 6.0},
        // Every flagged ancestor gets the same bonus, taken from the nearest one's value, at the single-precision
        // hundredth.
        {"BonusValueFromHealth", 50.0, 50.0, 100.0, 12.499999944120646, 12.499999944120646},
        {"BonusValueFromLowHealth", 50.0, 25.0, 100.0, 13.749999916180968, 13.749999916180968},
        // Without a maximum nothing changes, but the presentation and the children have run.
        {"MultiplyValueFromHealth", 2.0, 30.0, 0.0, 10.0, 4.0},
        {"BonusValueFromLowHealth", 50.0, 30.0, 0.0, 10.0, 4.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.function) + " max " + std::to_string(c.maxHealth));
        // The trace is shared by all cases, so each one is measured as a step of one from these
        // counts.
        const std::size_t children = world.trace->Count("Hit Child");
        const std::size_t shown = world.trace->Count("Action Weighing");
        const EntityPtr source = world.Fighter("Knight", 1, c.health, c.maxHealth);
        auto rule = Testing::ActionWorld::Rule("Weigh", c.function, c.value, "Boosted");
        rule->aesthetic.Set("Weighing");
        rule->rules = {Testing::ActionWorld::Show("Child")};

        const ContextHandle outer = world.Context(source, goblin);
        outer->Set("Boosted", true);
        outer->Set(Data::Consts::Value, 4.0);
        const ContextHandle inner = outer->CreateChild();
        // The flag is set on both levels so that the action changes both.
        inner->Set("Boosted", true);
        inner->Set(Data::Consts::Value, 10.0);
        world.rules->Run(*rule, *inner);

        // Compared exactly on purpose: a hundredth in double precision would give 12.5 and fail
        // the bonus cases.
        EXPECT_EQ(inner->GetValueAs<double>(Data::Consts::Value), c.inner);
        EXPECT_EQ(outer->GetValueAs<double>(Data::Consts::Value), c.outer);
        EXPECT_EQ(world.trace->Count("Hit Child"), children + 1);
        EXPECT_EQ(world.trace->Count("Action Weighing"), shown + 1);
    }
}

TEST_F(EntityValueActionsTest, SetTrueOnContextMarksTheTargetItself)
{
    const ContextHandle context = world.Context(knight, goblin);
    // Three contexts could take the mark: the target's, the source's and the rule's own. The
    // checks below show that it lands on the target's alone.
    world.rules->Run(*Testing::ActionWorld::Rule("Mark", "SetTrueOnContext", std::nullopt, "Marked"), *context);

    EXPECT_TRUE(goblin->context->GetValueAs<bool>("Marked"));
    EXPECT_FALSE(knight->context->GetValueAs<bool>("Marked"));
    EXPECT_FALSE(context->GetValueAs<bool>("Marked"));
}

TEST_F(EntityValueActionsTest, TargetRunsTheChildrenOncePerPickedEntity)
{
    const EntityPtr orc = world.Fighter("Goblin", 2, 100.0);
    // "Foes" matches the two goblins, while "Nobody" asks for a tag that no fighter here has, so
    // it picks nothing.
    for (const auto& [name, tag] : {std::pair{"Foes", "Unit"}, std::pair{"Nobody", "Ghost"}})
    {
        auto aim = std::make_shared<Data::TargetDefinition>();
        aim->SetName(name);
        aim->type.Set("Enemy");
        aim->tag.Set(tag);
        world.game.Put(aim);
    }
    auto pick = Testing::ActionWorld::Rule("Pick", "Target", std::nullopt, "Foes");
    // The child marks the context of its target, so finding the mark on a goblin proves that the
    // child ran with that goblin as target.
    pick->rules = {Testing::ActionWorld::Rule("Mark", "SetTrueOnContext", std::nullopt, "Picked")};

    // The knight is passed as both source and target, yet stays unmarked, because the picks
    // replace the target for the children.
    world.Run(pick, knight, knight);
    EXPECT_TRUE(goblin->context->GetValueAs<bool>("Picked"));
    EXPECT_TRUE(orc->context->GetValueAs<bool>("Picked"));
    EXPECT_FALSE(knight->context->GetValueAs<bool>("Picked"));

    // A rule without children fails at the first pick, once that pick's aesthetic has played, and does nothing
    // when nothing is picked.
    auto bare = Testing::ActionWorld::Rule("Bare", "Target", std::nullopt, "Foes");
    bare->aesthetic.Set("Bare");
    EXPECT_THROW(world.Run(bare, knight, knight), std::invalid_argument);
    EXPECT_EQ(world.trace->Count("Action Bare"), 1U);
    // The same childless rule does not throw here, as the missing children matter only once there
    // is a pick.
    world.Run(Testing::ActionWorld::Rule("Bare", "Target", std::nullopt, "Nobody"), knight, knight);

    // A target definition that the data lacks fails the rule, after the data has logged the name.
    {
        const Testing::ExpectLog unknown("Unheard");
        EXPECT_THROW(world.Run(Testing::ActionWorld::Rule("Lost", "Target", std::nullopt, "Unheard"), knight, knight),
                     std::invalid_argument);
    }

    const ContextHandle lost = world.Context(knight, goblin);
    // The rule, its children and its target definition are all intact, so the missing container is
    // the one cause of the log. This case is logged and does not throw, unlike the unknown
    // definition above.
    lost->Remove(GetID("TargetContainer"));
    const Testing::ExpectLog expected(
        "Target Action tried to be run without a TargetContainer populated on rule: [Pick]");
    world.rules->Run(*pick, *lost);
}

} // namespace
} // namespace Core::Actions
