/*
 * Drives sliders, progress bars and toggles with injected pointers and keys and checks the values
 * and sprites that result. Both tests build their widgets on a Testing::UiStage, run one frame,
 * then send input that takes a frame per event. A slider's change travels through its onChange
 * listener to a separate progress bar, so one press shows in two foreground widgets. Expected
 * numbers follow from widget sizes, since positions are given in a widget's own space with its
 * centre at zero.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::UISprite;

TEST(ValueWidgetTest, SliderFollowsThePointerAndArrowsInStepsAndTheBarShowsIt)
{
    Testing::UiStage stage;
    auto& track = stage.Add<UISprite>("Track", {0, 0}, {200, 20});
    auto& slider = track.Object().AddComponent<Engine::UISlider>();
    slider.numberOfSteps = 5;
    // Fill is a child of the track and of type Filled, so the slider shows its value as a fill
    // amount and leaves the width alone. Plain, further down, is an ordinary sprite and takes the
    // other path.
    auto& fill = stage.Add<UISprite>("Fill", {0, 0}, {200, 20}, &track.Object());
    fill.type = UISprite::SpriteType::Filled;
    slider.foregroundWidget = fill.HandleAs<Engine::UIWidget>();
    // The bar sits 50 units above the track. Both are 20 high, so they do not overlap and presses
    // on the track cannot land on the bar.
    auto& frame = stage.Add<UISprite>("Frame", {0, 50}, {200, 20});
    auto& bar = frame.Object().AddComponent<Engine::UIProgressBar>();
    auto& plain = stage.Add<UISprite>("Plain", {0, 50}, {200, 20});
    bar.foregroundWidget = plain.HandleAs<Engine::UIWidget>();
    std::vector<float> seen;
    slider.onChange.AddListener(
        [&](const Core::Value& value)
        {
            seen.push_back(Core::ConvertValue<float>(value).value);
            bar.SetValue(seen.back());
        });
    stage.Frame();

    // Pressed at 40 % of the way it snaps to the nearest of five steps; dragged to the end, 1.
    stage.Press(stage.ScreenOf(track.Object(), {-20, 0}));
    // x = 150 lies beyond the track's right end at 100, so this also checks that the value is held
    // at 1.
    stage.MoveTo(stage.ScreenOf(track.Object(), {150, 0}));
    stage.Release(stage.ScreenOf(track.Object(), {150, 0}));
    // The exact list also shows that neither the first frame nor the release at an unchanged value
    // raised an event.
    EXPECT_EQ(seen, (std::vector<float>{0.5F, 1.0F}));
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0F);

    // The slider was pressed last, so it hears the arrows.
    stage.app.GetInput().InjectKey(Engine::Key::Left, true);
    // The injected key takes effect in the next frame. Five steps lie 1 / (5 - 1) = 0.25 apart, so
    // one Left takes 1 to 0.75.
    stage.Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0.75F);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.75F);
    // A plain foreground is resized from the start edge.
    EXPECT_FLOAT_EQ(plain.Width(), 150.0F);
    // Width is 200 * 0.75 = 150. The left edge stays at -100, so the centre moves to -100 + 75 =
    // -25.
    EXPECT_NEAR(plain.Object().GetTransform().LocalPosition().x, -25.0F, 1e-4F);
}

TEST(ValueWidgetTest, RadioGroupKeepsOneOnAndCheckBoxesFlip)
{
    Testing::UiStage stage;
    std::vector<Engine::UIToggle*> radios;
    for (int i = 0; i < 3; ++i)
    {
        // Centres at -60, 0 and 60 with boxes 40 wide leave gaps of 20, so a tap reaches a single
        // radio.
        auto& box = stage.Add<UISprite>("Radio", {-60.0F + 60.0F * static_cast<float>(i), 0}, {40, 40});
        auto& mark = stage.Add<UISprite>("Mark", {0, 0}, {20, 20}, &box.Object());
        auto& toggle = box.Object().AddComponent<Engine::UIToggle>();
        toggle.group = 1;
        // Without a fade the marks reach their final alpha within the tap's own frames, which the
        // alpha checks below rely on.
        toggle.fadeDuration = 0.0F;
        toggle.activeSprite = mark.HandleAs<Engine::UIWidget>();
        toggle.startsActive = i == 0;
        radios.push_back(&toggle);
    }
    // This toggle keeps the default group and has no activeSprite, so it is independent of the
    // radios and can be switched off again.
    auto& check = stage.Add<UISprite>("Check", {0, -80}, {40, 40}).Object().AddComponent<Engine::UIToggle>();
    stage.Frame();
    // The lambda reads the toggles anew at each call, so the same expression serves before and
    // after a tap.
    auto states = [&] { return std::vector<bool>{radios[0]->Value(), radios[1]->Value(), radios[2]->Value()}; };
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));

    stage.Tap(radios[2]->Object());
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // The tap on the third radio also had to switch off the first and hide its mark, though the
    // first got no input itself.
    EXPECT_FLOAT_EQ(radios[0]->activeSprite->Alpha(), 0.0F);
    EXPECT_FLOAT_EQ(radios[2]->activeSprite->Alpha(), 1.0F);
    // Clicking the one that is on leaves it on.
    stage.Tap(radios[2]->Object());
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));

    stage.Tap(check.Object());
    EXPECT_TRUE(check.Value());
    stage.Tap(check.Object());
    EXPECT_FALSE(check.Value());
}
