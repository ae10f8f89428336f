/*
 * Checks the FPS counter in two ways: the static functions for the text line and the near-target
 * rule are called directly, and the component itself is run for 40 frames in an offscreen
 * application to check smoothing, label text, colour and position.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Scripts/Debug/FPSCounter.h"
#include "Support/OffscreenSettings.h"

namespace
{

using Scripts::FPSCounter;

TEST(FPSCounterTest, TheLineShowsTheFrameTimeAndRateRounded)
{
    // The rate is rounded, not cut: 0.0405 s is 24.69 frames a second and reads as 25.
    const struct
    {
        float deltaTime;
        const char* line;
    } CASES[] = {
        {1.0F / 60.0F, "16.7 ms (60 fps)"},
        {0.1F, "100.0 ms (10 fps)"},
        {0.0405F, "40.5 ms (25 fps)"},
    };
    for (const auto& c : CASES)
    {
        EXPECT_EQ(FPSCounter::Line(c.deltaTime, nullptr), c.line);
    }
}

TEST(FPSCounterTest, TheRateCountsAsNearTheTargetOnlyAboveTenFramesBelowIt)
{
    // 55 is five below 60 and counts as near; 50 is ten below and no longer does.
    EXPECT_TRUE(FPSCounter::NearTarget(1.0F / 55.0F, 60));
    EXPECT_FALSE(FPSCounter::NearTarget(1.0F / 50.0F, 60));
    EXPECT_FALSE(FPSCounter::NearTarget(1.0F / 20.0F, 30));
    EXPECT_TRUE(FPSCounter::NearTarget(1.0F / 25.0F, 30));
}

TEST(FPSCounterTest, TheSmoothedTimeMovesATenthOfTheWayEachFrameAndTheLabelFollowsIt)
{
    Engine::Application app(Testing::OffscreenSettings(270, 480));
    Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject("FPSCounter");
    FPSCounter& counter = object.AddComponent<FPSCounter>();
    counter.targetFrameRate = 60;

    float expected = 0.0F;
    for (int frame = 0; frame < 40; ++frame)
    {
        app.Frame(0.05F);
        // Repeats the counter's own step from zero. With a tenth per frame that gives 0.005, then
        // 0.0095, and about 0.0493 after 40 frames, so the smoothed time is still slightly short
        // of 0.05.
        expected += (0.05F - expected) * FPSCounter::SMOOTHING;
    }
    EXPECT_NEAR(counter.DeltaTime(), expected, 1e-6F);
    ASSERT_NE(counter.Label(), nullptr);
    EXPECT_EQ(counter.Label()->Text(), FPSCounter::Line(counter.DeltaTime(), nullptr));
    // Twenty frames a second is far below the target.
    EXPECT_EQ(counter.Label()->color.g, 0.0F);
    EXPECT_EQ(counter.Label()->color.r, 1.0F);
    // Anchored by its top-right corner, which keeps clear of the picture's top and right edges.
    const Engine::UIRoot* root = counter.Label()->Object().GetComponentInParent<Engine::UIRoot>();
    ASSERT_NE(root, nullptr);
    const glm::vec2 half = root->ScreenSizeInUnits() * 0.5F;
    const glm::vec3 corner = counter.Label()->Object().GetTransform().LocalPosition();
    EXPECT_LT(corner.x, half.x - 2.0F);
    EXPECT_LT(corner.y, half.y - 2.0F);
}

} // namespace
