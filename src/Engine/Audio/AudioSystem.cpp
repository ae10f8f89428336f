/*
 * Plays sources on the media library's channels and keeps its own clock to decide when each one
 * ends. AudioSource::Play hands the source to Start, which lists it as playing; Step then
 * refreshes its volume every frame and stops it once its length has passed. Because the clock and
 * not the device ends a sound, sources run their course without an audio device too. A source and
 * its channel refer to each other, and Stop undoes both sides.
 */
#include "Engine/Audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(AudioSource, "Engine.AudioSource", Component,
                         QUARRIN_FIELDS(Field<&AudioSource::clip>("clip", 0), Field<&AudioSource::loop>("loop", 0),
                                        Field<&AudioSource::volume>("volume", 0),
                                        Field<&AudioSource::pitch>("pitch", 0)),
                         QUARRIN_OPERATIONS(Operation<&AudioSource::Play>("Play"),
                                            Operation<&AudioSource::Stop>("Stop")))

namespace
{
// Bounds how many sounds are heard at once; a source that finds no free channel still runs for its
// length, silently.
constexpr int CHANNELS = 32;
}

AudioSystem::AudioSystem()
{
    m_open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (m_open)
    {
        m_channels = Mix_AllocateChannels(CHANNELS);
        m_channelOwners.assign(static_cast<size_t>(m_channels), nullptr);
    }
}

AudioSystem::~AudioSystem()
{
    // Detaches the sources still playing, so that a later Stop on them does not call into a
    // destroyed system.
    for (AudioSource* source : m_playing)
    {
        source->m_system = nullptr;
        source->m_playing = false;
    }
    if (m_open)
    {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
}

AudioMixer& AudioSystem::CreateMixer(std::string name)
{
    m_mixers.push_back(std::make_unique<AudioMixer>(std::move(name)));
    return *m_mixers.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const
{
    for (const auto& mixer : m_mixers)
    {
        if (mixer->Name() == name)
        {
            return mixer.get();
        }
    }
    return nullptr;
}

void AudioSystem::ApplyVolume(AudioSource& source) const
{
    if (source.m_channel < 0)
    {
        return;
    }
    const float gain = source.volume * (source.outputGroup != nullptr ? source.outputGroup->Gain() : 1.0F);
    // Adding 0.5 rounds to the nearest step of the library's 0 to 128 range: volume 0.5 in a group
    // at -6 dB gives 0.2506 * 128 + 0.5 = 32.58, so 32. Gain above 1 is cut to full volume.
    Mix_Volume(source.m_channel, static_cast<int>(std::clamp(gain, 0.0F, 1.0F) * MIX_MAX_VOLUME + 0.5F));
}

int AudioSystem::Start(AudioSource& source)
{
    // Ends this source's earlier sound first, which also keeps it from being listed twice in
    // m_playing.
    Stop(source);
    const std::shared_ptr<AudioClip>& clip = source.clip;
    // The floor keeps the division below away from zero and negative pitches. A 3 second clip at
    // pitch 2 lasts 1.5 seconds.
    const float pitch =
        std::max(0.01F, source.pitch * (source.outputGroup != nullptr ? source.outputGroup->EffectivePitch() : 1.0F));
    source.m_system = this;
    source.m_playing = true;
    source.m_startedAt = m_now;
    // Length() waits here if the clip's samples are still being converted.
    source.m_length = clip->Length() / pitch;
    source.m_playingClip = clip;
    source.m_channel = -1;
    m_playing.push_back(&source);
    // The source is already listed, so without a device or samples it still counts as playing
    // until Step ends it.
    if (!m_open || clip->Native() == nullptr)
    {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, clip->Native(), source.loop ? -1 : 0);
    if (channel >= 0 && channel < m_channels)
    {
        source.m_channel = channel;
        m_channelOwners[static_cast<size_t>(channel)] = &source;
        ApplyVolume(source);
    }
    return channel;
}

void AudioSystem::Stop(AudioSource& source)
{
    if (source.m_channel >= 0)
    {
        // A channel that ran out may have been given to another source before this one was
        // stopped; the owner check keeps that newer sound from being cut.
        if (m_channelOwners[static_cast<size_t>(source.m_channel)] == &source)
        {
            Mix_HaltChannel(source.m_channel);
            m_channelOwners[static_cast<size_t>(source.m_channel)] = nullptr;
        }
        source.m_channel = -1;
    }
    source.m_playing = false;
    source.m_playingClip.reset();
    std::erase(m_playing, &source);
}

void AudioSystem::Forget(AudioSource& source)
{
    Stop(source);
    source.m_system = nullptr;
}

void AudioSystem::Step(float realSeconds)
{
    m_now += realSeconds;
    for (const auto& mixer : m_mixers)
    {
        // Mixers move before the volumes are applied below, so a transition is heard in the same
        // frame.
        mixer->Step(realSeconds);
    }
    for (size_t i = 0; i < m_playing.size();)
    {
        AudioSource& source = *m_playing[i];
        // Looping sources are never ended here; they play until stopped.
        if (!source.loop && m_now - source.m_startedAt >= source.m_length)
        {
            // Stop erases this entry from m_playing and the next one slides into place, so the
            // index stays.
            Stop(source);
            continue;
        }
        ApplyVolume(source);
        ++i;
    }
}

void AudioSource::Play()
{
    if (clip == nullptr)
    {
        Stop();
        return;
    }
    Manager().Services().Get<AudioSystem>().Start(*this);
}

void AudioSource::Stop()
{
    // Only Start sets m_system, so stopping a source that has never played does nothing.
    if (m_system != nullptr)
    {
        m_system->Stop(*this);
    }
}

double AudioSource::PlaybackTime() const
{
    // Follows the system's clock, which advances once per Step; for a looping source it keeps
    // growing past the clip's length.
    return m_playing && m_system != nullptr ? m_system->Now() - m_startedAt : 0.0;
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    if (m_system != nullptr)
    {
        m_system->Forget(*this);
    }
}

} // namespace Engine
