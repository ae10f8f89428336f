/*
 * Runs the tutorial manager inside a small UI world made from the graph and object strings below,
 * so no game assets are involved. The fixture puts the manager on a scene object, fills its
 * manifest and gives it a connection that answers with success. Start calls Init, then the start
 * job, then two frames; Restart stops the manager first and goes through Start again with the same
 * folder, which is how stored progress carries over. Graph states and screens advance by frames,
 * so the tests let frames run between an action and its check. Tutorial event messages collect by
 * name in one vector shared by the fixture's tests, fresh for each test.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Events/EventMessages.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Responses.h"

namespace
{

using Scripts::Tutorial;
using Scripts::UserGuideManager;
using Messages = Core::EventBus::Messages::TutorialEventMessage;

// A tutorial that shows its screen with a line of dialogue and ends on a tap of the screen's button.
const char* const INTRO_GRAPH = R"(<Graph start="Show">
  <State name="Show">
    <NCPushScreen screenName="TutorialTestScreen" mainDialogKey="TutorialHello"/>
    <Transition to="Done"><NCWaitForButtonClick buttonTag="TestNext"/></Transition>
  </State>
  <State name="Done"><NCPopScreen/><NCEndTutorial/></State>
</Graph>)";
// The single state has no transition and no end node, so a tutorial on this graph stays active for
// as long as a test needs it.
const char* const IDLE_GRAPH = R"(<Graph><State name="Wait"/></Graph>)";
// Waits until the tutorial its variable holds runs.
const char* const WATCH_GRAPH = R"(<Graph start="Wait">
  <Variable name="Watched"/>
  <State name="Wait"><Transition to="Seen"><NCIsTutorialActive tutorial="Watched"/></Transition></State>
  <State name="Seen"/>
</Graph>)";

// Starts the tutorial its variable names, from its template or by a name, as its fields say.
const char* const STARTER_GRAPH = R"(<Graph><Variable name="Next" template="tutorial/watch"/>
  <State name="a"><NCStartTutorial tutorialToStart="Next"/><NCStartTutorial tutorialToStart="Next" startByName="true"
    tutorialName="Idle"/><NCStartTutorial tutorialToStart="Next" startByName="true"/><NCStartTutorial/></State>
</Graph>)";

// The tutorials are inactive in their templates. "Idle" and "IDLE" differ in case alone and share
// one graph, which gives a lookup by name two candidates to choose from. The starter is left out
// of the fixture's manifest, so it can be started by template reference but not found by name.
const std::map<std::string, std::string> TEMPLATES = {
    {"tutorial/starter", R"(<Object name="Starter" active="false"><Tutorial/>
       <GraphOwner graph="tutorial/graphs/starter"><templates><item>tutorial/watch</item></templates></GraphOwner>
     </Object>)"},
    {"tutorial/intro",
     R"(<Object name="Intro" active="false"><Tutorial/><GraphOwner graph="tutorial/graphs/intro"/></Object>)"},
    {"tutorial/idle",
     R"(<Object name="Idle" active="false"><Tutorial/><GraphOwner graph="tutorial/graphs/idle"/></Object>)"},
    {"tutorial/idlelater",
     R"(<Object name="IDLE" active="false"><Tutorial/><GraphOwner graph="tutorial/graphs/idle"/></Object>)"},
    {"tutorial/watch",
     R"(<Object name="Watch" active="false"><Tutorial/><GraphOwner graph="tutorial/graphs/watch"/></Object>)"},
    {"screens/tutorialtestscreen", R"(<Object name="TutorialTestScreen">
       <UIPanel/><ModelContext/><UIScreen/>
       <Object name="Next"><UISprite size="120 60" depth="3"/><UIButton/>
         <CommandTags><_tags><item>TestNext</item></_tags></CommandTags></Object>
     </Object>)"},
};

// The manager is built by hand here and is not started by the constructor: a test can change the
// player or the manifest before it calls Start.
class UserGuideManagerTest : public testing::Test
{
protected:
    UserGuideManagerTest()
    {
        // Progress belongs to this player id. A test that switches players sets another value and
        // then calls Restart, since the manager picks the player up on a start.
        connection.storage.userId.SetValue(7);
        connection.answer = [](const Core::BaseRequestMessage&) -> Core::ResponsePtr
        { return std::make_shared<Core::SuccessResponse>(); };
        Engine::SceneObject& object = world.stage.root->CreateChild("[UserGuideManager]");
        guide = &object.AddComponent<UserGuideManager>();
        // The order counts. The intro comes first and is the one a fresh player gets; "idlelater"
        // follows "idle", so the last entry matching that name is the object called "IDLE".
        for (const char* address : {"tutorial/intro", "tutorial/idle", "tutorial/idlelater", "tutorial/watch"})
        {
            guide->tutorialManifest.emplace_back(&world.library, address);
        }
        guide->messageHub = &world.hub;
        world.systems->RegisterSystem<Core::IUserGuideManager>(guide->AsShared(), false);
        // The callback keeps just the tutorial's name, in order of arrival, and writes through
        // this, so the subscription must not outlive the fixture.
        subscription = world.hub.Subscribe<Messages>([this](const Messages& message)
                                                     { messages.push_back(message.tutorialName); });
    }

    /// Starts the service as the loader's job does, and lets the frames run.
    void Start(bool enabled = true)
    {
        // Init has to come before StartSystem, as it hands over the enabled flag, the connection
        // and the folder for stored progress. The folder lives as long as the fixture, so a second
        // Start reads what the first one left.
        guide->Init(enabled, &connection, folder.Path());
        const auto job = guide->StartSystem();
        // The job is expected to be complete on return, without a frame in between; the frames
        // below are for the tutorials it started.
        EXPECT_TRUE(job->IsComplete());
        world.Frames(2);
    }

    // A stop, one frame for its effects, and an enabled start. The player id is left as it is, so
    // set a new one before the call.
    void Restart()
    {
        guide->StopSystem(Core::ResetSettings::Default);
        world.Frames(1);
        Start();
    }

    // Null when no tutorial screen is up, so tests check the result before they use it.
    Scripts::UIScreen* TutorialTop() { return world.Layer("tutorial").GetTop(); }

    Testing::ScreenWorld world{TEMPLATES,
                               {{"tutorial/graphs/intro", INTRO_GRAPH},
                                {"tutorial/graphs/idle", IDLE_GRAPH},
                                {"tutorial/graphs/watch", WATCH_GRAPH},
                                {"tutorial/graphs/starter", STARTER_GRAPH}}};
    Testing::TempFolder folder;
    Testing::AnsweringConnection connection;
    UserGuideManager* guide = nullptr;
    std::vector<std::string> messages;
    // Declared last and therefore destroyed first, while the vector its callback writes to and the
    // world with its hub still exist.
    Core::Subscription subscription;
};

TEST_F(UserGuideManagerTest, AFreshPlayerRunsTheFirstTutorialToItsEndAndNotAgain)
{
    std::vector<std::string> heard;
    // The owner is the same for both callbacks, so the numbers 1 and 2 tell them apart when they
    // are removed.
    const Core::ActionSet<Tutorial*>::Callback started(this, 1, [&heard](Tutorial* tutorial)
                                                       { heard.push_back("started " + tutorial->Name()); });
    const Core::ActionSet<Tutorial*>::Callback ended(this, 2, [&heard](Tutorial* tutorial)
                                                     { heard.push_back("ended " + tutorial->Name()); });
    UserGuideManager::TutorialStarted.Add(started);
    UserGuideManager::TutorialEnded.Add(ended);
    Start();
    // Nothing asked for the intro: the start itself chose it, as this player has no progress yet.
    ASSERT_TRUE(guide->IsTutorialActive("Intro"));
    Tutorial* intro = guide->ActiveTutorials().front();
    EXPECT_FALSE(guide->IsTutorialCompleted(intro));
    world.Frames(6);
    Scripts::UIScreen* screen = TutorialTop();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Testing::Text((*screen->modelContext())["mainLocText"]), "TutorialHello");

    world.Tap(*screen, "Next");
    world.Frames(4);
    EXPECT_FALSE(guide->IsAnyTutorialActive());
    EXPECT_TRUE(guide->IsTutorialCompleted("Intro"));
    EXPECT_TRUE(guide->IsTutorialCompleted(intro)) << "asked by the ended copy";
    EXPECT_EQ(messages, std::vector<std::string>({"Intro", "Intro"})) << "a button press, then the end";
    EXPECT_EQ(heard, std::vector<std::string>({"started Intro", "ended Intro"}));
    // The action sets are static and outlive this test, while the callbacks write to a local
    // vector, so both are taken out here.
    UserGuideManager::TutorialStarted.Remove(started);
    UserGuideManager::TutorialEnded.Remove(ended);
    const auto pending = guide->Progress()->Pending();
    // Starting and ending share one row. The end turns it to active 0 and completed 1 instead of
    // adding a second row.
    ASSERT_EQ(pending.size(), 1U);
    EXPECT_EQ(std::make_pair(pending[0]->active, pending[0]->completed), std::make_pair(0, 1));

    // Same player, same folder: the completion is read back, so the first tutorial is not chosen
    // again.
    Restart();
    EXPECT_FALSE(guide->IsAnyTutorialActive());
    EXPECT_TRUE(guide->IsTutorialCompleted("Intro"));
}

TEST_F(UserGuideManagerTest, AStopForgetsThePlayerAndTheNextLoadRestartsWhatRan)
{
    Start();
    world.Frames(6);
    ASSERT_NE(TutorialTop(), nullptr);
    guide->StopSystem(Core::ResetSettings::Default);
    world.Frames(1);
    EXPECT_FALSE(guide->IsAnyTutorialActive());
    EXPECT_TRUE(guide->Progress()->Pending().empty());
    // Running copies are children of the manager's own object, so a count of zero shows that the
    // stop removed them.
    EXPECT_EQ(guide->Object().ChildCount(), 0U);

    Start();
    EXPECT_TRUE(guide->IsTutorialActive("Intro")) << "its stored row still runs";
    // One copy, not two: resuming the stored row and choosing a first tutorial must not both start
    // the intro.
    EXPECT_EQ(guide->ActiveTutorials().size(), 1U);
}

TEST_F(UserGuideManagerTest, AnotherPlayerStartsClean)
{
    Start();
    // Player 7 completes the intro before the switch, so there is something that could leak into
    // player 8's session.
    guide->EndTutorial(guide->ActiveTutorials().front());
    connection.storage.userId.SetValue(8);
    Restart();
    EXPECT_FALSE(guide->IsTutorialCompleted("Intro"));
    EXPECT_TRUE(guide->IsTutorialActive("Intro"));
    for (const Core::TutorialRow& row : guide->Progress()->Pending())
    {
        EXPECT_EQ(row->playerId, 8) << "nothing of the first player goes out as the second's";
    }

    // Back to the first player, whose completion has survived the other player's session in the
    // same folder.
    connection.storage.userId.SetValue(7);
    Restart();
    EXPECT_TRUE(guide->IsTutorialCompleted("Intro"));
    EXPECT_FALSE(guide->IsAnyTutorialActive());
}

TEST_F(UserGuideManagerTest, StartsByNameIgnoringCaseTheLastEntryOfTheName)
{
    Start();
    guide->StartTutorial("idle", false);
    // The intro that Start began, plus the one just asked for.
    ASSERT_EQ(guide->ActiveTutorials().size(), 2U);
    EXPECT_EQ(guide->ActiveTutorials().back()->Name(), "IDLE");

    guide->StartTutorial("Intro", true);
    EXPECT_EQ(guide->ActiveTutorials().size(), 2U) << "a running tutorial is not started twice";
    // The message carries the name as the caller wrote it, "idle" and not "IDLE". It also goes out
    // for the intro, although that request started nothing. The intro's own start inside Start
    // sent none.
    EXPECT_EQ(messages, std::vector<std::string>({"idle", "Intro"}));

    // The expectation has to exist before the call that logs.
    Testing::ExpectLog missing("does not contain an entry for Nowhere.");
    guide->StartTutorial("Nowhere", false);
    EXPECT_EQ(messages.size(), 2U);
}

TEST_F(UserGuideManagerTest, ACompletedTutorialStartsAgainOnlyWhenForced)
{
    Start();
    Tutorial* first = guide->ActiveTutorials().front();
    guide->EndTutorial(first);
    // An unforced start of a completed tutorial is dropped without a new copy; the same entry with
    // force goes through below.
    guide->StartTutorial(guide->tutorialManifest.front(), false);
    EXPECT_FALSE(guide->IsAnyTutorialActive());
    guide->StartTutorial(guide->tutorialManifest.front(), true);
    ASSERT_EQ(guide->ActiveTutorials().size(), 1U);
    // A forced start makes a new copy and does not revive the ended one, so asking about the old
    // pointer still answers no.
    EXPECT_NE(guide->ActiveTutorials().front(), first);
    EXPECT_FALSE(guide->IsTutorialActive(first));
    // Forcing turns the progress row active again, so the repeat run counts as progress too.
    EXPECT_EQ(guide->Progress()->Pending().front()->active, 1);
}

TEST_F(UserGuideManagerTest, EventsReachTheirOwnHandlersOnly)
{
    Start();
    std::vector<std::string> heard;
    // Registering a name again adds a handler and does not replace the earlier one: "Acquire" ends
    // up with three, with "Collect" in between to show that neighbours are not called.
    for (const char* name : {"Acquire", "Acquire", "Collect", "Acquire"})
    {
        guide->RegisterForEvent(name, [&heard, name](const UserGuideManager::ObjectiveEventArgs& args)
                                { heard.push_back(std::string(name) + std::to_string(args.progress)); });
    }
    guide->SendEvent("Acquire", 3, nullptr, 0);
    // One call per handler, each with the progress sent, hence "Acquire3" three times.
    EXPECT_EQ(heard, std::vector<std::string>({"Acquire3", "Acquire3", "Acquire3"}));
    guide->SendEvent("Collect", 1, nullptr, 0);
    // An event without handlers is accepted and changes nothing.
    guide->SendEvent("Unheard", 1, nullptr, 0);
    EXPECT_EQ(heard, std::vector<std::string>({"Acquire3", "Acquire3", "Acquire3", "Collect1"}));
}

TEST_F(UserGuideManagerTest, ADebugRestartRunsAFreshCopyFromItsFirstStateAndWritesNoProgress)
{
    Start();
    world.Frames(6);
    ASSERT_NE(TutorialTop(), nullptr);
    Tutorial* first = guide->ActiveTutorials().front();
    // Taken before the restart, to compare with the rows after it.
    const auto pending = guide->Progress()->Pending();

    first->Debug_RestartTutorial();
    world.Frames(2);
    ASSERT_EQ(guide->ActiveTutorials().size(), 1U);
    Tutorial* again = guide->ActiveTutorials().front();
    EXPECT_NE(again, first);
    ASSERT_FALSE(again->EventLog().empty());
    // The new copy's log ends with the restart event, which sets it apart from a normal start.
    EXPECT_EQ(again->EventLog().back().eventName, "debug_restart");
    const auto* owner = again->Object().GetComponent<Engine::Graphs::GraphOwner>();
    ASSERT_NE(owner->Run(), nullptr);
    // The first copy was already showing its screen; the new one begins at the graph's start state
    // again.
    EXPECT_EQ(owner->Run()->CurrentState(), "Show");
    EXPECT_EQ(guide->Progress()->Pending(), pending);

    // A tutorial that the manifest no longer lists restarts all the same, from the copy itself.
    guide->tutorialManifest.clear();
    world.Frames(6);
    again->Debug_RestartTutorial();
    world.Frames(2);
    ASSERT_EQ(guide->ActiveTutorials().size(), 1U);
    Tutorial* third = guide->ActiveTutorials().front();
    EXPECT_NE(third, again);
    EXPECT_EQ(third->Name(), "Intro");
    EXPECT_EQ(third->Object().GetComponent<Engine::Graphs::GraphOwner>()->Run()->CurrentState(), "Show");

    // The debug view lists active tutorials by name. After two restarts there is one entry, so the
    // replaced copies are gone from it.
    const Core::ValueMap debug = guide->ToDebugObject();
    ASSERT_TRUE(debug.contains("ActiveTutorials"));
    const std::shared_ptr<Core::ValueList>* active = debug.at("ActiveTutorials").GetList();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ((*active)->size(), 1U);
    EXPECT_EQ(Testing::Text((*active)->front()), "Intro");
}

TEST_F(UserGuideManagerTest, ATutorialIsActiveByItsRunningCopyOnly)
{
    Start();
    guide->StartTutorial("Watch", false);
    world.Frames(2);
    // Active tutorials stand in order of starting: the intro in front, the latest at the back.
    Tutorial* watch = guide->ActiveTutorials().back();
    Engine::Graphs::GraphRun* run = watch->Object().GetComponent<Engine::Graphs::GraphOwner>()->Run();
    ASSERT_NE(run, nullptr);
    Tutorial* intro = guide->ActiveTutorials().front();
    guide->EndTutorial(intro);
    // The variable gets the object of the intro's ended copy. If the node looked at the name or
    // the manifest alone, it could not tell this from a running one.
    run->SetObject("Watched", &intro->Object());
    world.Frames(2);
    EXPECT_EQ(run->CurrentState(), "Wait") << "an ended copy is not active";

    guide->StartTutorial("Idle", false);
    // The graph sees the new value while it runs: its condition now holds and the state moves from
    // "Wait" to "Seen".
    run->SetObject("Watched", &guide->ActiveTutorials().back()->Object());
    world.Frames(2);
    EXPECT_EQ(run->CurrentState(), "Seen");
}

TEST_F(UserGuideManagerTest, DisabledTutorialsStartNothingAndAskNothing)
{
    Start(false);
    EXPECT_FALSE(guide->IsAnyTutorialActive());
    // A disabled manager sends no request at start, and even a forced start by name is ignored
    // below.
    EXPECT_TRUE(connection.sent.empty());
    guide->StartTutorial("Intro", true);
    EXPECT_FALSE(guide->IsAnyTutorialActive());
}

} // namespace

TEST_F(UserGuideManagerTest, ATutorialStartsAnotherFromItsTemplateOrByNameAndSaysWhenTheNameIsMissing)
{
    Start();
    const Testing::ExpectLog missing("is set to start a tutorial by name, but the name was not provided.");
    // The starter's state runs four start nodes: the first starts "Watch" from the variable's
    // template, the second finds "IDLE" by the name "Idle", the third asks for a name it lacks and
    // logs, and the fourth has no fields. "IDLE" being last shows that the latter two added
    // nothing after it.
    guide->StartTutorial(Engine::TemplateRef(&world.library, "tutorial/starter"), true);
    world.Frames(3);
    EXPECT_TRUE(guide->IsTutorialActive("Watch")) << "from its template";
    EXPECT_EQ(guide->ActiveTutorials().back()->Name(), "IDLE") << "by the name, the manifest's last entry of it";
}
