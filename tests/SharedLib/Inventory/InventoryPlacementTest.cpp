/*
 * Checks how the inventory turns a grant into rows: how much of it fits, how it is split, what is
 * handed back, and which objective events and tracked rows it leaves. The tests load player 7 into
 * an InventoryWorld of their own, set a policy where the limits matter, call Add, and then read
 * the rows, the overflow and the recorded events. A policy pairs a value limit, the most one row
 * is filled to, with a row limit for the pair of kind and definition. The two table tests build a
 * new world for each case, so no rows or events carry over.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;
using Testing::ObjectiveEvent;

struct Placement
{
    const char* name;
    /// Value and row limits of the pair; none for the default policy.
    std::optional<std::pair<double, double>> limits;
    // Values of the rows the player has before the grant, in list order; empty means the pair was
    // never owned.
    std::vector<std::int64_t> owned;
    std::int64_t amount;
    // Room expected before the grant, which can be more than one row holds because it spans the
    // rows still allowed.
    std::int64_t capacityBefore;
    std::vector<std::int64_t> rowsAfter;
    // Amount handed back; none means that Add must leave the overflow unset, not set it to 0.
    std::optional<std::int64_t> overflow;
};

const std::int64_t DEFAULT_LIMIT = static_cast<std::int64_t>(Data::GlobalData::DEFAULT_VALUE_LIMIT);

// Limits are written as value limit, then row limit. With 10 and 3, owned rows of 8 and 10 leave 2
// + 0 in themselves and 10 in the one row still allowed, so 12. With nothing owned the room is 3 +
// 10 = 13: of 25, 12 is handed back, and the remaining 13 fills two rows of 10.
const Placement PLACEMENTS[] = {
    {"the default policy keeps one row", std::nullopt, {5}, 7, DEFAULT_LIMIT - 5, {12}, std::nullopt},
    {"rows are topped up, then a partial row is made", std::pair{10.0, 3.0}, {8, 10}, 5, 12, {10, 10, 3}, std::nullopt},
    {"a pair never owned has its row limit plus its value limit", std::pair{10.0, 3.0}, {}, 25, 13, {10, 10}, 12},
    // Kept: the last row is full too, because the test reads the whole amount; 25 under 10 makes 30.
    {"a placement of a full row or more makes only full rows",
     std::pair{10.0, 20.0},
     {},
     25,
     30,
     {10, 10, 10},
     std::nullopt},
    {"no room hands everything back", std::pair{10.0, 1.0}, {10}, 4, 0, {10}, 4},
    {"an amount below zero changes the first row", std::nullopt, {5}, -2, DEFAULT_LIMIT - 5, {3}, std::nullopt},
};

TEST(InventoryPlacementTest, AmountsArePlacedUnderTheBoostedLimits)
{
    for (const Placement& placement : PLACEMENTS)
    {
        SCOPED_TRACE(placement.name);
        InventoryWorld world;
        world.StartNewPlayer();
        if (placement.limits.has_value())
        {
            // Without this call the pair stays on the default policy, which is what the cases
            // without limits test.
            world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::ORE, placement.limits->first,
                            placement.limits->second);
        }
        if (!placement.owned.empty())
        {
            world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::ORE, placement.owned);
        }
        // Must be read before Add, which uses up the room.
        EXPECT_EQ(world.inventory.CapacityRemaining(InventoryWorld::RESOURCE, InventoryWorld::ORE),
                  placement.capacityBefore);

        Data::Obtainable ore(InventoryWorld::RESOURCE, InventoryWorld::ORE, placement.amount);
        std::optional<Data::Obtainable> overflow;
        ContextContainer context;
        world.inventory.Add(ore, context, overflow);

        EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::ORE), placement.rowsAfter);
        // Stops the test on a mismatch, because the block below dereferences both optionals once
        // the overflow is set.
        ASSERT_EQ(overflow.has_value(), placement.overflow.has_value());
        if (overflow.has_value())
        {
            EXPECT_EQ(overflow->amount, *placement.overflow);
        }
    }
}

// A boost of 50 percent named by the value limit lifts it from 10 to 15, while the row limit stays
// at a plain 1.
TEST(InventoryPlacementTest, BoostsRaiseTheLimits)
{
    InventoryWorld world;
    auto boosts = std::make_shared<BoostMap>();
    BoostParts bigger;
    bigger.boostId = GetID("BiggerSilo");
    bigger.percent = 50.0f;
    boosts->Add(bigger);
    // The session is loaded directly because StartNewPlayer would pass an empty boost map.
    world.inventory.LoadSession(InventoryWorld::PLAYER, boosts, {});
    world.tuning->itemPolicyByTypeThenSubType[InventoryWorld::RESOURCE][InventoryWorld::ORE] =
        Data::InventoryItemPolicy(Data::BoostableNumber::Named(10.0, {"BiggerSilo"}), Data::BoostableNumber(1.0));

    Data::Obtainable ore(InventoryWorld::RESOURCE, InventoryWorld::ORE, 12);
    ContextContainer context;
    world.inventory.Add(ore, context);

    // Unboosted, 12 would fill a row of 10 and make a second.
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::ORE), (std::vector<std::int64_t>{12}));
    // The single allowed row holds 12 of its boosted 15, so 3 remain.
    EXPECT_EQ(world.inventory.CapacityRemaining(InventoryWorld::RESOURCE, InventoryWorld::ORE), 3);
}

// With limits of 10 and 1 and nothing owned there is room for 1 + 10 = 11, so the event reports 25
// while the obtainable is cut to 11.
TEST(InventoryPlacementTest, AcquireCountsTheWholeAmountBeforeClipping)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::ORE, 10, 1);
    Data::Obtainable ore(InventoryWorld::RESOURCE, InventoryWorld::ORE, 25);
    ContextContainer context;

    world.inventory.Add(ore, context);

    EXPECT_EQ(world.objectives.events, (std::vector<ObjectiveEvent>{{"Acquire", 25, InventoryWorld::ORE}}));
    EXPECT_EQ(ore.amount, 11) << "the caller's obtainable carries the clipped amount, as the server's does";
}

// For a scroll the amount becomes the level of a new row whose value is 1, so grants of 3 and 5
// leave two rows instead of one row of 8.
TEST(InventoryPlacementTest, UniqueKindsMakeOneRowPerGrant)
{
    InventoryWorld world;
    world.StartNewPlayer();
    // A row limit of 0 still admits the first one: a pair never owned has room for its limit plus one.
    world.SetPolicy(InventoryWorld::SCROLL, InventoryWorld::CAVE, 1, 0);
    ContextContainer context;

    for (const std::int64_t level : {3, 5})
    {
        Data::Obtainable scroll(InventoryWorld::SCROLL, InventoryWorld::CAVE, level);
        ASSERT_NE(world.inventory.Add(scroll, context), nullptr);
    }

    const InventoryRowList rows = world.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE);
    // The size must hold before at(0) and at(1) are read.
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0)->level, 3);
    EXPECT_EQ(rows->at(0)->value, 1);
    EXPECT_EQ(rows->at(1)->level, 5);
    // The progress counted is 1, the one scroll gained, and not its level of 3.
    EXPECT_EQ(world.objectives.events.front(), (ObjectiveEvent{"Acquire", 1, InventoryWorld::CAVE}));
}

// The row limit is 5 in these cases, so with nothing owned the room is 5 plus the value limit. A
// refusal must return no row and hand back the whole amount, even when clipping and placing each
// turn down a part of it.
TEST(InventoryPlacementTest, AValueLimitOfZeroOrLessRefusesOnlyTheRowsItCouldNeverFill)
{
    struct Case
    {
        const char* name;
        double limit;
        std::vector<std::int64_t> owned;
        std::int64_t amount;
        std::vector<std::int64_t> rowsAfter;
        /// The amount handed back, when the placement is refused.
        std::optional<std::int64_t> refused;
    };
    const Case cases[] = {
        // Never owned, a limit of 0 leaves room for the 5 rows of the row limit, none of which can hold a unit.
        {"a limit of 0 and nothing owned", 0.0, {}, 5, {}, 5},
        // A limit of -3 leaves room for 2 (5 - 3): the clip hands back 3, the rows the other 2.
        {"a limit below 0 and nothing owned", -3.0, {}, 5, {}, 5},
        // What an owned row can take it takes, as for any grant: no new row is needed.
        {"an owned row takes the amount", 0.0, {-4}, 3, {-1}, std::nullopt},
        {"an amount of 0 or less makes no row", 0.0, {}, -2, {}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InventoryWorld world;
        world.StartNewPlayer();
        world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::ORE, c.limit, 5);
        if (!c.owned.empty())
        {
            world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::ORE, c.owned);
        }
        // Drops whatever the set-up raised, so that the comparison below sees only the events of
        // this grant.
        world.objectives.events.clear();
        Data::Obtainable ore(InventoryWorld::RESOURCE, InventoryWorld::ORE, c.amount);
        std::optional<Data::Obtainable> overflow;
        ContextContainer context;
        // Lives for one iteration and is filled only for a refusal, so the other cases expect no
        // message.
        std::optional<Testing::ExpectLog> refused;
        if (c.refused.has_value())
        {
            refused.emplace("value limit");
        }

        const InventoryRow row = world.inventory.Add(ore, context, overflow);

        EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::ORE), c.rowsAfter);
        EXPECT_EQ(world.objectives.events, (std::vector<ObjectiveEvent>{{"Acquire", c.amount, InventoryWorld::ORE}}))
            << "the grant is counted before its rows are placed, as every grant is";
        ASSERT_EQ(overflow.has_value(), c.refused.has_value());
        if (c.refused.has_value())
        {
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(overflow->amount, *c.refused);
        }
    }
}

// A grant of 0 must leave no trace: no row, and no empty entry for its kind in the memory object.
TEST(InventoryPlacementTest, NothingGrantedOfAPairNeverOwnedMakesNoRow)
{
    InventoryWorld world;
    world.StartNewPlayer();
    Data::Obtainable nothing(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 0);
    ContextContainer context;

    EXPECT_EQ(world.inventory.Add(nothing, context), nullptr);
    EXPECT_TRUE(world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD)->empty());
    // Checked after GetInstances on purpose: asking for a pair that is not owned must not create
    // an entry for its kind either.
    EXPECT_TRUE(world.inventory.GetMemoryObject().find(InventoryWorld::RESOURCE) ==
                world.inventory.GetMemoryObject().end());
}

} // namespace
} // namespace Core

namespace Core
{
namespace
{

// The row made is not of the granted kind: its type is Objective, its subType comes from the
// definition's objective text, and the granted amount becomes its level. The metadata keeps the
// kind and id of the quest or achievement it came from.
TEST(InventoryPlacementTest, QuestsAndAchievementsBecomeTrackedObjectiveRows)
{
    InventoryWorld world;
    world.StartNewPlayer();
    // The policy is set on the granted pair, Quest and FirstSteps, not on the Objective pair that
    // the row ends up under.
    world.SetPolicy(GetID("Quest"), GetID("FirstSteps"), 1, 1);
    world.SetPolicy(GetID("Achievement"), GetID("Hoarder"), 1, 1);
    world.data.Add<Data::QuestDefinition>("FirstSteps")->objective = RecordText("CollectTwice");
    world.data.Add<Data::AchievementDefinition>("Hoarder")->objective = RecordText("OwnMuch");
    ContextContainer context;

    Data::Obtainable quest(GetID("Quest"), GetID("FirstSteps"), 2);
    Data::Obtainable achievement(GetID("Achievement"), GetID("Hoarder"), 1);
    const InventoryRow questRow = world.inventory.Add(quest, context);
    const InventoryRow achievementRow = world.inventory.Add(achievement, context);

    ASSERT_NE(questRow, nullptr);
    ASSERT_NE(achievementRow, nullptr);
    EXPECT_EQ(questRow->type, GetID("Objective"));
    EXPECT_EQ(questRow->subType, GetID("CollectTwice"));
    EXPECT_EQ(questRow->level, 2);
    // The value starts at 0 although 2 was granted, since the amount went into the level.
    EXPECT_EQ(questRow->value, 0);
    const auto owner = questRow->GetMetaData<Storage::ObjectiveStoredData>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->managerId, GetID("Quest"));
    EXPECT_EQ(owner->id, GetID("FirstSteps"));
    EXPECT_EQ(achievementRow->GetMetaData<Storage::ObjectiveStoredData>()->managerId, GetID("Achievement"));
    // Compares pointers, so the objective system must have been given the very rows that Add
    // returned, in the order of the grants.
    EXPECT_EQ(world.objectives.tracked, (std::vector{questRow, achievementRow}));
}

TEST(InventoryPlacementTest, AUniqueGrantWithoutItsDefinitionAddsNothing)
{
    InventoryWorld world;
    world.StartNewPlayer();
    // Limits of 1 and 1 leave room for the grant, so only the absent definition of Lost can stop
    // it.
    world.SetPolicy(GetID("Quest"), GetID("Lost"), 1, 1);
    // Taken after the session is loaded, because a new player already has the counter row.
    const auto before = world.Rows();
    ContextContainer context;
    Data::Obtainable quest(GetID("Quest"), GetID("Lost"), 1);

    const Testing::ExpectLog missing("Could not find resource");
    EXPECT_EQ(world.inventory.Add(quest, context), nullptr);
    EXPECT_EQ(world.Rows(), before);
}

} // namespace
} // namespace Core
