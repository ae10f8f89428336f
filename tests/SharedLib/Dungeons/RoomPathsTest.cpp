/*
 * Checks how GenerateRoomPaths turns ordered name lists into paths of rooms, and what it logs when
 * a name leads to something other than a room. Each test builds a DungeonWorld from the trees it
 * needs, Draw runs the generation on it under a fixed seed, and Names reduces the result to plain
 * strings for comparison. The log expectations are objects on the stack, so they are declared
 * before the draw they cover and stay in force until their scope ends.
 */
#include <gtest/gtest.h>

#include "SharedLib/Dungeons/DungeonWorld.h"
#include "SharedLib/Dungeons/RoomPaths.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::DungeonWorld;

std::vector<std::vector<std::string>> Names(const std::vector<RoomPath>& paths)
{
    std::vector<std::vector<std::string>> names;
    for (const RoomPath& path : paths)
    {
        auto& list = names.emplace_back();
        for (const auto& room : path)
        {
            list.push_back(room->name.str());
        }
    }
    return names;
}

std::vector<RoomPath> Draw(DungeonWorld& world, std::string_view tree)
{
    // The generator is rebuilt with the same seed on each call, so a draw never depends on the
    // draws made before it in a test.
    CoreRandom random(1);
    ContextContainer context;
    return GenerateRoomPaths(*world.probability, *world.data.gameData, random, context, tree);
}

TEST(RoomPathsTest, EachOrderedNameListGivesOnePathOfTheRoomsItsTreesNameInOrder)
{
    DungeonWorld world({Testing::FixedTree("Opening", "Room", {"Fight", "Chest"})});
    const std::vector<std::vector<std::string>> expected = {{"Fight", "Chest", "Rest", "Stairs"}, {"Chest", "Fight"}};
    EXPECT_EQ(Names(Draw(world, "Paths")), expected);
}

TEST(RoomPathsTest, WhatCannotBeUsedIsLoggedAndSkipped)
{
    auto lone = Testing::FixedTree("Lone", "Currency", {"Gold"});
    // The child is taken from a throwaway tree and put beside Gold. With a Count of 2 the tree
    // yields both: Gold is a currency and is skipped, Rest is a room and stays.
    lone->children.push_back(Testing::FixedTree("Rested", "Room", {"Rest"})->children.at(0));
    lone->Count = Data::BoostableNumber(2);
    auto odd = Testing::FixedTree("Odd", "OrderedNames", {"Unlisted", "Single"});
    // The stray Room child goes between the two names, and Count rises to 3 to cover it. Unlisted
    // adds nothing, Fight logs the wrong type, and Single, coming after both, still gives its
    // path.
    odd->children.insert(odd->children.begin() + 1, Testing::FixedTree("Stray", "Room", {"Fight"})->children.at(0));
    odd->Count = Data::BoostableNumber(3);
    DungeonWorld world({lone, odd, Testing::FixedTree("Broken", "OrderedNames", {"Single", "Double"})});
    {
        const Testing::ExpectLog wrongType("Tried to GenerateRoomPaths got an error, type: Room subType: Fight: ");
        const Testing::ExpectLog missingRoom("Could not find resource of type [RoomDefinition] and name [Gold]");
        const Testing::ExpectLog notARoom("Room Generation had a non-room result [Gold]");
        const std::vector<std::vector<std::string>> expected = {{"Rest"}};
        EXPECT_EQ(Names(Draw(world, "Odd")), expected) << "a list the tuning does not hold adds nothing";
    }

    const Testing::ExpectLog missingRoom("Could not find resource of type [RoomDefinition] and name [Gold]");
    const Testing::ExpectLog notARoom(
        "Room Generation had a non-room result [Gold] type [Currency] from Probability Tree [Lone] set from Ordered "
        "Name [Single]");
    const Testing::ExpectLog missingTree("doesn't exist: [Pair]");
    // A count of 0 means the message must not appear: a missing tree is reported once in its own
    // words, not again as a missing resource.
    const Testing::ExpectLog missingBranch("Could not find resource of type [ProbabilityBranch] and name [Pair]", 0);
    const Testing::ExpectLog noTree(
        "Tried to generate rooms but an Ordered Name didn't reference a probability tree: [Pair]");
    const std::vector<std::vector<std::string>> expected = {{"Rest"}, {}};
    EXPECT_EQ(Names(Draw(world, "Broken")), expected) << "a path stays even when it ends empty";

    const Testing::ExpectLog missingTop("doesn't exist: [Nowhere]");
    const Testing::ExpectLog missingTopBranch("Could not find resource of type [ProbabilityBranch] and name [Nowhere]",
                                              0);
    EXPECT_TRUE(Draw(world, "Nowhere").empty());
}

} // namespace
} // namespace Core
