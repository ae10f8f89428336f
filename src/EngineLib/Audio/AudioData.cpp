/*
 * Answers lookups of clips, items, mixer settings and priorities, and passes changed settings on
 * to the live mixers. AudioLibrary searches a table by category that OnLoaded fills, and
 * AudioSettings searches a table by mixer id that OnEnable fills, so these two must run before the
 * lookups. SetValue also needs SetMixers to have been called for a value to reach a mixer; until
 * then it is only stored.
 */
#include "EngineLib/Audio/AudioData.h"

#include <algorithm>
#include <cctype>

#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/PresentationRandom.h"

namespace EngineLib
{

// The table holds its own copies of the clip lists, so a later change to categories is not seen
// until this runs again.
void AudioLibrary::OnLoaded()
{
    _clipsByCategoryName.clear();
    for (const AudioCategory& category : categories)
    {
        // When two categories share a name, the later one replaces the earlier; their clips are
        // not merged.
        _clipsByCategoryName.insert_or_assign(category.name, category.clips);
    }
}

std::shared_ptr<Engine::AudioClip> AudioLibrary::GetClip(std::string_view audioId) const
{
    // For "UI/click" the slash is at 2, so the category is "UI" and the clip name starts at 3. A
    // second slash, as in "UI/a/b", is refused.
    const size_t slash = audioId.find('/');
    if (slash == std::string_view::npos || audioId.find('/', slash + 1) != std::string_view::npos)
    {
        return nullptr;
    }
    auto category = _clipsByCategoryName.find(audioId.substr(0, slash));
    if (category == _clipsByCategoryName.end())
    {
        return nullptr;
    }
    const std::string_view clipName = audioId.substr(slash + 1);
    for (const auto& clip : category->second)
    {
        if (clip != nullptr && clip->Name() == clipName)
        {
            return clip;
        }
    }
    return nullptr;
}

std::shared_ptr<Engine::AudioClip> AudioLibrary::GetRandomClipFromCategory(std::string_view categoryId) const
{
    auto category = _clipsByCategoryName.find(categoryId);
    // An empty category must stop here, as there would be no index to draw.
    if (category == _clipsByCategoryName.end() || category->second.empty())
    {
        return nullptr;
    }
    const int index = Engine::PresentationRandom::Range(0, static_cast<int>(category->second.size()));
    return category->second[static_cast<size_t>(index)];
}

Core::Task<std::shared_ptr<AudioItemDefinition>> AudioLibrary::GetAudioItem(std::string_view audioItemName) const
{
    for (const auto& item : audioItems)
    {
        if (item != nullptr && item->assetName() == audioItemName)
        {
            // Only the first item with this name is loaded. When none matches, the caller gets a
            // finished task holding null, so it can await either way.
            return Detail::Downcast<AudioItemDefinition>(item->LoadAnyAsync());
        }
    }
    return Core::Tasks::FromResult(std::shared_ptr<AudioItemDefinition>());
}

void AudioSettings::OnEnable()
{
    audioSettingsByMixerId.clear();
    for (MixerSettingItem* item :
         {&MainMixerSettings, &VillageMixerSettings, &CombatMixerSettings, &GlobalMixerSettings, &DungeonMixerSettings})
    {
        // Keeps pointers to this object's own members, so the table must be rebuilt if a mixerId
        // changes.
        audioSettingsByMixerId.insert_or_assign(item->mixerId, item);
    }
}

float AudioSettings::GetdBFromSliderValue(float sliderValue)
{
    // A slider at 0.8 gives 80 × 0.5 − 40 = 0 dB. The input is not clamped here.
    return sliderValue * 100.0F * 0.5F - 40.0F;
}

// The result points into the settings vector and is invalid once that list is replaced or grows.
AudioSettings::AudioSettingItem* AudioSettings::GetAudioSetting(std::string_view mixerId, std::string_view settingName)
{
    auto mixer = audioSettingsByMixerId.find(mixerId);
    if (mixer == audioSettingsByMixerId.end())
    {
        return nullptr;
    }
    for (AudioSettingItem& item : mixer->second->settings)
    {
        if (item.settingKey == settingName)
        {
            return &item;
        }
    }
    return nullptr;
}

void AudioSettings::SetValue(std::string_view mixerId, std::string_view key, float value)
{
    AudioSettingItem* setting = GetAudioSetting(mixerId, key);
    if (setting == nullptr)
    {
        // Settings that are not listed are ignored entirely, so the mixer is not touched either.
        return;
    }
    setting->settingValue = value;
    auto mixer = m_mixers.find(mixerId);
    if (mixer == m_mixers.end() || mixer->second == nullptr)
    {
        return;
    }
    // The stored value stays in slider units, and only the mixer receives decibels. Other keys,
    // such as the pitch, go through unchanged.
    const bool slider = mixerId == GLOBAL_MIXER_ID && (key == GLOBAL_MUSIC_VOLUME || key == GLOBAL_SFX_VOLUME);
    mixer->second->SetFloat(key, slider ? GetdBFromSliderValue(value) : value);
}

int AudioSettings::GetPriority(std::string_view priority) const
{
    auto same = [](std::string_view a, std::string_view b)
    {
        // Comparing the sizes first keeps std::equal inside both strings. The casts are needed
        // because tolower is undefined for negative char values.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](char x, char y)
                                                  {
                                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                                             std::tolower(static_cast<unsigned char>(y));
                                                  });
    };
    for (size_t i = 0; i < _priorities.size(); ++i)
    {
        if (same(_priorities[i], priority))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Overwrites only settings whose key the mixer has. Values come in the mixer's own units, so a
// volume arrives in decibels, not as a slider position.
void AudioSettings::LoadMixerGroupSettings(const std::map<std::string, Engine::AudioMixer*, std::less<>>& mixers)
{
    for (auto& [id, item] : audioSettingsByMixerId)
    {
        auto mixer = mixers.find(id);
        if (mixer == mixers.end() || mixer->second == nullptr)
        {
            continue;
        }
        for (AudioSettingItem& setting : item->settings)
        {
            if (std::optional<float> value = mixer->second->GetFloat(setting.settingKey))
            {
                setting.settingValue = *value;
            }
        }
    }
}

} // namespace EngineLib
