/*
 * Drives the shared title bar through a real screen stack and checks what it shows and how it
 * reacts to back. Each test pushes and pops screens built from small templates, runs frames so
 * that pushes and transitions settle, then reads the bar's panel, its model context and its count
 * of back-button overrides. A counter on the back variable tells a press that was heard from one
 * that was swallowed, which the stack count alone cannot show. One test uses the bar as the target
 * of flying rewards instead, following their sprites from a building to a currency chip.
 */
#include <gtest/gtest.h>

#include "CoreLib/Text/StringId.h"
#include "Engine/Input/Input.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Rules/TestGameData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

using Scripts::IScreenStack;
using Scripts::UICommonHUD;
using Scripts::UIScreen;

namespace
{

// Keys are library addresses, while pushes ask for the last part by its object name, such as
// "Plain" for "screens/plain". The flags differ on purpose: only Plain and Second hide the
// previous screen, only Overrider claims the back button, only Hider turns the bar off, and only
// Springer has a tween, 0.2 seconds long, which keeps it alive for a while after its pop.
const std::map<std::string, std::string> TEMPLATES{
    {"screens/plain", R"(<Object name="Plain">
  <UIPanel/><ModelContext/>
  <UIScreen m_titleLocNameId="PLAIN_TITLE_ID" m_aboveTitleBar="false" m_titleBarState="On" m_hidePreviousScreen="true"/>
</Object>)"},
    {"screens/overrider", R"(<Object name="Overrider">
  <UIPanel/><ModelContext/>
  <UIScreen m_overrideBackButton="true" m_titleBarState="On"/>
</Object>)"},
    {"screens/second", R"(<Object name="Second">
  <UIPanel/><ModelContext/>
  <UIScreen m_titleBarState="On" m_hidePreviousScreen="true"/>
</Object>)"},
    {"screens/springer", R"(<Object name="Springer">
  <UIPanel/><ModelContext/>
  <UIScreen m_titleLocNameId="SPRINGER_TITLE_ID" m_aboveTitleBar="false" m_titleBarState="On"/>
  <UIScreenTweenTransitioner m_disableInputWhileTransitioning="false"><m_tweens><item>#Window</item></m_tweens></UIScreenTweenTransitioner>
  <Object name="Window"><TweenScale from="0.5 0.5 1" to="1 1 1" duration="0.2" enabled="false"/></Object>
</Object>)"},
    {"screens/hider", R"(<Object name="Hider">
  <UIPanel/><ModelContext/>
  <UIScreen m_titleBarState="Off"/>
</Object>)"},
};

class CommonHUDTest : public ::testing::Test
{
protected:
    // The loading state is shared by the whole process, so it is marked before the bar is
    // instantiated and reset in the destructor, or it would carry over into the next test.
    CommonHUDTest()
    {
        EngineLib::PostLoad::MarkLoaded();
        world.library.Get("screens/commontitlebar")->Instantiate(world.stage.app.Scenes().ActiveScene());
        world.Frames(1);
        hud = UICommonHUD::Instance().Get();
        backPressed = std::make_shared<EngineLib::BoolScriptableVariable>("BackButtonPressed");
        hud->m_backButtonPressed.value = backPressed;
        // The listener counts changes and is not called on registration, so notices starts at 0
        // and rises by one for each press the bar passes on.
        backPressed->RegisterVariableChangeListener(Core::ActionSet<>::Callback(this, 1, [this] { ++notices; }));
    }
    ~CommonHUDTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    // An empty layer name means the default layer. The push finishes over several frames, so the
    // token's result is read only after five of them; a test that uses the screen relies on the
    // push being done by then.
    UIScreen* Push(const char* name, std::string_view layer = {})
    {
        Scripts::ScreenToken token = world.Layer(layer).PushScreen(Scripts::ScreenRequest::Named(name));
        world.Frames(5);
        return token.Result().Get();
    }
    // The key is released again, with a frame for each state, so that the next call counts as a
    // new press.
    void Escape()
    {
        world.stage.app.GetInput().InjectKey(Engine::Key::Escape, true);
        world.Frames(1);
        world.stage.app.GetInput().InjectKey(Engine::Key::Escape, false);
        world.Frames(1);
    }

