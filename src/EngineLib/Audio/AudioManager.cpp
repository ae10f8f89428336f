/*
 * Turns requests to play, stop, fade and set volumes into changes on the sources, mixers and
 * settings held by the AudioHandler, which the playing methods look up afresh on each call and do
 * without when it is null. Requests by audio id go through _audioLibrary first and do nothing
 * until a library has been loaded or set. Timed work such as cross-fades, delayed stops and pitch
 * resets runs as routines on the handler. Item definitions take another path: they wait in
 * _playRequestQueue until the update subscription made by StartSystem calls PlayQueued.
 * AudioTrigger feeds that queue from scene objects.
 */
#include "EngineLib/Audio/AudioManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/FrameRoutine.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Audio/AudioAssets.h"
#include "EngineLib/Audio/AudioHandler.h"
#include "EngineLib/Coroutines/Coroutines.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(AudioTrigger, "EngineLib.AudioTrigger", Engine::Component,
                         QUARRIN_FIELDS(Field<&AudioTrigger::audioItem>("audioItem", 0),
                                        Field<&AudioTrigger::playOnEnable>("playOnEnable", 0)),
                         QUARRIN_OPERATIONS(Operation<&AudioTrigger::PlayAudio>("PlayAudio")))

namespace
{
/// Runs a routine on the handler, so that a fade dies with the sound it changes.
void OnHandler(AudioHandler* handler, Engine::Routine routine)
{
    // With no handler, or one that is inactive in the hierarchy, the routine is dropped here and
    // not kept for later.
    if (handler != nullptr && handler->Object().ActiveInHierarchy())
    {
        handler->StartRoutine(std::move(routine));
    }
}

Engine::Routine StopAfter(Engine::AudioSource* source, double seconds)
{
    co_yield Engine::Waits::Seconds{seconds, false};
    source->Stop();
}

// The settings pointer is raw and belongs to the handler, so the handler must keep the same
// settings object until the two frames have passed.
Engine::Routine ResetPitchAfterTwoFrames(AudioSettings* settings, float value)
{
    co_yield Engine::Waits::NextFrame{};
    co_yield Engine::Waits::NextFrame{};
    settings->SetValue(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::GLOBAL_SFX_PITCH, value);
}

Engine::Routine CrossFade(AudioHandler* handler, std::shared_ptr<Engine::AudioClip> clip, float time)
{
    // Half the time goes to fading out and half to fading in: 1.5 seconds gives 0.75 down to the
    // muted snapshot, the clip change, then 0.75 back up.
    const float half = time * 0.5F;
    Engine::AudioMixer* global = handler->GetMixerWithId(AudioSettings::GLOBAL_MIXER_ID);
    if (global != nullptr)
    {
        global->TransitionTo(AudioSettings::GLOBAL_SS_BGM_MUTED, half);
    }
    co_yield Engine::Waits::Seconds{half, false};
    // The clip is changed only after the first wait, when the fade to the muted snapshot has had
    // its time, so the cut between two pieces is not heard. The handle is read after the wait
    // because the source may have gone in the meantime.
    if (Engine::AudioSource* music = handler->GlobalBGMSource.Get())
    {
        music->clip = clip;
        music->loop = true;
        music->Play();
    }
    // The way back does not depend on the music source: even when that is gone, the mixer must
    // leave the muted snapshot.
    if (global != nullptr)
    {
        global->TransitionTo("Default", half);
    }
    co_yield Engine::Waits::Seconds{half, false};
    co_yield Engine::Waits::NextFrame{};
}
} // namespace

void AudioManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&AudioManager::m_behaviourUtility);
    description.Inject(&AudioManager::m_assetCatalog);
    description.Start("StartSystem", &AudioManager::StartSystem, {.jobName = "AudioManager.StartSystem"});
    // Non-blocking, because sounds may come late: the methods that need the library check it for
    // null and stay silent until it is there.
    description.Start("LoadAudioAssets", &AudioManager::LoadAudioAssets,
                      {.jobName = "AudioManager.LoadAudioAssets", .flags = Core::Dependency::NonBlocking});
    description.Stop("StopSystem", &AudioManager::StopSystem);
}

