/*
 * Follows rows between memory and storage: first run, server load, scoped saving, failed writes,
 * reload and clearing. A change is made in memory and written when the outermost InventoryContext
 * closes. A failed write falls back to the stored rows, while a detected error leaves memory as it
 * is and stops writing. Most tests therefore take a copy of StoredRows() before the change and
 * compare it with memory and storage afterwards.
 */
#include <gtest/gtest.h>

#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;

// Row ids carry the player id in the upper 32 bits and a running number in the lower, so HIGH | 2
// is this player's second id.
constexpr std::int64_t HIGH = InventoryWorld::PLAYER << 32;

Data::Obtainable Gold(std::int64_t amount)
{
    return Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, amount);
}

// Has to run before StartNewPlayer, which reads the grant. The scroll policy gives each cave
// scroll a row of its own with the amount as its level: amounts 1 and 2 become two rows of value 1
// at levels 1 and 2, while 100 gold is one row of value 100.
void GrantOnFirstRun(InventoryWorld& world)
{
    world.SetPolicy(InventoryWorld::SCROLL, InventoryWorld::CAVE, 1, 5);
    world.newPlayer->obtainables = {
        Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(100)),
        Data::BoostableObtainable("Scroll", "Cave", Data::BoostableNumber(1)),
        Data::BoostableObtainable("Scroll", "Cave", Data::BoostableNumber(2)),
    };
}

TEST(InventoryLoadTest, ANewPlayerGetsTheCounterRowAndTheFirstRunGrantInIdOrder)
{
    InventoryWorld world;
    GrantOnFirstRun(world);

    world.StartNewPlayer();

    using Row = std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>;
    // Columns are id, type, subtype, level and value. The counter row has id 1 and holds the next
    // free number: after 2, 3 and 4 were handed out it stands at 5.
    const std::vector<Row> expected{
        {HIGH | 1, GetID("Internal"), GetID("InventoryCount"), 1, 5},
        {HIGH | 2, InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1, 100},
        {HIGH | 3, InventoryWorld::SCROLL, InventoryWorld::CAVE, 1, 1},
        {HIGH | 4, InventoryWorld::SCROLL, InventoryWorld::CAVE, 2, 1},
    };
    EXPECT_EQ(world.Rows(), expected);
    EXPECT_EQ(world.StoredRows(), expected);
    EXPECT_EQ(world.objectives.events.size(), 3u);

    // Emptied so that an event seen after the second load could only come from that load.
    world.objectives.events.clear();
    world.inventory.LoadFromLocalStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>());
    EXPECT_EQ(world.Rows(), expected);
    EXPECT_TRUE(world.objectives.events.empty()) << "stored rows are never granted again";
}

TEST(InventoryLoadTest, TheServersRowsReplaceTheStoredOnes)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {50});
    auto counter = std::make_shared<Storage::InventoryInstance>();
    counter->id = HIGH | 1;
    counter->playerId = InventoryWorld::PLAYER;
    counter->type = GetID("Internal");
    counter->subType = GetID("InventoryCount");
    // The next number to hand out. The local counter stood at 3 after the gold row, so the id
    // ending in 9 below proves that the server's counter took over.
    counter->value = 9;
    // Copied from the counter row so that the player id is set; the fields that differ are
    // overwritten below.
    auto wood = std::make_shared<Storage::InventoryInstance>(*counter);
    wood->id = HIGH | 8;
    wood->type = InventoryWorld::RESOURCE;
    wood->subType = InventoryWorld::WOOD;
    wood->value = 3;

    world.inventory.LoadFromServerStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>(), {counter, wood});

    EXPECT_EQ(world.StoredRows(), world.Rows());
    EXPECT_TRUE(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD).empty());
    EXPECT_EQ(world.inventory.GenerateUniqueID(), HIGH | 9);
}

TEST(InventoryLoadTest, OnlyTheOutermostScopeWrites)
{
    InventoryWorld world;
    world.StartNewPlayer();
    const auto stored = world.StoredRows();
    ContextContainer context;

    {
        const InventoryContext outer = world.inventory.GetContext();
        {
            const InventoryContext inner = world.inventory.GetContext();
            Data::Obtainable gold = Gold(10);
            world.inventory.Add(gold, context);
        }
        // The inner scope has closed, yet its 10 gold is in memory only, because the outer one is
        // still open.
        EXPECT_EQ(world.StoredRows(), stored);
        Data::Obtainable more = Gold(5);
        world.inventory.Add(more, context);
    }

    EXPECT_EQ(world.StoredRows(), world.Rows());
    // Both additions went into one row, 10 + 5 = 15.
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{15}));
}

