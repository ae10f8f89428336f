/*
 * Covers taking things from a player, in two ways with different failure rules. Remove treats a
 * shortfall as an error that stops all further saving, while Pay checks the whole cost first and
 * refuses without a trace. CanAfford and GetAffordabiliy answer the same question without changing
 * rows. Each case builds a new world, gives it rows, and reads the result from the rows, the
 * recorded objective events and the storage's write count.
 */
#include <gtest/gtest.h>

#include <limits>

#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;
using Testing::ObjectiveEvent;

Data::Obtainable Gold(std::int64_t amount)
{
    return Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, amount);
}

Data::Obtainable Wood(std::int64_t amount)
{
    return Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::WOOD, amount);
}

// One removal: row values before it, oldest first, the amount taken, the row values left, and the
// progress of each event in order.
struct Removal
{
    const char* name;
    std::vector<std::int64_t> owned;
    std::int64_t amount;
    std::vector<std::int64_t> rowsAfter;
    std::vector<std::int64_t> consumed;
};

// Taking 7 from {5, 5} uses up the first row and reports 5, then takes the remaining 2 from the
// second, which keeps 3 and reports 2. Taking 3 from four rows of 1 deletes two rows with 1 each;
// the third covers the rest exactly and goes too.
const Removal REMOVALS[] = {
    // Kept: a row emptied exactly reports its value, now 0, rather than what was taken from it.
    {"whole rows go first, the emptied last one reports 0", {1, 1, 1, 1}, 3, {1}, {1, 1, 0}},
    {"the row that covers the rest keeps what is left", {5, 5}, 7, {3}, {5, 2}},
    {"the whole amount of a single row", {12}, 12, {}, {0}},
};

TEST(InventoryPaymentTest, RemovingTakesTheOldestRowsFirst)
{
    for (const Removal& removal : REMOVALS)
    {
        SCOPED_TRACE(removal.name);
        // A new world per case, so rows, ids and events of one case cannot reach the next.
        InventoryWorld world;
        world.StartNewPlayer();
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, removal.owned);
        ContextContainer context;

        EXPECT_TRUE(world.inventory.Remove(Gold(removal.amount), context));

        EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), removal.rowsAfter);
        std::vector<std::int64_t> consumed;
        for (const ObjectiveEvent& event : world.objectives.events)
        {
            EXPECT_EQ(event.name, "Consume");
            consumed.push_back(event.progress);
        }
        EXPECT_EQ(consumed, removal.consumed);
    }
}

// A removal of 5 from 4 returns false before any row is touched, so the 4 stays whole. It also
// counts as a detected error, which is why callers that may be short should go through CanAfford
// or Pay.
TEST(InventoryPaymentTest, RemovingMoreThanOwnedStopsSaving)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {4});
    const auto stored = world.StoredRows();
    ContextContainer context;

    {
        const Testing::ExpectLog tooMuch("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog stopped("Error detected");
        EXPECT_FALSE(world.inventory.Remove(Gold(5), context));
    }
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{4}));

    {
        // An ordinary scope that would normally write on closing. Memory goes to 4 + 10 = 14, but
        // the storage still has 4.
        const InventoryContext scope = world.inventory.GetContext();
        Data::Obtainable more = Gold(10);
        world.inventory.Add(more, context);
    }
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{14}));
    EXPECT_EQ(world.StoredRows(), stored) << "after an impossible removal nothing more is written";
}

// A cost that 8 gold cannot pay, with the reason as its name.
struct Refusal
{
    const char* name;
    std::vector<Data::Obtainable> costs;
};

