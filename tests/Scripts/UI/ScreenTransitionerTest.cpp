/*
 * Checks how the two transitioner components start, end and release the input block they hold
 * while playing. The plain one finishes inside the call that starts it; the tween one runs over
 * several frames and ends with its longest tween. Each test pushes a screen, which plays its push
 * transition, and then reads the transition state and the manager's block count. A transition that
 * is cut short has to end as well, or input would stay closed.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/Tweens.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/ScreenTransitioners.h"

using Scripts::UIScreen;
using Scripts::UIScreenTransitioner;
using Scripts::UIScreenTweenTransitioner;

namespace
{

// The tweens are disabled in the template, so they run only when the transitioner starts them.
// Their durations differ, 0.1, 0.2 and 0.3, which makes it visible that the last one decides the
// end.
const std::map<std::string, std::string> TEMPLATES{
    {"screens/tweened", R"(<Object name="Tweened">
  <UIPanel/>
  <UIScreen/>
  <UIScreenTweenTransitioner/>
  <Object name="A"><TweenPosition enabled="false" from="0 -50" to="0 0" duration="0.1"/></Object>
  <Object name="B"><TweenPosition enabled="false" from="0 -50" to="0 0" duration="0.2"/></Object>
  <Object name="C"><TweenPosition enabled="false" from="0 -50" to="0 0" duration="0.3"/></Object>
</Object>)"},
    {"screens/still", R"(<Object name="Still">
  <UIPanel/>
  <UIScreen/>
  <UIScreenTweenTransitioner/>
</Object>)"},
    {"screens/wired", R"(<Object name="Wired">
  <UIPanel/>
  <UIScreen/>
  <UIScreenTransitioner/>
</Object>)"},
};

/// Pushes and pumps frames until the screen is shown, no further.
UIScreen* Push(Testing::ScreenWorld& world, const char* name)
{
    Scripts::ScreenToken token = world.Layer().PushScreen(Scripts::ScreenRequest::Named(name));
    // Ends at the frame that completes the token, so callers still find the push transition near
    // its start; a fixed number of frames would use up part of it.
    for (int frame = 0; frame < 10 && !token.IsComplete(); ++frame)
    {
        world.Frames(1);
    }
    return token.Result().Get();
}

} // namespace

TEST(ScreenTransitionerTest, TheWiredComponentEndsInTheCallAndHoldsNoBlockAfterIt)
{
    Testing::ScreenWorld world(TEMPLATES);
    UIScreen* screen = Push(world, "Wired");
    ASSERT_NE(screen, nullptr);
    auto* transitioner = screen->Object().GetComponent<UIScreenTransitioner>();
    ASSERT_EQ(&screen->transitioner(), transitioner);
    int wiredStarts = 0;
    // The checks sit in the handler because the transition is over when the call returns: this is
    // the only point here where the block and the flag can be seen set.
    transitioner->m_pushTransitionStarted.AddListener(
        [&](const Core::Value&)
        {
            ++wiredStarts;
            EXPECT_EQ(world.manager->InputBlockCount(), 1);
            EXPECT_TRUE(transitioner->isTransitioning());
        });
    int oneShots = 0;
    transitioner->pushTransitionFinishedEvent().Add([&] { ++oneShots; });

    // Neither flag set: leave and return play nothing, and the one-shot callback waits.
    transitioner->PlayLeaveTransition();
    transitioner->PlayReturnTransition();
    EXPECT_EQ(oneShots, 0);
    transitioner->PlayPushTransition();
    // Played twice: the wired listener hears both starts, but the callback on the finished event
    // is dropped after its first call, so it counts one.
    transitioner->PlayPushTransition();
    EXPECT_EQ(wiredStarts, 2);
    EXPECT_EQ(oneShots, 1);
    EXPECT_FALSE(transitioner->isTransitioning());
    EXPECT_EQ(world.manager->InputBlockCount(), 0);
}

TEST(ScreenTransitionerTest, TheTweenComponentEndsWithItsLastTween)
{
    Testing::ScreenWorld world(TEMPLATES);
    UIScreen* screen = Push(world, "Tweened");
    ASSERT_NE(screen, nullptr);
    world.Frames(1);
    auto* transitioner = screen->Object().GetComponent<UIScreenTweenTransitioner>();
    ASSERT_EQ(transitioner->m_tweens.size(), 3U);
    EXPECT_TRUE(transitioner->isTransitioning());
    EXPECT_TRUE(world.manager->AnyScreenTransitioning());
    EXPECT_FALSE(world.InputOpen());
    // The two checks lie on either side of the end: 13 frames after the screen was shown the
    // transition still runs, 10 frames later it is over and the block is gone.
    world.Frames(12);
    EXPECT_TRUE(transitioner->isTransitioning());
    world.Frames(10);
    EXPECT_FALSE(transitioner->isTransitioning());
    EXPECT_FALSE(world.manager->AnyScreenTransitioning());
    EXPECT_EQ(world.manager->InputBlockCount(), 0);

    // The pop plays the tweens in reverse, and the screen is pooled only at its end.
    world.Layer().PopScreen();
    EXPECT_EQ(world.manager->PooledCount("Tweened"), 0U);
    world.Frames(25);
    EXPECT_EQ(world.manager->PooledCount("Tweened"), 1U);
    for (const auto& tween : transitioner->m_tweens)
    {
        EXPECT_EQ(tween->GetDirection(), Engine::UITweener::Direction::Reverse);
    }
}

// Four ways to leave a transition without a normal end: nothing to play, skipped, hidden with its
// object, or robbed of its tweens. In each one the block must be released soon.
TEST(ScreenTransitionerTest, ATransitionThatCannotFinishEndsAtOnce)
{
    struct Case
    {
        const char* reason;
        const char* screen;
        std::function<void(UIScreen&)> interrupt;
    };
    const std::vector<Case> cases{
        {"no tweens", "Still", [](UIScreen&) {}},
        {"skipped", "Tweened", [](UIScreen& screen) { screen.transitioner().Skip(); }},
        {"hidden", "Tweened", [](UIScreen& screen) { screen.Object().SetActive(false); }},
        {"tweens destroyed", "Tweened",
         [](UIScreen& screen)
         {
             for (const char* name : {"A", "B", "C"})
             {
                 screen.Manager().Destroy(*screen.Object().FindChild(name));
             }
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.reason);
        // A new world for each case, because the interruptions hide screens and destroy objects.
        Testing::ScreenWorld world(TEMPLATES);
        UIScreen* screen = Push(world, test.screen);
        ASSERT_NE(screen, nullptr);
        // Lets the transition get under way first, so that the interruption hits running tweens.
        world.Frames(1);
        test.interrupt(*screen);
        // Two frames are far fewer than the tweens need, so an end seen here comes from the
        // interruption and not from the tweens running out.
        world.Frames(2);
        EXPECT_FALSE(screen->transitioner().isTransitioning());
        EXPECT_EQ(world.manager->InputBlockCount(), 0);
        EXPECT_TRUE(world.InputOpen());
    }
}