void AudioManager::Play(std::string_view mixerTarget, Clip clip)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || clip == nullptr)
    {
        return;
    }
    Engine::AudioMixer* mixer = handler->GetMixerWithId(mixerTarget);
    // The mixer is looked up first, so an unknown mixer id never takes a source from the pool. A
    // null source below therefore means either an unknown mixer or no source to be had.
    Engine::AudioSource* source = mixer != nullptr ? handler->TryGetPooledSource() : nullptr;
    if (source == nullptr)
    {
        return;
    }
    // The output group and the loop flag are set on every use, since a pooled source still carries
    // the values of the sound it played before.
    source->outputGroup = &mixer->Master();
    source->clip = clip;
    source->loop = false;
    source->Play();
    OnHandler(handler, StopAfter(source, clip->Length()));
}

// Plays a library clip on a source the handler knows by name. The loop flag is not touched, so the
// sound loops or not as that source is already set up.
void AudioManager::Play(std::string_view sourceId, std::string_view audioId)
{
    AudioHandler* handler = AudioHandler::Instance();
    Engine::AudioSource* source = handler != nullptr ? handler->GetSource(sourceId) : nullptr;
    Clip clip = _audioLibrary != nullptr ? _audioLibrary->GetClip(audioId) : nullptr;
    if (source == nullptr || clip == nullptr)
    {
        return;
    }
    source->clip = clip;
    source->Play();
}

void AudioManager::PlaySFX(std::string_view audioId)
{
    if (Clip clip = _audioLibrary != nullptr ? _audioLibrary->GetClip(audioId) : nullptr)
    {
        PlaySFX(clip);
    }
}

// All effects played this way share the one global source, so a new effect replaces the clip of
// the one before. Sounds that must overlap belong on the pooled sources.
void AudioManager::PlaySFX(Clip clip)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || handler->GlobalSFXSource == nullptr || clip == nullptr)
    {
        return;
    }
    handler->GlobalSFXSource->clip = std::move(clip);
    handler->GlobalSFXSource->loop = false;
    handler->GlobalSFXSource->Play();
}

// The name is taken by value because the coroutine can outlive the caller's string while it waits
// for the library. Only the item's clip is used: its loop flag, priority and output group have no
// effect on this path.
Core::Task<> AudioManager::PlayAudioItem(std::string audioItemName)
{
    if (_audioLibrary == nullptr)
    {
        co_return;
    }
    std::shared_ptr<AudioItemDefinition> item = co_await _audioLibrary->GetAudioItem(audioItemName);
    if (item != nullptr && item->clip != nullptr)
    {
        PlaySFX(item->clip);
    }
}

float AudioManager::GlobalSetting(std::string_view key)
{
    AudioHandler* handler = AudioHandler::Instance();
    AudioSettings* settings = handler != nullptr ? handler->Settings() : nullptr;
    AudioSettings::AudioSettingItem* item =
        settings != nullptr ? settings->GetAudioSetting(AudioSettings::GLOBAL_MIXER_ID, key) : nullptr;
    // A missing handler, settings object or entry reads as 1, which keeps callers free of null
    // checks.
    return item != nullptr ? item->settingValue : 1.0F;
}

void AudioManager::PlayRandomPitch(std::string_view audioId, float pitchShiftRange)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || handler->Settings() == nullptr)
    {
        return;
    }
    // The present pitch is read before the shift so that it can be put back. With a pitch of 1.0
    // and a range of 0.1, the effect starts at a pitch between 0.9 and 1.1, and 1.0 is restored
    // two frames later.
    const float before = GlobalSetting(AudioSettings::GLOBAL_SFX_PITCH);
    handler->Settings()->SetValue(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::GLOBAL_SFX_PITCH,
                                  before + Engine::PresentationRandom::Range(-pitchShiftRange, pitchShiftRange));
    PlaySFX(audioId);
    OnHandler(handler, ResetPitchAfterTwoFrames(handler->Settings(), before));
}

