/*
 * Checks the steps that surround a rule's own work: the events before and after it, the choice of
 * targets, early exits, the presentation and the objective progress. Most tests run the "Probe"
 * action, which records each target it is given and can run a script in the middle of the work.
 * The fighters record the events they receive, so the order of steps can be read from their lists.
 * After each test the fixture also checks that the pool of contexts is full again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SharedLib/Actions/ActionWorld.h"
#include "SharedLib/Actions/RulesWorld.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "Support/LogExpectations.h"

namespace Core::Actions
{
namespace
{

using Testing::Fighter;
using Testing::RulesWorld;

// One distinct event for each of the four points around the work, so a fighter's list tells which
// steps were reached and whether they came in order.
std::shared_ptr<Data::RuleDefinition> EventfulRule()
{
    auto rule = RulesWorld::Rule("Strike", "Probe");
    rule->beforeSourceEvents = {"BeforeSource"};
    rule->beforeTargetEvents = {"BeforeTarget"};
    rule->sourceEvents = {"AfterSource"};
    rule->targetEvents = {"AfterTarget"};
    return rule;
}

class RuleActionTest : public ::testing::Test
{
protected:
    // Runs after the test body, when its local contexts are gone. A context that was taken and not
    // returned would leave the count below the pool's full size, even in a test that expects an
    // exception.
    void TearDown() override
    {
        // Every context the protocol takes goes back to the pool, whatever happened.
        EXPECT_EQ(world.rules->SharedContextPool().Count(), RulesSystem::CONTEXT_POOL_BUFFER_SIZE);
    }

    RulesWorld world;
    std::shared_ptr<Fighter> source = std::make_shared<Fighter>();
    std::shared_ptr<Fighter> target = std::make_shared<Fighter>();
};

TEST_F(RuleActionTest, ASingleTargetGetsTheWorkBetweenItsEvents)
{
    auto context = world.Context(source, target);
    // Called for events that reach the target. From its side the fighter that acts is the target,
    // hence the swap.
    target->react = [&](std::string_view, ContextContainer& events)
    {
        // The target's statuses see the roles swapped.
        EXPECT_EQ(events.GetValueAs<Core::Object>(Data::Consts::Target), source);
        EXPECT_EQ(events.GetValueAs<Core::Object>(Data::Consts::Source), target);
    };
    // Runs in the middle of the work, when the source must have its first event but not yet its
    // second. The final lists alone could not show that the work came between them.
    world.probe->script = [&](const Data::RuleDefinition&, ContextContainer& own)
    {
        EXPECT_EQ(own.GetValueAs<std::string>(Data::Consts::RuleName), "Strike");
        EXPECT_EQ(source->events, std::vector<std::string>{"BeforeSource"});
    };

    world.rules->Run(*EventfulRule(), *context);

    EXPECT_EQ(world.probe->targets, std::vector<std::shared_ptr<Core::Object>>{target});
    EXPECT_EQ(source->events, (std::vector<std::string>{"BeforeSource", "AfterSource"}));
    EXPECT_EQ(target->events, (std::vector<std::string>{"BeforeTarget", "AfterTarget"}));
}

TEST_F(RuleActionTest, AListOfTargetsRunsTheWorkPerElementWithoutEvents)
{
    auto others = std::vector<std::shared_ptr<Fighter>>{std::make_shared<Fighter>(), std::make_shared<Fighter>(),
                                                        std::make_shared<Fighter>()};
    auto list = std::make_shared<ValueList>();
    for (const auto& other : others)
    {
        list->push_back(other);
    }
    // The single target is left null and then replaced by the list, which goes in as an entry of
    // its own.
    auto context = world.Context(source, nullptr);
    context->Set(Data::Consts::Target, list);

    world.rules->Run(*EventfulRule(), *context);

    ASSERT_EQ(world.probe->targets.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(world.probe->targets[i], others[i]);
        EXPECT_TRUE(others[i]->events.empty());
    }
    EXPECT_TRUE(source->events.empty());

    // An empty list is a valid target that gives no work. The count stays at the 3 from the run
    // before.
    context->Set(Data::Consts::Target, std::make_shared<ValueList>());
    world.rules->Run(*EventfulRule(), *context);
    EXPECT_EQ(world.probe->targets.size(), 3U);
}

TEST_F(RuleActionTest, NoSourceOrNoUsableTargetMeansNoWork)
{
    // The third target is an object, but not of a kind that can take part in a rule, so being
    // non-null is not enough.
    const struct
    {
        const char* reason;
        std::shared_ptr<Fighter> source;
        std::shared_ptr<Core::Object> target;
    } cases[] = {
        {"no source", nullptr, std::make_shared<Fighter>()},
        {"no target", std::make_shared<Fighter>(), nullptr},
        {"a target that takes no part", std::make_shared<Fighter>(), std::make_shared<Data::RuleDefinition>()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        auto context = world.Context(c.source, c.target);
        // A missing source is logged with the same text as a missing target. The expectation lives
        // for one pass of the loop, so each case has to log it.
        const Testing::ExpectLog expected("A rule [Strike] ran without a Target! This should never happen.");
        world.rules->Run(*EventfulRule(), *context);
    }
    EXPECT_TRUE(world.probe->targets.empty());
}

TEST_F(RuleActionTest, AnExitOrAMatchingCancelEndsTheRuleAfterItsBeforeEvents)
{
    auto rule = EventfulRule();
    rule->tags = {"Melee"};

    auto exiting = world.Context(source, target);
    // The before events are raised first and the exit is looked at afterwards, so "BeforeSource"
    // appears and "AfterSource" does not.
    exiting->Set(Data::Consts::RuleExit, true);
    world.rules->Run(*rule, *exiting);
    EXPECT_EQ(source->events, std::vector<std::string>{"BeforeSource"});

    auto cancelled = world.Context(source, target);
    // The cancel names a tag and stops only rules that carry it: "Melee" ends this rule, while
    // "Ranged" below lets it run.
    cancelled->Set(Data::Consts::Cancel, "Melee");
    world.rules->Run(*rule, *cancelled);
    EXPECT_TRUE(world.probe->targets.empty());

    auto otherCancel = world.Context(source, target);
    otherCancel->Set(Data::Consts::Cancel, "Ranged");
    world.rules->Run(*rule, *otherCancel);
    // The probe's record spans all three runs, so the one target comes from the run with the other
    // tag.
    EXPECT_EQ(world.probe->targets.size(), 1U);
}

TEST_F(RuleActionTest, AnArgumentThatIsNoRuleIsLogged)
{
    auto context = world.Context(source, target);
    const Testing::ExpectLog expected("A RuleAction got called outside the context of a Rule Definition");
    // Calls the action directly, because the rules system takes a rule and could not pass plain
    // text. The mistake is logged and the call returns without work.
    world.actions->RunAction("Probe", ActionArgument(Core::Value("text")), *context);
    EXPECT_TRUE(world.probe->targets.empty());
}

TEST_F(RuleActionTest, AFailingStepReachesTheCallerAndReleasesItsContexts)
{
    auto list = std::make_shared<ValueList>(ValueList{target, std::make_shared<Fighter>()});
    auto context = world.Context(source, nullptr);
    context->Set(Data::Consts::Target, list);
    // The first element already throws, so the run is left while contexts are in use. That they
    // are returned is checked in TearDown.
    world.probe->script = [](const Data::RuleDefinition&, ContextContainer&) { throw std::runtime_error("broken"); };

    EXPECT_THROW(world.rules->Run(*EventfulRule(), *context), std::runtime_error);
}

// Records what it is asked to show.
class Stage : public ICombatAesthetic
{
public:
    void OnStatusAdded(StatusInstance&) override {}
    void OnStatusDestroyed(StatusInstance&) override {}
    void OnStatusChanged(StatusInstance&) override {}

    void Play(std::string_view aestheticName, std::string_view eventName, ContextContainer&) override
    {
        shown.push_back(std::string(aestheticName) + "/" + std::string(eventName));
    }

    std::vector<std::string> shown;
};

TEST_F(RuleActionTest, ThePresentationPlaysTheRulesAestheticWhenBothAreThere)
{
    auto stage = std::make_shared<Stage>();
    ContextContainer context;
    auto rule = RulesWorld::Rule("Show", "PlayAesthetic");

    // The first call has no stage in its context, and the second has one but the rule names no
    // aesthetic, so neither shows anything.
    RuleAction::PlayAesthetic(*rule, context, world.systems);
    context.Set(Data::Consts::Aesthetic, stage);
    RuleAction::PlayAesthetic(*rule, context, world.systems);
    rule->aesthetic.Set("Sparks");
    // With no event set on the rule, the name "Action" is used; the run below sets "Hit" and gets
    // that instead.
    RuleAction::PlayAesthetic(*rule, context, world.systems);
    rule->aestheticEvent.Set("Hit");
    auto fight = world.Context(source, target);
    fight->Set(Data::Consts::Aesthetic, stage);
    world.rules->Run(*rule, *fight);

    EXPECT_EQ(stage->shown, (std::vector<std::string>{"Sparks/Action", "Sparks/Hit"}));
}

TEST_F(RuleActionTest, ObjectiveProgressSendsTheWholeValueForThePlayersSide)
{
    auto objectives = std::make_shared<Testing::RegisteredObjectives>();
    world.systems.RegisterSystem<IObjectiveSystem>(objectives, false);
    // A half goes to the even neighbour, so 2.5 sends 2 and 3.5 sends 4. A value that rounds to 0
    // sends nothing, and neither do teams 2 and 3, whatever the value.
    const struct
    {
        double value;
        std::uint32_t team;
        std::int64_t sent; // 0: nothing sent
    } cases[] = {{2.5, 1, 2}, {3.5, 1, 4}, {0.4, 1, 0}, {5.0, 2, 0}, {5.0, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The recorder is shared by the cases, so it is emptied before each run.
        objectives->events.clear();
        auto rule = RulesWorld::Rule("Count", "Probe");
        rule->value = c.value;
        rule->objectiveEvents = {"Hits", "Blows"};
        source->team = c.team;
        auto context = world.Context(source, target);
        world.rules->Run(*rule, *context);

        if (c.sent == 0)
        {
            EXPECT_TRUE(objectives->events.empty());
        }
        else
        {
            // Every event the rule names gets the full amount, in the order listed; the amount is
            // not split between them.
            EXPECT_EQ(objectives->events,
                      (std::vector<Testing::ObjectiveEvent>{{"Hits", c.sent, 0}, {"Blows", c.sent, 0}}));
        }
    }
}

} // namespace
} // namespace Core::Actions
