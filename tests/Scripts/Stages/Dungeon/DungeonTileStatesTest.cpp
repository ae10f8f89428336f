/*
 * Checks the state bits a dungeon map gives its tiles, and the text format that describes how
 * those bits become tiling rules and decoration layers. The layout tests build `DungeonTileStates`
 * from drawn maps and compare the bits tile by tile. The tiling tests parse tab-separated lines
 * into a `DungeonTilingController`, then read back its layers, rules and pictures. Both sides meet
 * in the bit masks: a rule's mask is matched against a tile's state, and custom layers take bits
 * of their own. Text that cannot be understood throws `std::invalid_argument`.
 */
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
using Scripts::PatternTexture;
using Scripts::TexturePatternLayer;
using Scripts::TileState;

// These are plain integers, so that a tile's expected state can be written as a sum of bits and
// compared directly with `bits()`.
constexpr std::int32_t V = Bits(TileState::Visited);
constexpr std::int32_t T = Bits(TileState::Traversable);
constexpr std::int32_t B = Bits(TileState::PathBorder);
constexpr std::int32_t P = Bits(TileState::Path);
constexpr std::int32_t N = Bits(TileState::NonPath);

TEST(DungeonTileStatesTest, TheLayoutMarksTheEntranceThePathAndItsBorderOnEverySide)
{
    // The rows are drawn top row first, but `bits` starts with the bottom row. In the cross, tiles
    // 6 and 8 touch the path tile 4 only diagonally and therefore stay `N`.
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
        // A missing entrance gives -1 and a log entry, but the layout is still built: tile 2
        // counts as path further down.
        EXPECT_EQ(states.Build(*Testing::DrawnMap({"ooX"})), -1);
    }
    states.Add(-1, TileState::Visible);
    // The map has three tiles, so 3 is the first index past its end. Adding there has to be
    // ignored rather than grow or overrun the states.
    states.Add(3, TileState::Visible);
    EXPECT_FALSE(states.Is(-1, TileState::Path));
    EXPECT_FALSE(states.Is(3, TileState::Path));
    EXPECT_TRUE(states.Is(2, TileState::Path));
}

TEST(DungeonTileStatesTest, TilingRulesCompareMasksAndNameCustomBitsByTheirLayer)
{
    // Fields are separated by tabs, `|` joins several states and `-` stands for an empty field.
    // The rule on Rubble names a layer because the state `Custom` alone does not tell which custom
    // bit is meant.
    const DungeonTilingController controller =
        DungeonTilingController::Parse("layer\tMoss\texpansion\t2\t1\tVisited\t-\tenabled\n"
                                       "layer\tRubble\texpansion\t1\t0\tPath|Visible\tMoss\tdisabled\n"
                                       "rule\t-\tDecor\tCustom\tRubble\tIncluded\tstatic\n"
                                       "rule\tFloorSeen\tRoom\tVisited|Traversable\t-\tEquals\tdynamic\n");
    ASSERT_EQ(controller.LayerGenerators().size(), 2U);
    // Custom bits go by the order of the layers: the first gets `Custom` itself, the second 256.
    // An unknown layer has the mask 0.
    EXPECT_EQ(controller.GetCustomTileStateMask("Moss"), Bits(TileState::Custom));
    EXPECT_EQ(controller.GetCustomTileStateMask("Rubble"), 256);
    EXPECT_EQ(controller.GetCustomTileStateMask("Puddles"), 0);
    // A disabled layer is still parsed and keeps its place in the list, and with it its bit.
    EXPECT_FALSE(controller.LayerGenerators()[1].enabled);
    EXPECT_EQ(controller.LayerGenerators()[1].blockedBy, TileState::Path | TileState::Visible);

    const auto& rules = controller.TilingRulesArray();
    ASSERT_EQ(rules.size(), 2U);
    EXPECT_EQ(rules[0].Key(), "Custom") << "an empty key is the state's name";
    EXPECT_EQ(controller.MaskOf(rules[0]), 256) << "a custom state stands for its named layer's bit";
    EXPECT_TRUE(rules[0].isStatic);

    using Mask = DungeonTilingController::MaskType;
    // The rule's mask is `V | T` throughout. `Equals` wants both bits but tolerates others, as the
    // state with `P` and 256 shows. `Included` is content with one of them, and `Excluded` wants
    // neither, so `T | P` fails on `T`.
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

    // An unknown state name is an error and does not quietly become an empty mask.
    EXPECT_THROW(DungeonTilingController::Parse("rule\tA\tB\tShiny\t-\tIncluded\tstatic\n"), std::invalid_argument);
}

