/*
 * Checks the emitter that sends a group of reward sprites drifting and then flying to a
 * destination. MakeEmitter builds the sprite buffer from a template, EmitTo activates as many
 * objects as asked, and ShowSprites enables the sprite components, without which no flight follows
 * the drift. The emitter reports through a message hub, where the fixture's two subscriptions
 * count starts and arrivals. Time advances only through the stage's frames, so the expected
 * moments are worked out as frame counts.
 */
#include <gtest/gtest.h>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/MessageHub.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"

namespace
{

using Scripts::UIRewardEmitter;

class RewardEmitterTest : public ::testing::Test
{
protected:
    /// An emitter of five sprites; with `tweened`, its template carries a position tween of 0.5 s.
    UIRewardEmitter& MakeEmitter(bool tweened)
    {
        Engine::SceneObject& object = stage.root->CreateChild("Emitter");
        // Inactive until the template, effect, count and hub are set, so the emitter never becomes
        // active half configured.
        object.SetActive(false);
        auto& emitter = object.AddComponent<UIRewardEmitter>();
        Engine::SceneObject& coin = object.CreateChild("Coin");
        coin.AddComponent<Engine::UISprite>();
        if (tweened)
        {
            auto& tween = coin.AddComponent<Engine::TweenPosition>();
            tween.duration = 0.5F;
            // The template's tween stays off, so it does not play merely because the object
            // becomes active.
            tween.SetEnabled(false);
        }
        Engine::SceneObject& sparkle = stage.root->CreateChild("Sparkle");
        emitter.m_template = coin.GetHandle();
        emitter.m_arrivalVFX = sparkle.GetHandle();
        emitter.m_particleCount = 5;
        emitter._eventMessenger = &hub;
        object.SetActive(true);
        emitter.GenerateBuffer();
        return emitter;
    }

    /// What the reward's views do once the owner writes the reward: the sprites show.
    static void ShowSprites(UIRewardEmitter& emitter)
    {
        for (auto& state : emitter.m_spriteStates)
        {
            state.sprite->SetEnabled(true);
        }
    }

    // Counts active objects, not enabled sprite components: EmitTo changes the former, ShowSprites
    // the latter.
    static int ActiveSprites(const UIRewardEmitter& emitter)
    {
        int active = 0;
        for (const auto& state : emitter.m_spriteStates)
        {
            active += state.sprite->Object().ActiveSelf() ? 1 : 0;
        }
        return active;
    }

    Testing::UiStage stage;
    Core::MessageHub hub;
    int starts = 0;
    int ends = 0;
    // Both subscriptions are declared after the hub and the counters, so they are destroyed before
    // what they use.
    Core::Subscription startListener =
        hub.Subscribe<Core::EventBus::Messages::RewardEmitterStart>([this](const auto&) { ++starts; });
    Core::Subscription endListener =
        hub.Subscribe<Core::EventBus::Messages::RewardEmitterEnd>([this](const auto&) { ++ends; });
};

TEST_F(RewardEmitterTest, FliesAsManySpritesAsAskedAtMostTheBuffer)
{
    UIRewardEmitter& emitter = MakeEmitter(true);
    // MakeEmitter has already built the buffer, so the second GenerateBuffer call must add no
    // children.
    const std::size_t children = emitter.Object().ChildCount();
    emitter.GenerateBuffer();
    EXPECT_EQ(emitter.Object().ChildCount(), children);
    EXPECT_EQ(emitter.m_spriteStates.size(), 5u);
    EXPECT_FALSE(emitter.m_template->ActiveSelf());

    struct Case
    {
        int emitCount;
        int flying;
    };
    // A count of 0 flies the whole buffer of 5, 20 is cut down to 5, and 3 flies just three.
    for (const Case& test : {Case{0, 5}, Case{20, 5}, Case{3, 3}})
    {
        bool done = false;
        emitter.EmitTo(glm::vec3(0.0F), test.emitCount, [&done] { done = true; });
        EXPECT_EQ(ActiveSprites(emitter), test.flying) << test.emitCount;
        // Nothing shows, so nothing flies once the drift is over.
        stage.Frames(70);
        // 70 frames at 60 a second are about 1.17 s, just past the one-second drift, and the
        // callback comes even though no sprite flew.
        EXPECT_TRUE(done) << test.emitCount;
    }
    // The start message goes out once per emit, not once per sprite.
    EXPECT_EQ(starts, 3);
}

TEST_F(RewardEmitterTest, EverySpriteEndsAtTheDestinationWithItsEffectThenTheOwnerHearsOfIt)
{
    UIRewardEmitter& emitter = MakeEmitter(true);
    const glm::vec3 chip(120.0F, 200.0F, 0.0F);
    bool done = false;
    emitter.EmitTo(chip, 4, [&done] { done = true; });
    ShowSprites(emitter);
    // One second of drift at 60 frames a second: the sprites move off their origin and upwards at first.
    stage.Frames(30);
    // Only half of the drift has passed, so nothing can have arrived yet.
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(done);
    // The flight: up to half a second late, half a second long.
    for (int frame = 0; frame < 120 && !done; ++frame)
    {
        stage.Frame();
    }
    // The loop allows 120 frames, or 2 s. What remains is at most 0.5 s of drift, 0.5 s of delay
    // and 0.5 s of flight, 1.5 s in all.
    ASSERT_TRUE(done);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 4);
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto& state = emitter.m_spriteStates[i];
        const glm::vec3 at = state.sprite->Object().GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, chip.x, 0.01F) << i;
        EXPECT_NEAR(at.y, chip.y, 0.01F) << i;
        // On arrival the sprite is switched off and its own effect switched on in its place.
        EXPECT_FALSE(state.sprite->Enabled()) << i;
        EXPECT_TRUE(state.vfx->ActiveSelf()) << i;
    }
    // The fifth sprite stayed hidden.
    EXPECT_FALSE(emitter.m_spriteStates[4].sprite->Object().ActiveSelf());
}

TEST_F(RewardEmitterTest, WithoutATweenEachSpriteFliesOneSecondAndStaysShown)
{
    UIRewardEmitter& emitter = MakeEmitter(false);
    bool done = false;
    emitter.EmitTo(glm::vec3(50.0F, 0.0F, 0.0F), 2, [&done] { done = true; });
    ShowSprites(emitter);
    // 60 frames of drift and 54 of flight: 0.9 s into a one-second flight, so no sprite has
    // arrived. The 12 frames after that bring it to 1.1 s.
    stage.Frames(60 + 54);
    EXPECT_EQ(ends, 0);
    stage.Frames(12);
    EXPECT_EQ(ends, 2);
    // On this path the end messages are sent, but the callback has not run, the sprite stays
    // enabled and its effect stays off.
    EXPECT_FALSE(done);
    EXPECT_TRUE(emitter.m_spriteStates[0].sprite->Enabled());
    EXPECT_FALSE(emitter.m_spriteStates[0].vfx->ActiveSelf());
}

} // namespace
