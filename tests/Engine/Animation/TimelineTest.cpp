/*
 * Plays one timeline through start, pause, resume and end, then again in loop mode. Frames of 0.1
 * s drive the first run and direct Advance calls the second. The signal list is never cleared, so
 * later counts include earlier runs.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Timeline.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "Engine/Templates/TemplateTestComponents.h"

using Engine::SceneObject;
using Engine::TimelinePlayer;
using Engine::TimelineState;

namespace
{

const char* const ENTRY = R"(<Timeline name="entry" duration="2">
  <track kind="Activation" path="Door" start="0.5" end="1.5"/>
  <track kind="Animation" path="Hero" start="0.2">
    <clip name="walk" length="0.5" loop="false">
      <track path="" property="Position"><key time="0" value="0 0 0"/><key time="0.5" value="5 0 0"/></track>
    </clip>
  </track>
  <marker kind="Signal" time="0" name="Switch"/>
  <marker kind="Signal" time="0.4" name="SetBrightness" argument="0.2"/>
  <marker kind="Pause" time="1"/>
  <marker kind="Signal" time="1.2" name="Ring"/>
</Timeline>)";

} // namespace

TEST(TimelineTest, PlaysTracksAndSignalsAndWaitsAtItsPauseMarker)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager); // steps of 0.1 s
    Engine::ComponentRegistry registry;
    registry.Add(Testing::TestComponentTypes());
    manager.Services().Provide(registry);

    SceneObject& stage = manager.ActiveScene().CreateObject("Stage");
    auto& lamp = stage.AddComponent<Testing::Lamp>();
    SceneObject& door = stage.CreateChild("Door");
    SceneObject& hero = stage.CreateChild("Hero");
    auto& player = stage.AddComponent<TimelinePlayer>();
    player.timeline = Engine::ReadTimeline(ENTRY, "entry.xml", {});
    std::vector<std::string> signals;
    player.AddSignalListener([&](const Engine::TimelineMarker& marker) { signals.push_back(marker.name); });
    int stopped = 0;
    player.onStopped.AddListener([&](const Core::Value&) { ++stopped; });

    player.Play();
    // Play applies time 0 at once: the door is off before any frame because its track starts at
    // 0.5.
    EXPECT_FALSE(door.ActiveSelf());
    frames.Frames(5);
    EXPECT_NEAR(player.Time(), 0.5, 1e-6);
    EXPECT_EQ(lamp.heard, (std::vector<std::string>{"switch"}));
    EXPECT_EQ(lamp.brightness, 0.2F);
    EXPECT_TRUE(door.ActiveSelf());
    // At 0.5 the hero's track has run for 0.3 s of its 0.5 s clip, so x is 5 * 0.6 = 3.
    EXPECT_NEAR(hero.GetTransform().LocalPosition().x, 3.0F, 1e-4F);

    // The pause marker holds the player until the game resumes it.
    frames.Frames(10);
    EXPECT_EQ(player.State(), TimelineState::Paused);
    // Ten frames would lead to 1.5, but time stops exactly on the marker, so "Ring" at 1.2 is not
    // sent yet. The hero's clip ended at 0.7 and keeps its last value.
    EXPECT_NEAR(player.Time(), 1.0, 1e-6);
    EXPECT_EQ(hero.GetTransform().LocalPosition().x, 5.0F);
    EXPECT_EQ(signals, (std::vector<std::string>{"Switch", "SetBrightness"}));

    player.Resume();
    // Six frames lead to 1.6, past "Ring" at 1.2 and the door's end at 1.5, but short of the
    // duration of 2.
    frames.Frames(6);
    EXPECT_FALSE(door.ActiveSelf());
    EXPECT_EQ(signals.back(), "Ring");
    EXPECT_EQ(player.State(), TimelineState::Playing);
    frames.Frames(5);
    EXPECT_EQ(player.State(), TimelineState::Stopped);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(signals.size(), 3U);

    // Looping sends the start's signals again on the next round.
    player.wrap = Engine::TimelineWrap::Loop;
    player.Play();
    // 0.9 and 0.5 would make 1.4, but the pause marker holds the time at 1.
    player.Advance(0.9);
    player.Advance(0.5);
    EXPECT_EQ(player.State(), TimelineState::Paused);
    player.Resume();
    // 1 + 1.5 = 2.5 wraps to 0.5 in the second round. "Switch" was sent by the first Play, the
    // second Play and this wrap, which makes three.
    player.Advance(1.5);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), "Switch"), 3);
    EXPECT_EQ(player.State(), TimelineState::Playing);
    EXPECT_NEAR(player.Time(), 0.5, 1e-6);
}
