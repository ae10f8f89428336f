#include <gtest/gtest.h>

#include "Scripts/Stages/Dungeon/DrawnMap.h"
#include "Scripts/Stages/Dungeon/DungeonTileStates.h"
#include "Scripts/Stages/Dungeon/DungeonTiling.h"
#include "Support/LogExpectations.h"

namespace
{
using Scripts::Bits;
using Scripts::DungeonTileStates;
using Scripts::DungeonTilingController;
using Scripts::TileState;

constexpr std::int32_t V = Bits(TileState::Visited);
constexpr std::int32_t T = Bits(TileState::Traversable);
constexpr std::int32_t B = Bits(TileState::PathBorder);
constexpr std::int32_t P = Bits(TileState::Path);
constexpr std::int32_t N = Bits(TileState::NonPath);

TEST(DungeonTileStatesTest, TheLayoutMarksTheEntranceThePathAndItsBorderOnEverySide)
{
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::int32_t> bits;
        std::int32_t entrance;
    } cases[] = {
        {"one tile", {"E"}, {V | T | P}, 0},
        // A tile without type beside a path tile, on any side, is its border; the rest is outside it.
        {"a cross", {"...", ".o.", ".E."}, {B, V | T | P, B, B, P, B, N, B, N}, 1},
        // The last tile of a row touches the first of the next one: tile 2 borders tile 3.
        {"across a row end", {"o..", "E.."}, {V | T | P, B, B, P, B, N}, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DungeonTileStates states;
        EXPECT_EQ(states.Build(*Testing::DrawnMap(test.rows)), test.entrance);
        EXPECT_EQ(states.bits(), test.bits);
    }
}

TEST(DungeonTileStatesTest, AMapWithoutEntranceIsLoggedAndAnIndexOutsideTheMapHoldsNothing)
{
    DungeonTileStates states;
    {
        const Testing::ExpectLog log("has no entrance tile");
        EXPECT_EQ(states.Build(*Testing::DrawnMap({"ooX"})), -1);
    }
    states.Add(-1, TileState::Visible);
    states.Add(3, TileState::Visible);
    EXPECT_FALSE(states.Is(-1, TileState::Path));
    EXPECT_FALSE(states.Is(3, TileState::Path));
    EXPECT_TRUE(states.Is(2, TileState::Path));
}

TEST(DungeonTileStatesTest, TilingRulesCompareMasksAndNameCustomBitsByTheirLayer)
{
    const DungeonTilingController controller =
        DungeonTilingController::Parse("layer\tMoss\texpansion\t2\t1\tVisited\t-\tenabled\n"
                                       "layer\tRubble\texpansion\t1\t0\tPath|Visible\tMoss\tdisabled\n"
                                       "rule\t-\tDecor\tCustom\tRubble\tIncluded\tstatic\n"
                                       "rule\tFloorSeen\tRoom\tVisited|Traversable\t-\tEquals\tdynamic\n");
    ASSERT_EQ(controller.LayerGenerators().size(), 2U);
    EXPECT_EQ(controller.GetCustomTileStateMask("Moss"), Bits(TileState::Custom));
    EXPECT_EQ(controller.GetCustomTileStateMask("Rubble"), 256);
    EXPECT_EQ(controller.GetCustomTileStateMask("Puddles"), 0);
    EXPECT_FALSE(controller.LayerGenerators()[1].enabled);
    EXPECT_EQ(controller.LayerGenerators()[1].blockedBy, TileState::Path | TileState::Visible);

    const auto& rules = controller.TilingRulesArray();
    ASSERT_EQ(rules.size(), 2U);
    EXPECT_EQ(rules[0].Key(), "Custom") << "an empty key is the state's name";
    EXPECT_EQ(controller.MaskOf(rules[0]), 256) << "a custom state stands for its named layer's bit";
    EXPECT_TRUE(rules[0].isStatic);

    using Mask = DungeonTilingController::MaskType;
    const struct
    {
        Mask comparison;
        std::int32_t state;
        bool matches;
    } comparisons[] = {
        {Mask::Equals, V | T, true},    {Mask::Equals, V | T | P | 256, true},
        {Mask::Equals, V, false},       {Mask::Included, V, true},
        {Mask::Included, P, false},     {Mask::Excluded, P, true},
        {Mask::Excluded, T | P, false},
    };
    for (const auto& test : comparisons)
    {
        SCOPED_TRACE(test.state);
        EXPECT_EQ(DungeonTilingController::Matches(test.comparison, V | T, test.state), test.matches);
    }

    EXPECT_THROW(DungeonTilingController::Parse("rule\tA\tB\tShiny\t-\tIncluded\tstatic\n"), std::invalid_argument);
}

} // namespace
