#include <gtest/gtest.h>

#include "Scripts/Stages/Dungeon/DrawnMap.h"
#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"
#include "Scripts/Stages/Dungeon/DungeonTileReveal.h"
#include "Support/LogExpectations.h"

namespace
{
using Scripts::DungeonPathSearch;
using Scripts::DungeonTileStates;
using Scripts::TileState;
using Path = std::vector<std::int32_t>;

/// Every typed tile walkable, as after a full reveal; the rooms listed in `visited` already walked.
DungeonTileStates Walkable(const Core::IDungeon& map, const Path& visited = {})
{
    DungeonTileStates states;
    states.Build(map);
    for (std::int32_t i = 0; i < states.size(); ++i)
    {
        if (map.map()[i] != 0)
        {
            states.Add(i, TileState::Traversable);
        }
    }
    for (const std::int32_t i : visited)
    {
        states.Add(i, TileState::Visited);
    }
    return states;
}

TEST(DungeonPathSearchTest, WalksTheGreedyWayWithItsTieOrderAndBacktracking)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        std::int32_t start;
        std::int32_t end;
        Path path;
    } cases[] = {
        // Indices of a 3-wide map: bottom row 0 1 2, then 3 4 5, then 6 7 8.
        {"straight along a row", {"...", "...", "Eoo"}, 0, 2, {1, 2}},
        // From 0, right and up are equally near the far corner, and again from 4: right was offered first.
        {"a tie goes to the earlier offer", {"ooo", "ooo", "Eoo"}, 0, 8, {1, 4, 5, 8}},
        // The walk tries the dead end along the bottom first, steps back and goes round.
        {"a dead end is left again", {"ooo", "o..", "Eoo"}, 0, 8, {3, 6, 7, 8}},
        {"back down the same way", {"o..", "o..", "Eoo"}, 6, 2, {3, 0, 1, 2}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const auto map = Testing::DrawnMap(test.rows);
        const DungeonTileStates states = Walkable(*map);
        std::int32_t end = test.end;
        Path path;
        EXPECT_TRUE(DungeonPathSearch(*map, states).FindPath(test.start, end, path));
        EXPECT_EQ(path, test.path);
        EXPECT_EQ(end, test.end);
    }
}

TEST(DungeonPathSearchTest, AnUnvisitedRoomIsCrossedOnlyWhenNoOtherWayExistsAndThenEndsTheWalk)
{
    // 0 E, 1 R (unvisited), 2 o, 3 X.
    const auto map = Testing::DrawnMap({"ERoX"});
    std::int32_t end = 3;
    Path path;
    EXPECT_TRUE(DungeonPathSearch(*map, Walkable(*map)).FindPath(0, end, path));
    EXPECT_EQ(path, (Path{1}));
    EXPECT_EQ(end, 1) << "the walk stops on the room it had to cross";

    end = 3;
    EXPECT_TRUE(DungeonPathSearch(*map, Walkable(*map, {1})).FindPath(0, end, path));
    EXPECT_EQ(path, (Path{1, 2, 3})) << "a visited room is passed freely";
    EXPECT_EQ(end, 3);
}

TEST(DungeonPathSearchTest, NeighboursWrapAcrossRowsWhereTheLinksAllowIt)
{
    // Tile 2 ends the bottom row; index 3 starts the next one. A link Right from 2 reaches 3.
    const auto map = Testing::DrawnMap({"oo.", "Eoo"});
    map->Record().pathMap[2] = map->Record().pathMap[2] | Core::Data::DungeonPath::Right;
    DungeonTileStates states = Walkable(*map);
    std::int32_t end = 3;
    Path path;
    EXPECT_TRUE(DungeonPathSearch(*map, states).FindPath(2, end, path));
    EXPECT_EQ(path, (Path{3}));
}

TEST(DungeonPathSearchTest, AFailedSearchLeavesThePathAsItWasAndLogsOnlyARunOutLimit)
{
    // The exit's only neighbour lacks the link towards it: both passes run dry without a word.
    const auto map = Testing::DrawnMap({"Eo.X"});
    map->Record().map->at(2) = 4;
    const DungeonTileStates states = Walkable(*map);
    std::int32_t end = 3;
    Path path{42};
    EXPECT_FALSE(DungeonPathSearch(*map, states).FindPath(0, end, path));
    EXPECT_EQ(path, (Path{42}));
    EXPECT_EQ(end, 3);

    // Towards an empty cell the second pass wanders back over the start, which the first pass kept out, and
    // runs out of steps before it runs dry.
    const auto open = Testing::DrawnMap({"Eoo."});
    end = 3;
    const Testing::ExpectLog log("Wasn't able to build a path between 0 and 3, stopped at 1");
    EXPECT_FALSE(DungeonPathSearch(*open, Walkable(*open)).FindPath(0, end, path));
    EXPECT_EQ(path, (Path{42}));
}

// A walkway shows by the dungeon's display option: always, only from a tile whose links lead to it, or only where a
// way leads from the player; a way through a room that has not been walked shows that room's walkway instead.
TEST(DungeonPathSearchTest, AWalkwayShowsByTheDisplayOptionAndAWayThroughARoomShowsTheRoom)
{
    using Scripts::PathDisplayOptions;
    using Scripts::ShownPathTile;
    // 0 E, 1 R (unvisited), 2 o, 3 o; 4 is a walkway of the row above that no link reaches.
    const auto map = Testing::DrawnMap({"....o", "ERoo."});
    const struct
    {
        const char* name;
        PathDisplayOptions option;
        std::int32_t from;
        std::int32_t to;
        bool shows;
        std::int32_t shown;
    } cases[] = {
        {"by default, anything", PathDisplayOptions::Default, 0, 9, true, 9},
        {"linked from its neighbour", PathDisplayOptions::ShowOnlyConnectedToPlayer, 2, 3, true, 3},
        {"not from a tile to itself", PathDisplayOptions::ShowOnlyConnectedToPlayer, 0, 0, false, -1},
        {"not where no link leads", PathDisplayOptions::ShowOnlyConnectedToPlayer, 3, 9, false, -1},
        {"the room on the way", PathDisplayOptions::ShowOnlyWhenConnectedToMainPath, 2, 3, true, 1},
        {"no way from the player", PathDisplayOptions::ShowOnlyWhenConnectedToMainPath, 0, 9, false, -1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DungeonTileStates states = Walkable(*map);
        const Scripts::DungeonTileGeometry geometry;
        std::vector<Scripts::TilemapSet> layers;
        Scripts::DungeonTileReveal reveal(states, geometry, layers);
        Scripts::DungeonTileReveal::Walk walk;
        walk.map = map.get();
        walk.assets = std::make_shared<Scripts::DungeonTileAssets>();
        walk.pathDisplay = test.option;
        reveal.Bind(walk);
        std::int32_t shown = -1;
        Core::Delegate<void(ShownPathTile)> listener(&shown, 1, [&](ShownPathTile tile) { shown = tile.index; });
        reveal.onShowPathTile().Add(listener);
        EXPECT_EQ(reveal.ShowPath(test.from, test.to, 0), test.shows);
        EXPECT_EQ(shown, test.shown);
    }
}

} // namespace
