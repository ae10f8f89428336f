/*
 * Checks how a tile map laid out around the stage's origin turns positions into tile indices and
 * back, and how far the camera may roam over it. The geometry test binds a 3 × 2 map, sends each
 * tile's middle through `LocalPosition` and `TileAt`, then probes the edges and the state after
 * `Clear`. The camera test marks tiles in a fresh `DungeonTileStates` for each case and compares
 * the resulting bounds with the marked tiles' positions plus a margin. A map has to be bound, or
 * the states built, before the queries mean anything.
 */
#include <gtest/gtest.h>

#include "Scripts/Stages/Dungeon/DrawnMap.h"
#include "Scripts/Stages/Dungeon/DungeonCameraFocus.h"
#include "Scripts/Stages/Dungeon/DungeonTileGeometry.h"

namespace
{
using Scripts::DungeonCameraFocus;
using Scripts::DungeonTileGeometry;
using Scripts::DungeonTileStates;
using Scripts::TileState;

// Compares with a tolerance because the positions are sums of floats. A `glm::vec3` argument loses
// its z on the way in.
void ExpectNear(glm::vec2 actual, glm::vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5F);
    EXPECT_NEAR(actual.y, expected.y, 1e-5F);
}

TEST(DungeonTileGeometryTest, TilesAreCentredOnTheStageAndEveryQueryStaysInsideTheMap)
{
    // y grows upward: tiles 0..2 are the bottom row "E.R", 3..5 the top row "o.X".
    const auto map = Testing::DrawnMap({"o.X", "E.R"});
    DungeonTileGeometry geometry;
    geometry.Bind(*map);
    // Half of the 3 × 2 map lies on each side of the origin, so its lower left corner is at (-1.5,
    // -1).
    ExpectNear(geometry.offset(), {-1.5F, -1.0F});

    const struct
    {
        std::int32_t index;
        glm::vec2 middle;
        bool typed;
        bool exit;
    } tiles[] = {
        {0, {-1.0F, -0.5F}, true, false}, {1, {0.0F, -0.5F}, false, false}, {2, {1.0F, -0.5F}, true, false},
        {3, {-1.0F, 0.5F}, true, false},  {4, {0.0F, 0.5F}, false, false},  {5, {1.0F, 0.5F}, true, true},
    };
    for (const auto& tile : tiles)
    {
        SCOPED_TRACE(tile.index);
        // Tile 5 is column 2 of row 1: -1.5 + 2 + 0.5 gives x 1 and -1 + 1 + 0.5 gives y 0.5.
        const glm::vec3 middle = geometry.LocalPosition(tile.index);
        ExpectNear(middle, tile.middle);
        // Anywhere in the cell, up to its lower left corner, is the same tile.
        EXPECT_EQ(geometry.TileAt(middle + glm::vec3(0.49F, 0.49F, 0.0F)), tile.index);
        EXPECT_EQ(geometry.TileAt(middle - glm::vec3(0.5F, 0.5F, 0.0F)), tile.index);
        EXPECT_EQ(geometry.HasType(tile.index), tile.typed);
        EXPECT_EQ(geometry.IsExit(tile.index), tile.exit);
    }

    // Points beside the map are no tile, not a tile of the next row; indices beside it have no type.
    for (const glm::vec3 outside : {glm::vec3(-1.6F, 0.0F, 0.0F), glm::vec3(1.5F, 0.0F, 0.0F),
                                    glm::vec3(0.0F, 1.0F, 0.0F), glm::vec3(0.0F, -1.1F, 0.0F)})
    {
        // The right and top edges, x 1.5 and y 1, are already outside, while the lower left corner
        // of a cell belongs to it.
        EXPECT_EQ(geometry.TileAt(outside), -1);
    }
    for (const std::int32_t index : {-1, 6, 100})
    {
        EXPECT_FALSE(geometry.HasType(index));
        EXPECT_FALSE(geometry.IsExit(index));
    }
    // Column 1 of row 1 is 1 + 1 * 3 = 4. Cells beyond the map are clamped to it, so (5, 5)
    // becomes (2, 1), which is tile 5.
    EXPECT_EQ(geometry.IndexOf({1, 1}), 4);
    EXPECT_EQ(geometry.IndexOf({5, 5}), 5);
    EXPECT_EQ(geometry.IndexOf({-1, 0}), 0);

    geometry.Clear();
    EXPECT_FALSE(geometry.bound());
    EXPECT_EQ(geometry.TileAt({-1.0F, -0.5F, 0.0F}), -1);
    EXPECT_FALSE(geometry.HasType(0));
    // Without a map `IndexOf` answers 0, not -1, so its result alone does not prove that the tile
    // exists.
    EXPECT_EQ(geometry.IndexOf({1, 1}), 0);
}

TEST(DungeonCameraFocusTest, TheCameraRoamsOverTheWalkwaysShownAndThePlayersTileWithAMarginOfTheView)
{
    const auto map = Testing::DrawnMap({"oX", "Eo"});
    // Tiles 10 world units apart; a view of 2 × 1 gives a margin of 2.75 sideways and 2.1 up and down.
    const DungeonCameraFocus::WorldOf worldOf = [](std::int32_t index)
    { return glm::vec3(static_cast<float>(index % 2) * 10.0F, static_cast<float>(index / 2) * 10.0F, 5.0F); };
    const glm::vec2 margin{2.75F, 2.1F};
    const struct
    {
        const char* name;
        std::int32_t traversable;
        std::int32_t visible;
        std::int32_t current;
        glm::vec2 high;
    } cases[] = {
        {"the entrance alone", -1, -1, 0, {0.0F, 0.0F}},
        {"a walkway shown", 2, -1, 0, {0.0F, 10.0F}},
        {"a tile seen but no walkway", -1, 3, 0, {0.0F, 0.0F}},
        {"the player off the walkways", -1, -1, 3, {10.0F, 10.0F}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DungeonTileStates states;
        ASSERT_EQ(states.Build(*map), 0);
        // An index of -1 lies outside the map and marks nothing, which is how a case leaves a
        // state out.
        states.Add(test.traversable, TileState::Traversable);
        states.Add(test.visible, TileState::Visible);
        const DungeonCameraFocus::Bounds bounds =
            DungeonCameraFocus::BoundsOf(states, test.current, worldOf, glm::vec2(2.0F, 1.0F));
        // `Build` makes the entrance at (0, 0) traversable, so the low corner is the same in every
        // case. With the player on tile 3 the high corner is (10 + 2.75, 10 + 2.1).
        ExpectNear(bounds.low, -margin);
        ExpectNear(bounds.high, test.high + margin);
    }
}

} // namespace
