/*
 * Steps tweens with fixed frame times and compares the moved object with positions worked out by
 * hand. The helper builds a one-second move from x 0 to 100, so a linear tween's x reads as
 * percent of the way. The first frame only applies the start value, so n frames of 0.1 s advance a
 * tween by n - 1 tenths. Other tweens are started through Begin, which takes the object's present
 * state as the start.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::TweenPosition;
using Engine::UITweener;

namespace
{
float X(const Engine::SceneObject& object)
{
    return object.GetTransform().LocalPosition().x;
}

// The new tween plays forward by itself from the next frame; the tests need no call to start it.
TweenPosition& MakeTween(Testing::UiStage& stage, UITweener::Style style = UITweener::Style::Once)
{
    Engine::SceneObject& object = stage.root->CreateChild("Moving");
    auto& tween = object.AddComponent<TweenPosition>();
    tween.from = {0, 0, 0};
    tween.to = {100, 0, 0};
    tween.duration = 1.0F;
    tween.style = style;
    return tween;
}
} // namespace

TEST(TweenTest, PlaysForwardThenInReverseWithOneShotAndLastingCallbacks)
{
    Testing::UiStage stage;
    TweenPosition& tween = MakeTween(stage);
    int lasting = 0;
    int once = 0;
    // A listener on onFinished stays for every finish, while a callback given to AddOnFinished is
    // dropped after its first run.
    tween.onFinished.AddListener([&](const Core::Value&) { ++lasting; });
    tween.AddOnFinished([&] { ++once; });
    // The first frame shows the start; each later one moves a tenth.
    stage.Frames(7, 0.1F);
    EXPECT_NEAR(X(tween.Object()), 60.0F, 0.01F);
    EXPECT_TRUE(tween.IsPlaying());
    // Eleven tenths have now passed, so the value is held at the end and does not overshoot.
    stage.Frames(5, 0.1F);
    EXPECT_FLOAT_EQ(X(tween.Object()), 100.0F);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(once, 1);
    EXPECT_EQ(lasting, 1);

    tween.PlayReverse();
    EXPECT_EQ(tween.GetDirection(), UITweener::Direction::Reverse);
    stage.Frames(12, 0.1F);
    EXPECT_FLOAT_EQ(X(tween.Object()), 0.0F);
    EXPECT_EQ(once, 1) << "a one-shot callback runs at one end only";
    EXPECT_EQ(lasting, 2);
}

TEST(TweenTest, ResetDelayFinishAndSample)
{
    Testing::UiStage stage;
    TweenPosition& tween = MakeTween(stage);
    int finished = 0;
    tween.onFinished.AddListener([&](const Core::Value&) { ++finished; });
    tween.delay = 0.5F;
    tween.ResetToBeginning();
    tween.PlayForward();
    // The wait so far is 0.4 s of the 0.5 s delay. Three more frames take it past the delay and
    // into the move.
    stage.Frames(4, 0.1F);
    EXPECT_FLOAT_EQ(X(tween.Object()), 0.0F) << "still waiting out its delay";
    stage.Frames(3, 0.1F);
    EXPECT_GT(X(tween.Object()), 0.0F);

    // Finish jumps to the end of the direction without the callbacks.
    tween.Finish();
    EXPECT_FLOAT_EQ(X(tween.Object()), 100.0F);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(finished, 0);

    // Reset goes to the start of the current direction; sampling sets any point, eased.
    tween.Toggle();
    tween.ResetToBeginning();
    EXPECT_FLOAT_EQ(X(tween.Object()), 100.0F);
    tween.method = UITweener::Method::EaseIn;
    // The factor is measured from the from value even in reverse. A linear half would give 50, and
    // easing in lags behind that.
    tween.Sample(0.5F, false);
    EXPECT_LT(X(tween.Object()), 50.0F);
}

TEST(TweenTest, PingPongTurnsAtEachEndAndBeginStartsFromWhereTheObjectIs)
{
    Testing::UiStage stage;
    TweenPosition& tween = MakeTween(stage, UITweener::Style::PingPong);
    // Fifteen tenths are one full run and half of the way back, hence 50 in reverse. Ten more make
    // 2.5 runs, so it has turned again at 0.
    stage.Frames(16, 0.1F);
    EXPECT_NEAR(X(tween.Object()), 50.0F, 0.01F);
    EXPECT_EQ(tween.GetDirection(), UITweener::Direction::Reverse);
    stage.Frames(10, 0.1F);
    EXPECT_EQ(tween.GetDirection(), UITweener::Direction::Forward);

    Engine::SceneObject& other = stage.root->CreateChild("Other");
    other.GetTransform().SetLocalPosition({10, 0, 0});
    // Two tweens of different kinds run side by side on one object, each changing its own part of
    // the transform. Seven frames give 0.6 s, enough to complete both.
    auto& scale = Engine::TweenScale::Begin(other, 0.5F, glm::vec3(3.0F));
    auto& move = TweenPosition::Begin(other, 0.5F, {30, 0, 0});
    EXPECT_EQ(move.from, glm::vec3(10, 0, 0));
    stage.Frames(7, 0.1F);
    EXPECT_FLOAT_EQ(X(other), 30.0F);
    EXPECT_EQ(other.GetTransform().LocalScale(), glm::vec3(3.0F));
    EXPECT_FALSE(scale.IsPlaying());
}

TEST(TweenTest, AlphaTweenFadesAWidgetAndTransformTweenMovesToAnotherObject)
{
    Testing::UiStage stage;
    auto& sprite = stage.Add<Engine::UISprite>("Sprite", {0, 0}, {10, 10});
    // Three frames are the least that finish 0.2 s: one for the start and two tenths of movement.
    auto& fade = Engine::TweenAlpha::Begin(sprite.Object(), 0.2F, 0.0F);
    stage.Frames(3, 0.1F);
    EXPECT_FLOAT_EQ(sprite.Alpha(), 0.0F);
    EXPECT_FALSE(fade.IsPlaying());

    Engine::SceneObject& target = stage.root->CreateChild("Target");
    target.GetTransform().SetLocalPosition({40, 20, 0});
    target.GetTransform().SetLocalScale(glm::vec3(2.0F));
    Engine::TweenTransform::Begin(sprite.Object(), 0.2F, target);
    stage.Frames(3, 0.1F);
    // World positions are compared, so the check does not depend on which parent either object
    // has.
    EXPECT_NEAR(glm::distance(sprite.Object().GetTransform().WorldPosition(), target.GetTransform().WorldPosition()),
                0.0F, 1e-3F);
    EXPECT_EQ(sprite.Object().GetTransform().LocalScale(), glm::vec3(2.0F));
}
