#pragma once
/// The sound device and the sources playing on it.
///
/// Without a device (none present, or it refused to open) everything works in
/// silence: sources still play for their clip's length, so game logic that
/// waits on sound behaves the same. Playback time is measured on the frame
/// loop's real clock, never on the device's, so tests are repeatable.

#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Frame/FrameClock.h"

namespace Engine
{

class AudioSource;

class AudioSystem
{
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool HasDevice() const { return m_open; }

    /// Mixers live here for the life of the program; sources name their groups.
    AudioMixer& CreateMixer(std::string name);
    AudioMixer* FindMixer(std::string_view name) const;

    /// Advances mixer transitions and playback by the frame's real step.
    void Step(float realSeconds);
    double Now() const { return m_now; }

    // Used by AudioSource.
    int Start(AudioSource& source);
    void Stop(AudioSource& source);
    void Forget(AudioSource& source);

private:
    void ApplyVolume(AudioSource& source) const;

    bool m_open = false;
    int m_channels = 0;
    double m_now = 0.0;
    std::vector<std::unique_ptr<AudioMixer>> m_mixers;
    std::vector<AudioSource*> m_playing;
    std::vector<AudioSource*> m_channelOwners;
};

} // namespace Engine
