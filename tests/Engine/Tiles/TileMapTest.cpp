/*
 * Tests a tile map through a real offscreen application: cell and world conversion, bulk writes,
 * collider queries, text rows and culling. The fixture builds one camera and one map object
 * carrying both the map and its collider, and each test then places tiles, runs a frame and reads
 * back pixels or the draw list. The seam test builds its own application because it needs a
 * different picture size.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tiles/TileMap.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
// The picture is 100 by 100 pixels and shows world -5 to 5 both ways, so a world point lands at
// pixel (50 + 10x, 50 - 10y). The centre of cell (0, 0), at (0.5, 0.5), is therefore pixel (55,
// 45).
class TileMapTest : public ::testing::Test
{
protected:
    TileMapTest() : app(Settings())
    {
        SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
        cameraObject.AddComponent<Camera>().orthographicSize = 5.0F;
        SceneObject& object = app.Scenes().ActiveScene().CreateObject("Map");
        map = &object.AddComponent<TileMap>();
        collider = &object.AddComponent<TilemapCollider2D>();
    }

    static ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    // Makes a single-coloured tile. Its 10 by 10 texture at 10 pixels per unit is exactly one
    // world unit wide, which fills a default cell. The pixel vector must hold width times height
    // entries, here 100.
    std::shared_ptr<Tile> MakeTile(Color32 color, Tile::Collider blocking = Tile::Collider::None)
    {
        std::vector<uint32_t> pixels(100, PackRgba(color));
        auto tile = std::make_shared<Tile>();
        tile->sprite = Sprite::Whole(app.GetRenderer().CreateTexture(10, 10, pixels, "tile"), 10.0F);
        tile->collider = blocking;
        return tile;
    }

    Application app;
    // Borrowed pointers to components that live in the app's scene, so they are valid only as long
    // as app is.
    TileMap* map = nullptr;
    TilemapCollider2D* collider = nullptr;
};
} // namespace

TEST_F(TileMapTest, CellsAndWorldPositionsConvertBothWaysOnAMovedScaledMap)
{
    map->Object().GetTransform().SetLocalPosition({-2, 1, 0});
    map->Object().GetTransform().SetLocalScale({2, 2, 1});
    map->cellSize = {1.0F, 0.5F};
    struct Case
    {
        glm::ivec2 cell;
        glm::vec3 corner;
        glm::vec3 centre;
    };
    // A corner is position + cell * cellSize * scale. For cell (3, 2) that is -2 + 3 * 1 * 2 = 4
    // and 1 + 2 * 0.5 * 2 = 3, and the centre adds half a scaled cell, (1, 0.5), giving (5, 3.5).
    // The values are exact in binary, so plain equality works.
    const Case cases[] = {
        {{0, 0}, {-2, 1, 0}, {-1, 1.5F, 0}},
        {{3, 2}, {4, 3, 0}, {5, 3.5F, 0}},
        {{-1, -3}, {-4, -2, 0}, {-3, -1.5F, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(map->CellToWorld(c.cell), c.corner);
        EXPECT_EQ(map->GetCellCenterWorld(c.cell), c.centre);
        EXPECT_EQ(map->WorldToCell(c.centre), c.cell);
        // A point just inside the corner belongs to the cell; just outside, to the one below left.
        EXPECT_EQ(map->WorldToCell(c.corner + glm::vec3(0.01F, 0.01F, 0)), c.cell);
        // Conversion has to round down rather than towards zero. Just below the corner of cell (0,
        // 0) the cell is (-1, -1), where truncation would still say (0, 0).
        EXPECT_EQ(map->WorldToCell(c.corner - glm::vec3(0.01F, 0.01F, 0)), c.cell - glm::ivec2(1));
    }
}

TEST_F(TileMapTest, BulkWritesDrawEachTileInItsCellAndTheColliderFollows)
{
    auto grass = MakeTile({0, 200, 0, 255});
    auto wall = MakeTile({120, 120, 120, 255}, Tile::Collider::Grid);
    const std::vector<glm::ivec2> cells = {{0, 0}, {1, 0}, {-2, 1}, {0, 0}};
    // Entries pair up with cells by index, and a null tile clears its cell.
    const std::vector<std::shared_ptr<Tile>> tiles = {grass, wall, wall, nullptr};
    const uint64_t before = map->Version();
    map->SetTiles(cells, tiles);
    // Four writes in one call raise the version once, not once per cell.
    EXPECT_EQ(map->Version(), before + 1);
    // The last write of a cell wins: (0, 0) is empty again.
    EXPECT_EQ(map->TileCount(), 2U);
    // The bounds are minimum x, y, then maximum x, y, with the maximum inclusive. The tiles left
    // at (1, 0) and (-2, 1) give (-2, 0) to (1, 1).
    EXPECT_EQ(map->CellBounds(), glm::ivec4(-2, 0, 1, 1));
    map->SetTile({0, 0}, grass);
    app.Frame(1.0F / 60);
    Renderer& r = app.GetRenderer();
    EXPECT_EQ(r.PixelAt(55, 45), (Color32{0, 200, 0, 255}));     // cell (0, 0) spans (0, 0)..(1, 1)
    EXPECT_EQ(r.PixelAt(65, 45), (Color32{120, 120, 120, 255})); // cell (1, 0)
    EXPECT_EQ(r.PixelAt(35, 35), (Color32{120, 120, 120, 255})); // cell (-2, 1)
    // This pixel is world (-0.5, 0.5) in the empty cell (-1, 0), so the background shows.
    EXPECT_EQ(r.PixelAt(45, 45), (Color32{0, 0, 0, 255}));

    const Physics2D& physics = app.Scenes().Services().Get<Physics2D>();
    EXPECT_EQ(physics.OverlapPoint({1.5F, 0.5F, 0}), collider);
    EXPECT_EQ(physics.OverlapPoint({0.5F, 0.5F, 0}), nullptr); // grass does not block
    map->SetTile({1, 0}, nullptr);
    // No frame runs between the removal and this query, so the collider must already reflect the
    // change when physics is asked.
    EXPECT_EQ(physics.OverlapPoint({1.5F, 0.5F, 0}), nullptr);
    // Four cells with one tile cannot be paired, and the call throws.
    EXPECT_THROW(map->SetTiles(cells, std::vector<std::shared_ptr<Tile>>{grass}), std::invalid_argument);
}

TEST(TileMapSeamTest, NeighbouringTilesLeaveNoGapAtAnyColumn)
{
    // Twelve tiles across a 540-pixel view put edges at 77.99999 and 78 pixels
    // on either side of one cell border unless corners are snapped.
    Application app(Testing::OffscreenSettings(540, 960));
    SceneObject& cameraObject = app.Scenes().ActiveScene().CreateObject("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Half the view height is 10 units, so 960 pixels show 20 units at 48 pixels each. The
    // 540-pixel width shows 11.25 units, which the twelve tiles from x = -6 to 6 overfill. The
    // border at x = -4 falls on pixel 270 - 4 * 48 = 78.
    camera.orthographicSize = 10.0F;
    SceneObject& object = app.Scenes().ActiveScene().CreateObject("Map");
    object.GetTransform().SetLocalPosition({-6, -0.5F, 0});
    auto& map = object.AddComponent<TileMap>();
    auto tile = std::make_shared<Tile>();
    tile->sprite =
        Sprite::Whole(app.GetRenderer().CreateTexture(1, 1, {PackRgba({255, 255, 255, 255})}, "white"), 1.0F);
    for (int x = 0; x < 12; ++x)
    {
        map.SetTile({x, 0}, tile);
    }
    app.Frame(1.0F / 60);
    const std::vector<uint32_t> pixels = app.GetRenderer().ReadPixels();
    // The strip spans y = -0.5 to 0.5, which is 24 pixels either side of the middle row 480.
    const int row = 480;
    int gaps = 0;
    for (int x = 0; x < 540; ++x)
    {
        // Tiles are pure white, so a red value under 250 means the background shows through; the
        // margin tolerates slight rounding.
        gaps += UnpackRgba(pixels[static_cast<size_t>(row * 540 + x)]).r < 250 ? 1 : 0;
    }
    EXPECT_EQ(gaps, 0);
}

TEST_F(TileMapTest, PaintedRowsSkipAndLogMarksTheyCannotPlace)
{
    map->palette = {MakeTile({0, 200, 0, 255})};
    // The first string is the top row. "0#" fills y = 1 and "10" fills y = 0, so the valid marks
    // land at (0, 1) and (1, 0). The palette has one entry, which makes '1' out of range.
    map->rows = {"0#", "10"};
    {
        // Both expectations must be in scope while PaintRows runs, as that call logs the messages.
        Testing::ExpectLog badMark("not '#'");
        Testing::ExpectLog badIndex("names palette entry 1 of 1");
        map->PaintRows();
    }
    EXPECT_EQ(map->TileCount(), 2U);
    EXPECT_TRUE(map->HasTile({0, 1}));
    EXPECT_TRUE(map->HasTile({1, 0}));
    EXPECT_FALSE(map->HasTile({0, 0}));
}

TEST_F(TileMapTest, TilesWhollyOutsideThePictureStayOutOfTheDrawListAndThoseAtItsEdgesAreDrawn)
{
    const Color32 green{0, 200, 0, 255};
    auto grass = MakeTile(green);
    // The camera shows cells -5 to 4 each way, ten pixels a cell. Cell 5 touches the right edge.
    const std::vector<glm::ivec2> shown = {{4, 0}, {-5, 0}, {0, 4}, {5, 0}};
    // These lie at least two cells beyond the picture, so none of them touches its edge.
    const std::vector<glm::ivec2> outside = {{7, 0}, {-8, 0}, {0, 7}, {0, -8}, {30, 30}};
    for (const auto& cells : {shown, outside})
    {
        for (const glm::ivec2 cell : cells)
        {
            map->SetTile(cell, grass);
        }
    }
    app.Frame(1.0F / 60);
    // Each shown tile makes one draw command, so the count of 4 proves that the five outside were
    // left out. Cell (5, 0) covers no pixel and is checked only by this count.
    EXPECT_EQ(app.LastDrawList().CommandCount(), shown.size());
    Renderer& r = app.GetRenderer();
    EXPECT_EQ(r.PixelAt(95, 45), green);
    EXPECT_EQ(r.PixelAt(5, 45), green);
    EXPECT_EQ(r.PixelAt(55, 5), green);
}