    Testing::ScreenWorld world{TEMPLATES};
    UICommonHUD* hud = nullptr;
    std::shared_ptr<EngineLib::BoolScriptableVariable> backPressed;
    int notices = 0;
};

} // namespace

// Plain sits below the bar and Hider above it, so the two pushes cover both signs of the depth
// offset, the hidden bar and its return.
TEST_F(CommonHUDTest, TheBarFollowsTheTopScreenOfItsLayer)
{
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->Object().ActiveSelf());
    // The bar was instantiated in the active scene but ends up under the screen manager's object,
    // inactive as long as no screen is stacked.
    EXPECT_EQ(hud->Object().Parent(), &world.manager->Object());

    UIScreen* plain = Push("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(hud->Object().ActiveSelf());
    // Below the title bar: the bar draws one step less than a screen above it and shows its title.
    EXPECT_EQ(hud->m_panel->Depth(), plain->panel()->Depth() + 4);
    EngineLib::ModelContext& context = *hud->m_modelContext;
    EXPECT_EQ(Testing::Text(context["Title"]), "PLAIN_TITLE_ID");
    EXPECT_EQ(Testing::Text(context["ShowBackButton"]), "True");
    EXPECT_EQ(Testing::Text(context["ScreenCount"]), "1");
    // The context is up to date right after the push; the objects that follow it get one more
    // frame before their active state is read.
    world.Frames(1);
    EXPECT_TRUE(hud->Object().FindChild("Heading")->FindChild("Back")->ActiveSelf());

    UIScreen* hider = Push("Hider");
    // Hider leaves m_aboveTitleBar at its default, which puts the bar four below the screen
    // instead of four above. Being off means alpha 0 on an object that stays active, and the title
    // underneath remains Plain's.
    EXPECT_EQ(hud->m_panel->Depth(), hider->panel()->Depth() - 4);
    EXPECT_EQ(hud->m_panel->alpha, 0.0F);
    EXPECT_EQ(Testing::Text(context["Title"]), "PLAIN_TITLE_ID");
    EXPECT_EQ(Testing::Text(context["PopupCount"]), "1");
    // Hidden, the bar takes no taps: its back button, unseen, does nothing until the bar shows again.
    Engine::SceneObject& back = *hud->Object().FindChild("Heading")->FindChild("Back");
    // The button must still be active here, otherwise the ignored tap would prove nothing about
    // the hidden bar.
    ASSERT_TRUE(back.ActiveInHierarchy());
    world.stage.Tap(back);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(world.Layer().GetTop(), hider);
    world.Layer().PopScreen();
    world.Frames(5);
    EXPECT_EQ(hud->m_panel->alpha, 1.0F);
    world.stage.Tap(back);
    EXPECT_EQ(notices, 1);

    // No frame runs before the check: emptying the layer deactivates the bar at once.
    world.Layer().PopAllScreens();
    EXPECT_FALSE(hud->Object().ActiveSelf());
}

// The count of notices runs 1, 2, 2, 3: a lone screen and an overriding one are both announced
// without a pop, an overlay silences the key altogether, and the last press is announced and also
// pops.
TEST_F(CommonHUDTest, BackPopsTheLayerUnlessTheTopScreenHandlesItOrTheOverlayShows)
{
    Push("Plain");
    Escape();
    // One screen: the variable hears of it, nothing is popped.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(world.Layer().GetStackCount(), 1);

    Push("Overrider");
    EXPECT_EQ(hud->backButtonOverrideCount(), 1);
    Escape();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(world.Layer().GetStackCount(), 2);
    world.Layer().PopScreen();
    EXPECT_EQ(hud->backButtonOverrideCount(), 0);

    // Hider goes on the overlay layer and Second on the default one, which then holds Plain and
    // Second. Back would pop Second if the overlay were not showing.
    Push("Hider", Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    Push("Second");
    Escape();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(world.Layer().GetStackCount(), 2);
    world.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME).PopScreen();
    // The bar's own back button does what the back key does.
    world.stage.Tap(*hud->Object().FindChild("Heading")->FindChild("Back"));
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(world.Layer().GetStackCount(), 1);
}

