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
#include "Scenes/TestScenes/ModelContextProbe.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"

namespace
{

/// The client as `quarrin --scene NAME` makes it, without a window.
class TestSceneClient
{
public:
    explicit TestSceneClient(const std::string& scene)
    {
        Scripts::ClientOptions options;
        options.pack = Testing::PackDir();
        options.uiPack = Testing::UiPackDir();
        options.dataFolder = m_folder.Path();
        options.settingsFile = m_folder.Path() / "settings.json";
        std::ofstream(options.settingsFile) << "{}";
        options.window = false;
        options.width = 270;
        options.height = 480;
        options.scene = scene;
        options.componentTypes = Scenes::TestSceneComponentTypes();
        m_client = std::make_unique<Scripts::Client>(options);
    }

    Engine::Application& App() { return m_client->App(); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            App().Frame(1.0F / 60.0F);
        }
    }

private:
    Testing::TempFolder m_folder{"quarrin-test-scene"};
    std::unique_ptr<Scripts::Client> m_client;
};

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
        TestSceneClient client(name);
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
            TestSceneClient client(name);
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
    TestSceneClient client("ModelContextTest");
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