void AudioManager::PlayRandomPitch(Clip clip, float pitchShiftRange)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || handler->Settings() == nullptr)
    {
        return;
    }
    const float before = GlobalSetting(AudioSettings::GLOBAL_SFX_PITCH);
    handler->Settings()->SetValue(AudioSettings::GLOBAL_MIXER_ID, AudioSettings::GLOBAL_SFX_PITCH,
                                  before + Engine::PresentationRandom::Range(-pitchShiftRange, pitchShiftRange));
    PlaySFX(std::move(clip));
    OnHandler(handler, ResetPitchAfterTwoFrames(handler->Settings(), 1.0F));
}

void AudioManager::PlayMusic(std::string_view audioId)
{
    if (Clip clip = _audioLibrary != nullptr ? _audioLibrary->GetClip(audioId) : nullptr)
    {
        PlayMusic(clip);
    }
}

void AudioManager::PlayMusic(Clip clip)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || handler->GlobalBGMSource == nullptr)
    {
        return;
    }
    handler->GlobalBGMSource->clip = std::move(clip);
    handler->GlobalBGMSource->loop = true;
    handler->GlobalBGMSource->Play();
}

// Returns at once; the clip changes halfway through the transition time, in a routine on the
// handler.
void AudioManager::TransitionBGM(Clip clipToPlay, float transitionTime)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr)
    {
        return;
    }
    OnHandler(handler, CrossFade(handler, std::move(clipToPlay), transitionTime));
}

// Only the global effects source stops; the music and the pooled sources play on.
void AudioManager::Stop()
{
    if (AudioHandler* handler = AudioHandler::Instance(); handler != nullptr && handler->GlobalSFXSource != nullptr)
    {
        handler->GlobalSFXSource->Stop();
    }
}

void AudioManager::StopMusic()
{
    if (AudioHandler* handler = AudioHandler::Instance(); handler != nullptr && handler->GlobalBGMSource != nullptr)
    {
        handler->GlobalBGMSource->Stop();
    }
}

// Moves the global mixer to its muted snapshot but does not stop the music source, which plays on
// unheard. Within this class it is CrossFade that brings the mixer back to "Default".
void AudioManager::FadeOutBGM(float fadeTime)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (Engine::AudioMixer* global =
            handler != nullptr ? handler->GetMixerWithId(AudioSettings::GLOBAL_MIXER_ID) : nullptr)
    {
        global->TransitionTo(AudioSettings::GLOBAL_SS_BGM_MUTED, fadeTime);
    }
}

void AudioManager::TransitionToVillageBGM()
{
    Clip clip = GetRandomClip("VillageStage_BGM");
    if (clip == nullptr)
    {
        Core::Debug::LogError("Cannot make a valid transition, clip is missing");
        return;
    }
    TransitionBGM(clip, DEFAULT_TRANSITION_TIME);
}

// The aesthetic is kept as well as used at once, so that OnStageChanged can start the same music
// again when the dungeon stage comes back on top.
void AudioManager::HandleDungeonLoaded(std::shared_ptr<AestheticData> dungeonAesthetic)
{
    _currentDungeonAestheticData = std::move(dungeonAesthetic);
    TransitionToDungeonBGM();
}

// With no dungeon loaded yet, or an aesthetic without an "AudioDefinition" value, the current
// music simply goes on.
void AudioManager::TransitionToDungeonBGM()
{
    if (_currentDungeonAestheticData == nullptr)
    {
        return;
    }
    auto reference =
        _currentDungeonAestheticData->GetValue<std::shared_ptr<IndirectAudioItemDefinition>>("AudioDefinition");
    if (reference == nullptr)
    {
        return;
    }
    // The lambda takes the manager and the load as parameters and captures nothing: parameters are
    // copied into the coroutine's frame, while captures would die with the lambda when this method
    // returns, before the load may be done.
    auto play = [](AudioManager* self, Core::Task<std::shared_ptr<Engine::Asset>> load) -> Core::Task<>
    {
        auto item = std::dynamic_pointer_cast<AudioItemDefinition>(co_await load);
        if (item != nullptr)
        {
            self->TransitionBGM(item->clip, DEFAULT_TRANSITION_TIME);
        }
    };
    play(this, reference->LoadAnyAsync()).Detach();
}

