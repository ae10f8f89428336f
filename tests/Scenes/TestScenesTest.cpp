/*
 * Opens the test scenes found in the content folder one after another and runs them for a while,
 * then checks how bad scene names are refused and what the model context probe leaves behind. The
 * scene list is read from disk, so a new template is covered without a change here. Scenes that
 * wake the game loader are run until loading ends, and they are placed last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scenes/TestSceneClient.h"
#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/Boot/GameLoader.h"
#include "Support/TestPaths.h"

namespace
{

// The game's start jobs run on the pool and read files, so a busy machine may take many frames.
constexpr int LOAD_FRAME_LIMIT = 200000;

/// Every test scene; those that load the game come last, since work of a loaded game may still reach the main
/// thread of the next client in the process.
std::vector<std::string> TestSceneNames()
{
    std::vector<std::string> names;
    std::vector<std::string> loadingTheGame;
    // Looks at this folder only, not at folders below it. The iteration order is unspecified,
    // which is why both lists are sorted afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(Testing::ContentDir() / "templates/scenes/test"))
    {
        if (entry.path().extension() != ".xml")
        {
            continue;
        }
        std::ifstream file(entry.path());
        // The whole template is read and searched for the literal text of the game probe, so a
        // template that writes this attribute differently would land among the plain scenes.
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        (text.find(R"(template="probes/game")") != std::string::npos ? loadingTheGame : names)
            .push_back(entry.path().stem().string());
    }
    // Each group is sorted by itself and then joined; sorting the joined list would mix the
    // loading scenes back in.
    std::sort(names.begin(), names.end());
    std::sort(loadingTheGame.begin(), loadingTheGame.end());
    names.insert(names.end(), loadingTheGame.begin(), loadingTheGame.end());
    return names;
}

} // namespace

TEST(TestScenesTest, EveryTestSceneOpensAndRunsWithNothingLogged)
{
    const std::vector<std::string> names = TestSceneNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // Lives for one pass of the loop, so one client is torn down before the next scene opens.
        Testing::TestSceneClient client(name);
        client.Frames(30);
        // A scene that wakes the game loader runs until every system has started, and a while after.
        if (Scripts::GameLoader::Instance() != nullptr)
        {
            // Stops at the first frame that finds the loader done. The limit only keeps a stuck
            // load from running forever; when it is hit, the expectation after the loop reports
            // the state.
            for (int frame = 0;
                 frame < LOAD_FRAME_LIMIT && Scripts::GameLoader::State() != Scripts::LoadingState::Loaded; ++frame)
            {
                client.Frames(1);
            }
            EXPECT_EQ(Scripts::GameLoader::State(), Scripts::LoadingState::Loaded);
            client.Frames(30);
        }
        Engine::Scene& scene = client.App().Scenes().ActiveScene();
        EXPECT_EQ(scene.Name(), name);
        EXPECT_NE(scene.FindRoot(name), nullptr);
    }
}

TEST(TestScenesTest, AnUnknownOrPathLikeSceneNameStopsTheStartWithALine)
{
    // The last name would lead back to an existing scene if it were simply joined to the test
    // folder, so it shows that path-like names are refused even when their target exists.
    for (const std::string name : {"NoSuchScene", "../GameLoader", "../test/ModelContextTest"})
    {
        SCOPED_TRACE(name);
        try
        {
            // The constructor is expected to throw, so the next line is reached only when a name
            // was wrongly accepted. An exception of another type is not caught here and fails the
            // test too.
            Testing::TestSceneClient client(name);
            ADD_FAILURE() << "the client started";
        }
        catch (const Scripts::ClientStartError& failure)
        {
            EXPECT_EQ(std::string(failure.what()), "there is no test scene named " + name);
        }
    }
}

TEST(TestScenesTest, TheModelContextProbeLeavesOneNestedLevelWithTwoKeys)
{
    Testing::TestSceneClient client("ModelContextTest");
    client.Frames(2);
    Engine::SceneObject* root = client.App().Scenes().ActiveScene().FindRoot("ModelContextTest");
    ASSERT_NE(root, nullptr);
    Engine::SceneObject* object = root->FindChild("Context");
    ASSERT_NE(object, nullptr);
    auto* context = object->GetComponent<EngineLib::ModelContext>();
    ASSERT_NE(context, nullptr);

    // The top level has a single entry, yet the two searches below find two different texts. At
    // least one of them must therefore come from a level underneath, which SearchWithKey has to
    // descend into.
    const EngineLib::ModelContextBlackboard top = context->GetBlackboardCopy();
    ASSERT_EQ(top.size(), 1U);
    EXPECT_EQ(top.begin()->first, "TestKey");
    std::string first;
    std::string second;
    EXPECT_TRUE(context->SearchWithKey(Scenes::Test_ModelContext::FIRST_KEY, first));
    EXPECT_TRUE(context->SearchWithKey(Scenes::Test_ModelContext::SECOND_KEY, second));
    EXPECT_EQ(first, "Hello World");
    EXPECT_EQ(second, "World Hello");
}
