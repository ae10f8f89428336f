// The window: letterboxing, frame pacing, and pointers from the system's events.

#include <gtest/gtest.h>

#include <SDL.h>

#include "Engine/Frame/Application.h"
#include "Engine/Frame/Display.h"
#include "Engine/Widgets/WidgetTestSupport.h"

TEST(WindowTest, PictureKeepsTheDesignShapeCentredInAnyOutput)
{
    struct Case
    {
        glm::ivec2 output;
        glm::ivec4 expected;
    };
    const glm::ivec2 design{540, 960};
    // The scale is the smaller of the two side ratios, and the rest is split into equal bars. For
    // 1920x1080 it is 1080 / 960 = 1.125; the width 607.5 is cut to 607 and the left bar (1920 -
    // 607) / 2 to 656. An output of 0x0 must give an empty rectangle.
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},    {{1080, 1920}, {0, 0, 1080, 1920}},  {{1000, 960}, {230, 0, 540, 960}},
        {{540, 1200}, {0, 120, 540, 960}}, {{1920, 1080}, {656, 0, 607, 1080}}, {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Engine::Display::Letterbox(c.output, design), c.expected) << c.output.x << "x" << c.output.y;
    }
}

TEST(WindowTest, FrameLoopSleepsOutTheRestOfTheFrameAndLongerWhileMinimised)
{
    // The arguments are the seconds already spent, the target rate and whether the window is
    // minimised. Here 16.67 ms minus 4 ms leaves about 12.67 ms.
    EXPECT_NEAR(Engine::FrameSleepSeconds(0.004, 60, false), 1.0 / 60.0 - 0.004, 1e-9);
    // 20 ms is more than the 16.67 ms of a frame, so the result stops at zero and does not go
    // negative.
    EXPECT_EQ(Engine::FrameSleepSeconds(0.020, 60, false), 0.0) << "a display that paced the frame leaves nothing";
    EXPECT_NEAR(Engine::FrameSleepSeconds(0.001, 30, false), 1.0 / 30.0 - 0.001, 1e-9);
    // The same overspent frame as above, now minimised: the long sleep applies even when no time
    // is left over.
    EXPECT_GE(Engine::FrameSleepSeconds(0.020, 60, true), 0.1);
    // A rate of 0 would make 1 / rate infinite, so it needs a case of its own.
    EXPECT_GT(Engine::FrameSleepSeconds(0.0, 0, false), 0.0) << "no target rate never means spinning";
}

TEST(WindowTest, AStillScreenRestsBetweenFramesUntilSomethingHappens)
{
    // The first argument counts frames in a row that drew nothing new, the second tells whether an
    // event arrived. Rest starts at the third still frame, and an event cancels it whatever the
    // count.
    EXPECT_EQ(Engine::FrameRestSeconds(0, false), 0.0) << "a frame that drew something new keeps the pace";
    EXPECT_EQ(Engine::FrameRestSeconds(2, false), 0.0) << "a moment of stillness keeps the pace";
    EXPECT_EQ(Engine::FrameRestSeconds(3, true), 0.0) << "an event keeps the pace";
    EXPECT_GE(Engine::FrameRestSeconds(3, false), 0.05);
    // The rest has an upper bound even after 300 still frames, so timers are late by a quarter of
    // a second at most.
    EXPECT_LE(Engine::FrameRestSeconds(300, false), 0.25) << "a still screen still runs its timers";
}

TEST(WindowTest, MouseAndTouchEventsArriveAsPointersInPicturePixels)
{
    // A landscape output for a portrait design: bars of 230 pixels on each side.
    Engine::ApplicationSettings settings = Testing::OffscreenSettings(1000, 960);
    settings.designWidth = 540;
    settings.designHeight = 960;
    Engine::Application app(settings);
    // Checked first because the pointer positions below depend on the 230 pixel bar.
    EXPECT_EQ(app.GetDisplay().viewport, glm::ivec4(230, 0, 540, 960));

    // SDL_PushEvent returns 1 when the event was queued. The ASSERT leaves just the lambda, not
    // the test.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    // Window x = 330 minus the left bar of 230 gives 100 in the picture; y stays 40 because there
    // are no bars above or below.
    mouse.button.x = 330;
    mouse.button.y = 40;
    push(mouse);
    // The mouse press that the system makes from a touch is not a second pointer.
    SDL_Event synthetic = mouse;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    push(synthetic);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // The system's finger id is arbitrary, and the test expects it to be mapped to pointer 1, next
    // to the mouse at 0.
    finger.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window: 0.5 * 1000 - 230 = 270 and 0.25 * 960
    // = 240.
    finger.tfinger.x = 0.5F;
    finger.tfinger.y = 0.25F;
    push(finger);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    push(key);
    // The queued events are taken in during this frame, so nothing is checked before it.
    app.Frame(1.0F / 60.0F);
    // Frame ends by starting the next frame's input; the pointers stay down.
    const Engine::Input& input = app.GetInput();
    // Four events were pushed and one is a key; two pointers therefore means the synthetic mouse
    // press was dropped.
    ASSERT_EQ(input.Pointers().size(), 2U);
    ASSERT_NE(input.Find(0), nullptr);
    EXPECT_EQ(input.Find(0)->position, glm::vec2(100, 40));
    ASSERT_NE(input.Find(1), nullptr) << "the first finger is pointer 1";
    EXPECT_EQ(input.Find(1)->position, glm::vec2(270, 240));
    EXPECT_TRUE(input.KeyDown(Engine::Key::Escape)) << "the platform's back key is Escape";
}
