/*
 * Runs the game's audio from one shared component: it creates the mixers, keeps a pool of sources,
 * starts the loading music and applies the saved volumes. OnCreate claims the single instance and
 * builds the mixers, and OnStart then builds the name tables and the pool and connects the
 * settings. Lookups by source or mixer name and pooled sources therefore give null until OnStart
 * has succeeded. AudioSourcePool hands out idle sources and adds more when all are busy.
 */
#include "EngineLib/Audio/AudioHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Audio/AudioAssets.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(AudioHandler, "EngineLib.AudioHandler", Engine::Component,
                         QUARRIN_FIELDS(Field<&AudioHandler::_audioSettings>("_audioSettings", 0),
                                        Field<&AudioHandler::loadingScreenAudio>("loadingScreenAudio", 0),
                                        Field<&AudioHandler::GlobalBGMSource>("GlobalBGMSource", 0),
                                        Field<&AudioHandler::GlobalSFXSource>("GlobalSFXSource", 0),
                                        Field<&AudioHandler::_poolParent>("_poolParent", 0),
                                        Field<&AudioHandler::mixers>("mixers", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// Set by the first handler's OnCreate and cleared by that same handler's OnDestroy.
Engine::Handle<AudioHandler> g_instance;
}

AudioSourcePool::AudioSourcePool(int initialSize, bool shouldResize, Engine::SceneObject& poolParent)
    : _shouldResize(shouldResize), _poolParent(poolParent)
{
    // At least one source is made even for a size of zero or less, so growing always has a count
    // to start from.
    Add(std::clamp(initialSize, 1, MAX_SIZE));
}

void AudioSourcePool::Add(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The number is the pool's current size, so names run on across later growth: Source_00,
        // Source_01 and so forth. The scene objects hold the components; the pool keeps plain
        // pointers to them.
        Engine::SceneObject& object = _poolParent.CreateChild(fmt::format("Source_{:02}", _sources.size()));
        _sources.push_back(&object.AddComponent<Engine::AudioSource>());
    }
}

// A source counts as free until it plays, so asking twice without playing in between returns the
// same one. Null means that all are busy and the pool may not grow.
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
    // Growing doubles the pool: with 4 busy sources, 4 more are added and index 4, the first new
    // one, is returned.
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
        // Tells OnStart to do nothing for the object that is being destroyed.
        m_duplicate = true;
        Manager().Destroy(Object());
        return;
    }
    g_instance = HandleAs<AudioHandler>();
    // Mixers are made here rather than in OnStart, which stops with an error when the main mixer
    // is missing.
    if (auto* audio = Manager().Services().Find<Engine::AudioSystem>())
    {
        CreateMixers(*audio);
    }
}

void AudioHandler::OnDestroy()
{
    // A duplicate is destroyed too, and without this test it would clear the handle of the real
    // instance.
    if (g_instance.Get() == this)
    {
        g_instance = {};
    }
}

// Describes a main mixer with one group per sub-mixer, each with its own volume parameter, and
// four sub-mixers that feed those groups.
std::vector<Engine::MixerDescription> AudioHandler::StandardMixers()
{
    using Target = Engine::AudioMixer::Target;
    const auto parameter = [](std::string name, Target target, std::string group)
    {
        Engine::MixerParameterDescription made;
        made.name = std::move(name);
        made.target = target;
        made.group = std::move(group);
        return made;
    };
    const auto group = [](std::string name, std::string parent = {})
    {
        Engine::MixerGroupDescription made;
        made.name = std::move(name);
        made.parent = std::move(parent);
        return made;
    };
    const auto snapshot = [](std::string name, float muted)
    {
        Engine::MixerSnapshotDescription made;
        made.name = std::move(name);
        Engine::MixerSnapshotValue& value = made.values.emplace_back();
        // Must be the same name as the parameter on the MusicMute group below, as that is what the
        // snapshot drives.
        value.parameter = "BGM_Mute";
        value.value = muted;
        return made;
    };
    // Sized once and not grown afterwards, so the references taken into it stay valid.
    std::vector<Engine::MixerDescription> made(5);
    Engine::MixerDescription& main = made[0];
    main.name = AudioSettings::MAIN_MIXER_ID;
    main.parameters.push_back(parameter(AudioSettings::MAIN_MIXER_MASTER_VOLUME, Target::Volume, {}));
    // The order matters: entry i fills made[i + 1], and the code below takes made[1] to be the
    // global mixer.
    const std::pair<const char*, const char*> subs[] = {
        {AudioSettings::GLOBAL_MIXER_ID, AudioSettings::MAIN_MIXER_GLOBAL_VOLUME},
        {AudioSettings::VILLAGE_MIXER_ID, AudioSettings::MAIN_MIXER_VILLAGE_VOLUME},
        {AudioSettings::COMBAT_MIXER_ID, AudioSettings::MAIN_MIXER_COMBAT_VOLUME},
        {AudioSettings::DUNGEON_MIXER_ID, AudioSettings::MAIN_MIXER_DUNGEON_VOLUME}};
    for (std::size_t i = 0; i < std::size(subs); ++i)
    {
        main.groups.push_back(group(subs[i].first));
        main.parameters.push_back(parameter(subs[i].second, Target::Volume, subs[i].first));
        made[i + 1].name = subs[i].first;
        // For the village entry this gives "MainMixer/VillageMixer", the group added to the main
        // mixer just above.
        made[i + 1].output = std::string(AudioSettings::MAIN_MIXER_ID) + "/" + subs[i].first;
    }
    // Snapshots mute the music through a group above it, so the player's own music volume stays as set.
    Engine::MixerDescription& global = made[1];
    // Music sits under MusicMute, while SFX has no parent, so muting the music leaves the effects
    // audible.
    global.groups = {group("MusicMute"), group("Music", "MusicMute"), group("SFX")};
    global.parameters = {parameter(AudioSettings::GLOBAL_MUSIC_VOLUME, Target::Volume, "Music"),
                         parameter(AudioSettings::GLOBAL_SFX_VOLUME, Target::Volume, "SFX"),
                         parameter(AudioSettings::GLOBAL_SFX_PITCH, Target::Pitch, "SFX"),
                         parameter("BGM_Mute", Target::Volume, "MusicMute")};
    global.snapshots = {snapshot("Default", 0.0F), snapshot(AudioSettings::GLOBAL_SS_BGM_MUTED, -80.0F)};
    return made;
}

