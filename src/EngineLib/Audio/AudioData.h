#pragma once
/// The audio data assets: one playable item, the library of clip categories
/// and named items, and the mixer settings with their priority names.
///
/// Volume sliders run from 0 to 1 and map to decibels as value × 50 − 40, so
/// 0 is −40 dB, 1 is +10 dB and the default 5/7 about −4.29 dB.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Content/Asset.h"
#include "EngineLib/Assets/IndirectAsset.h"

namespace EngineLib
{

class AudioItemDefinition final : public Engine::Asset
{
public:
    std::shared_ptr<Engine::AudioClip> clip;
    bool loop = false;
    Engine::AudioMixerGroup* mixerGroup = nullptr;
    /// The group by name, "Mixer/Group" ("Mixer" alone is its master), for items read from content before the
    /// mixers exist; the handler finds it when the item plays.
    std::string mixerGroupName;
    std::string priorityLevel;
    std::string_view Kind() const override { return "AudioItemDefinition"; }
};

class AudioLibrary final : public Engine::Asset
{
public:
    struct AudioCategory
    {
        std::string name;
        std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    };

    std::vector<AudioCategory> categories;
    std::vector<std::shared_ptr<IndirectAudioItemDefinition>> audioItems;

    std::string_view Kind() const override { return "AudioLibrary"; }

    /// Fills the category table; called once the asset is loaded.
    void OnLoaded();
    /// "Category/Clip": exactly two parts; none otherwise or when not found.
    std::shared_ptr<Engine::AudioClip> GetClip(std::string_view audioId) const;
    std::shared_ptr<Engine::AudioClip> GetRandomClipFromCategory(std::string_view categoryId) const;
    Core::Task<std::shared_ptr<AudioItemDefinition>> GetAudioItem(std::string_view audioItemName) const;

private:
    std::map<std::string, std::vector<std::shared_ptr<Engine::AudioClip>>, std::less<>> _clipsByCategoryName;
};

class AudioSettings final : public Engine::Asset
{
public:
    struct AudioSettingItem final : Core::Record
    {
        QUARRIN_RECORD(AudioSettingItem)

        AudioSettingItem() = default;
        AudioSettingItem(std::string key, float value) : settingKey(std::move(key)), settingValue(value) {}

        std::string settingKey;
        float settingValue = 0.0F;
    };
    struct MixerSettingItem final : Core::Record
    {
        QUARRIN_RECORD(MixerSettingItem)

        MixerSettingItem() = default;
        MixerSettingItem(std::string id, std::vector<AudioSettingItem> items)
            : mixerId(std::move(id)), settings(std::move(items))
        {
        }

        std::string mixerId;
        std::vector<AudioSettingItem> settings;
    };

    static inline const char* const MAIN_MIXER_ID = "MainMixer";
    static inline const char* const MAIN_MIXER_MASTER_VOLUME = "Master_Volume";
    static inline const char* const MAIN_MIXER_GLOBAL_VOLUME = "Global_Volume";
    static inline const char* const MAIN_MIXER_VILLAGE_VOLUME = "Village_Volume";
    static inline const char* const MAIN_MIXER_COMBAT_VOLUME = "Combat_Volume";
    static inline const char* const MAIN_MIXER_DUNGEON_VOLUME = "Dungeon_Volume";
    static inline const char* const GLOBAL_MIXER_ID = "GlobalMixer";
    static inline const char* const GLOBAL_MUSIC_VOLUME = "Ambient_Volume";
    static inline const char* const GLOBAL_SFX_VOLUME = "SFX_Volume";
    static inline const char* const GLOBAL_SFX_PITCH = "SFX_Pitch";
    static inline const char* const GLOBAL_SS_BGM_MUTED = "BGM_Muted";
    static inline const char* const VILLAGE_MIXER_ID = "VillageMixer";
    static inline const char* const COMBAT_MIXER_ID = "CombatMixer";
    static inline const char* const DUNGEON_MIXER_ID = "DungeonMixer";

    std::vector<std::string> _priorities;
    MixerSettingItem MainMixerSettings{MAIN_MIXER_ID, {}};
    MixerSettingItem VillageMixerSettings{VILLAGE_MIXER_ID, {}};
    MixerSettingItem CombatMixerSettings{COMBAT_MIXER_ID, {}};
    MixerSettingItem GlobalMixerSettings{GLOBAL_MIXER_ID, {}};
    MixerSettingItem DungeonMixerSettings{DUNGEON_MIXER_ID, {}};

    std::string_view Kind() const override { return "AudioSettings"; }

    /// Fills the table by mixer id, in the order main, village, combat, global, dungeon.
    void OnEnable();
    static float GetdBFromSliderValue(float sliderValue);
    /// Stores the value and sets the mixer parameter (volumes of the global mixer through the slider law).
    void SetValue(std::string_view mixerId, std::string_view key, float value);
    AudioSettingItem* GetAudioSetting(std::string_view mixerId, std::string_view settingName);
    /// The rank of a priority name, case ignored; −1 when absent.
    int GetPriority(std::string_view priority) const;
    /// Copies the mixers' current parameter values into the settings.
    void LoadMixerGroupSettings(const std::map<std::string, Engine::AudioMixer*, std::less<>>& mixers);
    void SetMixers(std::map<std::string, Engine::AudioMixer*, std::less<>> mixers) { m_mixers = std::move(mixers); }

private:
    std::map<std::string, MixerSettingItem*, std::less<>> audioSettingsByMixerId;
    std::map<std::string, Engine::AudioMixer*, std::less<>> m_mixers;
};

} // namespace EngineLib
