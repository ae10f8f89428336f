#include "EngineLib/Audio/AudioHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

namespace EngineLib
{

namespace
{
Engine::Handle<AudioHandler> g_instance;
}

AudioSourcePool::AudioSourcePool(int initialSize, bool shouldResize, Engine::SceneObject& poolParent)
    : _shouldResize(shouldResize), _poolParent(poolParent)
{
    Add(std::clamp(initialSize, 1, MAX_SIZE));
}

void AudioSourcePool::Add(int count)
{
    for (int i = 0; i < count; ++i)
    {
        Engine::SceneObject& object = _poolParent.CreateChild(fmt::format("Source_{:02}", _sources.size()));
        _sources.push_back(&object.AddComponent<Engine::AudioSource>());
    }
}

Engine::AudioSource* AudioSourcePool::GetSource()
{
    for (Engine::AudioSource* source : _sources)
    {
        if (!source->IsPlaying())
        {
            return source;
        }
    }
    if (static_cast<int>(_sources.size()) >= MAX_SIZE || !_shouldResize)
    {
        return nullptr;
    }
    const size_t first = _sources.size();
    Add(std::clamp(static_cast<int>(_sources.size()), 1, MAX_SIZE));
    return _sources[first];
}

AudioHandler* AudioHandler::Instance()
{
    return g_instance.Get();
}

void AudioHandler::OnCreate()
{
    if (g_instance.Get() != nullptr && g_instance.Get() != this)
    {
        Core::Debug::LogWarning("Attempting to create more than one AudioHandler. This is not allowed.");
        m_duplicate = true;
        Manager().Destroy(Object());
        return;
    }
    g_instance = HandleAs<AudioHandler>();
}

void AudioHandler::OnDestroy()
{
    if (g_instance.Get() == this)
    {
        g_instance = {};
    }
}

void AudioHandler::CreateStandardMixers(Engine::AudioSystem& audio)
{
    using Target = Engine::AudioMixer::Target;
    Engine::AudioMixer& main = audio.CreateMixer(AudioSettings::MAIN_MIXER_ID);
    main.Expose(AudioSettings::MAIN_MIXER_MASTER_VOLUME, Target::Volume, &main.Master());
    auto sub = [&](const char* id, const char* volume) -> Engine::AudioMixer&
    {
        Engine::AudioMixerGroup& group = main.AddGroup(id);
        main.Expose(volume, Target::Volume, &group);
        Engine::AudioMixer& mixer = audio.CreateMixer(id);
        mixer.SetOutput(&group);
        return mixer;
    };
    Engine::AudioMixer& global = sub(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::MAIN_MIXER_GLOBAL_VOLUME);
    _villageMixer = &sub(AudioSettings::VILLAGE_MIXER_ID, AudioSettings::MAIN_MIXER_VILLAGE_VOLUME);
    _combatMixer = &sub(AudioSettings::COMBAT_MIXER_ID, AudioSettings::MAIN_MIXER_COMBAT_VOLUME);
    _dungeonMixer = &sub(AudioSettings::DUNGEON_MIXER_ID, AudioSettings::MAIN_MIXER_DUNGEON_VOLUME);
    // Snapshots mute the music through a group above it, so the player's own music volume stays as set.
    Engine::AudioMixerGroup& musicMute = global.AddGroup("MusicMute");
    Engine::AudioMixerGroup& music = global.AddGroup("Music", &musicMute);
    Engine::AudioMixerGroup& effects = global.AddGroup("SFX");
    global.Expose(AudioSettings::GLOBAL_MUSIC_VOLUME, Target::Volume, &music);
    global.Expose(AudioSettings::GLOBAL_SFX_VOLUME, Target::Volume, &effects);
    global.Expose(AudioSettings::GLOBAL_SFX_PITCH, Target::Pitch, &effects);
    global.Expose("BGM_Mute", Target::Volume, &musicMute);
    global.AddSnapshot("Default", {{"BGM_Mute", 0.0F}});
    global.AddSnapshot(AudioSettings::GLOBAL_SS_BGM_MUTED, {{"BGM_Mute", -80.0F}});
    _mainMixer = &main;
    _globalMixer = &global;
}

void AudioHandler::OnStart()
{
    if (m_duplicate)
    {
        return;
    }
    if (loadingScreenAudio == nullptr)
    {
        Core::Debug::LogError(
            "No LoadingScreenAudio has been assigned, check the inspector settings for the AudioHandler");
        return;
    }
    if (_mainMixer == nullptr)
    {
        Core::Debug::LogError("Failed to find the master audio mixer!");
        return;
    }
    std::vector<Engine::AudioSource*> sources;
    Object().GetComponentsInChildren<Engine::AudioSource>(sources, true);
    for (Engine::AudioSource* source : sources)
    {
        _sourcesByName.insert_or_assign(source->Object().Name(), source);
    }
    _sourcePool =
        std::make_unique<AudioSourcePool>(SOURCE_POOL_SIZE, true, _poolParent != nullptr ? *_poolParent : Object());
    _mixersByName = {{AudioSettings::MAIN_MIXER_ID, _mainMixer},
                     {AudioSettings::GLOBAL_MIXER_ID, _globalMixer},
                     {AudioSettings::COMBAT_MIXER_ID, _combatMixer},
                     {AudioSettings::DUNGEON_MIXER_ID, _dungeonMixer},
                     {AudioSettings::VILLAGE_MIXER_ID, _villageMixer}};
    if (_audioSettings != nullptr)
    {
        _audioSettings->OnEnable();
        _audioSettings->SetMixers(_mixersByName);
        _audioSettings->LoadMixerGroupSettings(_mixersByName);
    }
    PlayLoadingSceneAudio();
    LoadAudioPrefs();
}

void AudioHandler::PlayLoadingSceneAudio()
{
    if (GlobalBGMSource == nullptr || loadingScreenAudio == nullptr)
    {
        return;
    }
    GlobalBGMSource->outputGroup = OutputGroupOf(*loadingScreenAudio);
    GlobalBGMSource->clip = loadingScreenAudio->clip;
    GlobalBGMSource->loop = true;
    GlobalBGMSource->Play();
}

void AudioHandler::LoadAudioPrefs()
{
    if (_audioSettings == nullptr)
    {
        return;
    }
    float music = DEFAULT_VOLUME;
    float effects = DEFAULT_VOLUME;
    if (preferences != nullptr)
    {
        if (!preferences->GetString(SAVED_AUDIO_PREF_KEY).empty())
        {
            Core::Debug::Log("Loading Saved Audio Settings");
        }
        music = preferences->GetFloat(AudioSettings::GLOBAL_MUSIC_VOLUME, DEFAULT_VOLUME);
        effects = preferences->GetFloat(AudioSettings::GLOBAL_SFX_VOLUME, DEFAULT_VOLUME);
    }
    _audioSettings->SetValue(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::GLOBAL_MUSIC_VOLUME, music);
    _audioSettings->SetValue(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::GLOBAL_SFX_VOLUME, effects);
}

Engine::AudioSource* AudioHandler::GetSource(std::string_view sourceId) const
{
    auto found = _sourcesByName.find(sourceId);
    return found == _sourcesByName.end() ? nullptr : found->second;
}

Engine::AudioSource* AudioHandler::TryGetPooledSource()
{
    return _sourcePool != nullptr ? _sourcePool->GetSource() : nullptr;
}

Engine::AudioSource* AudioHandler::GetPooledSourcePlayingClip(const std::shared_ptr<Engine::AudioClip>& clip) const
{
    if (_sourcePool == nullptr)
    {
        return nullptr;
    }
    Engine::AudioSource* found = nullptr;
    for (Engine::AudioSource* source : _sourcePool->Sources())
    {
        if (source->clip == clip)
        {
            found = source;
        }
    }
    return found;
}

Engine::AudioMixer* AudioHandler::GetMixerWithId(std::string_view id) const
{
    auto found = _mixersByName.find(id);
    return found == _mixersByName.end() ? nullptr : found->second;
}

Engine::AudioMixerGroup* AudioHandler::OutputGroupOf(const AudioItemDefinition& item) const
{
    if (item.mixerGroup != nullptr || item.mixerGroupName.empty())
    {
        return item.mixerGroup;
    }
    const std::string_view name = item.mixerGroupName;
    const std::size_t slash = name.find('/');
    Engine::AudioMixer* mixer = GetMixerWithId(name.substr(0, slash));
    Engine::AudioMixerGroup* group = mixer == nullptr                  ? nullptr
                                     : slash == std::string_view::npos ? &mixer->Master()
                                                                       : mixer->FindGroup(name.substr(slash + 1));
    if (group == nullptr)
    {
        Core::Debug::LogErrorF("The audio item '{}' names no mixer group '{}'", item.name, name);
    }
    return group;
}

} // namespace EngineLib
