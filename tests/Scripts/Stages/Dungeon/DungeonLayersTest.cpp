/*
 * Runs the layers that mark dungeon tiles on maps of a few tiles and compares the whole result.
 * Because a dungeon must come out the same for the same seed, the tests also compare the state of
 * the random source after a build, which shows how many draws were made. Pictures are written top
 * row first and turned over to match the map, whose first tile is at the bottom left.
 */
#include <gtest/gtest.h>

#include "Scripts/Stages/Dungeon/DungeonLayers.h"

namespace
{
using Scripts::ExpansionPatternLayer;
using Scripts::PatternTexture;
using Scripts::TexturePatternLayer;
using Map = std::vector<std::int32_t>;

constexpr std::int32_t MARK = 128;
// Shares no bit with the mark, so a blocked tile and a marked one cannot be confused in the
// results.
constexpr std::int32_t BLOCK = 16;

/// A picture from rows (top first): "r", "g", "b" a full channel, "." none.
PatternTexture Picture(const std::vector<std::string>& rows)
{
    PatternTexture texture;
    texture.height = static_cast<std::int32_t>(rows.size());
    texture.width = static_cast<std::int32_t>(rows.front().size());
    // Pixels are stored bottom row first: {"r.", ".g"} puts green at index 1 and red at index 2,
    // the tiles the cases below expect to be marked.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        for (const char c : *row)
        {
            texture.pixels.push_back({c == 'r' ? 1.0F : 0.0F, c == 'g' ? 1.0F : 0.0F, c == 'b' ? 1.0F : 0.0F});
        }
    }
    return texture;
}

/// The seed's state after the draws a build is expected to make.
std::uint64_t AfterDraws(int draws)
{
    // Has to be the seed that the pattern test gives its layer, or the two states could not be
    // compared.
    Core::CoreRandom random(5);
    for (int i = 0; i < draws; ++i)
    {
        static_cast<void>(random.Next(31));
    }
    return random.Seed();
}

