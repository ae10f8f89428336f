/*
 * Checks where containers and anchors put their widgets: a grid of fixed cells, a table sized by
 * its content, and edges tied to the screen or to another widget. Each test sets the layout fields
 * and runs a frame, which does the placing, before it reads transforms. In local space y grows
 * upwards, so later rows have negative y, while screen y starts at 0 at the top.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::UIGrid;

TEST(LayoutTest, GridPlacesCellsByArrangementLineLengthAndPivot)
{
    struct Case
    {
        const char* name;
        UIGrid::Arrangement arrangement;
        int perLine;
        glm::vec2 pivot;
        std::vector<glm::vec2> expected;
    };
    // The pivot shifts the block by the span between the first and last cell positions, not by its
    // outer edges. Five cells 10 apart span 40, so a pivot of 0.5 starts them at -20. A perLine of
    // 0 never breaks the line.
    const Case cases[] = {
        {"rows of two", UIGrid::Arrangement::Horizontal, 2, {0, 1}, {{0, 0}, {10, 0}, {0, -20}, {10, -20}, {0, -40}}},
        {"columns of two", UIGrid::Arrangement::Vertical, 2, {0, 1}, {{0, 0}, {0, -20}, {10, 0}, {10, -20}, {20, 0}}},
        {"one line, centred",
         UIGrid::Arrangement::Horizontal,
         0,
         {0.5F, 0.5F},
         {{-20, 0}, {-10, 0}, {0, 0}, {10, 0}, {20, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::UiStage stage;
        Engine::SceneObject& object = stage.root->CreateChild("Grid");
        for (int i = 0; i < 6; ++i)
        {
            // The cells start at 99, 99, which no case expects, so a child the grid failed to move
            // shows up.
            stage.Add<Engine::UISprite>("Cell", {99, 99}, {8, 8}, &object);
        }
        // Inactive children take no place.
        object.Child(5).SetActive(false);
        auto& grid = object.AddComponent<UIGrid>();
        grid.arrangement = c.arrangement;
        grid.maxPerLine = c.perLine;
        grid.cellWidth = 10;
        grid.cellHeight = 20;
        grid.pivot = c.pivot;
        stage.Frame();
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ(glm::vec2(object.Child(i).GetTransform().LocalPosition()), c.expected[i]) << i;
        }
    }
}

TEST(LayoutTest, TableSizesColumnsAndRowsToTheirContent)
{
    Testing::UiStage stage;
    Engine::SceneObject& object = stage.root->CreateChild("Table");
    // Cells fill row by row: column widths are max(30, 50) and max(10, 10), row heights max(10,
    // 20) and max(10, 10).
    const glm::vec2 sizes[4] = {{30, 10}, {10, 20}, {50, 10}, {10, 10}};
    for (const glm::vec2 size : sizes)
    {
        stage.Add<Engine::UISprite>("Cell", {0, 0}, size, &object);
    }
    auto& table = object.AddComponent<Engine::UITable>();
    table.columns = 2;
    stage.Frame();
    // Column widths 50 and 10, row heights 20 and 10; each cell's top-left corner at its cell's.
    const glm::vec2 corners[4] = {{0, 0}, {50, 0}, {0, -20}, {50, -20}};
    for (int i = 0; i < 4; ++i)
    {
        const auto* widget = object.Child(static_cast<size_t>(i)).GetComponent<Engine::UIWidget>();
        const glm::vec3 position = object.Child(static_cast<size_t>(i)).GetTransform().LocalPosition();
        const glm::vec4 rect = widget->LocalRect();
        // LocalRect holds the left edge in x and the top in w, relative to the object. A centred
        // 30 x 10 cell has -15 and 5 there, so it must stand at (15, -5) to put its corner at (0,
        // 0).
        EXPECT_EQ(glm::vec2(position.x + rect.x, position.y + rect.w), corners[i]) << i;
    }
}

TEST(LayoutTest, RootScalesToThePictureAndAnchorsFollowTheScreen)
{
    // Designed for 270 x 480, shown at 540 x 960: everything twice as large.
    Testing::UiStage stage(540, 960, 270, 480);
    EXPECT_FLOAT_EQ(stage.uiRoot->PixelScale(), 2.0F);
    auto& bar = stage.Add<Engine::UISprite>("Top Bar", {0, 0}, {10, 40});
    // Full width, 40 high, against the top of the screen.
    bar.leftAnchor = {true, 0.0F, 0.0F};
    bar.rightAnchor = {true, 1.0F, 0.0F};
    // With only the top anchored, the bar moves up and keeps its height of 40.
    bar.topAnchor = {true, 1.0F, 0.0F};
    stage.Frame();
    EXPECT_FLOAT_EQ(bar.Width(), 270.0F);
    EXPECT_FLOAT_EQ(bar.Height(), 40.0F);
    EXPECT_NEAR(stage.ScreenOf(bar.Object(), {0, 20}).y, 0.0F, 0.01F);

    // A child anchored inside the bar, 5 units in from its right edge.
    auto& badge = stage.Add<Engine::UISprite>("Badge", {0, 0}, {20, 20}, &bar.Object());
    badge.anchorTarget = bar.HandleAs<Engine::UIWidget>();
    badge.rightAnchor = {true, 1.0F, -5.0F};
    stage.Frame();
    // Five design units are 10 pixels at scale 2, and local x 10 is the right edge of the 20 wide
    // badge.
    EXPECT_NEAR(stage.ScreenOf(badge.Object(), {10, 0}).x, 540.0F - 10.0F, 0.01F);
}
