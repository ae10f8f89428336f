/*
 * Runs the user guide's comics and tutorial graphs in a small screen world built from templates
 * and graph texts held as strings. The fixture adds a guide to that world, initialises it with a
 * connection that answers by itself and a temporary folder, and registers it with the game
 * systems, where it can be found. The comic tests advance panels and watch the screens' camera.
 * The graph tests start a tutorial by name, run frames until its graph reaches Done, and read the
 * outcome from the screen's model context.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Tutorial/Comics.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Responses.h"

namespace
{

using Scripts::UserGuideManager;

// Keyed by template path. The screen is stored in lower case, while the graphs name
// TutorialTestScreen and NoSuchScreen: a push looks under screens/ with the name in lower case, as
// the log expected for the second one shows.
const std::map<std::string, std::string> TEMPLATES = {
    {"tutorial/comic", R"(<Object name="Comic">
       <Comic><panels><item>#One</item><item>#Two</item><item>#Three</item></panels></Comic>
       <Object name="One"/><Object name="Two" active="false"/><Object name="Three" active="false"/>
       <Object name="Lens" active="false"><Camera/></Object>
     </Object>)"},
    {"tutorial/nocomic", R"(<Object name="NotAComic"/>)"},
    {"tutorial/pusher", R"(<Object name="Pusher" active="false"><Tutorial/>
       <GraphOwner graph="tutorial/graphs/pusher"/></Object>)"},
    {"tutorial/looker", R"(<Object name="Looker" active="false"><Tutorial/>
       <GraphOwner graph="tutorial/graphs/looker"><templates><item>tutorial/pusher</item></templates></GraphOwner>
     </Object>)"},
    {"screens/tutorialtestscreen",
     R"(<Object name="TutorialTestScreen"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
};

// Pushes a screen that is stacked already, then one that cannot be made; each push ends, the second failed.
const char* const PUSHER = R"(<Graph>
  <State name="Again">
    <NCPushScreen screenName="TutorialTestScreen" mainDialogKey="Second"/>
    <Transition to="Missing"/>
  </State>
  <State name="Missing">
    <NCPushScreen screenName="NoSuchScreen"/>
    <Transition to="Done"/>
  </State>
  <State name="Done"/>
</Graph>)";

// Shows a screen with a look and a title, waits until the pushing tutorial has been completed, then changes the
// look and the title of the screen on top.
const char* const LOOKER = R"(<Graph start="Show"><Variable name="Earlier" template="tutorial/pusher"/>
  <State name="Show">
    <NCPushScreen screenName="TutorialTestScreen" aestheticData="InventoryUnitsTabLook" titleDialogKey="First"/>
    <Transition to="Update"><NCIsTutorialComplete tutorial="Earlier"/></Transition>
  </State>
  <State name="Update">
    <NCUpdateDialogText aestheticData="InventoryLeadersTabLook" titleDialogKey="Second"/>
    <Transition to="Done"/>
  </State>
  <State name="Done"/>
</Graph>)";

class ComicsAndPushTest : public testing::Test
{
protected:
    ComicsAndPushTest()
    {
        connection.storage.userId.SetValue(7);
        // Whatever is asked is answered with a plain success, so no test depends on a server.
        connection.answer = [](const Core::BaseRequestMessage&) -> Core::ResponsePtr
        { return std::make_shared<Core::SuccessResponse>(); };
        Engine::SceneObject& object = world.stage.root->CreateChild("[UserGuideManager]");
        guide = &object.AddComponent<UserGuideManager>();
        guide->Init(true, &connection, folder.Path());
        world.systems->RegisterSystem<Core::IUserGuideManager>(guide->AsShared(), false);
    }

    // A running comic switches off the object that holds the screens' camera, so this tells
    // whether the screens have the picture.
    bool CameraOn() const { return world.stage.camera->Object().ActiveSelf(); }

    Testing::ScreenWorld world{TEMPLATES, {{"tutorial/graphs/pusher", PUSHER}, {"tutorial/graphs/looker", LOOKER}}};
    Testing::TempFolder folder;
    Testing::AnsweringConnection connection;
    // Borrowed: the component belongs to its object in the world.
    UserGuideManager* guide = nullptr;
};

TEST_F(ComicsAndPushTest, AComicShowsItsPanelsTapByTapAndGivesTheScreensBack)
{
    guide->exampleComicTemplate = Engine::TemplateRef(&world.library, "tutorial/comic");
    guide->TestComic();
    Scripts::Comic* comic = guide->Comics()->CurrentComic();
    ASSERT_NE(comic, nullptr);
    EXPECT_FALSE(CameraOn());
    Engine::SceneObject& root = comic->Object();
    EXPECT_EQ(&comic->comicCamera->Object(), root.FindChild("Lens")) << "its own camera, found also when inactive";
    // The template's animation follows each advance, the last one included.
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(Engine::ReadAnimatorController(R"(<AnimatorController name="comic">
  <parameter name="ShowNextPanel" type="Trigger"/>
  <state name="1" default="true"><clip name="1" length="1" loop="true"/></state>
  <state name="2"><clip name="2" length="1" loop="true"/></state>
  <state name="3"><clip name="3" length="1" loop="true"/></state>
  <state name="end"><clip name="end" length="1" loop="true"/></state>
  <transition from="1" to="2"><condition parameter="ShowNextPanel" mode="If"/></transition>
  <transition from="2" to="3"><condition parameter="ShowNextPanel" mode="If"/></transition>
  <transition from="3" to="end"><condition parameter="ShowNextPanel" mode="If"/></transition>
</AnimatorController>)",
                                                          "comic.xml", {}));
    animator.Update(0.0F);
    for (const char* shown : {"Two", "Three"})
    {
        guide->ShowNextPanel();
        EXPECT_TRUE(root.FindChild(shown)->ActiveSelf()) << shown;
        EXPECT_FALSE(root.FindChild("One")->ActiveSelf());
        // A step of no length lets the trigger take its transition without playing the clip. Two
        // advances lead from state 1 to state 3.
        animator.Update(0.0F);
    }
    EXPECT_EQ(animator.CurrentState(), "3");
    // There is no fourth panel: this advance still sets the trigger, then ends the comic. No frame
    // runs before the checks, so the root is marked as going but can still be read.
    guide->ShowNextPanel();
    animator.Update(0.0F);
    EXPECT_EQ(animator.CurrentState(), "end");
    EXPECT_EQ(guide->Comics()->CurrentComic(), nullptr);
    EXPECT_TRUE(root.IsDestroying());
    EXPECT_TRUE(CameraOn());
}

TEST_F(ComicsAndPushTest, ASecondComicEndsTheFirstAndATemplateWithoutOneLeavesTheScreensOn)
{
    guide->StartComic(Engine::TemplateRef(&world.library, "tutorial/comic"));
    Scripts::Comic* first = guide->Comics()->CurrentComic();
    guide->StartComic(Engine::TemplateRef(&world.library, "tutorial/comic"));
    EXPECT_TRUE(first->Object().IsDestroying());
    EXPECT_NE(guide->Comics()->CurrentComic(), first);

    Testing::ExpectLog refused("has no Comic at its root");
    guide->StartComic(Engine::TemplateRef(&world.library, "tutorial/nocomic"));
    // The refused template has ended the second comic all the same, so the camera must be on
    // again.
    EXPECT_EQ(guide->Comics()->CurrentComic(), nullptr);
    EXPECT_TRUE(CameraOn());
}

TEST_F(ComicsAndPushTest, APushOfAStackedScreenWritesItsDialogueAndAFailedPushEnds)
{
    // Puts the screen on the stack beforehand, so that the graph's first push meets one that is
    // there already.
    world.Layer("tutorial").PushScreen(std::string("TutorialTestScreen"));
    world.Frames(4);
    Scripts::UIScreen* stacked = world.Layer("tutorial").GetTop();
    ASSERT_NE(stacked, nullptr);

    guide->tutorialManifest.emplace_back(&world.library, "tutorial/pusher");
    Testing::ExpectLog missing("screens/nosuchscreen");
    guide->StartTutorial("Pusher", false);
    ASSERT_TRUE(guide->IsTutorialActive("Pusher"));
    auto* owner = guide->ActiveTutorials().front()->Object().GetComponent<Engine::Graphs::GraphOwner>();
    // At most 20 frames, so a graph that gets stuck fails the check below and does not hang the
    // test.
    for (int i = 0; i < 20 && owner->Run()->CurrentState() != "Done"; ++i)
    {
        world.Frames(1);
    }
    EXPECT_EQ(owner->Run()->CurrentState(), "Done");
    // Still one: the repeated push reused the stacked screen and the failed one left nothing
    // behind.
    EXPECT_EQ(world.Layer("tutorial").GetStackCount(), 1);
    EXPECT_EQ(Testing::Text((*stacked->modelContext())["mainLocText"]), "Second");
}

TEST_F(ComicsAndPushTest, ATutorialScreenTakesANamedLookWithItsDialogueAndWaitsForAnotherTutorialToBeCompleted)
{
    guide->tutorialManifest.emplace_back(&world.library, "tutorial/looker");
    guide->StartTutorial("Looker", false);
    ASSERT_TRUE(guide->IsTutorialActive("Looker"));
    auto* owner = guide->ActiveTutorials().front()->Object().GetComponent<Engine::Graphs::GraphOwner>();
    // Enough frames for the push; the graph then has to stay in Show, since its transition waits
    // for the other tutorial.
    world.Frames(8);
    Scripts::UIScreen* screen = world.Layer("tutorial").GetTop();
    ASSERT_NE(screen, nullptr);
    const EngineLib::ModelContext& context = *screen->modelContext();
    EXPECT_EQ(Testing::Text(context["titleLocText"]), "First");
    std::string name;
    // The search is not a const method, hence the cast. The key is a path into the look stored
    // under Aesthetic, and InventoryUnitsTabLook answers InventoryUnits.
    EXPECT_TRUE(const_cast<EngineLib::ModelContext&>(context).SearchWithKey("Aesthetic/locNameId", name));
    EXPECT_EQ(name, "InventoryUnits");
    EXPECT_EQ(owner->Run()->CurrentState(), "Show") << "the pushing tutorial has not been completed";

    guide->tutorialManifest.emplace_back(&world.library, "tutorial/pusher");
    guide->StartTutorial("Pusher", false);
    // The tutorial started last stands at the back. Ending it counts as completing it, which opens
    // the looker's transition.
    guide->EndTutorial(guide->ActiveTutorials().back());
    for (int i = 0; i < 20 && owner->Run()->CurrentState() != "Done"; ++i)
    {
        world.Frames(1);
    }
    EXPECT_EQ(owner->Run()->CurrentState(), "Done");
    // Read through the context taken before the update, so the screen was changed in place and not
    // replaced.
    EXPECT_EQ(Testing::Text(context["titleLocText"]), "Second");
    EXPECT_TRUE(const_cast<EngineLib::ModelContext&>(context).SearchWithKey("Aesthetic/locNameId", name));
    EXPECT_EQ(name, "InventoryLeaders");
}

} // namespace
