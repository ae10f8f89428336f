/*
 * Opens the dungeon viewer in a client without a window and works it through its debug panel, as a
 * designer would. DungeonViewer pumps frames until the game has loaded and the stage exists, and
 * its Generate fills in the panel and pumps again until a map is shown. The tests then hold the
 * stage's tile states, tilemaps, pictures, marker mask and camera against the map of the current
 * session. The client advances only when a test runs its frames, so waits are counted in frames
 * and have a limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scenes/TestSceneClient.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/DungeonDebugPanel.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "Support/LogExpectations.h"

namespace
{

using Scripts::Bits;
using Scripts::DungeonStage;
using Scripts::TileState;

// Counts frames, not time. It only keeps a load that does not finish from hanging the test; a
// finished load ends the wait at once.
constexpr int LOAD_FRAME_LIMIT = 200000;

/// The designers' dungeon viewer as `quarrin --scene DungeonStageTest` opens it, once the game has loaded.
class DungeonViewer
{
public:
    // Waits in two steps, first for the game and then for the stage, because the stage manager is
    // fetched from the game's systems only after the load.
    DungeonViewer()
    {
        for (int frame = 0; frame < LOAD_FRAME_LIMIT && Scripts::GameLoader::State() != Scripts::LoadingState::Loaded;
             ++frame)
        {
            client.Frames(1);
        }
        // The stage's scene loads once the game has.
        const auto stages = Core::Systems::GameSystems::Get<Scripts::IStageManager>();
        // The stage is null until its scene is up, so it is asked for again after each frame.
        for (int frame = 0; frame < 600 && stage == nullptr; ++frame)
        {
            client.Frames(1);
            stage = stages->GetStageInstance<DungeonStage>();
        }
        Engine::SceneObject* root = client.App().Scenes().ActiveScene().FindRoot("DungeonStageTest");
        panel = root->GetComponentInChildren<Scripts::DungeonDebugPanel>();
        if (stage == nullptr || panel == nullptr)
        {
            // A constructor cannot use the ASSERT macros, which return from the function they
            // stand in. Throwing fails the test before it can use a null pointer.
            throw std::runtime_error("The dungeon viewer did not open");
        }
    }

    /// Generates the panel's dungeon with `seed` and waits until it is shown; false when it was not.
    bool Generate(const std::string& dungeon, const std::string& seed)
    {
        panel->dungeonInput->SetValue(dungeon);
        panel->seedInput->SetValue(seed);
        // The panel takes dungeon and seed from its input fields, so both are set before this
        // call.
        panel->GenerateDungeon();
        for (int frame = 0; frame < 600 && !stage->DungeonLoaded(); ++frame)
        {
            client.Frames(1);
        }
        return stage->DungeonLoaded();
    }

    // Looks the map up through the current session at each call, so it needs a session, which
    // Generate provides. Call it again after another Generate instead of keeping the reference.
    Core::DungeonMap& Map() const
    {
        const auto data = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
        return data->currentDungeonSession.Value()->dungeonInstance();
    }

    std::string Result() const { return panel->outputLabel->Text(); }

    // Declared first and so destroyed last. The two pointers below lead into the client's scenes
    // and own nothing.
    Testing::TestSceneClient client{"DungeonStageTest"};
    Scripts::DungeonDebugPanel* panel = nullptr;
    DungeonStage* stage = nullptr;
};

TEST(DungeonStageTestTest, AGeneratedMapIsShownWithItsPartyAndOneSeedAlwaysGivesOneMap)
{
    DungeonViewer viewer;
    ASSERT_NE(viewer.panel, nullptr);
    ASSERT_NE(viewer.stage, nullptr);
    EXPECT_NE(viewer.Result().find("MossyHollow"), std::string::npos) << "the panel lists the dungeons";

    ASSERT_TRUE(viewer.Generate("", "1234")) << "an empty name stands for the panel's dungeon";
    EXPECT_EQ(viewer.Result(), "MossyHollow");
    EXPECT_EQ(Core::Systems::GameSystems::Get<Scripts::IStageManager>()->GetCurrentStage(), viewer.stage);
    // A copy, because the second Generate below puts another session in place of the one that
    // holds this map.
    const std::vector<Core::Data::DungeonPath> first(viewer.Map().pathMap().begin(), viewer.Map().pathMap().end());
    const std::int32_t entrance = viewer.stage->currentTile();
    EXPECT_TRUE(viewer.stage->IsTileState(entrance, Bits(TileState::Visited)));
    auto party = Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->playerLoadout.Value();
    ASSERT_NE(party, nullptr) << "the map is walked by a party of its own";
    std::vector<Core::EntityPtr> members;
    party->GetChildren(members);
    EXPECT_EQ(party->DefinitionStringId(), Core::GetID("WildCamp")) << "the party of the loadout for generated maps";
    EXPECT_EQ(members.size(), 4U) << "a leader and its three monsters";

    // Only a weak pointer is kept, and the test's own strong ones are dropped below. Otherwise the
    // test itself would keep the party alive and the expiry check could not pass.
    const std::weak_ptr<Core::EntityInstance> firstParty = party;
    party = nullptr;
    members.clear();
    ASSERT_TRUE(viewer.Generate("MossyHollow", "1234"));
    viewer.client.Frames(2);
    EXPECT_TRUE(firstParty.expired()) << "the party of the map before goes with it, although its entities' contexts "
                                         "hold them";
    EXPECT_EQ(std::vector<Core::Data::DungeonPath>(viewer.Map().pathMap().begin(), viewer.Map().pathMap().end()),
              first);
    EXPECT_EQ(viewer.stage->currentTile(), entrance);

    {
        // This calls the panel directly because Generate waits for a loaded dungeon, and the
        // earlier map, still loaded, would make it report success.
        const Testing::ExpectLog log("No dungeon can be generated from NoSuchDungeon");
        viewer.panel->dungeonInput->SetValue("NoSuchDungeon");
        viewer.panel->GenerateDungeon();
    }
    EXPECT_EQ(viewer.Result(), "No map of NoSuchDungeon");
    EXPECT_TRUE(viewer.stage->DungeonLoaded()) << "the map shown before stays";
}

TEST(DungeonStageTestTest, TheWholeMapOrOnlyWhatTheWalkHasSeenIsDrawn)
{
    DungeonViewer viewer;
    ASSERT_TRUE(viewer.Generate("MossyHollow", "77"));
    const Core::DungeonMap& map = viewer.Map();
    const auto types = map.map();
    Scripts::TilemapSet* rooms = viewer.stage->GetTilemapSet("Room");
    Scripts::TilemapSet* paths = viewer.stage->GetTilemapSet("Path");
    ASSERT_NE(rooms, nullptr);
    ASSERT_NE(paths, nullptr);
    // A tile counts as drawn when either layer holds something at its index, since rooms and paths
    // lie in separate tilemaps.
    const auto drawn = [&](std::int32_t index)
    {
        return rooms->tiles().at(static_cast<size_t>(index)) != nullptr ||
               paths->tiles().at(static_cast<size_t>(index)) != nullptr;
    };

    std::vector<std::int32_t> shownEverywhere;
    viewer.stage->onShowPathTile().Add(Core::Delegate<void(Scripts::ShownPathTile)>(
        &viewer, 1, [&](Scripts::ShownPathTile shown) { shownEverywhere.push_back(shown.index); }));
    viewer.panel->ShowAllTiles();
    // No frame runs between the button and this count, so the tiles have to be announced within
    // the call.
    EXPECT_EQ(shownEverywhere.size(), types.size()) << "every tile is drawn, in index order";
    std::int32_t far = -1;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(types.size()); ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_TRUE(viewer.stage->IsTileState(index, Bits(TileState::Visible)));
        EXPECT_EQ(drawn(index), types[static_cast<size_t>(index)] != 0) << "a tile of the layout shows";
        // Counts the steps along columns and rows. An index is row times width plus column, so
        // with a width of 10, tile 23 is column 3 of row 2 and tile 41 is column 1 of row 4: 2 + 2
        // = 4 steps.
        const std::int32_t steps = std::abs(index % map.width() - viewer.stage->currentTile() % map.width()) +
                                   std::abs(index / map.width() - viewer.stage->currentTile() / map.width());
        // Keeps the first layout tile more than two steps from the party, which is out of sight of
        // the entrance, the one place visited so far.
        if (far < 0 && types[static_cast<size_t>(index)] != 0 && steps > 2)
        {
            far = index;
        }
    }

    // Without such a tile the last check would look up index -1.
    ASSERT_GE(far, 0) << "the map reaches beyond the entrance's neighbours";
    viewer.panel->ShowOnlyVisitedTiles();
    EXPECT_TRUE(drawn(viewer.stage->currentTile())) << "the visited entrance still shows";
    EXPECT_FALSE(drawn(far)) << "a tile far from every visited one is emptied";
}

TEST(DungeonStageTestTest, ThePictureOfALayerIsRedWhereItsBitIsSet)
{
    DungeonViewer viewer;
    ASSERT_TRUE(viewer.Generate("MossyHollow", "5"));
    const Scripts::DungeonTileStates& states = viewer.stage->tileStates();
    Engine::Renderer& renderer = viewer.client.App().GetRenderer();
    const struct
    {
        const char* layer;
        std::int32_t mask;
    } cases[] = {
        {"Visited", Bits(TileState::Visited)},
        {"Path", Bits(TileState::Path)},
        // A layer generator's name stands for its own bit.
        {"Moss", viewer.stage->GetCustomTileStateMask("Moss")},
        {"NoSuchLayer", 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.layer);
        viewer.panel->layerInput->SetValue(test.layer);
        viewer.panel->DebugMap();
        // The panel answers with the path of the picture it wrote, which is how the test finds the
        // file.
        const std::filesystem::path file = viewer.Result();
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(file.parent_path().filename(), "Temp");
        const auto picture = renderer.LoadTexture(file.string());
        ASSERT_EQ(picture->Width(), states.width());
        ASSERT_EQ(picture->Height(), states.height());
        int red = 0;
        for (std::int32_t index = 0; index < states.size(); ++index)
        {
            // The picture's top row is the map's highest.
            const std::int32_t row = states.height() - 1 - index / states.width();
            // Rows are flipped and columns are not. In a map 10 wide and 8 high, tile 23 lies in
            // row 2, column 3, so its pixel is in row 7 - 2 = 5, at index 53.
            const std::uint32_t pixel =
                picture->Pixels().at(static_cast<size_t>(row * states.width() + index % states.width()));
            const bool set = (states.Get(index) & test.mask) != 0;
            // Red sits in the lowest byte and alpha in the highest, so a set tile is opaque red
            // and an unset one fully transparent.
            EXPECT_EQ(pixel, set ? 0xFF0000FFU : 0U) << "tile " << index;
            red += set ? 1 : 0;
        }
        // A known layer needs at least one red tile, or a blank picture could pass for it. The
        // unknown layer has a mask of 0, matches no tile and must stay blank.
        EXPECT_EQ(red > 0, test.mask != 0);
    }
}

TEST(DungeonStageTestTest, TheMarkersMaskFadesInOnATileWithALedgeInFrontAndOutAwayFromIt)
{
    DungeonViewer viewer;
    ASSERT_TRUE(viewer.Generate("MossyHollow", "1234"));
    DungeonStage& stage = *viewer.stage;
    const std::int32_t width = viewer.Map().width();
    const std::int32_t entrance = stage.currentTile();
    std::int32_t next = -1;
    for (const std::int32_t neighbour : {entrance + 1, entrance - 1, entrance + width, entrance - width})
    {
        // Takes the first neighbour that can be walked on, is visible and is joined to the
        // entrance by a path. Being next to it is not enough, as two adjacent tiles may have no
        // way between them.
        if (next < 0 && stage.IsTileState(neighbour, Bits(TileState::Traversable)) &&
            stage.IsTileState(neighbour, Bits(TileState::Visible)) &&
            (viewer.Map().pathMap()[static_cast<size_t>(entrance)] &
             viewer.Map().GetPathDirection(entrance, neighbour)) != Core::Data::DungeonPath::None)
        {
            next = neighbour;
        }
    }
    ASSERT_GE(next, 0) << "the entrance leads somewhere";
    // One ledge in front of the tile walked to (below it, or below and further along a row), none in front of
    // the entrance.
    const std::int32_t step = next - entrance;
    // A lower row has a smaller index. With a width of 10 and the entrance at 23, walking right to
    // 24 puts the ledge at 24 - 10 + 1 = 15, below and one further along; walking up to 33 puts it
    // at 23, straight below.
    const std::int32_t ledge = next - width + (step == 1 || step == -1 ? step : 0);
    Engine::TileMap* foreground = stage.GetTilemapSet(DungeonStage::FOREGROUND_MASK_LAYER)->map();
    // Clears the ledges the generator placed, so that the single one set next decides where the
    // mask fades.
    foreground->ClearAllTiles();
    foreground->SetTile({ledge % width, ledge / width}, std::make_shared<Engine::Tile>());
    Engine::SpriteMask* mask = stage.GetPlayerTransform()->GetComponent<Engine::SpriteMask>();
    ASSERT_NE(mask, nullptr);

    // The order matters: the second walk starts where the first one ended and leads back to the
    // entrance, so the mask has to fade in before it can fade out.
    const struct
    {
        std::int32_t tile;
        float cutoff;
    } walks[] = {{next, stage.m_alphaMaskEnabled}, {entrance, stage.m_alphaMaskDisabled}};
    for (const auto& walk : walks)
    {
        SCOPED_TRACE(walk.tile);
        // A room's entry timeline holds the walk while it plays.
        for (int frame = 0; frame < 600 && stage.executingRoom(); ++frame)
        {
            viewer.client.Frames(1);
        }
        // A refused walk ends the test here, as the mask would have no reason to change.
        ASSERT_TRUE(stage.MoveTo(walk.tile));
        // A frame is a sixtieth of a second. After 20 frames, a third of a second, the party has
        // arrived but the fade is still running; after 30 more, about 0.83 seconds in all, it has
        // to be finished.
        viewer.client.Frames(20);
        EXPECT_EQ(stage.currentTile(), walk.tile);
        EXPECT_NE(mask->alphaCutoff, walk.cutoff) << "the mask is still on its way";
        viewer.client.Frames(30);
        EXPECT_FLOAT_EQ(mask->alphaCutoff, walk.cutoff);
    }

    // Animations zoom the camera between its closest and its widest view.
    Engine::TouchCameraController* camera = stage.mainCamera()->Object().GetComponent<Engine::TouchCameraController>();
    // The value blends evenly between the two limits and stops at 1. With limits of 2 and 6, a
    // value of 0.5 gives 4, and 3 gives 6 just as 1 does.
    for (const auto& [t, zoom] : {std::pair{0.0F, camera->minZoom},
                                  {1.0F, camera->maxZoom},
                                  {0.5F, (camera->minZoom + camera->maxZoom) / 2.0F},
                                  {3.0F, camera->maxZoom}})
    {
        stage.ZoomCameraTowardsPlayer(t);
        // No frame runs in between, so the zoom has to take effect within the call.
        EXPECT_FLOAT_EQ(camera->Zoom(), zoom) << t;
    }
}

} // namespace