TEST(DungeonLayersTest, ATexturePatternStampsItsChannelsOutsideBlockedTilesWithTheDocumentedDraws)
{
    const struct
    {
        const char* name;
        std::vector<PatternTexture> textures;
        std::uint8_t channels;
        Map before;
        Map after;
        int draws;
        std::int32_t size = 2;
    } cases[] = {
        {"one picture, no draw", {Picture({"r.", ".g"})}, TexturePatternLayer::R, Map(4, 0), {0, 0, MARK, 0}, 0},
        {"both channels", {Picture({"r.", ".g"})}, TexturePatternLayer::Everything, Map(4, 0), {0, MARK, MARK, 0}, 0},
        {"a blocked tile is left alone",
         {Picture({"rr", "rr"})},
         TexturePatternLayer::R,
         {BLOCK, 0, 0, BLOCK},
         {BLOCK, MARK, MARK, BLOCK},
         0},
        {"two pictures cost one draw",
         {Picture({"..", ".."}), Picture({"..", ".."})},
         TexturePatternLayer::R,
         Map(4, 0),
         Map(4, 0),
         1},
        {"an empty map still takes the picture's draw",
         {Picture({".."}), Picture({".."})},
         TexturePatternLayer::R,
         Map(),
         Map(),
         1,
         0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        TexturePatternLayer layer;
        layer.m_textureMaps = test.textures;
        layer.m_channels = test.channels;
        // Shared with the layer, so the test can still read its state after the build.
        auto random = std::make_shared<Core::CoreRandom>(5);
        layer.SetRandom(random);
        Map map = test.before;
        layer.Build(map, test.size, test.size, MARK, BLOCK);
        EXPECT_EQ(map, test.after);
        EXPECT_EQ(random->Seed(), AfterDraws(test.draws));
    }
}

TEST(DungeonLayersTest, AnOffsetMovesWhereMarksLandClampingRowsAndCarryingColumnsAcrossRowEnds)
{
    // Draws come as NextDouble scaled onto [-range, range]; find seeds whose offsets are what each case needs.
    const auto layerWithOffset = [](float rangeX, float rangeY, std::int32_t wantX, std::int32_t wantY)
    {
        for (std::int64_t seed = 1; seed < 5000; ++seed)
        {
            // The probe repeats the layer's draws in the same order, x before y, and rounds them
            // the same way. This works because the layers below hold a single picture, which costs
            // no draw ahead of the offset. An axis with a range of 0 is drawn too, so it still
            // counts.
            Core::CoreRandom probe(seed);
            const auto x = static_cast<std::int32_t>(std::nearbyint(probe.Range(-rangeX, rangeX)));
            const auto y = static_cast<std::int32_t>(std::nearbyint(probe.Range(-rangeY, rangeY)));
            if (x == wantX && y == wantY)
            {
                auto layer = std::make_unique<TexturePatternLayer>();
                layer->SetRandom(std::make_shared<Core::CoreRandom>(seed));
                layer->m_randomOffsetRange = {rangeX, rangeY};
                return layer;
            }
        }
        // The caller gets null along with the failure and has to stop before using the layer.
        ADD_FAILURE() << "no seed gives the offset";
        return std::unique_ptr<TexturePatternLayer>();
    };

    // A 3 × 2 map; the first picture marks only its top-left pixel (x 0, y 1, tile 3).
    const auto topLeft = Picture({"r..", "..."});
    auto up = layerWithOffset(0.0F, 3.0F, 0, 2);
    ASSERT_NE(up, nullptr);
    up->m_textureMaps = {topLeft};
    up->m_channels = TexturePatternLayer::R;
    Map map(6, 0);
    // The pixel at x 0 moves from row 1 to row 3, beyond the map. It ends on tile 5, not on tile 3
    // at the start of the top row, so its column is lost in the clamping.
    up->Build(map, 3, 2, MARK, 0);
    EXPECT_EQ(map, (Map{0, 0, 0, 0, 0, MARK})) << "rows pushed off the top pile onto the last tile";

    const auto rowEnd = Picture({"...", "..r"});
    auto right = layerWithOffset(3.0F, 0.0F, 1, 0);
    ASSERT_NE(right, nullptr);
    right->m_textureMaps = {rowEnd};
    right->m_channels = TexturePatternLayer::R;
    map.assign(6, 0);
    // The column is not clamped: x 2 + 1 in row 0 gives index 3, which is x 0 of row 1.
    right->Build(map, 3, 2, MARK, 0);
    EXPECT_EQ(map, (Map{0, 0, 0, MARK, 0, 0})) << "the bottom row's end carries to the next row's start";
}

TEST(DungeonLayersTest, CoinFlipsFollowTheBitsOfOneCachedDrawUntilItRunsOut)
{
    TexturePatternLayer layer;
    auto random = std::make_shared<Core::CoreRandom>(9);
    layer.SetRandom(random);
    Core::CoreRandom mirror(9);
    // The lower bound of 1 keeps a draw from being empty from the start. A draw has at most 31
    // bits, so the 40 flips need at least a second one.
    std::int32_t bits = mirror.Range(1, 2147483647);
    for (int flip = 0; flip < 40; ++flip)
    {
        if (bits == 0)
        {
            bits = mirror.Range(1, 2147483647);
        }
        // Shifting before reading means the lowest bit of a draw is never used. A draw of 5,
        // binary 101, gives true, false, true, and is then 0, so the next flip draws again.
        bits >>= 1;
        EXPECT_EQ(layer.GenerateRandomBool(), (bits & 1) == 0) << "flip " << flip;
    }
    EXPECT_EQ(random->Seed(), mirror.Seed()) << "about thirty flips to a draw";
}

TEST(DungeonLayersTest, AnExpansionGrowsUnblockedBlobsAroundItsOrigins)
{
    const struct
    {
        const char* name;
        std::int32_t radius;
        std::vector<std::int32_t> origins;
        Map before;
        Map after;
    } cases[] = {
        {"radius 0 marks the origins", 0, {1, 4}, Map(6, 0), {0, MARK, 0, 0, MARK, 0}},
        {"a blocked origin marks nothing", 2, {0}, {BLOCK, 0, 0, 0, 0, 0}, {BLOCK, 0, 0, 0, 0, 0}},
        // Width 3: from 2 one step reaches 1 and 5, and the index arithmetic steps on to 3.
        {"one step, across a row end", 1, {2}, Map(6, 0), {0, MARK, MARK, MARK, 0, MARK}},
        // The blocker stops the way right, but two steps up and back left reach tile 2 all the same.
        {"a blocker stops the blob", 2, {0}, {0, BLOCK, 0, 0, 0, 0}, {MARK, BLOCK, MARK, MARK, MARK, 0}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        ExpansionPatternLayer layer;
        layer.m_radius = test.radius;
        layer.m_originCount = static_cast<std::int32_t>(test.origins.size());
        size_t next = 0;
        // Hands out the listed origins in turn and ignores the argument. A layer that asks for
        // more origins than the case lists makes at() throw.
        layer.m_originSource = [&](std::int32_t) { return test.origins.at(next++); };
        Map map = test.before;
        layer.Build(map, 3, 2, MARK, BLOCK);
        EXPECT_EQ(map, test.after);
    }
}

} // namespace
