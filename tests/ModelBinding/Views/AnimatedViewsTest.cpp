/*
 * Runs animated views on small screens built from markup. A test writes values into the screen's
 * context, advances frames by chosen amounts of seconds, and reads labels, bars and sprites at
 * known moments, so the expected numbers follow from the values and the time passed. Covered are
 * an experience bar, counting number labels, a countdown, a fill bar and tweens driven by a timer
 * or a condition. After a change, one frame is run first so that the view picks up the value.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UISprite.h"
#include "ModelBinding/States/DeltaTime.h"
#include "ModelBinding/Views/UIModelAnimatedViews.h"
#include "ModelBinding/Views/ViewScreen.h"
#include "SharedLib/Text/GameText.h"
#include "Support/FakeClock.h"

using Core::Data::GameText;

namespace
{

// From is the key the view listens to: writing it starts a fill, and writing it again restarts
// one. `#Level` and `#Bar` refer to objects by name.
const char* const XP_BAR = R"(<Object name="Screen"><ModelContext/>
  <Object name="Level"><UILabel/></Object>
  <Object name="Bar"><UIProgressBar/>
    <UIModelAnimatedXpBarView m_key="From" totalExperienceEarnedKey="Earned" experienceForNextLevelKey="Next"
        gainedLevelsKey="Gained" experienceKey="Exp" levelKey="Level" levelLabel="#Level" m_progressBar="#Bar"/>
  </Object>
</Object>)";

} // namespace

TEST(AnimatedViewsTest, AnExperienceBarFillsOncePerGainedLevelWhileTheLabelCountsUp)
{
    const struct
    {
        int gained;
        std::vector<std::string> labels;
        std::vector<float> bars;
    } cases[] = {
        // Level 7 without level-ups: 5 of 20, plus 10 earned.
        {0, {"7", "7", "7", "7"}, {0.25F, 0.5F, 0.75F, 0.75F}},
        // Two level-ups to level 7, ending at 4 of 20 into it.
        {2, {"5", "5", "6", "7"}, {0.25F, 0.625F, 1.0F, 1.0F}},
    };
    // With no level gained the bar goes from 5/20 = 0.25 to (5 + 10)/20 = 0.75, passing 0.5 at
    // half a second. With two gained the label starts at 7 - 2 = 5 and the first stage fills to
    // 1.0, so its middle is 0.25 + 0.75/2 = 0.625; each full bar then adds a level.
    for (const auto& c : cases)
    {
        Testing::ViewScreen screen;
        screen.Make(XP_BAR);
        auto* label = screen.Find<Engine::UILabel>("Level");
        auto* bar = screen.Find<Engine::UIProgressBar>("Bar");
        screen.context->SetValue("Earned", 10.0F);
        screen.context->SetValue("Next", 20.0F);
        screen.context->SetValue("Gained", c.gained);
        screen.context->SetValue("Exp", 4.0F);
        screen.context->SetValue("Level", 7);
        screen.context->SetValue("From", 5.0F);
        screen.Frame();
        screen.Frame(0.1F);
        // Each stage is one second: look halfway through the first and at the end of each.
        const float steps[] = {0.0F, 0.5F, 0.5F, 2.0F};
        // The final step of 2.0 overshoots a one-second stage, but with level-ups the bar still
        // reads 1.0: surplus time is not carried into the next stage.
        for (std::size_t i = 0; i < std::size(steps); ++i)
        {
            screen.Frame(steps[i]);
            EXPECT_EQ(label->Text(), c.labels[i]) << c.gained << " step " << i;
            if (i > 0)
            {
                EXPECT_NEAR(bar->Value(), c.bars[i], 1e-4) << c.gained << " step " << i;
            }
        }
        if (c.gained > 0)
        {
            // One stage is left after the last level-up: the bar ends at Exp/Next = 4/20 = 0.2
            // while the label stays at 7.
            screen.Frame(1.0F);
            screen.Frame(1.0F);
            EXPECT_EQ(label->Text(), "7");
            EXPECT_NEAR(bar->Value(), 0.2F, 1e-4);
        }
    }
}

TEST(AnimatedViewsTest, AnExperienceBarShowsItsLevelWhenItsFillBeginsAndRestartsOnANewStart)
{
    Testing::ViewScreen screen;
    screen.Make(XP_BAR);
    auto* label = screen.Find<Engine::UILabel>("Level");
    label->SetText("before");
    screen.context->SetValue("Earned", 10.0F);
    screen.context->SetValue("Next", 20.0F);
    screen.context->SetValue("Gained", 2);
    screen.context->SetValue("Exp", 4.0F);
    screen.context->SetValue("Level", 7);
    screen.context->SetValue("From", 5.0F);
    screen.Frame();
    // The values have arrived, but the fill has not begun, so the label keeps its old text until
    // then.
    EXPECT_EQ(label->Text(), "before");
    screen.Frame(0.1F);
    screen.Frame(0.0F);
    EXPECT_EQ(label->Text(), "5");
    screen.Frame(1.0F);
    EXPECT_EQ(label->Text(), "6");

    // A new start in the middle of the level-ups counts from the first again and never past the final level.
    screen.context->SetValue("From", 1.0F);
    screen.Frame();
    screen.Frame(0.1F);
    screen.Frame(0.0F);
    // Back to 7 - 2 = 5 although the label had reached 6: the count is taken from Level and
    // Gained, not from what the label shows.
    EXPECT_EQ(label->Text(), "5");
    // Six seconds exceed the three stages of this fill (two level-ups and the rest), so a count
    // that ran on would show more than 7.
    for (int i = 0; i < 6; ++i)
    {
        screen.Frame(1.0F);
    }
    EXPECT_EQ(label->Text(), "7");
}

TEST(AnimatedViewsTest, NumberLabelsCountToTheNewValueOrKeepTheBiggest)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Count"><UILabel/><UIModelNumberLabelView m_key="Gold" type="Animated"/></Object>
      <Object name="Hoard"><UILabel/><UIModelNumberLabelView m_key="Gems" type="Animated"/></Object>
      <Object name="Best"><UILabel/>
        <UIModelNumberLabelView m_key="A" type="Biggest"><numberKeys><item>B</item><item>C</item></numberKeys>
        </UIModelNumberLabelView></Object>
    </Object>)");
    auto* count = screen.Find<Engine::UILabel>("Count");
    auto* best = screen.Find<Engine::UILabel>("Best");
    auto* hoard = screen.Find<Engine::UILabel>("Hoard");
    screen.context->SetValue("Gold", 100);
    screen.context->SetValue("Gems", std::int64_t{10'000'000});
    screen.context->SetValue("A", 4);
    screen.context->SetValue("B", 9);
    screen.context->SetValue("C", 7);
    screen.Frame();
    EXPECT_EQ(count->Text(), "100");
    EXPECT_EQ(hoard->Text(), "10000000") << "a first value is written out in full";
    // The biggest value under `m_key` and the `numberKeys` wins: max(4, 9, 7) = 9, which comes
    // from B and not from the main key.
    EXPECT_EQ(best->Text(), GameText::GetAmountStringOf(std::int64_t{9}));

    screen.context->SetValue("Gold", 250);
    screen.Frame();
    screen.Frame(0.25F);
    // A quarter second into the count from 100 to 250 just the range is checked, so the test does
    // not depend on the exact curve.
    const int quarter = std::stoi(count->Text());
    EXPECT_GT(quarter, 100);
    EXPECT_LT(quarter, 250);
    screen.Frame(1.0F);
    EXPECT_EQ(count->Text(), "250");
}

TEST(AnimatedViewsTest, ATimerCountsDownAndNamesItsEnd)
{
    // Declared before the screen, so it is destroyed after the view that points to it.
    Testing::FakeClock clock;
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Timer"><UILabel/><UIProgressBar/>
        <UIModelTimerView m_key="Span" m_label="#Timer" labelDisplayType="timeRemaining" m_progressBar="#Timer"/>
      </Object>
    </Object>)");
    screen.Find<ModelBinding::UIModelTimerView>("Timer")->clock = &clock;
    auto* label = screen.Find<Engine::UILabel>("Timer");
    auto* bar = screen.Find<Engine::UIProgressBar>("Timer");
    const std::int64_t now = clock.UtcNowMilliseconds();
    // The span is 30 + 90 = 120 seconds with 30 gone: the bar shows the elapsed share, 30/120 =
    // 0.25, and the label the 90 remaining.
    screen.context->SetValue("Span", std::make_shared<ModelBinding::DeltaTime>(now - 30'000, now + 90'000));
    screen.Frame();
    screen.Frame();
    EXPECT_EQ(label->Text(), GameText::GetTimeAmountStringFrom(90));
    EXPECT_NEAR(bar->Value(), 0.25F, 1e-4);

    // One second past the end. The elapsed share would be 121/120 and the time left -1, but they
    // are held at 1 and 0.
    clock.AdvanceSeconds(91);
    screen.Frame();
    EXPECT_FLOAT_EQ(bar->Value(), 1.0F);
    EXPECT_EQ(label->Text(), GameText::GetTimeAmountStringFrom(0));
}

TEST(AnimatedViewsTest, AFillBarMovesFromThePreviousPointOverItsDuration)
{
    const struct
    {
        float duration;
        float halfway;
    } cases[] = {{2.0F, 0.5F}, {0.0F, 0.8F}};
    // Over two seconds, half the time gives 0.2 + 0.6/2 = 0.5. A zero duration puts the bar on 0.8
    // at once, in a frame that advances no time.
    for (const auto& c : cases)
    {
        Testing::ViewScreen screen;
        screen.Make(R"(<Object name="Screen"><ModelContext/>
          <Object name="Bar"><UIProgressBar/>
            <UIModelProgressBarFillView m_key="To" previousPositionKey="From" durationKey="Time" m_widget="#Bar"/>
          </Object>
        </Object>)");
        auto* bar = screen.Find<Engine::UIProgressBar>("Bar");
        screen.context->SetValue("From", 0.2F);
        screen.context->SetValue("To", 0.8F);
        screen.context->SetValue("Time", c.duration);
        screen.Frame();
        screen.Frame(c.duration / 2.0F);
        EXPECT_NEAR(bar->Value(), c.halfway, 1e-4) << c.duration;
        screen.Frame(c.duration);
        EXPECT_NEAR(bar->Value(), 0.8F, 1e-4) << c.duration;
    }
}

TEST(AnimatedViewsTest, ATimersTweensPlayWhileItRunsAndOnceItEndsButNeverEndAnIdleTimer)
{
    const struct
    {
        float secondsLeft;
        float whileRunning;
        float afterward;
    } cases[] = {{2.0F, 0.25F, 1.0F}, {0.0F, 0.25F, 0.25F}};
    // With two seconds left the tween plays forward to 0.25 and, once the timer ends, back to 1.
    // With zero left the not-progressing settings also play it forward, but the elapsed settings
    // never apply, so it stays at 0.25.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.secondsLeft);
        Testing::ViewScreen screen;
        screen.Make(R"(<Object name="Screen"><ModelContext/>
          <Object name="Clock"><UISprite/><TweenAlpha from="1" to="0.25" duration="0.1" enabled="false"/>
            <UIModelTweenByTimer m_key="Left">
              <tweens><item>#Clock:TweenAlpha</item></tweens>
              <m_timerProgressing playForward="true"/>
              <m_timerNotProgressing playForward="true"/>
              <m_timeElapsed playForward="false"/>
            </UIModelTweenByTimer>
          </Object>
        </Object>)");
        auto* clock = screen.Find<Engine::UISprite>("Clock");
        screen.context->SetValue("Left", c.secondsLeft);
        screen.Frame();
        screen.Frame(0.5F); // a tween takes its start time in its first frame and moves from the next
        screen.Frame(0.5F);
        EXPECT_NEAR(clock->Alpha(), c.whileRunning, 1e-4);
        // Three more seconds take the two-second timer past its end and leave time for the
        // 0.1-second tween to play back.
        for (int i = 0; i < 6; ++i)
        {
            screen.Frame(0.5F);
        }
        EXPECT_NEAR(clock->Alpha(), c.afterward, 1e-4) << "the elapsed settings play back only after a running timer";
    }
}

TEST(AnimatedViewsTest, AnEnableCheckRunsItsTweenOnlyWhileItHoldsAndLeavesItAtItsStart)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Button"><UISprite/><TweenAlpha from="1" to="0.5" duration="1" style="PingPong" enabled="false"/>
        <UIModelTweenView m_key="Ready" m_checkType="Value" tweener="#Button:TweenAlpha"/>
      </Object>
    </Object>)");
    auto* button = screen.Find<Engine::UISprite>("Button");
    auto* tween = screen.Find<Engine::TweenAlpha>("Button");
    screen.context->SetValue("Ready", true);
    screen.Frame();
    EXPECT_TRUE(tween->Enabled());
    screen.Frame(0.5F);
    screen.Frame(0.5F);
    EXPECT_LT(button->Alpha(), 1.0F);

    screen.context->SetValue("Ready", false);
    screen.Frame();
    EXPECT_FALSE(tween->Enabled());
    // Disabling alone would leave the sprite at its mid-swing alpha; the view also puts the tween
    // back to its start, 1.
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0F);
}
