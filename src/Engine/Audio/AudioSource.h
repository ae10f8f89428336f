#pragma once
/// Plays one clip at a time through a mixer group.
///
/// Playing a new clip cuts the one before. A looping source plays until stopped;
/// any other ends after its clip's length, scaled by pitch.

#include <memory>

#include "Engine/Scene/Component.h"

namespace Engine
{

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component
{
    QUARRIN_COMPONENT(AudioSource)

public:
    std::shared_ptr<AudioClip> clip;
    AudioMixerGroup* outputGroup = nullptr;
    bool loop = false;
    float volume = 1.0F;
    float pitch = 1.0F;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    /// Seconds since the current clip started.
    double PlaybackTime() const;

protected:
    void OnDestroy() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* m_system = nullptr;
    bool m_playing = false;
    int m_channel = -1;
    double m_startedAt = 0.0;
    double m_length = 0.0;
    std::shared_ptr<AudioClip> m_playingClip;
    std::shared_ptr<AudioClip> m_pitched;
};

} // namespace Engine
