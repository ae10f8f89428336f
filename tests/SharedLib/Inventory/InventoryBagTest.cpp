/*
 * Pins down how the rows in memory are kept: a list per pair of type and subtype, an index by row
 * id and a cache of entities by row id. Tests reach into the session directly where they need a
 * state or a removal that the inventory's payment calls would not give. The rows come from
 * StartNewPlayer and GiveRows, except where a test builds them by hand.
 */
#include <gtest/gtest.h>

#include "SharedLib/Inventory/InventoryExtensions.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;

// A session that was never loaded has no counter row, so the two calls that need it log and return
// null and 0. CountItemInitialized is the way to ask first, and the player id stays at the largest
// 32-bit value.
TEST(InventoryBagTest, TheCounterIsLoggedWhenReadBeforeALoad)
{
    InternalInventorySessionData session;
    const Testing::ExpectLog early("Attempted to access the inventory countItem before we initialized", 2);

    EXPECT_EQ(session.CountItem(), nullptr);
    EXPECT_EQ(session.LastUniqueId(), 0);
    EXPECT_FALSE(session.CountItemInitialized());
    EXPECT_EQ(session.PlayerId(), 2147483647);
}

TEST(InventoryBagTest, APairKeepsItsListWhenItsLastRowGoes)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    const InventoryRow gold = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD)->front();

    // Goes to the session directly, so only the bag's own bookkeeping runs. The emptied list stays
    // registered, which is why the type is still owned and gold is reported with amount 0.
    world.inventory.Session().RemoveInventoryItem(gold->id);

    EXPECT_EQ(world.inventory.GetAllOwnedTypes().back(), InventoryWorld::RESOURCE);
    EXPECT_EQ(world.inventory.GetAllOfType(InventoryWorld::RESOURCE),
              (std::vector{Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 0)}));
    const Testing::ExpectLog missing("Failed to retrieve Inventory Instance");
    // The local pointer keeps the removed row alive, so its id can still be read here.
    EXPECT_EQ(world.inventory.GetFromInstanceId(gold->id), nullptr);
}

TEST(InventoryBagTest, ARemovalSweepsTheBagAndTheCachesEvenWhenTheIndexLostTheRow)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    InternalInventorySessionData& session = world.inventory.Session();
    const InventoryRow gold = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD)->front();
    // Leaves the row in its list but not in the index, so a removal that relied on the index would
    // miss it. The null cache entry gives the last check a key that must disappear.
    session.InstanceById().erase(gold->id);
    session.EntityById()[gold->id] = nullptr;

    session.RemoveInventoryItem(gold->id);

    EXPECT_TRUE(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD).empty());
    EXPECT_FALSE(session.EntityById().contains(gold->id));
}

TEST(InventoryBagTest, AListHandedOutIsTheBagsOwnUntilAReload)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    // For a pair that was never owned the caller gets a list that is not part of the bag: the row
    // pushed into it does not show up in the next call.
    const InventoryRowList absent = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::WOOD);
    absent->push_back(std::make_shared<Storage::InventoryInstance>());
    EXPECT_TRUE(world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::WOOD)->empty());

    const InventoryRowList held = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD);
    // Compares pointers, not contents: both calls hand out the same list.
    EXPECT_EQ(held, world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD));
    world.inventory.ReloadFromLocalStorage();
    // The held pointer keeps the old list alive, so the new one cannot have the same address.
    // After a reload, lists must be fetched again.
    EXPECT_NE(held, world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD));
}

TEST(InventoryBagTest, ChangingTheKindMovesTheRowAndAnUnknownPairIsLeftAlone)
{
    InventoryWorld world;
    world.StartNewPlayer();
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    const InventoryRow gold = world.inventory.GetInstances(InventoryWorld::RESOURCE, InventoryWorld::GOLD)->front();

    // The row moves with its value: the 20 that was gold is now found under the scroll pair.
    world.inventory.ChangeType(gold, InventoryWorld::SCROLL, InventoryWorld::CAVE);
    EXPECT_TRUE(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD).empty());
    EXPECT_EQ(world.Values(InventoryWorld::SCROLL, InventoryWorld::CAVE), (std::vector<std::int64_t>{20}));

    // A copy with a foreign id and a pair the bag has no list for. The change is logged and
    // refused, and the copy keeps its type.
    auto stray = std::make_shared<Storage::InventoryInstance>(*gold);
    stray->id = 99;
    stray->type = InventoryWorld::RESOURCE;
    stray->subType = InventoryWorld::ORE;
    const Testing::ExpectLog unregistered("wasn't registered?!");
    world.inventory.ChangeType(stray, InventoryWorld::SCROLL);
    EXPECT_EQ(stray->type, InventoryWorld::RESOURCE);
}

TEST(InventoryBagTest, RowsAsObtainablesCarryTheValueOrTheLevelOfUniqueRows)
{
    // No player is started: the conversion needs only the rows passed in and the policies in the
    // game data.
    InventoryWorld world;
    world.SetPolicy(InventoryWorld::SCROLL, InventoryWorld::CAVE, 1, 5);
    auto scroll = std::make_shared<Storage::InventoryInstance>();
    scroll->type = InventoryWorld::SCROLL;
    scroll->subType = InventoryWorld::CAVE;
    scroll->level = 4;
    scroll->value = 1;
    // Copies level 4 as well, so the 250 expected below shows that a stackable row reports its
    // value and ignores its level, while the scroll reports level 4 and not its value 1.
    auto gold = std::make_shared<Storage::InventoryInstance>(*scroll);
    gold->type = InventoryWorld::RESOURCE;
    gold->subType = InventoryWorld::GOLD;
    gold->value = 250;

    EXPECT_EQ(InventoryExtensions::ToObtainables({scroll, gold}, *world.data.reference),
              (std::vector{Data::Obtainable(InventoryWorld::SCROLL, InventoryWorld::CAVE, 4),
                           Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 250)}));
}

} // namespace
} // namespace Core
