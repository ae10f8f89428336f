/*
 * Draws small probability trees in the viewer's real scene and reads the result back as text.
 * ViewerWorld loads the scene without its loader object, registers its own trees and services, and
 * finds the two components under test: the viewer, which draws one tree as a grid of nodes, and
 * the browser, which lists tags, trees and contents in columns. Grid, Lines and Tiles turn what is
 * on screen into strings that a test can compare.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/DesignTools/ProbabilityTreeDemo.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "Support/TestPaths.h"

namespace
{

using Core::Data::BoostableNumber;
using Core::Data::DefinitionPtr;
using Core::Data::ProbabilityBranch;
using Core::Data::ProbabilityLeaf;
using Core::Data::ProbabilityTreeData;
using Scripts::Demo::ProbabilityTreeDemo;
using Scripts::Demo::ProbabilityTreeDemoNode;
using Scripts::Demo::ProbabilityTreeGroupDisplay;

DefinitionPtr<ProbabilityTreeData> Leaf(std::string name, double weight, std::string type, double value)
{
    auto leaf = std::make_shared<ProbabilityLeaf>(std::move(name), BoostableNumber(weight), Core::RecordText(),
                                                  Core::RecordText(std::move(type)), BoostableNumber(value));
    // The leaf is built directly and not read from a file, so AfterRead is called by hand before
    // the leaf is used.
    leaf->AfterRead();
    return leaf;
}

// Every branch made here has a weight of 1; `count` is how many draws it makes, and 0 makes it
// draw nothing.
std::shared_ptr<ProbabilityBranch> Branch(std::string name, double count, bool duplicates,
                                          std::vector<DefinitionPtr<ProbabilityTreeData>> children,
                                          std::vector<std::string> tags = {})
{
    auto branch = std::make_shared<ProbabilityBranch>(std::move(name), BoostableNumber(1), Core::RecordText(),
                                                      BoostableNumber(count), duplicates, std::move(children), tags);
    branch->AfterRead();
    return branch;
}

/// The viewer's scene as the content folder has it, but for its loader: the test gives it its trees.
std::map<std::string, std::string> SceneWithoutLoader()
{
    std::ifstream file(Testing::ContentDir() / "templates/scenes/test/ProbabilityTreeViewer.xml");
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Must match the scene file character for character. A change in spacing or attributes there
    // makes the search fail, and the expectation below reports it.
    const std::string loader = "<Object name=\"Game Loader\"><TestSceneLoader/></Object>";
    const size_t at = text.find(loader);
    EXPECT_NE(at, std::string::npos);
    // A failed EXPECT_NE does not return, and erasing at npos would throw, so the position is
    // tested again.
    if (at != std::string::npos)
    {
        text.erase(at, loader.size());
    }
    return {{"scenes/viewer", text}};
}

/// The viewer's scene over a small set of trees.
class ViewerWorld
{
public:
    ViewerWorld()
        : screens(SceneWithoutLoader()), conditions(std::make_shared<Core::ConditionLibrary>(
                                             Core::ConditionLibrary::Services{game.reference.get(), nullptr})),
          probability(std::make_shared<Core::Probability>(game.reference.get(), conditions.get()))
    {
        // A root of three leaves, two of them the same coin; a box whose inner branch draws nothing.
        game.Put(
            Branch("Purse", 1, false,
                   {Leaf("Coins", 3, "Currency", 5), Leaf("Gem", 0, "Currency", 1), Leaf("Coins", 1, "Currency", 2)},
                   {"Money", "Money"}));
        game.Put(Branch("Crate", 1, false, {Branch("Empty", 0, true, {}), Leaf("Nail", 2, "Resource", 1)}, {"Boxes"}));
        // Both services are registered before the scene is instantiated, so its components can
        // find them from their first frame on.
        screens.systems->RegisterSystem<Core::Data::IGameData>(game.data, false);
        screens.systems->RegisterSystem<Core::IProbability>(probability, false);

        auto load = screens.catalog->LoadAssetAsync<Engine::TemplateAsset>("scenes/viewer");
        // The load is asynchronous and needs frames to finish before its result can be used.
        screens.Frames(2);
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        Engine::SceneManager& scenes = screens.stage.app.Scenes();
        root = &load.Get()->source.Instantiate(scenes.CreateScene("ProbabilityTreeViewer", true));
        viewer = root->GetComponentInChildren<ProbabilityTreeDemo>(true);
        browser = root->GetComponentInChildren<ProbabilityTreeGroupDisplay>(true);
        EngineLib::PostLoad::MarkLoaded();
        screens.Frames(2);
    }
    // MarkLoaded changed a loading state that is shared by the whole process; the reset lets the
    // next world start from the unloaded state.
    ~ViewerWorld() { EngineLib::PostLoad::ResetLoadingState(); }

    /// The drawn nodes: each one's name, column and row, as the grid shows them.
    std::vector<std::string> Grid() const
    {
        std::vector<std::string> cells;
        for (const auto& handle : viewer->spawnedNodes())
        {
            const Engine::SceneObject* node = handle.Get();
            // Positions are divided by the node size and rounded, which absorbs small float
            // errors. Rows grow downwards while y falls, hence the minus sign: x of one width and
            // y of minus two heights reads "1,2".
            const glm::vec3 at = node->GetTransform().LocalPosition();
            const auto* shown = node->GetComponent<ProbabilityTreeDemoNode>();
            cells.push_back(shown->nodeName.Get()->Text() + " " +
                            std::to_string(std::lround(at.x / viewer->nodeWidth())) + "," +
                            std::to_string(std::lround(-at.y / viewer->nodeHeight())));
        }
        return cells;
    }

    /// The texts of the node called `name` that show, in the order of the node's fields.
    std::vector<std::string> Lines(const std::string& name) const
    {
        // Stops at the first node with the name, so for a name that occurs twice, such as "Coins",
        // only the upper node is read.
        for (const auto& handle : viewer->spawnedNodes())
        {
            const auto* shown = handle.Get()->GetComponent<ProbabilityTreeDemoNode>();
            if (shown->nodeName.Get()->Text() != name)
            {
                continue;
            }
            std::vector<std::string> lines;
            for (const auto* label : {&shown->nodeWeight, &shown->nodeCount, &shown->duplicates})
            {
                // Labels that are switched off are left out, which is how a test sees that a value
                // is not shown.
                if (label->Get()->Object().ActiveSelf())
                {
                    lines.push_back(label->Get()->Text());
                }
            }
            return lines;
        }
        // A text no node would show, so a failed comparison names the missing node instead of
        // looking like a node without lines.
        return {"no node " + name};
    }

    /// The texts of the tiles under one of the browser's columns.
    static std::vector<std::string> Tiles(const Engine::SceneObject& column)
    {
        std::vector<std::string> texts;
        for (size_t i = 0; i < column.ChildCount(); ++i)
        {
            const Engine::SceneObject& tile = column.Child(i);
            // Tiles of an earlier listing can still be children while they are being destroyed,
            // and must not be counted with the new ones.
            if (tile.ActiveSelf() && !tile.IsDestroying())
            {
                texts.push_back(tile.GetComponentInChildren<Engine::UILabel>()->Text());
            }
        }
        return texts;
    }

    Testing::ScreenWorld screens;
    // Declared before the condition library and the probability service, which are built from raw
    // pointers into it. Members are set up in this order and destroyed in reverse, so moving it
    // below them would leave those pointers without an object.
    Testing::TestGameData game;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::Probability> probability;
    Engine::SceneObject* root = nullptr;
    ProbabilityTreeDemo* viewer = nullptr;
    ProbabilityTreeGroupDisplay* browser = nullptr;
};

TEST(ProbabilityTreeDemoTest, ATreeIsDrawnAColumnPerDepthAndARowPerLeafLine)
{
    ViewerWorld world;
    world.viewer->PopulateTree("Purse");
    // The root shares row 0 with its first child, and each further leaf takes a new row, so the
    // tree needs two columns and three rows, the size checked next.
    EXPECT_EQ(world.Grid(), (std::vector<std::string>{"Purse 0,0", "Coins 1,0", "Gem 1,1", "Coins 1,2"}));
    EXPECT_EQ(world.viewer->scrollViewContentBox.Get()->Size(),
              glm::vec2(world.viewer->nodeWidth() * 2, world.viewer->nodeHeight() * 3));
    EXPECT_EQ(world.viewer->inputTitle.Get()->Text(), ProbabilityTreeDemo::VALID_REFERENCE);
    EXPECT_EQ(world.Lines("Gem"), (std::vector<std::string>{"Value: 1"})) << "a leaf of no weight shows none";

    // A branch without a count says "no" whatever its flag.
    world.viewer->PopulateTree("Crate");
    // A branch without children still takes a row of its own, which puts "Nail" in row 1.
    EXPECT_EQ(world.Grid(), (std::vector<std::string>{"Crate 0,0", "Empty 1,0", "Nail 1,1"}));
    EXPECT_EQ(world.Lines("Crate"), (std::vector<std::string>{"Weight: 1", "Count: 1", "Duplicates no ->"}));
    EXPECT_EQ(world.Lines("Empty"), (std::vector<std::string>{"Weight: 1", "Duplicates no ->"}));
    EXPECT_EQ(world.Lines("Nail"), (std::vector<std::string>{"Weight: 2", "Value: 1"}));

    {
        const Testing::ExpectLog miss("Nothing");
        world.viewer->PopulateTree("Nothing");
    }
    EXPECT_TRUE(world.Grid().empty()) << "the old nodes go before the name is looked up";
    EXPECT_EQ(world.viewer->inputTitle.Get()->Text(), ProbabilityTreeDemo::INVALID_REFERENCE);
    EXPECT_EQ(world.viewer->displayedBranchName(), "Crate") << "draws still use the tree drawn before";
}

TEST(ProbabilityTreeDemoTest, TheBrowserListsEveryTagOfATreeAndSumsWhatItGivesByKindAndName)
{
    ViewerWorld world;
    const auto& groups = world.browser->GetGroups();
    ASSERT_EQ(groups.at("Money").size(), 2U) << "a tree that carries its tag twice is listed twice";
    // The column is in alphabetical order, although the tree tagged "Money" was added first, and a
    // tag carried twice still gets a single tile.
    EXPECT_EQ(world.Tiles(*world.browser->groupContainer.Get()), (std::vector<std::string>{"Boxes", "Money"}));

    // A tile settles a frame after it is made, and still takes a tap.
    Engine::SceneObject* money = nullptr;
    for (size_t i = 0; i < world.browser->groupContainer.Get()->ChildCount(); ++i)
    {
        Engine::SceneObject& tile = world.browser->groupContainer.Get()->Child(i);
        if (tile.ActiveSelf() && tile.GetComponentInChildren<Engine::UILabel>()->Text() == "Money")
        {
            money = &tile;
        }
    }
    ASSERT_NE(money, nullptr);
    world.screens.Frames(2);
    EXPECT_EQ(money->GetTransform().LocalScale(), glm::vec3(1.0F, 1.0F, 0.0F));
    world.screens.stage.Tap(*money);
    world.screens.Frames(2);
    // The tap fills the tree column with the whole group, including the tree that is listed twice.
    EXPECT_EQ(world.Tiles(*world.browser->treeContainer.Get()), (std::vector<std::string>{"Purse", "Purse"}));

    world.browser->HandleTreeClicked(groups.at("Money").front());
    world.screens.Frames(1);
    // Leaves are grouped by type and name: the two "Coins" leaves give 2 items and 5 + 2 = 7.
    // Their weights, 3 and 1, play no part in the total, and "Gem" is listed despite its weight of
    // 0.
    EXPECT_EQ(world.Tiles(*world.browser->contentContainer.Get()),
              (std::vector<std::string>{"Type: Currency\nSubType: Coins\nTotal Items: 2\nTotal Value: 7",
                                        "Type: Currency\nSubType: Gem\nTotal Items: 1\nTotal Value: 1"}));
    EXPECT_EQ(world.Grid().front(), "Purse 0,0") << "the tree clicked is drawn too";
}

TEST(ProbabilityTreeDemoTest, AnEmptyPaletteIsLoggedAndDrawsInWhite)
{
    ViewerWorld world;
    world.viewer->colorCycle.clear();
    {
        const Testing::ExpectLog none("no colours", 0);
        world.viewer->PopulateTree("Purse");
        world.browser->DisplayContent(*world.game.data->GetData<ProbabilityBranch>("Purse"));
    }
    // All four nodes are still drawn, so missing colours do not stop the drawing.
    ASSERT_EQ(world.Grid().size(), 4U);
    const auto* root = world.viewer->spawnedNodes().front().Get()->GetComponent<ProbabilityTreeDemoNode>();
    EXPECT_EQ(root->background.Get()->color, (Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}));
    // The message may come from the viewer or from the browser, so the entries are searched and a
    // single match is enough.
    bool logged = false;
    for (const Core::Debug::LogEntry& entry : Testing::LoggedEntries())
    {
        logged = logged || entry.text.find("no colours") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

} // namespace
