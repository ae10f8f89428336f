/*
 * Checks the summary of a player's holdings that is written into a ValueMap, and that it reports
 * true only when something changed since the last call. The first test uses UserDataSummary
 * directly on an inventory; the second reaches it through UtilityFunctions, where the game data
 * arrives after the collaborators are set. Both depend on call order, because the summary
 * remembers what it last reported.
 */
#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Economy/UserDataSummary.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Core::Economy
{
namespace
{

using Testing::InventoryWorld;

// An absent key reads as -1, which no count can be, so the tests can tell a missing entry from a
// count of 0.
std::int64_t Entry(const ValueMap& summary, const char* key)
{
    const auto found = summary.find(key);
    return found != summary.end() ? ConvertValue<std::int64_t>(found->second).value : -1;
}

TEST(UserDataSummaryTest, TheSummaryCountsHoldingsAndReportsOnlyChanges)
{
    InventoryWorld world;
    auto leader = world.data.Add<Data::EntityDefinition>("Captain");
    leader->tags = {"Hero", "Leader"};
    auto wolf = world.data.Add<Data::EntityDefinition>("Wolf");
    wolf->tags = {"Beast", "Unit"};
    world.StartNewPlayer();
    world.GiveRows(Data::Consts::Entity, GetID("Captain"), {1});
    world.GiveRows(Data::Consts::Entity, GetID("Wolf"), {1, 1});
    // No definition exists under this name. The row still counts towards AllEntities, 1 + 2 + 1 =
    // 4, but without tags it is neither a leader nor a monster.
    world.GiveRows(Data::Consts::Entity, GetID("Unknown"), {1});
    world.GiveRows(Data::Consts::Scroll, InventoryWorld::CAVE, {1});
    // The row's value is 5 while DungeonLevels is expected to be 1, so a summary that reported the
    // value would fail.
    world.GiveRows(Data::Consts::BuildingUpgrade, GetID("PortalStrongerDungeons"), {5});
    UserDataSummary summary(world.inventory, *world.data.data);
    ValueMap data;

    EXPECT_TRUE(summary.GetCurrentUserData(data));
    EXPECT_EQ(Entry(data, "AllEntities"), 4);
    EXPECT_EQ(Entry(data, "Monsters"), 2) << "the wolves";
    EXPECT_EQ(Entry(data, "Leaders"), 1);
    EXPECT_EQ(Entry(data, "Runes"), 0);
    EXPECT_EQ(Entry(data, "Scrolls"), 1);
    EXPECT_EQ(Entry(data, "ChoiceBoxes"), 0);
    EXPECT_EQ(Entry(data, "DungeonLevels"), 1);
    EXPECT_EQ(Entry(data, "MergeLevels"), -1) << "no such upgrade owned";

    EXPECT_FALSE(summary.GetCurrentUserData(data));
    world.GiveRows(Data::Consts::Scroll, InventoryWorld::CAVE, {1});
    EXPECT_TRUE(summary.GetCurrentUserData(data));
    EXPECT_EQ(Entry(data, "Scrolls"), 2);
}

TEST(UserDataSummaryTest, TheRulesUtilitiesKeepTheSummaryOnceTheDataIsLoaded)
{
    InventoryWorld world;
    auto wolf = world.data.Add<Data::EntityDefinition>("Wolf");
    wolf->tags = {"Unit"};
    world.StartNewPlayer();
    world.GiveRows(Data::Consts::Entity, GetID("Wolf"), {1});
    Systems::GameSystems systems;
    // The reference is registered while empty and filled later by SwapReference. The utilities
    // hold the same object, so they see the data without being given their collaborators again.
    auto empty = std::make_shared<DataRef<Data::IGameData>>();
    systems.RegisterSystem<DataRef<Data::IGameData>>(empty, false);
    // The inventory belongs to world, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a member of a stack object.
    systems.RegisterSystem<IInventoryManager>(
        std::shared_ptr<IInventoryManager>(&world.inventory, [](IInventoryManager*) {}), false);
    Quarrin::UtilityFunctions utility;
    utility.SetCollaborators(systems);
    ValueMap data;

    EXPECT_FALSE(utility.GetCurrentUserData(data)) << "nothing to sum up before the data is loaded";
    EXPECT_TRUE(data.empty());
    empty->SwapReference(world.data.reference->Ref());
    EXPECT_TRUE(utility.GetCurrentUserData(data));
    EXPECT_EQ(Entry(data, "Monsters"), 1);
    // A second false needs memory of the first call: a summary built anew for each call would
    // report a change again.
    EXPECT_FALSE(utility.GetCurrentUserData(data));
}

} // namespace
} // namespace Core::Economy
