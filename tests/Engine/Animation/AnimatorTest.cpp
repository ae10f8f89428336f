/*
 * Runs animator controllers read from XML text on scene objects and checks states, flags, keyed
 * values, events and frame order. The first and third tests move time with ManualFrames, so the
 * animator steps as part of a whole frame, while the second calls Update itself to choose exact
 * step lengths. SLIME serves both frame-driven tests, and its expected states follow from its clip
 * lengths and the step of 0.1 s. Each test builds its own Scene, so no parameter or object carries
 * over.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Templates/TemplateTestComponents.h"
#include "Support/LogExpectations.h"

using Engine::Animator;
using Engine::SceneObject;

namespace
{

// Steps of 0.1 s: the frames of ManualFrames.
const char* const SLIME = R"(<AnimatorController name="slime">
  <parameter name="move" type="Bool"/>
  <parameter name="damage" type="Bool"/>
  <parameter name="death" type="Bool"/>
  <parameter name="rez" type="Bool"/>
  <parameter name="attack" type="Trigger"/>
  <parameter name="healthPercent" type="Float" default="1"/>
  <state name="idle" default="true"><clip name="idle" length="1" loop="true"/></state>
  <state name="walk"><clip name="walk" length="1"/></state>
  <state name="hurt"><reset>damage</reset><clip name="hurt" length="0.3" loop="false"/></state>
  <state name="strike"><clip name="strike" length="0.3" loop="false"/></state>
  <state name="dead"><clip name="dead" length="0.5" loop="false"/></state>
  <state name="rise"><reset>rez</reset><clip name="rise" length="0.2" loop="false"/></state>
  <transition from="idle" to="walk"><condition parameter="move" mode="If"/></transition>
  <transition from="walk" to="idle"><condition parameter="move" mode="IfNot"/></transition>
  <transition from="idle" to="hurt"><condition parameter="damage" mode="If"/></transition>
  <transition from="hurt" to="idle" exitTime="1"/>
  <transition from="idle" to="strike"><condition parameter="attack" mode="If"/></transition>
  <transition from="strike" to="idle" exitTime="1"/>
  <transition from="*" to="dead"><condition parameter="death" mode="If"/></transition>
  <transition from="dead" to="rise"><condition parameter="rez" mode="If"/><condition parameter="death" mode="IfNot"/></transition>
  <transition from="rise" to="idle" exitTime="1"/>
  <transition from="idle" to="idle"><condition parameter="healthPercent" mode="Less" threshold="0"/></transition>
</AnimatorController>)";

// Members are built in the order they are declared, so manager has to stay above frames, which is
// constructed from it. The constructor body runs after all three exist.
struct Scene
{
    Scene()
    {
        registry.Add(Testing::TestComponentTypes());
        manager.Services().Provide(registry);
    }

    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager};
    Engine::ComponentRegistry registry;
};

} // namespace

// Walks one controller through its states in a single run, so each block relies on the flags the
// block before it left behind.
TEST(AnimatorTest, StatesFollowParametersAndAStateClearsTheFlagItPlays)
{
    Scene scene;
    SceneObject& slime = scene.manager.ActiveScene().CreateObject("Slime");
    auto& animator = slime.AddComponent<Animator>();
    animator.SetController(Engine::ReadAnimatorController(SLIME, "slime.xml", {}));
    EXPECT_EQ(animator.CurrentState(), "idle");
    EXPECT_EQ(animator.GetFloat("healthPercent"), 1.0F);

    // The game sets "damage" and never clears it: entering the state that plays it does.
    animator.SetBool("damage", true);
    // One frame is enough to test the condition, enter "hurt" and apply that state's reset of
    // "damage".
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "hurt");
    EXPECT_FALSE(animator.GetBool("damage"));
    // The clip of 0.3 s has played through after three frames; the fourth leaves.
    scene.frames.Frames(2);
    EXPECT_EQ(animator.CurrentState(), "hurt");
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "idle");
    // Three more frames in "idle" show that the flag is really gone, as a "damage" still set would
    // lead back to "hurt". The idle-to-idle transition stays quiet too, because healthPercent is 1
    // and not below 0.
    scene.frames.Frames(3);
    EXPECT_EQ(animator.CurrentState(), "idle");

    // A trigger is spent by the transition that tests it.
    animator.SetTrigger("attack");
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "strike");
    EXPECT_FALSE(animator.GetBool("attack"));
    // Five frames outlast the strike clip of 0.3 s. The state is then "idle" and not "strike"
    // again because the trigger was used up on entry.
    scene.frames.Frames(5);
    EXPECT_EQ(animator.CurrentState(), "idle");

    animator.SetBool("move", true);
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "walk");

    // "death" is set again every frame while dead; the any-state transition does not restart the state.
    animator.SetBool("death", true);
    // "walk" has no transition of its own to "dead"; the one from "*" applies here.
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "dead");
    for (int i = 0; i < 3; ++i)
    {
        animator.SetBool("death", true);
        scene.frames.Frame();
    }
    EXPECT_EQ(animator.CurrentState(), "dead");
    // Three steps after entry make at least 0.3 s of a 0.5 s clip, or 0.6 normalized. A restart on
    // every frame would hold the time near 0.
    EXPECT_GT(animator.NormalizedTime(), 0.5F);

    animator.SetBool("rez", true);
    // The way out of "dead" needs both "rez" set and "death" cleared. Clearing "move" as well
    // keeps the slime in "idle" at the end, where it would otherwise go on to "walk".
    animator.SetBool("death", false);
    animator.SetBool("move", false);
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "rise");
    EXPECT_FALSE(animator.GetBool("rez"));
    // Four frames cover the rise clip of 0.2 s and the exit transition at its end.
    scene.frames.Frames(4);
    EXPECT_EQ(animator.CurrentState(), "idle");

    // Unknown parameters and states are warnings, and change nothing.
    animator.SetBool("flying", true);
    // "move" exists but is declared as Bool, so setting a float on it counts as a mismatch.
    animator.SetFloat("move", 2.0F);
    animator.Play("sleep");
    EXPECT_EQ(animator.CurrentState(), "idle");
    EXPECT_FALSE(animator.HasParameter("flying"));
}

// Steps one looping clip of 1 s by hand. The running total goes 0.25, 0.75, 2.75, 3.25, and every
// expected value below follows from that total and the key times.
TEST(AnimatorTest, ClipsKeyTransformSpriteColourAndActivityAndSendEventsOncePerPass)
{
    Scene scene;
    auto first = std::make_shared<Engine::Sprite>();
    auto second = std::make_shared<Engine::Sprite>();
    // Stands in for the content system: two known addresses give the two sprites, and any other
    // gives null. The checks below compare the sprite pointers themselves.
    const Engine::AssetFetch fetch = [&](std::string_view address) -> std::shared_ptr<Engine::Asset>
    {
        auto asset = std::make_shared<Engine::SpriteAsset>();
        asset->sprite = address == "frames/0" ? first : address == "frames/1" ? second : nullptr;
        return asset->sprite != nullptr ? asset : nullptr;
    };
    const auto controller = Engine::ReadAnimatorController(R"(<AnimatorController name="bob">
  <state name="bob"><clip name="bob" length="1" loop="true">
    <track path="" property="Sprite"><key time="0" sprite="frames/0"/><key time="0.5" sprite="frames/1"/></track>
    <track path="Body" property="Position"><key time="0" value="0 0 0"/><key time="1" value="2 4 0"/></track>
    <track path="Body" property="Color"><key time="0" color="#000000"/><key time="1" color="#FFFFFF"/></track>
    <track path="Body/Glow" property="Active"><key time="0" active="false"/><key time="0.5" active="true"/></track>
    <event time="0.25" name="SetBrightness" argument="0.9"/>
    <event time="0.75" name="Switch"/>
  </clip></state>
</AnimatorController>)",
                                                           "bob.xml", fetch);
    SceneObject& root = scene.manager.ActiveScene().CreateObject("Bob");
    auto& sprite = root.AddComponent<Engine::SpriteRenderer>();
    auto& lamp = root.AddComponent<Testing::Lamp>();
    SceneObject& body = root.CreateChild("Body");
    auto& bodySprite = body.AddComponent<Engine::SpriteRenderer>();
    SceneObject& glow = body.CreateChild("Glow");
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    std::vector<std::string> events;
    animator.AddEventListener([&](const Engine::AnimationEvent& event) { events.push_back(event.name); });

    // A quarter of the way, Position has moved by 0.25 of (2, 4, 0), giving x 0.5 and y 1.0, and
    // black to white has reached 0.25. Sprite and Active do not blend: they hold their first key
    // until 0.5. The event at exactly 0.25 is already sent, so the end of a step is included.
    animator.Update(0.25F);
    EXPECT_EQ(sprite.sprite, first);
    EXPECT_NEAR(body.GetTransform().LocalPosition().x, 0.5F, 1e-5F);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 1.0F, 1e-5F);
    EXPECT_NEAR(bodySprite.color.r, 0.25F, 1e-5F);
    EXPECT_FALSE(glow.ActiveSelf());
    // The event reaches the Lamp on the animator's own object as well as the listener, and its
    // text argument "0.9" arrives as a number.
    EXPECT_EQ(lamp.brightness, 0.9F);
    EXPECT_EQ(events, (std::vector<std::string>{"SetBrightness"}));

    // Now at 0.75, past the keys at 0.5 and exactly on the "Switch" event.
    animator.Update(0.5F);
    EXPECT_EQ(sprite.sprite, second);
    EXPECT_TRUE(glow.ActiveSelf());
    EXPECT_EQ(lamp.heard, (std::vector<std::string>{"switch"}));

    // Two more rounds in one long step: each sends its events again.
    animator.Update(2.0F);
    // The step from 0.75 to 2.75 passes 1.25, 1.75, 2.25 and 2.75, so four events join the two
    // already sent. The clip is again at 0.75 of its length, where x is 0.75 * 2 = 1.5.
    EXPECT_EQ(events.size(), 6U);
    EXPECT_NEAR(body.GetTransform().LocalPosition().x, 1.5F, 1e-4F);

    // A destroyed part of the hierarchy is skipped, not touched.
    scene.manager.Destroy(glow);
    // Ends the frame by hand so that the destruction takes effect before the next step; no
    // ManualFrames frame runs in this test.
    scene.manager.RunEndOfFrame();
    animator.Update(0.5F);
    // From 2.75 to 3.25 just one event is passed, the one at 0.25 of the fourth round. Its arrival
    // shows that the missing "Body/Glow" does not stop the rest of the clip.
    EXPECT_EQ(events.size(), 7U);
}

TEST(AnimatorTest, TemplatesNameControllersByAddressAndAnimatorsStepAfterUpdates)
{
    Scene scene;
    Engine::TemplateLibrary library(scene.registry);
    // The controller attribute in the template is an address, and this function turns it into an
    // asset while the template is read.
    library.SetFetch(
        [](std::string_view address) -> std::shared_ptr<Engine::Asset>
        {
            if (address != "monsters/slime")
            {
                return nullptr;
            }
            auto asset = std::make_shared<Engine::AnimatorControllerAsset>();
            asset->controller = Engine::ReadAnimatorController(SLIME, "slime.xml", {});
            return asset;
        });
    // Has to come before Read, which needs the Animator type to understand the element.
    scene.registry.Add(Engine::AnimationTypes());
    SceneObject& slime =
        library.Read(R"(<Object name="Slime"><Animator controller="monsters/slime" speed="2"/></Object>)", "slime")
            ->Instantiate(scene.manager.ActiveScene());
    auto& animator = *slime.GetComponent<Animator>();
    ASSERT_TRUE(animator.HasController());
    EXPECT_EQ(animator.speed, 2.0F);

    // Sets the flag from inside a frame's update instead of between frames. If animators stepped
    // before updates, the state after one frame would still be "idle".
    struct Setter final : Engine::Component
    {
        Animator* target = nullptr;
        void OnUpdate() override { target->SetBool("damage", true); }
    };
    slime.AddComponent<Setter>().target = &animator;
    // Set in this frame's update, seen by this frame's animator step.
    scene.frames.Frame();
    EXPECT_EQ(animator.CurrentState(), "hurt");

    // The bad speed stands on the second line of the text, and the error has to carry that line
    // and the given source name. Without ADD_FAILURE a reader that accepts the text would pass
    // unnoticed.
    try
    {
        Engine::ReadAnimatorController(
            "<AnimatorController>\n  <state name=\"x\" speed=\"fast\"/>\n</AnimatorController>", "broken.xml", {});
        ADD_FAILURE() << "a broken controller was read";
    }
    catch (const Core::Fields::XmlReadError& error)
    {
        EXPECT_EQ(error.Line(), 2);
        EXPECT_EQ(error.Source(), "broken.xml");
    }
}
