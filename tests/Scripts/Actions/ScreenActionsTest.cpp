/*
 * Runs screen, stage, tutorial and context actions through the real action library and checks
 * their effect on stages, screens and contexts. The fixture registers the library and a stage
 * manager that knows two stub stages. Some tests call the library directly with a context they
 * fill themselves; the button test starts from a tap, which goes through the template's call to
 * the runner, then to the library, and ends in the stage manager or the screen layer. Results that
 * appear through the scheduler or the screens are checked after frames have run.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"

namespace Scripts
{
namespace
{

/// A stage that only is: the manager's hooks are its business.
class PlainStage final : public IStage
{
public:
    explicit PlainStage(std::string name) : m_name(std::move(name)) {}

    std::string debugSceneName() const override { return m_name; }
    Core::ActionSet<>& safeCheckpoint() override { return m_checkpoint; }
    void Enable(bool) override {}
    void OnStagePushed() override {}
    void OnStagePopped() override {}
    void OnStageReturned() override {}
    void ResetStage() override {}
    // A constant true, so this stage gives no reason to hold back queued actions.
    bool IsSafeToRunQueuedActions() override { return true; }

private:
    std::string m_name;
    Core::ActionSet<> m_checkpoint;
};

/// Writes down the tutorials it is asked to start.
class StartedTutorials final : public Core::Object, public Core::IUserGuideManager
{
public:
    // Folds both arguments into one string so that a single comparison checks them: "FirstFight"
    // with force set is stored as "FirstFight forced", and without it as "FirstFight".
    void StartTutorial(std::string_view tutorialName, bool forceStart) override
    {
        started.push_back(std::string(tutorialName) + (forceStart ? " forced" : ""));
    }
    void ResetTutorialProgress() override {}
    bool IsTutorialActive(std::string_view) const override { return false; }
    bool IsAnyTutorialActive() const override { return false; }
    bool IsTutorialCompleted(std::string_view) const override { return false; }
    void SendEvent(std::string_view, std::int64_t, Core::ContextContainer*, std::int32_t) override {}
    void ShowNextPanel() override {}
    void EndComic() override {}
    // The co_return makes this a coroutine whose task completes without doing any work. With an
    // empty body the function would return no task at all.
    Core::Task<void> SendPendingTutorialProgressToServer() override { co_return; }

    std::vector<std::string> started;
};

// A strip of buttons, each running one screen or stage action as a template names it.
const std::map<std::string, std::string> TEMPLATES = {
    {"screens/TestActions", R"(
<Object name="TestActions">
  <UIPanel/>
  <ModelContext/>
  <UIScreen m_allowMultiple="true"/>
  <RunActionLibrary/>
  <Object name="ToDungeon" position="0 200">
    <UISprite size="100 60"/><UICollider/>
    <UIButton><onClick><Call target="#:RunActionLibrary" operation="SetEnvironment" value="Dungeon"/></onClick></UIButton>
  </Object>
  <Object name="Back" position="0 100">
    <UISprite size="100 60"/><UICollider/>
    <UIButton><onClick><Call target="#:RunActionLibrary" operation="RunAction" value="PopStage"/></onClick></UIButton>
  </Object>
  <Object name="Shop" position="0 0">
    <UISprite size="100 60"/><UICollider/>
    <UIButton><onClick><Call target="#:RunActionLibrary" operation="RunAction" value="EnginePushIAPStoreScreen"/></onClick></UIButton>
  </Object>
  <Object name="Debug" position="0 -100">
    <UISprite size="100 60"/><UICollider/>
    <UIButton><onClick><Call target="#:RunActionLibrary" operation="PushScreenDebug" value="TestActions"/></onClick></UIButton>
  </Object>
</Object>)"},
};

class ScreenActionsTest : public ::testing::Test
{
protected:
    // Both stages are registered here and none is pushed, yet the button test starts with the
    // village as the current stage. The library and the manager are registered first, so a screen
    // pushed by a test finds them.
    ScreenActionsTest()
    {
        EngineLib::PostLoad::MarkLoaded();
        auto& systems = *world.systems;
        systems.RegisterSystem<Core::Actions::IActionLibrary>(library, false);
        systems.RegisterSystem<IStageManager>(stages, false);
        stages->RegisterStageInstance("Village", &village);
        stages->RegisterStageInstance("Dungeon", &dungeon);
    }
    ~ScreenActionsTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    // Comes first because both the player conditions and the action library are built from this
    // world's systems.
    Testing::ScreenWorld world{TEMPLATES};
    Testing::PlayerConditions player{*world.systems};
    std::shared_ptr<QuarrinActionLibrary> library = std::make_shared<QuarrinActionLibrary>(world.systems.get());
    std::shared_ptr<StageManager> stages = std::make_shared<StageManager>();
    PlainStage village{"Village"};
    PlainStage dungeon{"Dungeon"};
};

} // namespace

TEST_F(ScreenActionsTest, EveryClientActionIsRegisteredAfterTheRuleActions)
{
    const auto actions = library->GetActions();
    // Checks presence and nothing more, so further actions may be added without touching this
    // list. A missing name is reported by itself and the loop goes on to the rest.
    for (const char* name : {"PopScreen",
                             "PopStage",
                             "PushScreen",
                             "PushScreenDebug",
                             "SetEnvironment",
                             "SelectCurrentTargetContext",
                             "CopyCurrentTargetBlackboard",
                             "EngineEntityEquip",
                             "EngineEntityUnEquip",
                             "ClearCurrentContextKey",
                             "SetTrueCurrentContextKey",
                             "SetFalseCurrentContextKey",
                             "EngineBuildingCollect",
                             "EngineBuildingUpgrade",
                             "EnginePaidEntityLevel",
                             "EngineRefreshInventory",
                             "EngineStorePurchaseStatic",
                             "EngineStorePurchaseStaticPremium",
                             "EngineStorePurchaseDynamic",
                             "EngineStorePurchaseDynamicPremium",
                             "OpenChoiceBox",
                             "EngineGuaranteedCraft",
                             "EngineGuaranteedCraftPremium",
                             "EngineClaimLeaderboardRewards",
                             "StartExpedition",
                             "EnginePushIAPStoreScreen"})
    {
        EXPECT_TRUE(actions.contains(name)) << name;
    }
}

TEST_F(ScreenActionsTest, ARuleStartsItsTutorialOnTheMainThreadUnlessAWalkIsReplayed)
{
    // The rule's action hands the tutorial to the scheduler, so the scheduler has to be started
    // and registered before the action runs.
    EngineLib::BehaviourUtility& scheduler = EngineLib::BehaviourUtility::CreateInstance(world.stage.app.Scenes());
    scheduler.StartSystem();
    auto guide = std::make_shared<StartedTutorials>();
    auto rooms = std::make_shared<Dungeons::QuarrinRoomLibrary>();
    world.systems->RegisterSystem<Core::IBehaviourUtility>(scheduler.AsShared(), false);
    world.systems->RegisterSystem<Core::IUserGuideManager>(guide, false);
    world.systems->RegisterSystem<Core::IRoomLibrary>(rooms, false);
    // The function names the action and the string value carries the tutorial's name, which
    // arrives at the guide as its first argument.
    Core::Data::RuleDefinition rule;
    rule.function = "UserGuide";
    rule.valueString = "FirstFight";
    Core::ContextContainer context;

    library->RunAction("UserGuide", Core::Actions::ActionArgument(rule), context);
    // The tutorial starts when the scheduler gets its turn, so a frame has to pass before the list
    // is read.
    world.Frames(1);
    EXPECT_EQ(guide->started, std::vector<std::string>{"FirstFight forced"});

    // From here the rooms report a replay. The same rule runs again, and the count of one is the
    // entry left from the first run.
    rooms->SetFastForwarding(true);
    library->RunAction("UserGuide", Core::Actions::ActionArgument(rule), context);
    world.Frames(1);
    EXPECT_EQ(guide->started.size(), 1u) << "a replayed walk starts no tutorial";
}

TEST_F(ScreenActionsTest, TheTargetIsStoredInTheCurrentContextAsItselfOrAsItsLiveValues)
{
    // Pushing the same screen twice works because its template allows several copies. The two
    // copies give two separate model contexts: the top one is the action's target, the front one
    // of the list plays the session's current context.
    world.Layer().PushScreen(ScreenRequest::Named("TestActions"));
    world.Layer().PushScreen(ScreenRequest::Named("TestActions"));
    world.Frames(5);
    EngineLib::ModelContext* target = world.Layer().GetTop()->modelContext();
    std::vector<UIScreen*> screens;
    world.Layer().GetScreens(screens, nullptr);
    ASSERT_EQ(screens.size(), 2u);
    EngineLib::ModelContext* current = screens.front()->modelContext();
    ASSERT_NE(target, current);
    // The screen owns its context, so the session gets a pointer whose deleter does nothing.
    player.session->currentContext.SetValue(std::shared_ptr<EngineLib::ModelContext>(current, [](auto*) {}));
    target->SetValue("Name", Core::Value(std::string("Pebblet")));
    Core::ContextContainer context;
    context.Set(Core::GetID("Target"), ModelContextValue::Of(target));

    // Selecting stores a wrapper around the target context under the given key, while copying
    // stores the target's dictionary of values. The checks below tell the two apart by type.
    library->RunAction("SelectCurrentTargetContext", Core::Actions::ActionArgument(Core::Value(std::string("Chosen"))),
                       context);
    library->RunAction("CopyCurrentTargetBlackboard", Core::Actions::ActionArgument(Core::Value(std::string("Copied"))),
                       context);
    library->RunAction("CopyCurrentTargetBlackboard", Core::Actions::ActionArgument(Core::Value(std::string())),
                       context);
    // Changed after both actions on purpose: a snapshot taken by the copy would still read
    // "Pebblet".
    target->SetValue("Name", Core::Value(std::string("Boulderon")));

    const auto chosen = (*current)["Chosen"];
    ASSERT_TRUE(chosen.has_value());
    ASSERT_NE(chosen->GetObject<ModelContextValue>(), nullptr);
    EXPECT_EQ(chosen->GetObject<ModelContextValue>()->context.Get(), target);
    const auto copied = (*current)["Copied"];
    ASSERT_TRUE(copied.has_value() && copied->GetMap() != nullptr);
    EXPECT_EQ(Testing::Text((*copied->GetMap())->at("Name")), "Boulderon") << "the live dictionary, not a copy";
    EXPECT_FALSE((*current)[""].has_value()) << "an empty key stores nothing";
}

TEST_F(ScreenActionsTest, ButtonsOfATemplateSwitchStagesAndOpenTheStore)
{
    world.Layer().PushScreen(ScreenRequest::Named("TestActions"));
    world.Frames(5);
    auto* screen = world.Layer().GetTop();
    ASSERT_NE(screen, nullptr);
    // The starting point matters to the way back: "Back" pops the dungeon, and the village has to
    // be what lies beneath it.
    ASSERT_EQ(stages->GetCurrentStage(), &village);

    // The button passes "Dungeon" to SetEnvironment, which makes that stage the current one. The
    // change is read a frame after the tap.
    world.Tap(*screen, "ToDungeon");
    world.Frames(1);
    EXPECT_EQ(stages->GetCurrentStage(), &dungeon);
    world.Tap(*screen, "Back");
    world.Frames(1);
    EXPECT_EQ(stages->GetCurrentStage(), &village);

    // The debug push does nothing at all.
    world.Tap(*screen, "Debug");
    world.Frames(5);
    // The one screen counted is TestActions itself. Its template allows several copies, so a
    // working push of the same name would have raised the count to two.
    EXPECT_EQ(world.Layer().GetStackCount(), 1);

    world.Tap(*screen, "Shop");
    world.Frames(5);
    ASSERT_NE(world.Layer().GetTop(), nullptr);
    // The Shop button names an action and no screen, so the choice of PurchaseScreen comes from
    // the action.
    EXPECT_EQ(world.Layer().GetTop()->Object().Name(), "PurchaseScreen");
}

} // namespace Scripts