TEST_F(CommonHUDTest, AnOverrideScreenPoppedBeforeItShowsLeavesTheBackButtonWorking)
{
    // This round only leaves a used Overrider in the pool, so that the later push can take it from
    // there.
    Push("Overrider");
    world.Layer().PopScreen();
    Push("Plain");
    Push("Hider");
    EXPECT_EQ(hud->backButtonOverrideCount(), 0);
    // From the pool the overrider is stacked at once; popped before it shows, its mark was never added.
    world.Layer().PushScreen(std::string("Overrider"));
    // No frame may run between push and pop, which is why the push above bypasses the Push helper
    // and its five frames.
    world.Layer().PopScreen();
    world.Frames(3);
    EXPECT_EQ(hud->backButtonOverrideCount(), 0);
    // Plain and Hider are stacked, so a working back button brings the count from 2 to 1; a
    // leftover override would keep it at 2.
    Escape();
    EXPECT_EQ(world.Layer().GetStackCount(), 1);
}

TEST_F(CommonHUDTest, AScreenThatShrinksAwayLeavesTheBarAsItWasUntilItIsGone)
{
    Push("Plain");
    UIScreen* springer = Push("Springer");
    ASSERT_NE(springer, nullptr);
    // The opening tween has to be over before the pop, so that the transition seen later is the
    // closing one.
    world.Frames(20);
    EngineLib::ModelContext& context = *hud->m_modelContext;
    EXPECT_EQ(Testing::Text(context["Title"]), "SPRINGER_TITLE_ID");

    world.Layer().PopScreen();
    // Two frames into the closing tween the screen is off the stack but not yet in the pool, and
    // the bar still shows its title. The pointer stays usable afterwards because the screen is
    // pooled, not destroyed.
    world.Frames(2);
    EXPECT_TRUE(springer->transitioner().isTransitioning());
    EXPECT_EQ(Testing::Text(context["Title"]), "SPRINGER_TITLE_ID");
    EXPECT_EQ(world.manager->PooledCount("Springer"), 0U);

    world.Frames(20);
    EXPECT_FALSE(springer->transitioner().isTransitioning());
    EXPECT_EQ(Testing::Text(context["Title"]), "PLAIN_TITLE_ID");
    EXPECT_EQ(world.manager->PooledCount("Springer"), 1U);
}

TEST_F(CommonHUDTest, AScreenPushedWhileAnotherShrinksAwayStillClosesOnBack)
{
    Push("Overrider");
    Push("Springer");
    world.Frames(20);
    // An override counts only while its screen is on top, so covering Overrider with Springer has
    // already taken the count back to 0.
    EXPECT_EQ(hud->backButtonOverrideCount(), 0);

    // The overrider is uncovered while the springer still shrinks away, and covered again at once.
    world.Layer().PopScreen();
    UIScreen* second = Push("Second");
    world.Frames(20);
    EXPECT_EQ(hud->backButtonOverrideCount(), 0);
    Escape();
    // Back removes Second and leaves Overrider as the one screen. Had its brief uncovering left a
    // mark behind, Second would have stayed.
    EXPECT_NE(world.Layer().GetTop(), second);
    EXPECT_EQ(world.Layer().GetStackCount(), 1);
}

