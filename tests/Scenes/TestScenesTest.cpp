#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "Support/TestPaths.h"

namespace
{

std::vector<std::string> TestSceneNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Testing::ContentDir() / "templates/scenes/test"))
    {
        if (entry.path().extension() == ".xml")
        {
            names.push_back(entry.path().stem().string());
        }
    }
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
        Testing::TestSceneClient client(name);
        client.Frames(30);
        Engine::Scene& scene = client.App().Scenes().ActiveScene();
        EXPECT_EQ(scene.Name(), name);
        EXPECT_NE(scene.FindRoot(name), nullptr);
    }
}

TEST(TestScenesTest, AnUnknownOrPathLikeSceneNameStopsTheStartWithALine)
{
    for (const std::string name : {"NoSuchScene", "../GameLoader", "../test/ModelContextTest"})
    {
        SCOPED_TRACE(name);
        try
        {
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
