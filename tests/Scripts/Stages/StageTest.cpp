#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Stages/Stage.h"
#include "Scripts/Stages/StageManager.h"
#include "Support/OffscreenSettings.h"

namespace
{
using Scripts::Stage;
using Scripts::StageManager;

/// A stage authored in a scene of its own, as the village is.
class AuthoredStage final : public Stage
{
public:
    std::string debugSceneName() const override { return "Authored"; }
    std::string StageName() const override { return "AuthoredStage"; }
};

class StageTest : public ::testing::Test
{
protected:
    StageTest() : app(Settings()) { systems->RegisterSystem<Scripts::IStageManager>(stages, false); }
    ~StageTest() override
    {
        EngineLib::PostLoad::ResetLoadingState();
        Core::Systems::GameSystems::ClearStaticInstance();
    }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(32, 32); }

    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    std::shared_ptr<StageManager> stages = std::make_shared<StageManager>();
    Engine::Application app;
};

} // namespace

TEST_F(StageTest, AStageOutlivesTheSceneItWasAuthoredInAndRegistersOnceTheGameHasLoaded)
{
    Engine::Scene& authored = app.Scenes().CreateScene("Authored");
    Engine::SceneObject& object = authored.CreateObject("AuthoredStage");
    Engine::SceneObject& camera = object.CreateChild("Camera");
    camera.AddComponent<Engine::Camera>().orthographicSize = 4.0F;
    auto& stage = object.AddComponent<AuthoredStage>();
    app.Frame(0.02F);
    EXPECT_EQ(stages->GetCurrentStage(), nullptr);

    EngineLib::PostLoad::MarkLoaded();
    app.Frame(0.02F);
    app.Frame(0.02F);
    EXPECT_EQ(stages->GetCurrentStage(), &stage);
    EXPECT_EQ(&object.GetScene(), &app.Scenes().PersistentScene());
    EXPECT_EQ(app.Scenes().FindScene("Authored"), nullptr);
    // The camera was found among the children though the template named none.
    ASSERT_NE(stage.mainCamera(), nullptr);
    EXPECT_EQ(stage.mainCamera()->orthographicSize, 4.0F);
}