// Stage names other than the three compared here leave the music as it is.
void AudioManager::OnStageChanged(std::string_view stageName)
{
    if (stageName == VILLAGE_STAGE_NAME)
    {
        TransitionBGM(GetRandomClip("VillageStage_BGM"), DEFAULT_TRANSITION_TIME);
    }
    else if (stageName == COMBAT_STAGE_NAME)
    {
        TransitionBGM(GetRandomClip("CombatStage_BGM"), DEFAULT_TRANSITION_TIME);
    }
    else if (stageName == DUNGEON_STAGE_NAME)
    {
        TransitionToDungeonBGM();
    }
}

void AudioManager::UpdateAudioSetting(std::string_view mixer, std::string_view setting, float value)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler != nullptr && handler->Settings() != nullptr)
    {
        handler->Settings()->SetValue(mixer, setting, value);
    }
}

IAudioManager::Clip AudioManager::GetRandomClip(std::string_view categoryName)
{
    if (_audioLibrary == nullptr)
    {
        return nullptr;
    }
    if (categoryName.empty())
    {
        Core::Debug::LogError("Category name invalid");
        return nullptr;
    }
    // The first category of that name decides: if it has no clips the result is null, even if a
    // later category has the same name.
    for (const AudioLibrary::AudioCategory& category : _audioLibrary->categories)
    {
        if (category.name == categoryName)
        {
            if (category.clips.empty())
            {
                return nullptr;
            }
            // The integer range has to leave out its upper bound for the index to be valid: with 3
            // clips the call is Range(0, 3) and the result must be 0, 1 or 2.
            return category.clips[static_cast<size_t>(
                Engine::PresentationRandom::Range(0, static_cast<int>(category.clips.size())))];
        }
    }
    return nullptr;
}

void AudioManager::Play(std::shared_ptr<AudioItemDefinition> audioItemDef)
{
    AudioHandler* handler = AudioHandler::Instance();
    AudioSettings* settings = handler != nullptr ? handler->Settings() : nullptr;
    // A lower rank plays earlier. Without settings every item ranks -1, so the queue keeps the
    // order of arrival.
    auto rank = [settings](const std::shared_ptr<AudioItemDefinition>& item)
    { return settings != nullptr && item != nullptr ? settings->GetPriority(item->priorityLevel) : -1; };
    // Kept in rank order as it fills: a new item goes after those of its own rank.
    const int own = rank(audioItemDef);
    // Finds the first queued item of a higher rank and inserts before it. With ranks 0, 1, 1, 2
    // waiting, a new item of rank 1 goes in just before the 2; if none ranks higher, it goes to
    // the end.
    auto at = std::find_if(_playRequestQueue.begin(), _playRequestQueue.end(),
                           [&](const auto& queued) { return rank(queued) > own; });
    _playRequestQueue.insert(at, std::move(audioItemDef));
}

void AudioManager::PlayQueued()
{
    if (_playRequestQueue.empty())
    {
        return;
    }
    if (AudioHandler* handler = AudioHandler::Instance())
    {
        for (const auto& item : _playRequestQueue)
        {
            if (item == nullptr)
            {
                continue;
            }
            Engine::AudioSource* source = handler->TryGetPooledSource();
            if (source == nullptr)
            {
                // The queue is in rank order, so the items left without a source are those that
                // rank last. With 5 items and 3 sources to be had, the first three play and the
                // clear below drops the other two.
                break;
            }
            source->loop = item->loop;
            source->clip = item->clip;
            source->outputGroup = handler->OutputGroupOf(*item);
            // Has to happen before the next pass: the pool chooses by which sources are not
            // playing, so a source not yet started could be handed out twice.
            source->Play();
        }
    }
    // Runs even when there is no handler, so requests do not pile up and all sound at once when
    // one appears.
    _playRequestQueue.clear();
}

