/*
 * Tests buttons by sending taps, presses and moves through a UI stage and counting what the click
 * list calls. MakeButton puts a button on a sized sprite, and listeners added by each test do the
 * counting. Between them the tests cover which of two overlapping buttons is hit, the camera's
 * event mask, cancelled and disabled clicks, and changes to the listener list.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::UIButton;
using Engine::UISprite;

namespace
{
// Holds borrowed pointers to one widget's components, plus a counter that the test's own listener
// raises.
struct Clickable
{
    UISprite* sprite = nullptr;
    UIButton* button = nullptr;
    int clicks = 0;
};

// Returns by value and adds no listener: a listener captures the counter by reference, so it must
// be attached to the caller's own variable.
Clickable MakeButton(Testing::UiStage& stage, const char* name, glm::vec2 position, int depth)
{
    Clickable result;
    result.sprite = &stage.Add<UISprite>(name, position, {100.0F, 60.0F});
    result.sprite->SetDepth(depth);
    result.button = &result.sprite->Object().AddComponent<UIButton>();
    return result;
}
} // namespace

TEST(ButtonTest, TapClicksTheTopmostButtonOnlyAndMaskedInputClicksNothing)
{
    Testing::UiStage stage;
    Clickable below = MakeButton(stage, "Below", {0, 0}, 1);
    // With positions taken as centres, the 100-wide widgets cover x from -50 to 50 and from -20 to
    // 80. A tap 10 left of the upper centre is at x = 20, inside both, while x = -40 is inside the
    // lower one alone.
    Clickable above = MakeButton(stage, "Above", {30, 0}, 2);
    below.button->onClick.AddListener([&](const Core::Value&) { ++below.clicks; });
    above.button->onClick.AddListener([&](const Core::Value&) { ++above.clicks; });
    stage.Frame();

    // The overlap belongs to the deeper widget; the part only the lower one covers is its own.
    stage.Tap(stage.ScreenOf(above.sprite->Object(), {-10, 0}));
    stage.Tap(stage.ScreenOf(below.sprite->Object(), {-40, 0}));
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 1);

    const uint32_t mask = stage.camera->EventMask();
    // An empty mask makes the camera ignore the tap. Restoring it and tapping the same spot shows
    // that the mask was the cause, so the count rises from 1 to 2 and not 3.
    stage.camera->SetEventMask(0);
    stage.Tap(stage.ScreenOf(above.sprite->Object()));
    stage.camera->SetEventMask(mask);
    stage.Tap(stage.ScreenOf(above.sprite->Object()));
    EXPECT_EQ(above.clicks, 2);
}

TEST(ButtonTest, DragAwayCancelsTheClickAndStatesShowOnTheTarget)
{
    Testing::UiStage stage;
    Clickable button = MakeButton(stage, "Button", {0, 0}, 0);
    // With no fade time the tint is already on the sprite when its colour is read straight after
    // the press.
    button.button->duration = 0.0F;
    button.button->onClick.AddListener([&](const Core::Value&) { ++button.clicks; });
    stage.Frame();
    const glm::vec2 at = stage.ScreenOf(button.sprite->Object());

    stage.Press(at);
    EXPECT_EQ(button.button->GetState(), UIButton::State::Pressed);
    EXPECT_LT(button.sprite->color.r, 1.0F);
    // 200 pixels sideways is well clear of the button, so the release happens off it: no click,
    // and the state returns to Normal.
    stage.MoveTo(at + glm::vec2(200, 0));
    stage.Release(at + glm::vec2(200, 0));
    EXPECT_EQ(button.clicks, 0);
    EXPECT_EQ(button.button->GetState(), UIButton::State::Normal);

    button.button->SetIsEnabled(false);
    EXPECT_EQ(button.button->GetState(), UIButton::State::Disabled);
    stage.Tap(at);
    EXPECT_EQ(button.clicks, 0);
}

TEST(ButtonTest, ClickListCanBeEmptiedAndRefilledAndAClickMessageCallsIt)
{
    Testing::UiStage stage;
    Clickable button = MakeButton(stage, "Button", {0, 0}, 0);
    std::vector<std::string> calls;
    button.button->onClick.AddListener([&](const Core::Value&) { calls.push_back("first"); });
    stage.Frame();
    stage.Tap(button.sprite->Object());
    // Clear drops the first listener, so the second tap reaches the replacement alone.
    button.button->onClick.Clear();
    button.button->onClick.AddListener([&](const Core::Value&) { calls.push_back("replaced"); });
    stage.Tap(button.sprite->Object());
    // A click sent by code (a tutorial pressing a button for the player) goes the same way.
    Engine::UICamera::SendClick(button.sprite->Object());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "replaced", "replaced"}));
}