TEST_F(CommonHUDTest, ACollectedBuildingsRewardsFlyToTheirCurrencyChipOnEveryEmitterOfThePool)
{
    Testing::TestGameData data;
    auto gold = data.Add<Core::Data::DisplayPackageData>("Gold");
    gold->contents.emplace();
    gold->contents->Add("icon", "art/icons/coin");
    data.Add<Core::Data::DisplayPackageData>("Gems");
    world.systems->RegisterSystem<Core::DataRef<Core::Data::IGameData>>(data.reference, false);
    Push("Plain");
    Scripts::UICollection& currencies = *hud->m_currencyCollection;
    // Gold is second on purpose: its chip is currencies[1], so sprites that flew to the first chip
    // would fail the position check.
    const std::vector<Core::Data::Obtainable> held{{Core::GetID("Resource"), Core::GetID("Gems"), 85},
                                                   {Core::GetID("Resource"), Core::GetID("Gold"), 1250}};
    currencies.Generate<Core::Data::Obtainable>(
        held,
        [](const Core::Data::Obtainable& currency, Engine::SceneObject& item, int)
        {
            auto* model = item.GetComponent<EngineLib::ModelContext>();
            // The item may already carry a context, so one is added only when there is none.
            if (model == nullptr)
            {
                model = &item.AddComponent<EngineLib::ModelContext>();
            }
            model->SetValue("Instance", Core::Value(std::make_shared<Core::Data::Obtainable>(currency)));
        });
    world.Frames(2);
    Engine::SceneObject& building = world.stage.root->CreateChild("Building");
    building.SetLayer(Testing::UI_LAYER);
    building.GetTransform().SetLocalPosition({-100, -200, 0});

    // Nine separate rewards of 3 gold meet eight emitters. Each emitter then shows 3 sprites, 24
    // in all, and the ninth reward does not raise any emitter's count.
    std::vector<Core::Data::Obtainable> rewards(
        9, Core::Data::Obtainable{Core::GetID("Resource"), Core::GetID("Gold"), 3});
    world.hub.Publish(Scripts::BuildingCollectionGrantedMessage{nullptr, building.GetHandle(), rewards});
    world.Frames(4);
    std::vector<Scripts::UIRewardEmitter*> emitters;
    hud->Object().GetComponentsInChildren<Scripts::UIRewardEmitter>(emitters);
    ASSERT_EQ(emitters.size(), 8U) << "the template stays put away";
    // A sprite counts as flying only if it exists, its object is active and the component is
    // enabled; failing one of these means it is put away.
    const auto flying = [](const Scripts::UIRewardEmitter& emitter)
    {
        int count = 0;
        for (const auto& state : emitter.m_spriteStates)
        {
            count += state.sprite && state.sprite->Object().ActiveSelf() && state.sprite->Enabled() ? 1 : 0;
        }
        return count;
    };
    for (Scripts::UIRewardEmitter* emitter : emitters)
    {
        EXPECT_EQ(flying(*emitter), 3) << "nine rewards keep all eight emitters busy, one sprite per unit";
    }
    EXPECT_TRUE(emitters[0]->m_spriteStates[0].sprite->sprite->texture->Name().ends_with("coin.png"))
        << "the reward's own icon flies";

    // Long enough for the flights to end. A finished sprite keeps its last position, so where it
    // landed can still be read after it is hidden.
    world.Frames(240);
    Engine::SceneObject& chip = *currencies[1];
    const glm::vec3 arrived = emitters[0]->m_spriteStates[0].sprite->Object().GetTransform().WorldPosition();
    EXPECT_NEAR(arrived.x, chip.GetTransform().WorldPosition().x, 1.0F);
    EXPECT_NEAR(arrived.y, chip.GetTransform().WorldPosition().y, 1.0F);
    for (Scripts::UIRewardEmitter* emitter : emitters)
    {
        EXPECT_EQ(flying(*emitter), 0) << "every flight ended";
    }
}

// Overrider does not hide the previous screen and Plain does, and that flag is what separates a
// screen without the heading from one with it. Popping Plain must take the heading away again, not
// just leave it as it was.
TEST_F(CommonHUDTest, TheTitleAndBackButtonShowOnlyOverAFullScreen)
{
    ASSERT_NE(hud, nullptr);
    Engine::SceneObject* heading = hud->Object().FindChild("Heading");
    ASSERT_NE(heading, nullptr);

    // The village's own screen counts as no full screen: a title left by an earlier one must not show over it.
    ASSERT_NE(Push("Overrider"), nullptr);
    world.Frames(1);
    EXPECT_FALSE(heading->ActiveSelf());

    ASSERT_NE(Push("Plain"), nullptr);
    world.Frames(1);
    EXPECT_TRUE(heading->ActiveSelf());

    world.Layer().PopScreen();
    world.Frames(1);
    EXPECT_FALSE(heading->ActiveSelf());
}