// A texture layer's line gives its cutoff, channels, flags and offset range; its pattern lines give its pictures,
// top row first, which the layer keeps bottom row first. Lines that cannot make a picture are refused.
TEST(DungeonTileStatesTest, ATextureLayerTakesItsPicturesFromItsPatternLines)
{
    // The number after the layer's name tells which picture a pattern line belongs to. The two
    // lines numbered 0 stack into one picture 3 wide and 2 high, and the line numbered 1 starts
    // the next.
    const DungeonTilingController controller = DungeonTilingController::Parse(
        "layer\tPebbles\ttexture\t0.5\tRB\trandomize|randomChannel\t2,0.5\tPath\t-\tenabled\n"
        "pattern\tPebbles\t0\tr.w\n"
        "pattern\tPebbles\t0\t.b.\n"
        "pattern\tPebbles\t1\tg\n");
    ASSERT_EQ(controller.LayerGenerators().size(), 1U);
    const auto& layer = controller.LayerGenerators()[0];
    EXPECT_EQ(layer.blockedBy, TileState::Path);
    // The layer holds its pattern through a base type, so the cast also proves that the word
    // `texture` chose the right kind.
    const auto* texture = dynamic_cast<const TexturePatternLayer*>(layer.pattern.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->m_cutoff, 0.5F);
    EXPECT_EQ(texture->m_channels, TexturePatternLayer::R | TexturePatternLayer::B);
    EXPECT_TRUE(texture->m_randomize);
    EXPECT_TRUE(texture->m_randomizeAvailableChannels);
    EXPECT_EQ(texture->m_randomOffsetRange, glm::vec2(2.0F, 0.5F));
    ASSERT_EQ(texture->m_textureMaps.size(), 2U);
    const PatternTexture& picture = texture->m_textureMaps[0];
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.At(0, 1).r, 1.0F) << "the first row given is the top one";
    // The letter `w` sets green as well, whereas `r` and `b` are looked up in their own channel
    // and a dot leaves all three at 0.
    EXPECT_EQ(picture.At(2, 1).g, 1.0F);
    EXPECT_EQ(picture.At(1, 0).b, 1.0F);
    EXPECT_EQ(picture.At(0, 0).r + picture.At(0, 0).g + picture.At(0, 0).b, 0.0F);
    EXPECT_EQ(texture->m_textureMaps[1].At(0, 0).g, 1.0F);

    // In order: a pattern without its layer, one for a layer that takes no pictures, rows of
    // unequal width, a picture number that skips 0, an unknown pixel letter, an unknown channel, a
    // cutoff that is no number, an unknown flag, and an offset range with one number instead of
    // two.
    const char* const REFUSED[] = {
        "pattern\tPebbles\t0\tr\n",
        "layer\tPebbles\texpansion\t1\t1\t-\t-\tenabled\npattern\tPebbles\t0\tr\n",
        "layer\tPebbles\ttexture\t0.5\tR\t-\t0,0\t-\t-\tenabled\npattern\tPebbles\t0\trr\npattern\tPebbles\t0\tr\n",
        "layer\tPebbles\ttexture\t0.5\tR\t-\t0,0\t-\t-\tenabled\npattern\tPebbles\t1\tr\n",
        "layer\tPebbles\ttexture\t0.5\tR\t-\t0,0\t-\t-\tenabled\npattern\tPebbles\t0\tx\n",
        "layer\tPebbles\ttexture\t0.5\tRQ\t-\t0,0\t-\t-\tenabled\n",
        "layer\tPebbles\ttexture\thalf\tR\t-\t0,0\t-\t-\tenabled\n",
        "layer\tPebbles\ttexture\t0.5\tR\tshiny\t0,0\t-\t-\tenabled\n",
        "layer\tPebbles\ttexture\t0.5\tR\t-\t2\t-\t-\tenabled\n",
    };
    for (const char* text : REFUSED)
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(DungeonTilingController::Parse(text), std::invalid_argument);
    }
}

} // namespace