TEST(InventoryPaymentTest, ARefusedPaymentChangesNothingAndSavingGoesOn)
{
    // With 8 gold, either entry of 5 would fit alone but together they need 10. In the second case
    // the 3 gold is there and the wood is not, so the gold must not be taken first.
    const Refusal refusals[] = {
        {"two entries of one pair are paid from the same rows", {Gold(5), Gold(5)}},
        {"one item short refuses the whole cost", {Gold(3), Wood(1)}},
        {"more than owned", {Gold(9)}},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        InventoryWorld world;
        world.StartNewPlayer();
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {8});
        const auto before = world.Rows();
        // Comparing the count and not just the rows also catches a write that stores the same rows
        // again.
        const int writesBefore = world.storage->writes;
        ContextContainer context;

        EXPECT_FALSE(world.inventory.CanAfford(refusal.costs));
        EXPECT_FALSE(world.inventory.Pay(refusal.costs, context));

        EXPECT_EQ(world.Rows(), before);
        EXPECT_TRUE(world.objectives.events.empty());
        EXPECT_EQ(world.storage->writes, writesBefore);
        {
            // Shows that a refusal is not a detected error: the added 1 gold reaches the storage
            // when this scope closes.
            const InventoryContext scope = world.inventory.GetContext();
            Data::Obtainable income = Gold(1);
            world.inventory.Add(income, context);
        }
        EXPECT_EQ(world.StoredRows(), world.Rows()) << "saving goes on after a refusal";
    }
}

TEST(InventoryPaymentTest, APaymentIsWrittenOnceWhenItsScopeCloses)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {8});
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {2});
    const int writesBefore = world.storage->writes;
    ContextContainer context;
    // A cost boosted down to nothing, of a thing never owned, is no impossible removal.
    const std::vector<Data::Obtainable> costs{Gold(5), Wood(2),
                                              Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::ORE, 0)};

    // Pay opens its own scope around all entries, so three costs lead to one write. Gold goes from
    // 8 to 3, and the wood row is used up and deleted.
    EXPECT_TRUE(world.inventory.Pay(costs, context));

    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(world.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD).empty());
    EXPECT_EQ(world.storage->writes, writesBefore + 1);
    EXPECT_EQ(world.StoredRows(), world.Rows());
}

TEST(InventoryPaymentTest, WhatCannotBeAffordedIsListedPerPair)
{
    struct Case
    {
        const char* name;
        std::vector<Data::Obtainable> costs;
        std::vector<Data::Obtainable> missing;
    };
    // The player owns 4 gold and 3 wood. A cost of 10 gold is 6 short while 3 wood is just
    // covered; two entries of 3 gold add up to 6 and are 2 short.
    const Case cases[] = {
        {"one short item", {Gold(10), Wood(3)}, {Gold(6)}},
        {"entries of one pair summed", {Gold(3), Wood(1), Gold(3)}, {Gold(2)}},
        {"nothing to pay", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InventoryWorld world;
        world.StartNewPlayer();
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {4});
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {3});
        // Starts with an entry that fits no case, to show that the call replaces the list and does
        // not append to it.
        std::vector<Data::Obtainable> missing{Gold(99)};

        // The result is true exactly when nothing is missing, which includes an empty cost.
        EXPECT_EQ(world.inventory.CanAfford(c.costs, missing), c.missing.empty());
        EXPECT_EQ(missing, c.missing);
    }
}

// The scarcest item decides: 5 of 10 gold gives 0.5, and adding wood the player does not own
// brings the result to 0. An empty cost has no share to compare and gives the largest float, so
// callers must not expect values of at most 1.
TEST(InventoryPaymentTest, AffordabilityIsTheOwnedShareOfTheCost)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {5});

    EXPECT_FLOAT_EQ(world.inventory.GetAffordabiliy(std::vector{Gold(10)}), 0.5f);
    EXPECT_FLOAT_EQ(world.inventory.GetAffordabiliy(std::vector{Gold(10), Wood(1)}), 0.0f);
    EXPECT_EQ(world.inventory.GetAffordabiliy(std::vector<Data::Obtainable>{}), std::numeric_limits<float>::max());
}

} // namespace
} // namespace Core
