/*
 * Follows injected pointers, a key and the wheel across frames: presses, releases and wheel turns
 * last until the next BeginFrame, while what is held stays down. A released touch can still be
 * found until then.
 */
#include <gtest/gtest.h>

#include "Engine/Input/Input.h"

using Engine::Input;
using Engine::Key;

TEST(InputTest, PressAndReleaseLastOneFrameAndTouchesEndAfterRelease)
{
    Input input;
    input.InjectPointerDown({10, 20});
    input.InjectPointerDown({5, 5}, 2);
    input.InjectKey(Key::Escape, true);
    input.InjectWheel(1.5F);
    EXPECT_TRUE(input.Primary().pressed);
    EXPECT_TRUE(input.BackPressed());
    EXPECT_FLOAT_EQ(input.PinchDelta(), 1.5F);

    input.BeginFrame();
    EXPECT_FALSE(input.Primary().pressed);
    EXPECT_TRUE(input.Primary().down);
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(input.WheelDelta(), 0.0F);
    input.InjectPointerUp({6, 6}, 2);
    EXPECT_TRUE(input.Find(2)->released);
    input.BeginFrame();
    EXPECT_EQ(input.Find(2), nullptr);
    // Pointer 0 was never lifted, so it stays.
    EXPECT_NE(input.Find(0), nullptr);
}
