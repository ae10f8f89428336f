/*
 * Drives the screen manager and its layers through pushes, pops, pooling, failed pushes, a stop in
 * mid-push and a duplicate manager. A push takes a screen from the pool or loads its template,
 * stacks it, shows it some frames later and completes a token; input stays blocked in between.
 * Tests therefore ask for a push, pump frames and only then read the token. Stack counts, panel
 * depths, pool counts and the input block count are the state they check, and a journal records
 * the order of events where that order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Widgets/UIButton.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Support/LogExpectations.h"

using Scripts::IScreenStack;
using Scripts::ScreenManager;
using Scripts::UIScreen;

namespace
{

// The screens differ in the flags under test. TestHome sets none, so it stays a single instance;
// TestPopup hides the screen below it, carries a second, nested panel and closes through its Back
// button; TestToast may be stacked several times. The manager finds them under "screens/" plus the
// name in lower case.
const std::map<std::string, std::string> TEMPLATES{
    {"screens/testhome", R"(<Object name="TestHome">
  <UIPanel/>
  <ModelContext/>
  <UIScreen m_titleLocNameId="TESTHOME_TITLE_ID"/>
  <Object name="Open" position="0 100"><UISprite size="200 80" depth="1"/><UIButton/></Object>
</Object>)"},
    {"screens/testpopup", R"(<Object name="TestPopup">
  <UIPanel/>
  <ModelContext/>
  <UIScreen m_titleLocNameId="TESTPOPUP_TITLE_ID" m_hidePreviousScreen="true"/>
  <Object name="Inner"><UIPanel/></Object>
  <Object name="Back" position="0 -100">
    <UISprite size="200 80" depth="1"/>
    <UIButton><onClick><Call target="#:UIScreen" operation="PopScreenWithLayer"/></onClick></UIButton>
  </Object>
</Object>)"},
    {"screens/testtoast", R"(<Object name="TestToast">
  <UIPanel/>
  <UIScreen m_allowMultiple="true"/>
</Object>)"},
};

/// Every event of the manager, the screens and the message hub, as text, in the order they came.
struct Journal
{
    // The handlers hold a pointer to this journal, so it has to stay where it was built: a copy or
    // a moved-to journal would receive no lines.
    explicit Journal(Testing::ScreenWorld& world)
    {
        world.manager->beforeScreenPushedEvent().Add([this](IScreenStack* layer)
                                                     { lines.push_back("before " + layer->layerName()); });
        world.manager->onScreenPushedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack*)
                                                 { lines.push_back("pushed " + Name(from) + ">" + Name(to)); });
        world.manager->onScreenPoppedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack*)
                                                 { lines.push_back("popped " + Name(from) + ">" + Name(to)); });
        // The message carries the screen's title id and not its object name, which is why the
        // expected lines read "message push TESTHOME_TITLE_ID" next to "pushed none>TestHome".
        subscription = world.hub.Subscribe<Scripts::ScreenEventMessage>(
            [this](const Scripts::ScreenEventMessage& message)
            {
                lines.push_back(std::string(message.type == Scripts::ScreenEventMessage::Type::Push ? "message push "
                                                                                                    : "message pop ") +
                                message.screenName);
            });
    }

    // Call it once per screen: handlers add up, and a second call while the first ones are
    // attached writes each line twice. The name is copied, so the lines do not need the screen to
    // look it up later.
    void Watch(UIScreen& screen)
    {
        const std::string name = screen.Object().Name();
        screen.onPushEvent.Add([this, name] { lines.push_back(name + " shown"); });
        screen.onPopEvent.Add([this, name] { lines.push_back(name + " popped"); });
        screen.onLeaveEvent.Add([this, name](UIScreen* to) { lines.push_back(name + " left for " + Name(to)); });
        screen.onReturnEvent.Add([this, name](UIScreen* from)
                                 { lines.push_back(name + " returned from " + Name(from)); });
    }

    std::vector<std::string> Take()
    {
        // Swapping empties the journal, so the next check sees just the events that came after
        // this one.
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    static std::string Name(const UIScreen* screen) { return screen != nullptr ? screen->Object().Name() : "none"; }

    std::vector<std::string> lines;
    Core::Subscription subscription;
};

// Pumps a fixed four frames, enough for these templates to load and be shown, and expects the
// token to be complete. The result is a bare pointer, and null if the push failed, so callers that
// go on to use it should assert it first.
UIScreen* Shown(Testing::ScreenWorld& world, Scripts::ScreenToken token)
{
    world.Frames(4);
    EXPECT_TRUE(token.IsComplete());
    return token.Result().Get();
}

} // namespace

// One popup goes through a whole life: pushed by a tap, covering the home screen, closed by its
// own button, pooled and pushed again. The journal is emptied between the stages, so each expected
// list covers one stage.
TEST(ScreenStackTest, TapsPushCoverGoBackAndPoolWithTheHooksInOrder)
{
    Testing::ScreenWorld world(TEMPLATES);
    Journal journal(world);
    IScreenStack& layer = world.Layer();
    UIScreen* home = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestHome")));
    ASSERT_NE(home, nullptr);
    // Watched only once it is already shown, so the first list holds the manager's events and the
    // message but no "TestHome shown".
    journal.Watch(*home);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"before default", "message push TESTHOME_TITLE_ID", "pushed none>TestHome"}));

    UIScreen* popup = nullptr;
    int opened = 0;
    home->Object().FindChild("Open")->GetComponent<Engine::UIButton>()->onClick.AddListener(
        [&](const Core::Value&)
        {
            ++opened;
            // The setup callback gets the popup before it is shown. Watching it there is what lets
            // the journal catch "TestPopup shown"; the completion callback would be the later of
            // the two places.
            layer.PushScreen<UIScreen>("TestPopup", [&](UIScreen& made) { journal.Watch(made); })
                .RegisterOnComplete([&](const Engine::Handle<UIScreen>& made) { popup = made.Get(); });
        });
    world.Tap(*home, "Open");
    EXPECT_FALSE(world.InputOpen());
    // Input stays blocked while the popup is on its way: a second tap opens nothing.
    world.Tap(*home, "Open");
    world.Frames(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(world.InputOpen());
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
    // Hidden because TestPopup sets m_hidePreviousScreen. The home screen is inactive but still
    // stacked, which is why the pop below can bring it back.
    EXPECT_FALSE(home->Object().ActiveSelf());
    // On a push the manager's event comes first, then the new screen's own, then the leave event
    // of the covered one. A handler of "pushed" thus runs before either screen has been told.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"before default", "message push TESTPOPUP_TITLE_ID",
                                                        "pushed TestHome>TestPopup", "TestPopup shown",
                                                        "TestHome left for TestPopup"}));
    EXPECT_TRUE(popup->isTop());
    EXPECT_FALSE(home->isTop());
    // The popup's panels sit one depth step above the home screen's.
    EXPECT_EQ(home->panel()->Depth(), 5);
    // Panels count up by one inside a screen: the popup's root panel takes 10, and its nested
    // Inner panel takes 11. Both stay within the step of 5 that separates one stacked screen from
    // the next.
    ASSERT_EQ(popup->panels().size(), 2U);
    EXPECT_EQ(popup->panels()[0]->Depth(), 10);
    EXPECT_EQ(popup->panels()[1]->Depth(), 11);

    // Kept: the popped screen is back in the pool before its pop event is raised.
    popup->onPopEvent.Add(
        [&]
        {
            EXPECT_EQ(world.manager->PooledCount("TestPopup"), 1U);
            // Already inactive too, so a handler of the pop event cannot count on a visible
            // screen.
            EXPECT_FALSE(popup->Object().ActiveSelf());
        });
    world.Tap(*popup, "Back");
    // The manager's event comes last here, the reverse of a push: the popped screen hears first,
    // then the message goes out, then the uncovered screen returns, and only then is "popped"
    // raised.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"TestPopup popped", "message pop TESTPOPUP_TITLE_ID",
                                        "TestHome returned from TestPopup", "popped TestPopup>TestHome"}));
    EXPECT_TRUE(home->Object().ActiveSelf());
    EXPECT_TRUE(home->isTop());
    EXPECT_EQ(layer.GetStackCount(), 1);

    // The pointer is cleared so that the comparison below proves the second push delivered the
    // same instance, and does not just find the value left over from the first.
    UIScreen* first = popup;
    popup = nullptr;
    world.Frames(1);
    world.Tap(*home, "Open");
    world.Frames(3);
    EXPECT_EQ(popup, first);
    // A stacked screen is not counted as pooled: the one kept instance has left the pool again.
    EXPECT_EQ(world.manager->PooledCount("TestPopup"), 0U);
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
    EXPECT_TRUE(world.InputOpen());
}

// After each failed push the token must still complete, with an empty handle, and the home screen
// must still take a tap. Both cases share one world, so a block left behind by the first would
// also show in the second.
TEST(ScreenStackTest, APushThatCannotBeMadeLogsAndLeavesInputUsable)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    UIScreen* home = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestHome")));
    int clicks = 0;
    home->Object().FindChild("Open")->GetComponent<Engine::UIButton>()->onClick.AddListener([&](const Core::Value&)
                                                                                            { ++clicks; });

    struct Case
    {
        const char* reason;
        std::function<Core::AwaitToken<Engine::Handle<UIScreen>>()> push;
        const char* logged;
        int lines;
    };
    const std::vector<Case> cases{
        {"no template", [&] { return layer.PushScreen<UIScreen>("NoSuchScreen", nullptr); }, "nosuchscreen", 1},
        {"no screen of the asked type",
         [&]
         {
             // TestToast has a plain UIScreen on its root, so asking for an AlertScreen fails
             // although the template loads. The typed token is turned into a plain one to fit the
             // table's function type; the callback completes its own copy of the token, and the
             // returned copy completes with it.
             auto typed = layer.PushScreen<Scripts::AlertScreen>("TestToast", nullptr);
             Core::AwaitToken<Engine::Handle<UIScreen>> plain;
             typed.RegisterOnComplete(
                 [plain](const Engine::Handle<Scripts::AlertScreen>& made) mutable
                 { plain.SetResult(made.Get() != nullptr ? made->HandleAs<UIScreen>() : Engine::Handle<UIScreen>()); });
             return plain;
         },
         "ScreenInstance is NULL", 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.reason);
        // Set up before the push, so that it is in place when the error is logged.
        Testing::ExpectLog error(test.logged, test.lines);
        Core::AwaitToken<Engine::Handle<UIScreen>> token = test.push();
        world.Frames(4);
        ASSERT_TRUE(token.IsComplete());
        EXPECT_EQ(token.Result().Get(), nullptr);
        EXPECT_EQ(world.manager->InputBlockCount(), 0);
        EXPECT_FALSE(world.manager->AnyScreenTransitioning());
        EXPECT_EQ(layer.GetTop(), home);
        // Clicks add up over the cases, so the tap is measured against the count just before it.
        const int before = clicks;
        world.Tap(*home, "Open");
        EXPECT_EQ(clicks, before + 1);
    }
}

// Stops the systems while two pushes are at different stages, and checks that neither leaves a
// token open or a block held. A token that never completed would leave its waiting caller stuck.
TEST(ScreenStackTest, AStopInMidPushReleasesTheBlockAndEndsEveryToken)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    IScreenStack& overlay = world.Layer(ScreenManager::OVERLAY_LAYER_NAME);
    // One push still loading its template, one stacked from the pool and waiting to be shown.
    UIScreen* pooled = Shown(world, overlay.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    // Popping the toast puts it in the pool, so the next push of that name needs no load and is
    // stacked at once.
    overlay.PopScreen();
    world.Frames(1);
    Scripts::ScreenToken loading = layer.PushScreen(Scripts::ScreenRequest::Named("TestHome"));
    Scripts::ScreenToken waiting = overlay.PushScreen(Scripts::ScreenRequest::Named("TestToast"));
    // Each pending push holds a block of its own: one for TestHome, still loading, and one for the
    // toast, stacked but not shown.
    EXPECT_EQ(world.manager->InputBlockCount(), 2);

    // The soft restart's stop of every system.
    world.systems->EndSystems(Core::ResetSettings::Default);

    // The two tokens end differently. TestHome had no instance yet, so its token completes with an
    // empty handle; the toast was already stacked, so its token completes with that screen, which
    // stays pushed.
    EXPECT_TRUE(loading.IsComplete());
    EXPECT_EQ(loading.Result().Get(), nullptr);
    ASSERT_TRUE(waiting.IsComplete());
    EXPECT_EQ(waiting.Result().Get(), pooled);
    EXPECT_TRUE(pooled->isPushed());
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
    EXPECT_FALSE(world.manager->AnyScreenTransitioning());
    // These frames let the interrupted load arrive after the stop, the moment at which a late
    // callback could still stack a screen or take a block.
    world.Frames(6);
    // The template that came in after the stop went to the pool; nothing was stacked or blocked by it.
    EXPECT_EQ(layer.GetStackCount(), 0);
    EXPECT_EQ(world.manager->PooledCount("TestHome"), 1U);
    EXPECT_EQ(overlay.GetTop(), pooled);
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
    EXPECT_TRUE(world.InputOpen());
}

// The four pushes are asked for before a frame has run, so each name is requested again while its
// first load is under way.
TEST(ScreenStackTest, PushesOfOneNameDuringItsLoadJoinUnlessTheScreenAllowsMore)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    Scripts::ScreenToken first = layer.PushScreen(Scripts::ScreenRequest::Named("TestHome"));
    Scripts::ScreenToken second = layer.PushScreen(Scripts::ScreenRequest::Named("TestHome"));
    Scripts::ScreenToken toastA = layer.PushScreen(Scripts::ScreenRequest::Named("TestToast"));
    Scripts::ScreenToken toastB = layer.PushScreen(Scripts::ScreenRequest::Named("TestToast"));
    world.Frames(8);

    ASSERT_TRUE(first.IsComplete() && second.IsComplete() && toastA.IsComplete() && toastB.IsComplete());
    EXPECT_EQ(first.Result().Get(), second.Result().Get());
    ASSERT_NE(toastA.Result().Get(), nullptr);
    ASSERT_NE(toastB.Result().Get(), nullptr);
    EXPECT_NE(toastA.Result().Get(), toastB.Result().Get());
    // Four pushes give three screens: the two for TestHome share one instance, and the two toasts
    // are separate.
    EXPECT_EQ(layer.GetStackCount(), 3);
    // The toasts are stacked in the order they were asked for, one right above the other, so their
    // depths differ by a single step.
    EXPECT_EQ(toastB.Result()->panel()->Depth() - toastA.Result()->panel()->Depth(), 5);
    EXPECT_EQ(world.manager->InputBlockCount(), 0);

    // A stacked single-instance screen answers a new push at once, without a block or a setup.
    int setups = 0;
    // No frame is pumped between this push and the checks, so the token has to be complete on
    // return. The setup callback must not run, as the screen it would prepare is already in use.
    auto again = layer.PushScreen<UIScreen>("TestHome", [&](UIScreen&) { ++setups; });
    EXPECT_TRUE(again.IsComplete());
    EXPECT_EQ(again.Result().Get(), first.Result().Get());
    EXPECT_EQ(setups, 0);
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
}

// Starts with three screens, from bottom to top TestHome, TestPopup and TestToast, and takes them
// off by type and by name.
TEST(ScreenStackTest, PopsOfATypeAndPopsAboveATargetTakeOnlyWhatTheyName)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    for (const char* name : {"TestHome", "TestPopup", "TestToast"})
    {
        Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named(name)));
    }
    // None of the three is an AlertScreen, so the typed pop returns null and does not fall back to
    // the top screen.
    EXPECT_EQ(layer.PopScreen<Scripts::AlertScreen>(), nullptr);
    EXPECT_EQ(layer.GetStackCount(), 3);

    // A target that is not on the stack pops nothing, even with the flag set; otherwise a wrong
    // name would empty the layer.
    layer.PopAllScreensAbove("NotStacked", true);
    EXPECT_EQ(layer.GetStackCount(), 3);
    // The flag decides whether the target goes too. With false the toast goes and TestPopup
    // becomes the top, leaving two screens; with true the next call takes TestPopup and TestHome
    // itself, leaving none.
    layer.PopAllScreensAbove("TestPopup", false);
    EXPECT_EQ(layer.GetTop()->Object().Name(), "TestPopup");
    layer.PopAllScreensAbove("TestHome", true);
    EXPECT_EQ(layer.GetStackCount(), 0);
    EXPECT_EQ(layer.PopScreen(), nullptr);
}

TEST(ScreenStackTest, AScreenClosesItsLayersTopOnlyOnceItIsShown)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    UIScreen* home = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestHome")));
    // This first push and the pop below bring a toast into the pool. Only a pooled screen gets
    // into the state wanted here, stacked in the same call but not yet shown.
    Scripts::ScreenToken waiting = layer.PushScreen(Scripts::ScreenRequest::Named("TestToast"));
    world.Frames(4);
    UIScreen* toast = waiting.Result().Get();
    ASSERT_NE(toast, nullptr);
    layer.PopScreen();
    world.Frames(1);

    // From the pool the toast is stacked at once but shown two frames later: until then it closes nothing.
    layer.PushScreen(std::string("TestToast"));
    toast->PopScreenWithLayer();
    // Still two, home and toast: the toast's request to close was ignored, not kept for later, as
    // the final check finds the stack in order.
    EXPECT_EQ(layer.GetStackCount(), 2);
    world.Frames(3);
    // Shown, a screen below the top closes the top, whichever screen that is.
    home->PopScreenWithLayer();
    EXPECT_EQ(layer.GetTop(), home);
}

TEST(ScreenManagerTest, APooledInstanceThatWasDestroyedIsPassedOver)
{
    Testing::ScreenWorld world(TEMPLATES);
    IScreenStack& layer = world.Layer();
    UIScreen* first = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    UIScreen* second = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    // The top goes back to the pool first, so it would be handed out first, had other code not destroyed it.
    layer.PopAllScreens();
    ASSERT_EQ(world.manager->PooledCount("TestToast"), 2U);
    // Taken while the screen is alive. After the destruction the bare pointer must not be used,
    // but the handle can still be asked and turns false.
    const Engine::Handle<UIScreen> destroyed = second->HandleAs<UIScreen>();
    world.stage.app.Scenes().Destroy(second->Object());
    world.Frames(1);
    EXPECT_FALSE(destroyed);
    UIScreen* again = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    EXPECT_EQ(again, first);
    // The pool is empty by now, with one instance stacked again and the other destroyed, so this
    // push has to build a new one from the template.
    UIScreen* fresh = Shown(world, layer.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
}

TEST(ScreenManagerTest, LayersSitInDepthBandsAndUnloadKeepsTheOverlay)
{
    Testing::ScreenWorld world(TEMPLATES);
    std::vector<std::string> names;
    for (IScreenStack* layer : world.manager->GetLayers())
    {
        names.push_back(layer->layerName());
    }
    // The order of the layers matters as well as their names: later layers have higher depths.
    EXPECT_EQ(names, (std::vector<std::string>{"default", "tutorial", "overlay", "servermessage"}));
    EXPECT_EQ(world.manager->GetLayer(""), world.manager->GetLayer("default"));
    EXPECT_EQ(world.manager->GetLayer("nowhere"), nullptr);

    IScreenStack& overlay = world.Layer("overlay");
    Shown(world, overlay.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    UIScreen* second = Shown(world, overlay.PushScreen(Scripts::ScreenRequest::Named("TestToast")));
    // The second overlay screen lies two steps of 5 above 200, while the first screen of the
    // default layer lies at 5. The gap between the bands keeps overlay screens in front.
    EXPECT_EQ(second->panel()->Depth(), 210);
    Shown(world, world.Layer().PushScreen(Scripts::ScreenRequest::Named("TestHome")));

    world.manager->Unload();
    // The default layer is empty as soon as Unload returns, with no frame in between, while both
    // overlay screens stay stacked.
    EXPECT_EQ(world.Layer().GetStackCount(), 0);
    EXPECT_EQ(overlay.GetStackCount(), 2);
}

TEST(ScreenManagerTest, TheInputCounterIsNotClamped)
{
    Testing::ScreenWorld world;
    struct Step
    {
        bool disable;
        bool open;
    };
    // Disabling adds one and enabling takes one away; input is open while the count is zero or
    // less. The steps run 1, 2, 1, 0, -1, 0, 1, 0. The fifth goes below zero, so the sixth, a
    // disable, only gets back to 0 and leaves input open. A counter clamped at zero would close it
    // there.
    const std::vector<Step> steps{{true, false}, {true, false}, {false, false}, {false, true},
                                  {false, true}, {true, true},  {true, false},  {false, true}};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        steps[i].disable ? world.manager->DisableInput("test") : world.manager->EnableInput("test");
        EXPECT_EQ(world.InputOpen(), steps[i].open);
    }
}

// Adding a manager while one exists must not replace the instance. The newcomer's screens move
// under the first manager and into its pool, and its root is switched off, all within
// AddComponent.
TEST(ScreenManagerTest, ASecondManagerHandsItsScreensToTheFirst)
{
    Testing::ScreenWorld world(TEMPLATES);
    // The child screen is placed before the manager is added, because the handover happens during
    // that add.
    Engine::SceneObject& other = world.stage.app.Scenes().ActiveScene().CreateObject("Other Root");
    Engine::SceneObject& placed = other.CreateChild("Placed");
    placed.AddComponent<UIScreen>();
    other.AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance().Get(), world.manager);
    EXPECT_EQ(placed.Parent(), &world.manager->Object());
    EXPECT_EQ(world.manager->PooledCount("Placed"), 1U);
    Engine::Handle<Engine::SceneObject> duplicate = other.GetHandle();
    EXPECT_FALSE(other.ActiveSelf());

    // The pooled screen's first push loads nothing.
    Scripts::ScreenToken token = world.Layer().PushScreen(Scripts::ScreenRequest::Named("Placed"));
    world.Frames(3);
    EXPECT_EQ(token.Result().Get(), placed.GetComponent<UIScreen>());
    // Without the frame scheduler the duplicate stays, inactive; with it, it goes two frames later.
    EXPECT_TRUE(duplicate);
    // From here on the frame scheduler exists, so the third root can be destroyed after a delay,
    // which the duplicate above could not.
    EngineLib::BehaviourUtility::CreateInstance(world.stage.app.Scenes());
    Engine::SceneObject& third = world.stage.app.Scenes().ActiveScene().CreateObject("Third Root");
    third.AddComponent<ScreenManager>();
    Engine::Handle<Engine::SceneObject> thirdHandle = third.GetHandle();
    // One frame is too early for the delayed destruction, so the handle must still be valid; the
    // three frames after it are enough.
    world.Frames(1);
    EXPECT_TRUE(thirdHandle);
    world.Frames(3);
    EXPECT_FALSE(thirdHandle);
    EXPECT_EQ(ScreenManager::Instance().Get(), world.manager);
}

TEST(ScreenManagerTest, InstancesAndTheTemplateSupplyAskForTheirOwnAddresses)
{
    // Both forms add the prefix and use lower case, but only TemplateAddress also turns spaces
    // into underscores and backslashes into slashes. The two results differ for such names, so one
    // cannot stand in for the other.
    EXPECT_EQ(ScreenManager::TemplateAddress("Village Screen\\Popup"), "screens/village_screen/popup");
    EXPECT_EQ(ScreenManager::CachedTemplateAddress("Village Screen\\Popup"), "screens/village screen\\popup");

    Testing::ScreenWorld world(TEMPLATES);
    std::vector<std::shared_ptr<Engine::TemplateAsset>> supplied;
    world.manager->LoadTemplate("TestHome",
                                [&](std::shared_ptr<Engine::TemplateAsset> asset) { supplied.push_back(asset); });
    world.Frames(3);
    ASSERT_EQ(supplied.size(), 1U);
    ASSERT_NE(supplied[0], nullptr);
    // The second request is answered inside the call: no frame runs before the count is checked,
    // and the asset is the same one as before.
    world.manager->LoadTemplate("TestHome",
                                [&](std::shared_ptr<Engine::TemplateAsset> asset) { supplied.push_back(asset); });
    ASSERT_EQ(supplied.size(), 2U);
    EXPECT_EQ(supplied[1], supplied[0]);

    // The typed forms hand the screen that the template puts on its root, with the template's values, or none.
    std::vector<const UIScreen*> screens;
    world.manager->LoadTemplate<UIScreen>("TestHome", [&](const UIScreen* screen) { screens.push_back(screen); });
    // The callback is called even when the type does not match: TestHome has a plain UIScreen on
    // its root, so the request for an AlertScreen delivers null.
    world.manager->LoadTemplate<Scripts::AlertScreen>([&](const Scripts::AlertScreen* alert)
                                                      { screens.push_back(alert); }, "TestHome");
    ASSERT_EQ(screens.size(), 2U);
    ASSERT_NE(screens[0], nullptr);
    EXPECT_EQ(screens[0]->titleLocNameId(), "TESTHOME_TITLE_ID");
    EXPECT_EQ(screens[1], nullptr);
}
