/*
 * Checks playback time and mixer gain by stepping the audio system by hand, so results depend on
 * the given seconds and not on a real clock.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

using namespace Engine;

TEST(AudioTest, SourcesPlayForTheirClipsLengthAndLoopUntilStopped)
{
    SceneManager manager;
    AudioSystem& audio = manager.Services().Get<AudioSystem>();
    // 22050 samples at 44100 per second last 0.5 s.
    auto clip = AudioClip::FromSamples(std::vector<float>(22050, 0.25F), 44100, "half-second");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    SceneObject& object = manager.ActiveScene().CreateObject("Speaker");
    auto& once = object.AddComponent<AudioSource>();
    auto& looping = object.AddComponent<AudioSource>();
    once.clip = clip;
    looping.clip = clip;
    looping.loop = true;
    once.Play();
    looping.Play();
    audio.Step(0.4F);
    EXPECT_TRUE(once.IsPlaying());
    // The total of 0.6 s is past the clip's end, which stops the plain source but only wraps the
    // looping one.
    audio.Step(0.2F);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(looping.IsPlaying());
}

TEST(AudioTest, GroupsChainGainAndSnapshotsMoveParametersOverTime)
{
    SceneManager manager;
    AudioSystem& audio = manager.Services().Get<AudioSystem>();
    AudioMixer& main = audio.CreateMixer("Main");
    AudioMixer& global = audio.CreateMixer("Global");
    AudioMixerGroup& music = global.AddGroup("Music");
    global.SetOutput(&main.Master());
    global.Expose("Music_Volume", AudioMixer::Target::Volume, &music);
    global.AddSnapshot("Muted", {{"Music_Volume", -80.0F}});
    global.AddSnapshot("Default", {{"Music_Volume", 0.0F}});
    main.Master().volumeDb = -6.0F;

    // Gain multiplies along the chain from Music through both masters. Only Main's master differs
    // from 0 dB, and 10^(-6/20) is about 0.501.
    EXPECT_NEAR(music.Gain(), 0.501F, 0.001F);
    EXPECT_FALSE(global.SetFloat("Unknown", 1.0F));
    global.TransitionTo("Muted", 1.0F);
    audio.Step(0.5F);
    // The move is linear in decibels: half of the way from 0 to -80 is -40.
    EXPECT_FLOAT_EQ(*global.GetFloat("Music_Volume"), -40.0F);
    audio.Step(0.5F);
    EXPECT_FLOAT_EQ(music.volumeDb, -80.0F);
    // -80 dB counts as silence, so the gain is exactly 0 and not a tiny number.
    EXPECT_EQ(music.Gain(), 0.0F);
    // A duration of 0 applies the snapshot at once, without a Step.
    global.TransitionTo("Default", 0.0F);
    EXPECT_FLOAT_EQ(music.volumeDb, 0.0F);
}
