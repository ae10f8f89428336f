/*
 * Runs the status actions through the rules system and checks what they leave in the status
 * containers of a knight and a goblin. The fixture defines one ward status, found by its "Shield"
 * tag, and helpers that build a rule or place a ward with chosen counters. A test then runs a rule
 * with the knight as source and the goblin as target, unless it needs an extra context value or
 * another source. Container lists come newest first, which many index checks rely on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Actions/ActionWorld.h"
#include "Support/LogExpectations.h"

namespace Core::Actions
{
namespace
{

using Testing::ActionWorld;

class StatusActionsTest : public ::testing::Test
{
protected:
    StatusActionsTest()
    {
        // The ward carries no rules of its own, so adding or removing one changes nothing but the
        // container.
        ward = world.Status("Ward", "Never", {}, {"Shield"});
        ward->removeEvent.Set("TurnEnd");
        ward->duration = 3;
    }

    // An absent value leaves the count to the action, which the tests expect to be one. The value
    // string names a status definition for the adding actions ("Ward") but a tag for those that
    // look statuses up ("Shield").
    std::shared_ptr<Data::RuleDefinition> Rule(const std::string& function, std::optional<double> value,
                                               const std::string& valueString = "Ward")
    {
        auto rule = ActionWorld::Rule(function, function, value, valueString);
        rule->aesthetic.Set(function);
        return rule;
    }

    // Puts a ward on `entity` from `origin`, with its own "Value", duration and cooldown.
    StatusPtr Give(const EntityPtr& entity, const EntityPtr& origin, double value, std::int64_t duration,
                   std::int64_t cooldown = 0)
    {
        const ContextHandle context = world.Context(origin, entity);
        context->Set(Data::Consts::Origin, origin);
        context->Set(Data::Consts::Value, value);
        StatusPtr status = entity->statusContainer.AddStatus(*ward, *context, world.systems);
        // Written after AddStatus so that these counters replace what the definition gave, such as
        // the ward's duration of 3.
        status->duration = duration;
        status->cooldown = cooldown;
        return status;
    }

    std::size_t Wards(const EntityPtr& entity) { return entity->statusContainer.GetFromTag("Shield").size(); }

    // Must stay declared above knight and goblin, whose initialisers call it; members are built in
    // declaration order.
    ActionWorld world;
    std::shared_ptr<Data::StatusDefinition> ward;
    EntityPtr knight = world.Fighter("Knight", 1, 100.0);
    EntityPtr goblin = world.Fighter("Goblin", 2, 100.0);
};

// The count is cut to a whole number, so 0.9 adds none, and a negative count adds none either. The
// action is still shown once in each case, even when nothing was added.
TEST_F(StatusActionsTest, AddStatusAddsTheCountAndAlwaysPlays)
{
    const struct
    {
        std::optional<double> value;
        std::size_t added;
    } cases[] = {{3.0, 3}, {0.9, 0}, {std::nullopt, 1}, {-2.0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value.value_or(-99));
        goblin->statusContainer.Clear();
        // The trace is not cleared between cases, so the check is made against the count taken
        // just before the run.
        const std::size_t shown = world.trace->Count("Action AddStatus");
        world.Run(Rule("AddStatus", c.value), knight, goblin);
        EXPECT_EQ(Wards(goblin), c.added);
        EXPECT_EQ(world.trace->Count("Action AddStatus"), shown + 1);
    }
}

TEST_F(StatusActionsTest, AnUnknownStatusIsLoggedAndAddsNothing)
{
    Testing::ExpectLog unknown("Could not find resource");
    Testing::ExpectLog failed("AddStatus Action failed, breakpoint here");
    world.Run(Rule("AddStatus", 2.0, "Nothing"), knight, goblin);
    EXPECT_TRUE(goblin->statusContainer.AllStatuses().empty());
}

// The rule's value is a percentage of the "Value" in the calling context: 50 percent of 30 gives
// the new ward 15. It does not act as a count, so one ward appears.
TEST_F(StatusActionsTest, RelativeValueIsAShareOfTheCallersValue)
{
    const ContextHandle context = world.Context(knight, goblin);
    context->Set(Data::Consts::Value, 30.0);
    world.rules->Run(*Rule("AddStatusRelativeValue", 50.0), *context);

    const auto wards = goblin->statusContainer.GetFromTag("Shield");
    ASSERT_EQ(wards.size(), 1U);
    EXPECT_EQ(wards[0]->Context()->GetValueAs<double>(Data::Consts::Value), 15.0);
}

// The equipment is the rule's source and the goblin the carrier. The sword lists its statuses in
// the order they were added while the container lists the newest first, hence the crossed index 1
// - i. Both links are weak and have to be locked before use.
TEST_F(StatusActionsTest, AnEquippedStatusIsRememberedByTheEquipment)
{
    const EntityPtr sword = world.Make("Knight", 1, 1.0);
    world.Run(Rule("EquipStatus", std::nullopt), sword, goblin);
    world.Run(Rule("EquipStatusPlayEvent", std::nullopt), sword, goblin);

    const auto wards = goblin->statusContainer.GetFromTag("Shield");
    ASSERT_EQ(wards.size(), 2U);
    ASSERT_EQ(sword->equippedStatusInstances.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(sword->equippedStatusInstances[i].status.lock(), wards[1 - i]);
        EXPECT_EQ(sword->equippedStatusInstances[i].carrier.lock(), goblin);
    }
    // The twin writes the origin into the status itself.
    EXPECT_EQ(wards[0]->Context()->GetValueAs<EntityInstance>(Data::Consts::Origin), goblin);
}

TEST_F(StatusActionsTest, RemoveStatusTakesTheCountNewestFirst)
{
    const StatusPtr oldest = Give(goblin, knight, 1.0, 3);
    Give(goblin, knight, 1.0, 3);
    Give(goblin, knight, 1.0, 3);

    world.Run(Rule("RemoveStatus", std::nullopt, "Shield"), knight, goblin);
    EXPECT_EQ(Wards(goblin), 2U);
    // Asking for five when two are left takes both and ends without an error.
    world.Run(Rule("RemoveStatus", 5.0, "Shield"), knight, goblin);
    EXPECT_EQ(Wards(goblin), 0U);
    EXPECT_TRUE(oldest->deleted);
}

TEST_F(StatusActionsTest, AnExpiryThatRemovesItsOwnKindEnds)
{
    // The curse's rule runs on its expiry and removes one "Curse". If that removal started another
    // expiry in turn, the chain would empty the container instead of leaving two.
    auto curse = world.Status("Curse", "Expired", {ActionWorld::Rule("Lift", "RemoveStatus", 1.0, "Curse")}, {"Curse"});
    for (int i = 0; i < 3; ++i)
    {
        goblin->statusContainer.AddStatus(*curse, *goblin->context, world.systems);
    }

    world.Run(Rule("RemoveStatus", 1.0, "Curse"), knight, goblin);

    // The expiring curse's own rule finds that very curse, already on its way out, and stops there: the
    // removal does not start again, and the other curses stay.
    EXPECT_EQ(goblin->statusContainer.GetFromTag("Curse").size(), 2U);
}

TEST_F(StatusActionsTest, DurationChangesRemoveWhatRunsOut)
{
    const StatusPtr shortWard = Give(goblin, knight, 1.0, 1);
    const StatusPtr longWard = Give(goblin, knight, 1.0, 5);

    // The change applies to both wards: 1 - 2 = -1 has run out and is removed, while 5 - 2 = 3
    // stays.
    world.Run(Rule("StatusDuration", -2.0, "Shield"), knight, goblin);

    EXPECT_TRUE(shortWard->deleted);
    EXPECT_FALSE(longWard->deleted);
    EXPECT_EQ(longWard->duration, 3);

    // A duration at the top of its range wraps round to the bottom, and so runs out.
    const StatusPtr endless = Give(goblin, knight, 1.0, 1);
    endless->duration = std::numeric_limits<std::int64_t>::max();
    // The long ward goes from 3 to 4 in the same run, so removing the wrapped one does not cut the
    // pass short.
    world.Run(Rule("StatusDuration", 1.0, "Shield"), knight, goblin);
    EXPECT_TRUE(endless->deleted);
    EXPECT_EQ(endless->duration, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(longWard->duration, 4);
}

TEST_F(StatusActionsTest, ARandomDurationChangeDrawsOnlyWhenThereIsAChoice)
{
    auto random = std::make_shared<CoreRandom>("Test", 11);
    // The seed moves when a number is drawn, so comparing it shows whether the action used the
    // generator.
    const std::uint64_t before = random->Seed();
    const auto run = [&]
    {
        const ContextHandle context = world.Context(knight, goblin);
        context->Set(Data::Consts::Random, random);
        world.rules->Run(*Rule("RandomStatusDuration", 4.0, "Shield"), *context);
    };

    // With no status to choose from nothing is drawn, yet the action is still shown.
    run();
    EXPECT_EQ(random->Seed(), before);
    EXPECT_EQ(world.trace->Count("Action RandomStatusDuration"), 1U);

    const StatusPtr first = Give(goblin, knight, 1.0, 1);
    const StatusPtr second = Give(goblin, knight, 1.0, 1);
    run();
    EXPECT_NE(random->Seed(), before);
    // One of the two wards gets the whole change: 1 + 1 + 4 = 6. Had both been changed, the sum
    // would be 10.
    EXPECT_EQ(first->duration + second->duration, 6);
}

// Copies go from the target to the source, here from goblin to knight. Two of three are taken,
// those lasting 9 and 8, and the originals stay. A copy keeps the source of its original, so the
// shaman is still named although the knight ran the rule.
TEST_F(StatusActionsTest, CopyStatusTakesTheNewestWithTheirCountersValuesAndOrigins)
{
    const EntityPtr shaman = world.Fighter("Goblin", 2, 100.0);
    Give(goblin, knight, 1.0, 7, 1);
    Give(goblin, shaman, 2.0, 8, 2);
    Give(goblin, knight, 3.0, 9, 3);

    world.Run(Rule("CopyStatus", 2.0, "Shield"), knight, goblin);

    const auto copies = knight->statusContainer.GetFromTag("Shield");
    ASSERT_EQ(copies.size(), 2U);
    // Newest first: the copy of the newest was made first, so it is the older of the two copies.
    EXPECT_EQ(copies[1]->duration, 9);
    EXPECT_EQ(copies[1]->cooldown, 3);
    EXPECT_EQ(copies[1]->Context()->GetValueAs<double>(Data::Consts::Value), 3.0);
    EXPECT_EQ(copies[0]->duration, 8);
    EXPECT_EQ(copies[0]->Context()->GetValueAs<double>(Data::Consts::Value), 2.0);
    EXPECT_EQ(copies[0]->Context()->GetValueAs<EntityInstance>(Data::Consts::Source), shaman);
    EXPECT_EQ(Wards(goblin), 3U);
}

// The opposite direction to CopyStatus: the source's wards are copied to the target. The knight
// has none at first, so the count shown is 0; later he has two, so 2 is shown although the rule
// asks for 4.
TEST_F(StatusActionsTest, CopyStatusToCountsWhatItCopied)
{
    // Presented as a "Hit", the rule shows the count it wrote over its own value.
    auto copyTo = Rule("CopyStatusTo", 4.0, "Shield");
    copyTo->aestheticEvent.Set("Hit");

    world.Run(copyTo, knight, goblin);
    Give(knight, knight, 1.0, 3);
    Give(knight, knight, 1.0, 3);
    world.Run(copyTo, knight, goblin);

    const std::vector<std::string> lines = world.trace->Lines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(lines[0].ends_with("value=0")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("value=2")) << lines[1];
    EXPECT_EQ(Wards(goblin), 2U);
}

TEST_F(StatusActionsTest, TemporaryStatusesGoAgainButWhatTheChildrenAddedStays)
{
    // Two temporary wards are on the goblin while the child adds a third; afterwards the two are
    // taken back and the child's one is left.
    auto temporary = Rule("TemporaryStatusRules", 2.0);
    temporary->rules.push_back(ActionWorld::Rule("More", "AddStatus", 1.0, "Ward"));
    world.Run(temporary, knight, goblin);
    EXPECT_EQ(Wards(goblin), 1U);

    // The temporary ward sits on the source here, while the child still adds to the target, taking
    // the goblin from one ward to two.
    auto self = Rule("TemporarySelfStatusRules", std::nullopt);
    self->rules.push_back(ActionWorld::Rule("OnTarget", "AddStatus", 1.0, "Ward"));
    world.Run(self, knight, goblin);
    EXPECT_EQ(Wards(knight), 0U);
    EXPECT_EQ(Wards(goblin), 2U);
}

} // namespace
} // namespace Core::Actions
