/*
 * Runs damage and heal rules between two fighters and checks the health left, the death marks and
 * the lines in the trace. Shown builds a rule that presents itself with the value it reported, the
 * world runs it from a source on a target, and the tests then read the trace, where the rule's own
 * line comes before its child's. Amounts a rule borrows, such as the caller's "Value", the origin
 * status or the number of targets, must be in the context before the run. The table tests that
 * read the first trace line build a new world per case, because a trace keeps what earlier runs
 * wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SharedLib/Actions/ActionWorld.h"
#include "Support/LogExpectations.h"

namespace Core::Actions
{
namespace
{

using Testing::ActionWorld;

class HealthActionsTest : public ::testing::Test
{
protected:
    // A rule of `function` that presents itself as a "Hit", so the trace shows the "Value" it reported, and
    // that runs a child shown as "Child" when it has one.
    std::shared_ptr<Data::RuleDefinition> Shown(const std::string& function, std::optional<double> value,
                                                bool withChild = true)
    {
        // One string serves as the rule's name, its action and its look, so a "Damage" rule is
        // traced as "Hit Damage" and a test can find it by its function.
        auto rule = ActionWorld::Rule(function, function, value);
        rule->aesthetic.Set(function);
        rule->aestheticEvent.Set("Hit");
        if (withChild)
        {
            // The child reveals whether the rule went on to its child rules: a blow or heal that
            // ends up negative must not run them.
            rule->rules.push_back(ActionWorld::Show("Child"));
        }
        return rule;
    }

    std::vector<std::string> Lines() const { return world.trace->Lines(); }

    // Declared before the fighters because their initialisers call it, and members are built in
    // the order of declaration.
    ActionWorld world;
    EntityPtr knight = world.Fighter("Knight", 1, 100.0);
    EntityPtr goblin = world.Fighter("Goblin", 2, 100.0);
};

TEST_F(HealthActionsTest, ABlowTakesWhatTheTargetHasAndReportsIt)
{
    // Health is kept to four decimals while the report is not: 100 less 30.123456 is 69.876544,
    // stored as 69.8765 and reported as 30.123456. A blow reports what it took, so 25 against 10
    // reports 10. A negative blow adds health and skips the children, and a NaN blow takes all 50.
    const struct
    {
        double health;
        double blow;
        double healthAfter;
        std::string reported;
        bool childRuns;
    } cases[] = {
        {100.0, 30.123456, 69.8765, "30.123456", true},
        {10.0, 25.0, 0.0, "10", true},
        {10.0, 10.0, 0.0, "10", true},
        {50.0, -5.0, 55.0, "-5", false},
        {50.0, std::numeric_limits<double>::quiet_NaN(), 0.0, "50", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blow);
        // Hides the fixture's world on purpose: with a trace of its own, the first line and the
        // count of children belong to this case alone.
        ActionWorld world;
        const EntityPtr source = world.Fighter("Knight", 2, 100.0);
        const EntityPtr target = world.Fighter("Goblin", 2, c.health);
        world.Run(Shown("Damage", c.blow), source, target);

        EXPECT_EQ(target->health, c.healthAfter);
        const std::vector<std::string> lines = world.trace->Lines();
        // Stops the test here if nothing was traced, since reading the first element of an empty
        // vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines[0].ends_with("value=" + c.reported)) << lines[0];
        EXPECT_EQ(world.trace->Count("Hit Child"), c.childRuns ? 1U : 0U);
    }
}

TEST_F(HealthActionsTest, ALethalBlowKillsOnceAndCountsTheDefeatForThePlayer)
{
    // Each watcher leaves a "Hit" line when its event reaches the fighter, which is how the counts
    // below see "Kill" on the killer and "Death" on the victim.
    world.Watch(knight, "Kill");
    world.Watch(goblin, "Death");
    goblin->health = 10.0;
    const auto blow = Shown("Damage", 25.0, false);

    world.Run(blow, knight, goblin);
    // The same rule runs again on a goblin that is already dead. The counts of one below hold only
    // if this second blow raises no event and records no defeat.
    world.Run(blow, knight, goblin);

    EXPECT_TRUE(goblin->context->GetValueAs<bool>(Data::Consts::Dead));
    EXPECT_EQ(world.targets->GetDeadEnemies(*knight, "").size(), 1U);
    EXPECT_EQ(world.trace->Count("Hit Kill"), 1U);
    EXPECT_EQ(world.trace->Count("Hit Death"), 1U);
    EXPECT_EQ(world.trace->Count("Death GoblinLook"), 1U);
    ASSERT_EQ(world.objectives->events.size(), 1U);
    // The defeat is sent with an amount of 1 and the ID of the fallen fighter's name, so progress
    // can be told apart by who was defeated.
    EXPECT_EQ(world.objectives->events[0], (Testing::ObjectiveEvent{"EntityDefeated", 1, GetID("Goblin")}));
}

TEST_F(HealthActionsTest, AnEnemyKillCountsNoDefeat)
{
    // Low enough for the blow of 25 to kill. The goblin is the source this time, so the knight is
    // marked dead as usual but no objective hears of it.
    knight->health = 5.0;
    world.Run(Shown("Damage", 25.0, false), goblin, knight);

    EXPECT_TRUE(knight->context->GetValueAs<bool>(Data::Consts::Dead));
    EXPECT_TRUE(world.objectives->events.empty());
}

TEST_F(HealthActionsTest, VariantsWorkOutTheirBlowBeforeTheSharedStep)
{
    // A status whose own "Value" is 40, spread over its duration of 4, is the origin of "DamageStatus".
    auto poison = world.Status("Poison", "Never", {});
    poison->removeEvent.Set("TurnEnd");
    poison->duration = 4;
    const ContextHandle adding = world.Context(knight, goblin);
    // Must be set before AddStatus, which is handed this context. The 40 differs from the 20 in
    // the caller's context below, so a rule that read the wrong "Value" would leave a different
    // health.
    adding->Set(Data::Consts::Value, 40.0);
    const StatusPtr origin = goblin->statusContainer.AddStatus(*poison, *adding, world.systems);

    // The value is a percentage in the first three cases and a plain amount in the last.
    // "DamageStatus" makes 20 out of 50 percent of 40, then 5 per turn over 4 turns, which leaves
    // 95.
    const struct
    {
        const char* function;
        double value;
        double healthAfter;
    } cases[] = {
        {"DamageRelative", 50.0, 90.0},    // half of the caller's 20
        {"DamageStatus", 50.0, 95.0},      // half of 40, over 4 turns
        {"DamageHealthBased", 10.0, 92.0}, // a tenth of the source's 80
        {"DamageDistributed", 40.0, 90.0}, // over 4 targets
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.function);
        // The cases share one world, so both healths are set again: the goblin's to measure from,
        // the knight's because "DamageHealthBased" reads it.
        goblin->health = 100.0;
        knight->health = 80.0;
        const ContextHandle context = world.Context(knight, goblin);
        context->Set(Data::Consts::Value, 20.0);
        context->Set(Data::Consts::OriginStatus, origin);
        context->Set(Data::Consts::TargetNum, 4);
        world.rules->Run(*Shown(c.function, c.value, false), *context);
        EXPECT_EQ(goblin->health, c.healthAfter);
    }
}

TEST_F(HealthActionsTest, AHealStopsAtTheMaximumAndRaisesTheOverheal)
{
    // Its rule runs when the "Overhealed" event is raised on the goblin and shows the value that
    // came with the event.
    auto overheal = world.Status("Brim", "Overhealed", {ActionWorld::Show("Overheal")});
    goblin->statusContainer.AddStatus(*overheal, *goblin->context, world.systems);
    goblin->health = 90.0;

    world.Run(Shown("Heal", 25.0), knight, goblin);

    // From 90, a heal of 25 would reach 115. It stops at 100, reports the 10 that counted and
    // passes the other 15 to the overheal.
    EXPECT_EQ(goblin->health, 100.0);
    const std::vector<std::string> lines = Lines();
    // The order matters as well as the count: the heal shows itself, then the overheal is raised,
    // then the child runs, again with the heal's 10 and not the overheal's 15.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_TRUE(lines[0].starts_with("Hit Heal") && lines[0].ends_with("value=10")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Hit Overheal") && lines[1].ends_with("value=15")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("Hit Child") && lines[2].ends_with("value=10")) << lines[2];
}

TEST_F(HealthActionsTest, HealsOfEachKind)
{
    // "HealRelative" takes 50 percent of the caller's 20 and "HealDistributed" shares 40 among 4
    // targets, so both heal 10 and lift 50 to 60.
    const struct
    {
        const char* function;
        double maximum;
        double health;
        double value;
        double healthAfter;
        std::string reported;
        bool childRuns;
    } cases[] = {
        // The single-precision hundredth: a tenth of 250 is a hair short of 25, and health rounds to 25.
        {"HealPercent", 250.0, 0.0, 10.0, 25.0, "24.999999441206455", true},
        {"HealRelative", 100.0, 50.0, 50.0, 60.0, "10", true},
        {"HealDistributed", 100.0, 50.0, 40.0, 60.0, "10", true},
        // Above the maximum: back down to it, a negative heal, no children.
        {"Heal", 100.0, 120.0, 1.0, 100.0, "-20", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.function);
        ActionWorld world;
        const EntityPtr source = world.Fighter("Knight", 1, 100.0);
        // The maximum is passed separately from the health, so the last case can start at 120 of
        // 100.
        const EntityPtr target = world.Fighter("Goblin", 2, c.health, c.maximum);
        const ContextHandle context = world.Context(source, target);
        context->Set(Data::Consts::Value, 20.0);
        context->Set(Data::Consts::TargetNum, 4);
        world.rules->Run(*Shown(c.function, c.value), *context);

        EXPECT_EQ(target->health, c.healthAfter);
        const std::vector<std::string> lines = world.trace->Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines[0].ends_with("value=" + c.reported)) << lines[0];
        EXPECT_EQ(world.trace->Count("Hit Child"), c.childRuns ? 1U : 0U);
    }
}

TEST_F(HealthActionsTest, HealingTheDeadRevivesThem)
{
    goblin->health = 5.0;
    // The goblin is killed by a rule rather than by setting its mark, so that the heal has to undo
    // all that a death does, the list of dead enemies included.
    world.Run(Shown("Damage", 25.0, false), knight, goblin);
    ASSERT_EQ(world.targets->GetDeadEnemies(*knight, "").size(), 1U);

    world.Run(Shown("Heal", 5.0, false), knight, goblin);

    // The lethal blow left 0, not 5 less 25, so the heal of 5 ends at exactly 5.
    EXPECT_EQ(goblin->health, 5.0);
    EXPECT_FALSE(goblin->context->GetValueAs<bool>(Data::Consts::Dead));
    EXPECT_EQ(world.trace->Count("Revive Heal"), 1U);
    EXPECT_TRUE(world.targets->GetDeadEnemies(*knight, "").empty());
    EXPECT_EQ(world.targets->GetEnemies(*knight, "Unit").size(), 1U);
}

TEST_F(HealthActionsTest, OutsideAFightTheDeathAndTheReviveFailAtTheMissingContainer)
{
    world.Watch(knight, "Kill");
    world.Watch(goblin, "Death");
    goblin->health = 10.0;
    const ContextHandle blow = world.Context(knight, goblin);
    // A context from the world carries this container; taking it out is what puts the rule outside
    // a fight.
    blow->Remove(GetID("TargetContainer"));

    // Marked dead, then the failure: no "Kill", no "Death", no defeat counted; a second blow finds it dead.
    EXPECT_THROW(world.rules->Run(*Shown("Damage", 25.0, false), *blow), std::invalid_argument);
    EXPECT_NO_THROW(world.rules->Run(*Shown("Damage", 25.0, false), *blow));
    // The failure undoes nothing: the health lost and the mark of death stay, which is why the
    // second blow can return without throwing.
    EXPECT_EQ(goblin->health, 0.0);
    EXPECT_TRUE(goblin->context->GetValueAs<bool>(Data::Consts::Dead));
    EXPECT_EQ(world.trace->Count("Hit Kill"), 0U);
    EXPECT_EQ(world.trace->Count("Hit Death"), 0U);
    EXPECT_TRUE(world.objectives->events.empty());

    // The heal brings it back and shows it, then fails before its child rules.
    const ContextHandle heal = world.Context(knight, goblin);
    heal->Remove(GetID("TargetContainer"));
    EXPECT_THROW(world.rules->Run(*Shown("Heal", 5.0), *heal), std::invalid_argument);
    EXPECT_EQ(goblin->health, 5.0);
    EXPECT_FALSE(goblin->context->GetValueAs<bool>(Data::Consts::Dead));
    EXPECT_EQ(world.trace->Count("Revive Heal"), 1U);
    EXPECT_EQ(world.trace->Count("Hit Child"), 0U);
}

TEST_F(HealthActionsTest, AMissingTargetOrOriginStatusFailsTheRule)
{
    const ContextHandle context = world.Context(knight, goblin);
    // The context has no origin status yet, so both rules throw before they touch the goblin's
    // health.
    EXPECT_THROW(world.rules->Run(*Shown("DamageStatus", 10.0), *context), std::invalid_argument);
    EXPECT_THROW(world.rules->Run(*Shown("HealStatus", 10.0), *context), std::invalid_argument);
    EXPECT_EQ(goblin->health, 100.0);

    // A status removed before its rule reads it has no context left to read, and fails the same way.
    auto poison = world.Status("Poison", "Never", {});
    const StatusPtr gone = goblin->statusContainer.AddStatus(*poison, *world.Context(knight, goblin), world.systems);
    goblin->statusContainer.Remove(*gone, world.systems);
    // The pointer still leads to a status, so this reaches a later check than the missing entry
    // above did.
    context->Set(Data::Consts::OriginStatus, gone);
    EXPECT_THROW(world.rules->Run(*Shown("DamageStatus", 10.0), *context), std::invalid_argument);
    EXPECT_THROW(world.rules->Run(*Shown("HealStatus", 10.0), *context), std::invalid_argument);
    EXPECT_EQ(goblin->health, 100.0);
}

TEST_F(HealthActionsTest, ABlowOnAListHitsEveryoneThenFailsItsDeathStep)
{
    const EntityPtr second = world.Fighter("Goblin", 2, 100.0);
    // The list takes the place of the single target in the context, and the blow of 30 is dealt to
    // each element in full, not shared.
    auto list = std::make_shared<ValueList>();
    list->push_back(Value(goblin));
    list->push_back(Value(second));
    const ContextHandle context = world.Context(knight, goblin);
    context->Set(Data::Consts::Target, list);

    Testing::ExpectLog cast("Unable to cast");
    // The damage is done before the step that needs one single entity as its target fails, so both
    // fighters below stand at 70 although the run threw.
    EXPECT_ANY_THROW(world.rules->Run(*Shown("Damage", 30.0, false), *context));

    EXPECT_EQ(goblin->health, 70.0);
    EXPECT_EQ(second->health, 70.0);
}

} // namespace
} // namespace Core::Actions