void AudioHandler::CreateMixers(Engine::AudioSystem& audio)
{
    // The qualified name is needed, because inside this method a plain CreateMixers would find the
    // member itself.
    Engine::CreateMixers(audio, mixers);
    _mainMixer = audio.FindMixer(AudioSettings::MAIN_MIXER_ID);
    _globalMixer = audio.FindMixer(AudioSettings::GLOBAL_MIXER_ID);
    _villageMixer = audio.FindMixer(AudioSettings::VILLAGE_MIXER_ID);
    _combatMixer = audio.FindMixer(AudioSettings::COMBAT_MIXER_ID);
    _dungeonMixer = audio.FindMixer(AudioSettings::DUNGEON_MIXER_ID);
}

// Each early return leaves the pool and the name tables unfilled, so later requests for a source
// or mixer get null instead of failing.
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
    // Collected before the pool exists, so pooled sources stay out of the name table even when the
    // pool's parent is this object. When two sources share an object name, the later one is kept.
    Object().GetComponentsInChildren<Engine::AudioSource>(sources, true);
    for (Engine::AudioSource* source : sources)
    {
        _sourcesByName.insert_or_assign(source->Object().Name(), source);
    }
    _sourcePool = std::make_unique<AudioSourcePool>(SOURCE_POOL_SIZE, true, _poolParent ? *_poolParent : Object());
    _mixersByName = {{AudioSettings::MAIN_MIXER_ID, _mainMixer},
                     {AudioSettings::GLOBAL_MIXER_ID, _globalMixer},
                     {AudioSettings::COMBAT_MIXER_ID, _combatMixer},
                     {AudioSettings::DUNGEON_MIXER_ID, _dungeonMixer},
                     {AudioSettings::VILLAGE_MIXER_ID, _villageMixer}};
    if (_audioSettings != nullptr)
    {
        // The order counts: the id table must exist before LoadMixerGroupSettings walks it, and
        // the mixers must be set before LoadAudioPrefs can change them.
        _audioSettings->OnEnable();
        _audioSettings->SetMixers(_mixersByName);
        _audioSettings->LoadMixerGroupSettings(_mixersByName);
    }
    // Needs _mixersByName, through which OutputGroupOf resolves a group given by name.
    PlayLoadingSceneAudio();
    // Comes after LoadMixerGroupSettings, which would otherwise overwrite the stored slider values
    // with the mixers' own.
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
    // The loading music always loops here, whatever the item's own loop flag says.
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
        // This key only decides whether the message is logged; the two volumes are read in either
        // case.
        if (!preferences->GetString(SAVED_AUDIO_PREF_KEY).empty())
        {
            Core::Debug::Log("Loading Saved Audio Settings");
        }
        music = preferences->GetFloat(AudioSettings::GLOBAL_MUSIC_VOLUME, DEFAULT_VOLUME);
        effects = preferences->GetFloat(AudioSettings::GLOBAL_SFX_VOLUME, DEFAULT_VOLUME);
    }
    // SetValue ignores unlisted keys, so the settings must hold both volumes under GlobalMixer for
    // these values to take effect.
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
        // Compares only the clip a source holds, not whether it is still playing. The loop does
        // not stop at a match, so the last one in pool order is returned.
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
    // A group set directly wins over the name. With neither, the result is null and nothing is
    // logged.
    if (item.mixerGroup != nullptr || item.mixerGroupName.empty())
    {
        return item.mixerGroup;
    }
    const std::string_view name = item.mixerGroupName;
    const std::size_t slash = name.find('/');
    // "GlobalMixer/SFX" splits at 11 into "GlobalMixer" and "SFX". Without a slash, substr takes
    // the whole name as the mixer and its master group is used.
    Engine::AudioMixer* mixer = GetMixerWithId(name.substr(0, slash));
    Engine::AudioMixerGroup* group = mixer == nullptr                  ? nullptr
                                     : slash == std::string_view::npos ? &mixer->Master()
                                                                       : mixer->FindGroup(name.substr(slash + 1));
    // Covers both an unknown mixer and an unknown group; the caller still gets null and has to
    // cope with it.
    if (group == nullptr)
    {
        Core::Debug::LogErrorF("The audio item '{}' names no mixer group '{}'", item.name, name);
    }
    return group;
}

} // namespace EngineLib