// The source is found by its clip and not by the item, so two items that share a clip cannot be
// told apart here. One call stops at most one source.
void AudioManager::Stop(const std::shared_ptr<AudioItemDefinition>& audioItem)
{
    AudioHandler* handler = AudioHandler::Instance();
    if (handler == nullptr || audioItem == nullptr)
    {
        return;
    }
    if (Engine::AudioSource* source = handler->GetPooledSourcePlayingClip(audioItem->clip))
    {
        source->Stop();
    }
}

std::shared_ptr<Core::Dependency::JobExecutionState> AudioManager::StartSystem()
{
    auto state = std::make_shared<Core::Dependency::JobExecutionState>();
    if (m_behaviourUtility == nullptr)
    {
        state->Finish();
        return state;
    }
    // Waits frame by frame for a handler to exist before subscribing to anything. The manager and
    // the job are parameters, not captures, because the routine goes on after this method and its
    // lambda are gone.
    auto hookUp = [](AudioManager* self, std::shared_ptr<Core::Dependency::JobExecutionState> job) -> Engine::Routine
    {
        const Core::Dependency::JobStateArea area(job);
        while (AudioHandler::Instance() == nullptr)
        {
            co_yield Engine::Waits::NextFrame{};
        }
        self->_audioHandler = AudioHandler::Instance();
        // Read once, when the handler is found: a stage source set later than that is not picked
        // up.
        if (self->stageChanges)
        {
            self->m_stageChanged =
                self->stageChanges([self](std::string_view stageName) { self->OnStageChanged(stageName); });
        }
        // Meant for requests made while no handler existed: what is still waiting when this
        // callback runs is dropped.
        self->m_behaviourUtility->RunOnEndOfFrame([self] { self->_playRequestQueue.clear(); });
        self->m_update = self->m_behaviourUtility->SubscribeUpdate([self] { self->PlayQueued(); });
    };
    m_behaviourUtility->StartCoroutineEx(std::make_shared<Core::FrameRoutine>(hookUp(this, state)));
    return state;
}

std::shared_ptr<Core::Dependency::JobExecutionState> AudioManager::LoadAudioAssets()
{
    if (m_assetCatalog != nullptr)
    {
        std::shared_ptr<Engine::LoadOperation> operation = m_assetCatalog->LoadAsyncOperation(AUDIO_LIBRARY_ADDRESS);
        operation->OnCompleted(
            [this](Engine::LoadOperation& done)
            {
                // A failed load or an asset of another type casts to null and leaves the present
                // library in place. OnLoaded runs before the library is published, so lookups
                // never see it half prepared.
                if (auto library = std::dynamic_pointer_cast<AudioLibrary>(done.Result()))
                {
                    library->OnLoaded();
                    _audioLibrary = library;
                }
            });
    }
    // Reports completion straight away without waiting for the load, so a finished job does not
    // mean that the library is there.
    return Core::Dependency::JobExecutionState::Completed();
}

// Both subscriptions call back through a raw pointer to this manager, so they must end before it
// does. The library, the queue and the dungeon aesthetic are kept.
void AudioManager::StopSystem(Core::ResetSettings /*reset*/)
{
    m_update.Reset();
    m_stageChanged.Reset();
}

void AudioTrigger::OnEnable()
{
    if (_audioManager == nullptr)
    {
        auto manager = Core::Systems::GameSystems::Get<IAudioManager>();
        // The cast is needed because queueing an item definition is offered by AudioManager and
        // not by the interface. The result is cached; if it is null, the next enable tries again.
        _audioManager = dynamic_cast<AudioManager*>(manager.get());
    }
    if (playOnEnable)
    {
        PlayAudio();
    }
}

void AudioTrigger::PlayAudio()
{
    if (audioItem != nullptr && _audioManager != nullptr)
    {
        _audioManager->Play(audioItem);
    }
}

void AudioTrigger::OnDisable()
{
    if (audioItem != nullptr && _audioManager != nullptr)
    {
        _audioManager->Stop(audioItem);
    }
}

} // namespace EngineLib
