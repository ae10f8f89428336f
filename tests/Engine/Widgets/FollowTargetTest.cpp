/*
 * Checks two widgets that place themselves during the frame update: a tag that tracks a world
 * object's screen position, and a stack of short-lived texts that recycles its children. Both
 * tests change state first and then run frames on the stage, since positions follow only in an
 * update. The children's active flags and count are the evidence for hiding and for reuse.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Engine/Widgets/UIFloatingText.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

TEST(FollowTargetTest, WidgetStaysOverItsTargetAndHidesBehindTheCamera)
{
    Testing::UiStage stage;
    Engine::Scene& scene = stage.app.Scenes().ActiveScene();
    Engine::SceneObject& cameraObject = scene.CreateObject("World Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, 10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.cullingMask = 1U;
    Engine::SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetLocalPosition({2, 1, 0});

    Engine::SceneObject& tag = stage.root->CreateChild("Tag");
    auto& follow = tag.AddComponent<Engine::UIFollowTarget>();
    follow.target = target.GetHandle();
    follow.gameCamera = camera.HandleAs<Engine::Camera>();
    // The plate is the tag's first child, the one whose active flag the last steps read.
    stage.Add<Engine::UISprite>("Plate", {0, 0}, {40, 20}, &tag);
    stage.Frame();
    const glm::vec2 expected = glm::vec2(camera.WorldToScreen(target.GetTransform().WorldPosition(), {270, 480}));
    EXPECT_NEAR(glm::distance(stage.ScreenOf(tag), expected), 0.0F, 0.01F);

    target.GetTransform().SetLocalPosition({-1, -2, 0});
    stage.Frame();
    const glm::vec2 moved = glm::vec2(camera.WorldToScreen(target.GetTransform().WorldPosition(), {270, 480}));
    EXPECT_NEAR(glm::distance(stage.ScreenOf(tag), moved), 0.0F, 0.01F);

    // The camera stands at z 10 and sees the target at z 0, so z 20 lies behind it. A projection
    // can still yield a screen point there, so hiding needs its own check.
    target.GetTransform().SetLocalPosition({0, 0, 20});
    stage.Frame();
    EXPECT_FALSE(follow.IsVisible());
    EXPECT_FALSE(tag.Child(0).ActiveSelf());
    target.GetTransform().SetLocalPosition({0, 0, 0});
    stage.Frame();
    EXPECT_TRUE(tag.Child(0).ActiveSelf());
}

TEST(FloatingTextTest, EntriesRiseStackFadeAndAreReused)
{
    Testing::UiStage stage;
    Engine::SceneObject& host = stage.root->CreateChild("Damage");
    auto& floating = host.AddComponent<Engine::UIFloatingText>();
    floating.Add("-12", {1, 0.3F, 0.3F, 1}, 0.5F);
    // After 0.3 s the first entry still shows when the second arrives, so the two have to stack.
    stage.Frames(3, 0.1F);
    floating.Add("-7", {1, 1, 1, 1}, 0.5F);
    stage.Frame(0.1F);
    ASSERT_EQ(host.ChildCount(), 2U);
    // The older entry was pushed up above the newer one.
    EXPECT_GT(host.Child(0).GetTransform().LocalPosition().y, host.Child(1).GetTransform().LocalPosition().y + 20.0F);
    EXPECT_EQ(floating.VisibleCount(), 2);

    // Another 0.8 s brings the newer entry to 0.9 s in all, enough for both to fade out.
    stage.Frames(8, 0.1F);
    EXPECT_EQ(floating.VisibleCount(), 0);
    EXPECT_FALSE(host.Child(0).ActiveSelf());
    floating.Add("+5", {0.3F, 1, 0.3F, 1}, 0.5F);
    EXPECT_EQ(host.ChildCount(), 2U) << "a faded entry is used again";
    EXPECT_EQ(floating.VisibleCount(), 1);
}
