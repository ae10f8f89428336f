/*
 * Tests the special buttons by feeding pointer input to a scene and stepping its frames. The hold
 * button tests share a rig that builds the button and counts its events, and they measure time in
 * frames of fixed length. The background and locked button tests use the templates below and judge
 * the outcome by the screen stack. The last test works a press-to-show button both through the
 * pointer and by direct calls.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/UISprite.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Widgets/UIButtons.h"

using Scripts::UIHoldButton;

namespace
{

// The cover has no sprite and serves to take the top of the stack from the popup. The locked
// object lists its audio component as an additional one, to be switched off together with the
// button.
const std::map<std::string, std::string> TEMPLATES{
    {"screens/popup", R"(<Object name="Popup">
  <UIPanel/><ModelContext/><UIScreen/>
  <Object name="Background"><UISprite size="500 800" depth="0"/><UIBackground/></Object>
</Object>)"},
    {"screens/cover", R"(<Object name="Cover"><UIPanel/><UIScreen/></Object>)"},
    {"kit/locked", R"(<Object name="Locked">
  <UISprite size="200 80"/><UIButton/><UIButtonAudio/>
  <UIDisabledButton m_titleLocId="LOCKED_TITLE" m_descLocId="LOCKED_DESC">
    <m_additionalComponents><item>#:UIButtonAudio</item></m_additionalComponents>
  </UIDisabledButton>
</Object>)"},
};

// Frame length in seconds: 20 frames make one second, which the frame counts below rely on.
constexpr float STEP = 0.05F;

// A hold button with counters for its events. The listeners capture this, so a rig must stay where
// it was built: a copy's counters would not move.
struct HoldRig
{
    explicit HoldRig(Testing::ScreenWorld& world, bool withSprite)
    {
        auto& sprite = world.stage.Add<Engine::UISprite>("Hold", {0, 0}, {200, 80});
        sprite.SetDepth(50);
        button = &sprite.Object().AddComponent<UIHoldButton>();
        // Without the fill sprite the button's m_holdSprite stays unset, the case that the second
        // hold test needs.
        if (withSprite)
        {
            auto& fill = world.stage.Add<Engine::UISprite>("Fill", {0, 0}, {200, 10}, &sprite.Object());
            button->m_holdSprite = fill.HandleAs<Engine::UISprite>();
        }
        button->onValueChanged.AddListener([this](const Core::Value&) { ++changes; });
        button->onPressElapsed.AddListener([this](const Core::Value&) { ++completions; });
        // The press position is worked out once, so the sprite must not move afterwards.
        at = world.stage.ScreenOf(sprite.Object());
        world.stage.Frame(STEP);
    }

    UIHoldButton* button = nullptr;
    glm::vec2 at{0.0F};
    int changes = 0;
    int completions = 0;
};

} // namespace

TEST(HoldButtonTest, AHoldCompletesAfterItsDelayAndDurationAndDrainsWhenReleasedEarly)
{
    Testing::ScreenWorld world;
    HoldRig rig(world, true);
    world.stage.app.GetInput().InjectPointerDown(rig.at);
    world.stage.Frame(STEP);
    world.stage.Frame(STEP);
    // Two frames, 0.1 s, are still within the delay, so the value has not begun to rise.
    EXPECT_EQ(rig.button->value(), 0.0F);
    // 2 + 18 frames make 1.0 s, not yet enough; three more make 1.15 s, and the hold completes in
    // between.
    world.stage.Frames(18, STEP);
    EXPECT_EQ(rig.completions, 0);
    world.stage.Frames(3, STEP);
    EXPECT_EQ(rig.completions, 1);
    // Completion puts the timer back to 0 while the pointer is still down.
    EXPECT_EQ(rig.button->holdTimer(), 0.0F);
    world.stage.app.GetInput().InjectPointerUp(rig.at);
    world.stage.Frame(STEP);

    // Released after 0.6 s: the timer drains back to 0 over the next 0.6 s, telling each frame.
    world.stage.app.GetInput().InjectPointerDown(rig.at);
    world.stage.Frames(12, STEP);
    const float held = rig.button->holdTimer();
    // The tolerance is just over one 0.05 s step, so the timer may be a frame off from the 12
    // frames held.
    EXPECT_NEAR(held, 0.6F, 0.051F);
    world.stage.app.GetInput().InjectPointerUp(rig.at);
    // Cleared so that the count below covers the drain alone.
    rig.changes = 0;
    // Draining 0.6 s takes 12 steps; 14 frames leave room for a frame's lag at both ends, and at
    // least 11 changes must be told. The completion count stays at the 1 of the first hold.
    world.stage.Frames(14, STEP);
    EXPECT_EQ(rig.button->holdTimer(), 0.0F);
    EXPECT_GE(rig.changes, 11);
    EXPECT_EQ(rig.completions, 1);
}

TEST(HoldButtonTest, WithoutAHoldSpriteNothingEverHappens)
{
    Testing::ScreenWorld world;
    HoldRig rig(world, false);
    world.stage.app.GetInput().InjectPointerDown(rig.at);
    // 40 frames are 2 s, well past the 1.15 s within which the other rig completes, so lack of
    // time cannot explain the zero counts.
    world.stage.Frames(40, STEP);
    EXPECT_EQ(rig.completions, 0);
    EXPECT_EQ(rig.changes, 0);
}

TEST(BackgroundTest, ATapOnTheBackgroundClosesItsScreenOnlyWhileItIsOnTop)
{
    Testing::ScreenWorld world(TEMPLATES);
    auto popup = world.Layer().PushScreen<Scripts::UIScreen>("Popup", nullptr);
    world.Frames(5);
    ASSERT_NE(popup.Result().Get(), nullptr);
    Engine::SceneObject& background = *popup.Result()->Object().FindChild("Background");
    int raised = 0;
    background.GetComponent<Scripts::UIBackground>()->OnBGClicked.AddListener([&](const Core::Value&) { ++raised; });

    auto cover = world.Layer().PushScreen<Scripts::UIScreen>("Cover", nullptr);
    world.Frames(5);
    // The tap goes to the popup's background while the cover is on top: both screens stay and the
    // click event is not raised either.
    world.stage.Tap(background);
    EXPECT_EQ(world.Layer().GetStackCount(), 2);
    EXPECT_EQ(raised, 0);

    // With the cover gone the popup is on top again, and the same tap raises the event once and
    // empties the stack.
    world.Layer().PopScreen();
    world.stage.Tap(background);
    EXPECT_EQ(world.Layer().GetStackCount(), 0);
    EXPECT_EQ(raised, 1);
}

TEST(DisabledButtonTest, ALockedButtonStaysOffAndExplainsItselfInAnAlertThatItsButtonCloses)
{
    Testing::ScreenWorld world(TEMPLATES);
    Engine::SceneObject& object = world.library.Get("kit/locked")->Instantiate(*world.stage.root);
    auto& button = *object.GetComponent<Engine::UIButton>();
    int clicks = 0;
    button.onClick.AddListener([&](const Core::Value&) { ++clicks; });
    auto& locked = *object.GetComponent<Scripts::UIDisabledButton>();
    ASSERT_EQ(locked.m_additionalComponents.size(), 1U) << "the template fills the components to switch off";
    // Switching the locking component off and on again must not bring the button back to life.
    locked.SetEnabled(false);
    locked.SetEnabled(true);
    world.Frames(1);
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(object.GetComponent<Scripts::UIButtonAudio>()->Enabled());
    EXPECT_EQ(button.GetState(), Engine::UIButton::State::Disabled);

    // The disabled button raises no click, but the tap still reaches the object and opens an alert
    // on the default layer.
    world.stage.Tap(object);
    world.Frames(5);
    EXPECT_EQ(clicks, 0);
    auto* alert = dynamic_cast<Scripts::AlertScreen*>(world.Layer().GetTop());
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->m_collection->Length(), 1);
    Engine::SceneObject& okay = *(*alert->m_collection)[0];
    EXPECT_EQ(Testing::Text((*okay.GetComponent<EngineLib::ModelContext>())["Text"]), "OKAY");
    // The alert's single button closes it, unlike an alert whose callbacks do nothing to the
    // stack.
    world.stage.Tap(okay);
    EXPECT_EQ(world.Layer().GetStackCount(), 0);
}

TEST(ButtonOnOffTest, ThePressShowsTheTargetOnceAndOnlyAPressedButtonHidesIt)
{
    Testing::ScreenWorld world;
    Engine::SceneObject& target = world.stage.root->CreateChild("Target");
    auto& sprite = world.stage.Add<Engine::UISprite>("Button", {0, 0}, {200, 80});
    sprite.SetDepth(50);
    sprite.Object().AddComponent<Engine::UICollider>();
    auto& button = sprite.Object().AddComponent<Scripts::ButtonOnOff>();
    button.target = target.GetHandle();
    world.Frames(1);
    // The target is already hidden after the first frame, before there was a press.
    EXPECT_FALSE(target.ActiveSelf());

    // Held down on its own object, it shows the target until the release.
    const glm::vec2 at = world.stage.ScreenOf(sprite.Object());
    world.stage.app.GetInput().InjectPointerDown(at);
    world.stage.Frame(STEP);
    EXPECT_TRUE(target.ActiveSelf());
    world.stage.app.GetInput().InjectPointerUp(at);
    world.stage.Frame(STEP);
    EXPECT_FALSE(target.ActiveSelf());

    // Someone else shows the target: an unpress without a press leaves it.
    target.SetActive(true);
    // The button did not show the target itself, and its unpress respects that.
    button.ButtonUnpressed();
    EXPECT_TRUE(target.ActiveSelf());
    target.SetActive(false);

    button.ButtonPressed();
    // Presses are not counted: after two of them a single unpress hides the target and clears the
    // pressed flag.
    button.ButtonPressed();
    EXPECT_TRUE(target.ActiveSelf());
    EXPECT_TRUE(button.isPressed);
    button.ButtonUnpressed();
    EXPECT_FALSE(target.ActiveSelf());
    EXPECT_FALSE(button.isPressed);
}
