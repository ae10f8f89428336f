#pragma once
/// The one owner of the scene's sound: the global music and effects sources,
/// the five mixers, a pool of sources for queued items and the audio settings.
///
/// A second handler warns and removes its own object. The handler sets itself
/// up when it starts (its fields are filled by then), plays the loading-screen
/// music and applies the stored volumes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/MixerDescription.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Audio/AudioData.h"
#include "Platform/Preferences/IPreferences.h"

namespace EngineLib
{

class AudioSourcePool
{
public:
    static constexpr int MAX_SIZE = 16;

    AudioSourcePool(int initialSize, bool shouldResize, Engine::SceneObject& poolParent);

    /// The first source not playing; grows once it is full, unless it holds 16 or more or may not grow.
    Engine::AudioSource* GetSource();
    const std::vector<Engine::AudioSource*>& Sources() const { return _sources; }

private:
    void Add(int count);

    std::vector<Engine::AudioSource*> _sources;
    bool _shouldResize;
    Engine::SceneObject& _poolParent;
};

class AudioHandler : public Engine::Component
{
    QUARRIN_COMPONENT(AudioHandler)

public:
    static constexpr int SOURCE_POOL_SIZE = 10;
    static inline const char* const SAVED_AUDIO_PREF_KEY = "UserAudioSettings";
    static constexpr float DEFAULT_VOLUME = 0.71428573F;

    static AudioHandler* Instance();

    std::shared_ptr<AudioSettings> _audioSettings;
    std::shared_ptr<AudioItemDefinition> loadingScreenAudio;
    Engine::Handle<Engine::AudioSource> GlobalBGMSource;
    Engine::Handle<Engine::AudioSource> GlobalSFXSource;
    /// The mixers the handler makes when it is created (the five standard ones unless a template writes others);
    /// those of the standard names are the handler's mixers.
    std::vector<Engine::MixerDescription> mixers = StandardMixers();
    Engine::AudioMixer* _mainMixer = nullptr;
    Engine::AudioMixer* _combatMixer = nullptr;
    Engine::AudioMixer* _dungeonMixer = nullptr;
    Engine::AudioMixer* _globalMixer = nullptr;
    Engine::AudioMixer* _villageMixer = nullptr;
    Engine::Handle<Engine::SceneObject> _poolParent;
    Platform::IPreferences* preferences = nullptr;

    Engine::AudioSource* GetSource(std::string_view sourceId) const;
    Engine::AudioSource* TryGetPooledSource();
    Engine::AudioSource* GetPooledSourcePlayingClip(const std::shared_ptr<Engine::AudioClip>& clip) const;
    Engine::AudioMixer* GetMixerWithId(std::string_view id) const;
    /// The group an item plays through: its own, or the one it names among the handler's mixers (logged when
    /// there is none; the item then plays through the default output).
    Engine::AudioMixerGroup* OutputGroupOf(const AudioItemDefinition& item) const;
    void PlayLoadingSceneAudio();
    void LoadAudioPrefs();
    AudioSettings* Settings() const { return _audioSettings.get(); }
    const AudioSourcePool* Pool() const { return _sourcePool.get(); }

    /// The main mixer with the global, village, combat and dungeon mixers under it, their volumes, the global
    /// mixer's music and effects groups, and its "Default" and "BGM_Muted" snapshots.
    static std::vector<Engine::MixerDescription> StandardMixers();
    /// Makes `mixers` on the audio system (those that exist already are taken as they are) and takes the
    /// handler's mixers by their names.
    void CreateMixers(Engine::AudioSystem& audio);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    std::map<std::string, Engine::AudioSource*, std::less<>> _sourcesByName;
    std::map<std::string, Engine::AudioMixer*, std::less<>> _mixersByName;
    std::unique_ptr<AudioSourcePool> _sourcePool;
    bool m_duplicate = false;
};

} // namespace EngineLib
