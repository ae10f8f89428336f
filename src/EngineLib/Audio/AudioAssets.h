#pragma once
/// The audio data assets as content: XML documents read through field tables,
/// with the clips they name loaded with them.
///
///     <AudioLibrary>
///       <category name="VillageStage_BGM"><clip>audio/village_day</clip><clip>audio/village_night</clip></category>
///       <item file="Assets/AssetCatalog/Audio/CraftingComplete.asset"/>
///     </AudioLibrary>
///
///     <AudioSettings>
///       <priority>High</priority><priority>Low</priority>
///       <mixer id="GlobalMixer"><setting key="Ambient_Volume" value="0"/><setting key="SFX_Pitch" value="1"/></mixer>
///     </AudioSettings>
///
///     <AudioItemDefinition clip="audio/craft_done" loop="false" mixerGroup="GlobalMixer/SFX" priorityLevel="High"/>
///
/// Catalog kinds "AudioLibrary", "AudioSettings" and "AudioItemDefinition".
/// A clip that cannot be loaded is logged and left out; the rest of the
/// document stands. Component fields of type
/// `std::shared_ptr<AudioItemDefinition>` are set by templates from an address.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "EngineLib/Audio/AudioData.h"

namespace Engine
{
class ContentCatalog;
}

namespace EngineLib
{

using AudioFetch = std::function<std::shared_ptr<Engine::Asset>(std::string_view address)>;

struct AudioCategoryEntry final : Core::Record
{
    QUARRIN_RECORD(AudioCategoryEntry)

    std::string name;
    /// Clip addresses.
    std::vector<std::string> clips;
};

struct AudioItemEntry final : Core::Record
{
    QUARRIN_RECORD(AudioItemEntry)

    /// The item's file path in the content project, and its name inside the file when it holds several.
    std::string file;
    std::string subAsset;
};

struct AudioLibraryDocument final : Core::Record
{
    QUARRIN_RECORD(AudioLibraryDocument)

    std::vector<AudioCategoryEntry> categories;
    std::vector<AudioItemEntry> items;
};

struct AudioSettingsDocument final : Core::Record
{
    QUARRIN_RECORD(AudioSettingsDocument)

    std::vector<std::string> priorities;
    std::vector<AudioSettings::MixerSettingItem> mixers;
};

struct AudioItemDocument final : Core::Record
{
    QUARRIN_RECORD(AudioItemDocument)

    std::string clip;
    bool loop = false;
    std::string mixerGroup;
    std::string priorityLevel;
};

/// Each reads one document (an XmlReadError names the file and line) and loads the clips it names.
std::shared_ptr<AudioLibrary> ReadAudioLibrary(std::string_view text, std::string_view sourceName,
                                               const AudioFetch& fetch);
/// A mixer the settings do not know is logged and left out.
std::shared_ptr<AudioSettings> ReadAudioSettings(std::string_view text, std::string_view sourceName);
std::shared_ptr<AudioItemDefinition> ReadAudioItem(std::string_view text, std::string_view sourceName,
                                                   const AudioFetch& fetch);

/// Lets the catalog read the three kinds.
void ServeAudioAssets(Engine::ContentCatalog& catalog);

} // namespace EngineLib

template <>
struct Engine::AssetKind<EngineLib::AudioItemDefinition>
{
    static constexpr std::string_view NAME = "audio item";
    static std::shared_ptr<EngineLib::AudioItemDefinition> From(const std::shared_ptr<Asset>& asset)
    {
        return std::dynamic_pointer_cast<EngineLib::AudioItemDefinition>(asset);
    }
};

template <>
struct Engine::AssetKind<EngineLib::AudioSettings>
{
    static constexpr std::string_view NAME = "audio settings";
    static std::shared_ptr<EngineLib::AudioSettings> From(const std::shared_ptr<Asset>& asset)
    {
        return std::dynamic_pointer_cast<EngineLib::AudioSettings>(asset);
    }
};