TEST(InventoryLoadTest, AFailedWriteBringsBackTheLastStoredState)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    const auto stored = world.StoredRows();
    ContextContainer context;
    // Set only after the 20 gold was written, so there is a good state to fall back to.
    world.storage->failWrites = true;

    {
        // Declared before the scope and so destroyed after it: the write fails while the scope
        // closes, and the log must still be expected then.
        const Testing::ExpectLog failed("Saving inventory failed, reloading from last known good state");
        const InventoryContext scope = world.inventory.GetContext();
        Data::Obtainable gold = Gold(5);
        world.inventory.Add(gold, context);
    }

    // Gold is back at 20; the 5 added in memory is gone.
    EXPECT_EQ(world.Rows(), stored);
}

TEST(InventoryLoadTest, AReloadInsideOpenScopesKeepsTheirCount)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    const auto stored = world.StoredRows();
    ContextContainer context;

    {
        const InventoryContext outer = world.inventory.GetContext();
        // The reload replaces the rows but must keep the number of open scopes. If it went back to
        // 0, the inner scope would count as the outermost and write too early, and the outer one
        // would bring the count below 0.
        world.inventory.ReloadFromLocalStorage();
        {
            const InventoryContext inner = world.inventory.GetContext();
            Data::Obtainable gold = Gold(5);
            world.inventory.Add(gold, context);
        }
        EXPECT_EQ(world.StoredRows(), stored) << "the inner scope is still not the outermost";
    }

    EXPECT_EQ(world.inventory.Session().ContextStack(), 0);
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{25}));
    EXPECT_EQ(world.StoredRows(), world.Rows());
}

TEST(InventoryLoadTest, ANewPlayerWhoseRowsCannotBeWrittenIsGrantedOnce)
{
    InventoryWorld world;
    GrantOnFirstRun(world);
    world.storage->failWrites = true;
    int setUps = 0;
    Core::InventoryCollaborators collaborators;
    collaborators.gameDataRef = world.data.reference;
    collaborators.rulesManager = &world.rules;
    collaborators.objectiveSystem = &world.objectives;
    // As the shared set-up does: it reloads the rows it expects to have been written.
    collaborators.newPlayerSetup = [&world, &setUps](std::int64_t playerId, const std::shared_ptr<BoostMap>& boosts)
    {
        // Counts the runs, because the load below finds empty storage, which looks like another
        // new player. If that led to a second grant, load and set-up would call each other without
        // end.
        ++setUps;
        world.inventory.LoadFromLocalStorage(playerId, boosts);
    };
    world.inventory.SetCollaborators(collaborators);

    {
        const Testing::ExpectLog failedWrite("Saving inventory failed");
        const Testing::ExpectLog notStored("could not be stored", 2);
        world.StartNewPlayer();
    }

    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(world.objectives.events.size(), 3u) << "one grant of three obtainables";
    // What could not be written is not kept in memory either: the reload leaves the player without
    // rows, the counter row included.
    EXPECT_TRUE(world.Rows().empty());
    EXPECT_TRUE(world.StoredRows().empty());
}

TEST(InventoryLoadTest, AfterAnErrorNothingIsWrittenAndAReloadBringsBackTheStoredRows)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    const auto stored = world.StoredRows();
    ContextContainer context;

    {
        const Testing::ExpectLog detected("Error detected");
        // Turns off writing but leaves memory usable: the 5 added next brings gold to 25 there,
        // while the storage keeps 20.
        world.inventory.ErrorDetected();
    }
    {
        const InventoryContext scope = world.inventory.GetContext();
        Data::Obtainable gold = Gold(5);
        world.inventory.Add(gold, context);
    }
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{25}));
    EXPECT_EQ(world.StoredRows(), stored);

    // Reads the stored rows again and so drops everything changed since the error.
    world.inventory.ReloadFromLocalStorage();
    EXPECT_EQ(world.Rows(), stored);
}

TEST(InventoryLoadTest, ClearingRemovesEveryRowWithItsEvent)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {3});

    world.inventory.ClearStorage();

    EXPECT_TRUE(world.Rows().empty());
    EXPECT_TRUE(world.StoredRows().empty());
    std::vector<std::int64_t> consumed;
    // GiveRows leaves no events behind, so the list holds just those of the clearing, one per row
    // in id order and with the row's value as progress.
    for (const auto& event : world.objectives.events)
    {
        consumed.push_back(event.progress);
    }
    // The counter row holds 4 after minting the ids of the two rows.
    EXPECT_EQ(consumed, (std::vector<std::int64_t>{4, 20, 3}));
}

} // namespace
} // namespace Core
