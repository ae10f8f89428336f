/*
 * Runs stages inside an offscreen application and checks how they join the stage manager and
 * answer taps. The fixture puts the manager into the static game systems before the application is
 * built. A stage registers only once the game is marked as loaded, so the tests build their
 * objects, mark the game loaded and run two frames before they expect the stage to be current.
 * Taps are injected pointer events, one frame for the press and one for the release, and are
 * judged by the hooks they set off or the selection they leave.
 */
#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Physics2D.h"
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

/// A stage that writes down what each tap did to it.
class TappedStage final : public Stage
{
public:
    std::string StageName() const override { return "TappedStage"; }
    bool enableInput() override { return takesInput; }

    std::vector<std::string> heard;
    bool takesInput = true;

protected:
    void OnSelect(Engine::SceneObject* previous, Engine::SceneObject* selected,
                  const Engine::RaycastHit2D& hit) override
    {
        heard.push_back("select " + selected->Name());
        Stage::OnSelect(previous, selected, hit);
    }
    void OnDeselect() override
    {
        heard.push_back("deselect");
        Stage::OnDeselect();
    }
    // Only recorded, without the call to the base that the other two hooks make.
    void OnMissSelect() override { heard.push_back("miss"); }
};

class StageTest : public ::testing::Test
{
protected:
    explicit StageTest(const Engine::ApplicationSettings& settings = Settings()) : app(settings)
    {
        systems->RegisterSystem<Scripts::IStageManager>(stages, false);
    }
    ~StageTest() override
    {
        // Both states are shared by the whole process. A loaded mark left behind would let a stage
        // of the next test register before that test has marked anything.
        EngineLib::PostLoad::ResetLoadingState();
        Core::Systems::GameSystems::ClearStaticInstance();
    }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(32, 32); }

    // The application is declared last and so destroyed first; this pointer keeps the systems
    // alive until then, even after the static instance has been cleared.
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    std::shared_ptr<StageManager> stages = std::make_shared<StageManager>();
    Engine::Application app;
};

/// A square picture in a window twice as wide: bars of 16 pixels on either side.
class LetterboxedStageTest : public StageTest
{
protected:
    LetterboxedStageTest() : StageTest(Letterboxed()) {}

    static Engine::ApplicationSettings Letterboxed()
    {
        Engine::ApplicationSettings settings = Testing::OffscreenSettings(64, 32);
        settings.designWidth = 32;
        settings.designHeight = 32;
        return settings;
    }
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
    // Frames alone do not register the stage while the game still counts as loading.
    EXPECT_EQ(stages->GetCurrentStage(), nullptr);

    EngineLib::PostLoad::MarkLoaded();
    app.Frame(0.02F);
    app.Frame(0.02F);
    EXPECT_EQ(stages->GetCurrentStage(), &stage);
    // The object was moved, not copied: the reference taken before the move still names it, while
    // the scene it came from is gone.
    EXPECT_EQ(&object.GetScene(), &app.Scenes().PersistentScene());
    EXPECT_EQ(app.Scenes().FindScene("Authored"), nullptr);
    // The camera was found among the children though the template named none.
    ASSERT_NE(stage.mainCamera(), nullptr);
    EXPECT_EQ(stage.mainCamera()->orthographicSize, 4.0F);
}

TEST_F(StageTest, AShortPressOverAColliderSelectsItAndTheCameraMovesOnlyWhileTheStageTakesInput)
{
    Engine::Scene& scene = app.Scenes().CreateScene("Taps");
    Engine::SceneObject& object = scene.CreateObject("TappedStage");
    Engine::SceneObject& cameraObject = object.CreateChild("Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 10.0F});
    cameraObject.AddComponent<Engine::Camera>().orthographicSize = 4.0F;
    auto& controller = cameraObject.AddComponent<Engine::TouchCameraController>();
    Engine::SceneObject& hut = object.CreateChild("Hut");
    hut.AddComponent<Engine::BoxCollider2D>().size = {2.0F, 2.0F};
    auto& stage = object.AddComponent<TappedStage>();
    EngineLib::PostLoad::MarkLoaded();
    app.Frame(0.02F);
    app.Frame(0.02F);
    ASSERT_EQ(stages->GetCurrentStage(), &stage);

    Engine::Input& input = app.GetInput();
    const glm::vec2 overHut{16.0F, 16.0F};
    const glm::vec2 overGrass{2.0F, 2.0F};
    // The press is seen in one frame and the release in the next, whose length stands for the time
    // held: 0.199 seconds still selects, 0.25 no longer does. Taking the record empties it for the
    // next press.
    const auto press = [&](glm::vec2 at, float held)
    {
        input.InjectPointerDown(at);
        app.Frame(0.02F);
        input.InjectPointerUp(at);
        app.Frame(held);
        return std::exchange(stage.heard, {});
    };
    using Heard = std::vector<std::string>;
    // The deselect comes first even though nothing was selected yet.
    EXPECT_EQ(press(overHut, 0.199F), (Heard{"deselect", "select Hut"}));
    EXPECT_EQ(stage.currentSelection(), &hut);
    EXPECT_EQ(press(overHut, 0.25F), Heard{}) << "a press held longer selects nothing";
    EXPECT_EQ(press(overGrass, 0.1F), Heard{"miss"}) << "a miss keeps the selection";
    EXPECT_EQ(stage.currentSelection(), &hut);

    stage.takesInput = false;
    // The flag reaches the camera controller during a frame, so one has to pass before the check.
    app.Frame(0.02F);
    EXPECT_FALSE(controller.Enabled());
    // Not even a miss is recorded: without input the tap calls none of the hooks.
    EXPECT_EQ(press(overHut, 0.1F), Heard{});
    stage.takesInput = true;
    app.Frame(0.02F);
    EXPECT_TRUE(controller.Enabled()) << "the camera moves again from the first frame with input";
}

// Pointers come in the picture's pixels, and the stage casts its ray through the picture, not the whole window: a
// tap on the middle of the picture reaches what the picture shows there.
TEST_F(LetterboxedStageTest, ATapInTheMiddleOfALetterboxedPictureSelectsWhatItShowsThere)
{
    // The window is 64 by 32 and the picture 32 by 32, which leaves (64 - 32) / 2 = 16 pixels on
    // the left. Without bars the rest could not tell the picture from the window.
    ASSERT_EQ(app.GetDisplay().viewport, glm::ivec4(16, 0, 32, 32));
    Engine::Scene& scene = app.Scenes().CreateScene("Taps");
    Engine::SceneObject& object = scene.CreateObject("TappedStage");
    Engine::SceneObject& cameraObject = object.CreateChild("Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 10.0F});
    cameraObject.AddComponent<Engine::Camera>().orthographicSize = 4.0F;
    Engine::SceneObject& hut = object.CreateChild("Hut");
    hut.AddComponent<Engine::BoxCollider2D>().size = {1.0F, 1.0F};
    auto& stage = object.AddComponent<TappedStage>();
    EngineLib::PostLoad::MarkLoaded();
    app.Frame(0.02F);
    app.Frame(0.02F);
    ASSERT_EQ(stages->GetCurrentStage(), &stage);

    Engine::Input& input = app.GetInput();
    // In the picture's pixels this is its middle. Read as a window position, x = 16 would be the
    // left edge of the picture, away from the hut.
    input.InjectPointerDown({16.0F, 16.0F});
    app.Frame(0.02F);
    input.InjectPointerUp({16.0F, 16.0F});
    app.Frame(0.02F);
    EXPECT_EQ(stage.currentSelection(), &hut);
}
