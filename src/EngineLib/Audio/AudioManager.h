#pragma once
/// The sound service: clips and library items on the handler's sources, the
/// music cross-fade keyed on the current stage, queued items by priority on
/// the pooled sources, and the volume settings.
///
/// Queued items play at the next update in priority order (unlisted priorities
/// first) on free pooled sources; the queue is then emptied, so items beyond
/// the free sources are dropped. Everything runs on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Audio/AudioData.h"
#include "EngineLib/Presentation/AestheticData.h"

namespace EngineLib
{

class AudioHandler;

class IAudioManager
{
    QUARRIN_SYSTEM_NAME(IAudioManager, "EngineLib.IAudioManager")

public:
    using Clip = std::shared_ptr<Engine::AudioClip>;
    virtual ~IAudioManager() = default;

    virtual void Play(std::string_view mixerTarget, Clip clip) = 0;
    virtual void Play(std::string_view sourceId, std::string_view audioId) = 0;
    virtual void PlaySFX(std::string_view audioId) = 0;
    virtual void PlaySFX(Clip clip) = 0;
    virtual Core::Task<> PlayAudioItem(std::string audioItemName) = 0;
    virtual void PlayRandomPitch(std::string_view audioId, float pitchShiftRange) = 0;
    virtual void PlayRandomPitch(Clip clip, float pitchShiftRange) = 0;
    virtual void PlayMusic(std::string_view audioId) = 0;
    virtual void PlayMusic(Clip clip) = 0;
    virtual void TransitionBGM(Clip clipToPlay, float transitionTime) = 0;
    virtual void Stop() = 0;
    virtual void StopMusic() = 0;
    virtual void HandleDungeonLoaded(std::shared_ptr<AestheticData> dungeonAesthetic) = 0;
    virtual void HandleDungeonExited() = 0;
    virtual void HandleCombatStarted() = 0;
    virtual void HandleCombatEnded() = 0;
    virtual void UpdateAudioSetting(std::string_view mixer, std::string_view setting, float value) = 0;
    virtual Clip GetRandomClip(std::string_view categoryName) = 0;
};

class AudioManager final : public IAudioManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AudioManager, "EngineLib.AudioManager")

    static constexpr float DEFAULT_TRANSITION_TIME = 1.5F;
    static inline const char* const AUDIO_LIBRARY_ADDRESS = "audiolibrary";
    static inline const char* const VILLAGE_STAGE_NAME = "VillageStage";
    static inline const char* const COMBAT_STAGE_NAME = "CombatStage";
    static inline const char* const DUNGEON_STAGE_NAME = "DungeonStage";

    /// Subscribes a listener to the names of the stages that come on top; set by the game, whose stage manager
    /// lives above this layer. The start makes the subscription once the audio handler is there.
    using StageChangeSource = std::function<Core::Subscription(std::function<void(std::string_view stageName)>)>;

    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    IAssetCatalogManager* m_assetCatalog = nullptr;
    StageChangeSource stageChanges;

    void Play(std::string_view mixerTarget, Clip clip) override;
    void Play(std::string_view sourceId, std::string_view audioId) override;
    void PlaySFX(std::string_view audioId) override;
    void PlaySFX(Clip clip) override;
    Core::Task<> PlayAudioItem(std::string audioItemName) override;
    void PlayRandomPitch(std::string_view audioId, float pitchShiftRange) override;
    void PlayRandomPitch(Clip clip, float pitchShiftRange) override;
    void PlayMusic(std::string_view audioId) override;
    void PlayMusic(Clip clip) override;
    void TransitionBGM(Clip clipToPlay, float transitionTime) override;
    void Stop() override;
    void StopMusic() override;
    void HandleDungeonLoaded(std::shared_ptr<AestheticData> dungeonAesthetic) override;
    void HandleDungeonExited() override {}
    void HandleCombatStarted() override {}
    void HandleCombatEnded() override {}
    void UpdateAudioSetting(std::string_view mixer, std::string_view setting, float value) override;
    Clip GetRandomClip(std::string_view categoryName) override;

    /// Queues an item for the pooled sources.
    void Play(std::shared_ptr<AudioItemDefinition> audioItemDef);
    void Stop(const std::shared_ptr<AudioItemDefinition>& audioItem);
    void FadeOutBGM(float fadeTime);
    void TransitionToVillageBGM();
    void TransitionToDungeonBGM();
    /// What the stage manager tells when the top stage changes.
    void OnStageChanged(std::string_view stageName);

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    std::shared_ptr<Core::Dependency::JobExecutionState> LoadAudioAssets();
    void StopSystem(Core::ResetSettings reset);

    void SetLibrary(std::shared_ptr<AudioLibrary> library) { _audioLibrary = std::move(library); }
    size_t QueuedCount() const { return _playRequestQueue.size(); }
    /// The look of the dungeon loaded last, which names the music of the dungeon stage.
    const std::shared_ptr<AestheticData>& CurrentDungeonAesthetic() const { return _currentDungeonAestheticData; }

private:
    void PlayQueued();
    float GlobalSetting(std::string_view key);

    AudioHandler* _audioHandler = nullptr;
    std::shared_ptr<AudioLibrary> _audioLibrary;
    std::shared_ptr<AestheticData> _currentDungeonAestheticData;
    std::vector<std::shared_ptr<AudioItemDefinition>> _playRequestQueue;
    Core::Subscription m_update;
    Core::Subscription m_stageChanged;
};

/// Plays an item when enabled (when asked to) and stops it when disabled.
class AudioTrigger : public Engine::Component
{
    QUARRIN_COMPONENT(AudioTrigger)

public:
    std::shared_ptr<AudioItemDefinition> audioItem;
    bool playOnEnable = false;
    AudioManager* _audioManager = nullptr;

    void PlayAudio();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace EngineLib
