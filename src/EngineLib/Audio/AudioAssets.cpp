/*
 * Turns XML documents into audio libraries, mixer settings and audio items, and registers a
 * catalog reader for each kind. Each read goes in two steps: the field tables fill a plain
 * document record, then a function builds the runtime asset from that record. Clips are fetched at
 * once through an AudioFetch, while the library's items are kept as indirect references. The
 * library and the settings finish by building their lookup tables, which must come after their
 * data is in place.
 */
#include "EngineLib/Audio/AudioAssets.h"

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Templates/FieldKinds.h"

namespace EngineLib
{

// The quoted names in these tables are the XML names. XML_UNWRAPPED lists are repeated elements
// directly inside their parent, such as several clip elements in one category, with no list
// element around them.
QUARRIN_DEFINE_RECORD(AudioSettings::AudioSettingItem, "EngineLib.AudioSettingItem", void,
                      {Field<&AudioSettings::AudioSettingItem::settingKey>("key", 0),
                       Field<&AudioSettings::AudioSettingItem::settingValue>("value", 0)})

QUARRIN_DEFINE_RECORD(AudioSettings::MixerSettingItem, "EngineLib.MixerSettingItem", void,
                      {Field<&AudioSettings::MixerSettingItem::mixerId>("id", 0),
                       Field<&AudioSettings::MixerSettingItem::settings>("setting", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AudioCategoryEntry, "EngineLib.AudioCategoryEntry", void,
                      {Field<&AudioCategoryEntry::name>("name", 0),
                       Field<&AudioCategoryEntry::clips>("clip", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AudioItemEntry, "EngineLib.AudioItemEntry", void,
                      {Field<&AudioItemEntry::file>("file", 0), Field<&AudioItemEntry::subAsset>("subAsset", 0)})

QUARRIN_DEFINE_RECORD(AudioLibraryDocument, "EngineLib.AudioLibrary", void,
                      {Field<&AudioLibraryDocument::categories>("category", 0, XML_UNWRAPPED),
                       Field<&AudioLibraryDocument::items>("item", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AudioSettingsDocument, "EngineLib.AudioSettings", void,
                      {Field<&AudioSettingsDocument::priorities>("priority", 0, XML_UNWRAPPED),
                       Field<&AudioSettingsDocument::mixers>("mixer", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AudioItemDocument, "EngineLib.AudioItemDefinition", void,
                      {Field<&AudioItemDocument::clip>("clip", 0), Field<&AudioItemDocument::loop>("loop", 0),
                       Field<&AudioItemDocument::mixerGroup>("mixerGroup", 0),
                       Field<&AudioItemDocument::priorityLevel>("priorityLevel", 0)})

namespace
{

// Returns null for each kind of failure and logs it, so callers only test the pointer and go on
// with the rest of the document.
std::shared_ptr<Engine::AudioClip> LoadClip(const AudioFetch& fetch, const std::string& address,
                                            std::string_view sourceName)
{
    std::shared_ptr<Engine::AudioClip> clip;
    try
    {
        // The fetch runs inside the try because reading the clip may throw; an empty fetch
        // function counts as finding nothing.
        clip = Engine::AssetKind<Engine::AudioClip>::From(fetch ? fetch(address) : nullptr);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The audio clip '{}' of {} cannot be read: {}", address, sourceName, error.what());
        return nullptr;
    }
    if (clip == nullptr)
    {
        Core::Debug::LogErrorF("{} names no audio clip at '{}'", sourceName, address);
    }
    return clip;
}

} // namespace

std::shared_ptr<AudioLibrary> ReadAudioLibrary(std::string_view text, std::string_view sourceName,
                                               const AudioFetch& fetch)
{
    AudioLibraryDocument document;
    Core::Fields::ReadXml(document, text, sourceName, "AudioLibrary");
    auto library = std::make_shared<AudioLibrary>();
    for (const AudioCategoryEntry& entry : document.categories)
    {
        // The reference stays valid through the inner loop because the vector of categories grows
        // only here. A category whose clips all fail is still kept, with an empty clip list.
        AudioLibrary::AudioCategory& category = library->categories.emplace_back();
        category.name = entry.name;
        for (const std::string& address : entry.clips)
        {
            if (auto clip = LoadClip(fetch, address, sourceName))
            {
                category.clips.push_back(std::move(clip));
            }
        }
    }
    for (const AudioItemEntry& entry : document.items)
    {
        // Nothing is loaded here; AudioLibrary::GetAudioItem loads the item when it is asked for.
        // An empty subAsset becomes nullopt, so that it is not taken for a sub-asset with an empty
        // name.
        library->audioItems.push_back(std::make_shared<IndirectAudioItemDefinition>(
            entry.file, entry.subAsset.empty() ? std::nullopt : std::optional<std::string>(entry.subAsset)));
    }
    // Must follow the loop over the categories, since it copies their clips into the table that
    // GetClip searches.
    library->OnLoaded();
    return library;
}

std::shared_ptr<AudioSettings> ReadAudioSettings(std::string_view text, std::string_view sourceName)
{
    AudioSettingsDocument document;
    Core::Fields::ReadXml(document, text, sourceName, "AudioSettings");
    auto settings = std::make_shared<AudioSettings>();
    // Document order is the rank: with High before Low, GetPriority gives 0 for High and 1 for
    // Low.
    settings->_priorities = std::move(document.priorities);
    for (AudioSettings::MixerSettingItem& mixer : document.mixers)
    {
        // The five mixer entries already carry their ids from their initialisers, so a document
        // entry is matched to one by id and cannot add a sixth.
        AudioSettings::MixerSettingItem* own = nullptr;
        for (AudioSettings::MixerSettingItem* item :
             {&settings->MainMixerSettings, &settings->VillageMixerSettings, &settings->CombatMixerSettings,
              &settings->GlobalMixerSettings, &settings->DungeonMixerSettings})
        {
            if (item->mixerId == mixer.mixerId)
            {
                own = item;
            }
        }
        if (own == nullptr)
        {
            Core::Debug::LogErrorF("{}: there is no mixer '{}' to set", sourceName, mixer.mixerId);
            continue;
        }
        // Replaces the whole list instead of merging it, so when an id appears twice in the
        // document the later entry wins.
        own->settings = std::move(mixer.settings);
    }
    // Stores pointers to the mixer entries inside this object, so they hold only as long as the
    // object itself lives.
    settings->OnEnable();
    return settings;
}

std::shared_ptr<AudioItemDefinition> ReadAudioItem(std::string_view text, std::string_view sourceName,
                                                   const AudioFetch& fetch)
{
    AudioItemDocument document;
    Core::Fields::ReadXml(document, text, sourceName, "AudioItemDefinition");
    auto item = std::make_shared<AudioItemDefinition>();
    // An item without a clip is allowed and logs nothing; a clip that is named but fails to load
    // also leaves null, with an error.
    if (!document.clip.empty())
    {
        item->clip = LoadClip(fetch, document.clip, sourceName);
    }
    item->loop = document.loop;
    // Only the name is known here; AudioHandler::OutputGroupOf turns it into a group once the
    // mixers exist.
    item->mixerGroupName = std::move(document.mixerGroup);
    item->priorityLevel = std::move(document.priorityLevel);
    return item;
}

void ServeAudioAssets(Engine::ContentCatalog& catalog)
{
    // Holds the catalog by reference, so the catalog must outlive the readers. The readers copy
    // this function, which lets the local one go. It also means that reading a library or an item
    // calls back into the catalog while a reader is running.
    const AudioFetch fetch = [&catalog](std::string_view address) { return catalog.ReadFirst(address); };
    const auto named = [](std::shared_ptr<Engine::Asset> asset, const Engine::ContentLocation& location)
    {
        // The asset is named after its file without folder or extension: "Audio/CraftDone.xml"
        // gives "CraftDone".
        asset->name = location.file.stem().string();
        return std::vector<std::shared_ptr<Engine::Asset>>{std::move(asset)};
    };
    catalog.AddReader(
        "AudioLibrary", [=](const Engine::ContentLocation& location)
        { return named(ReadAudioLibrary(location.ReadText(), location.file.string(), fetch), location); });
    catalog.AddReader("AudioSettings", [=](const Engine::ContentLocation& location)
                      { return named(ReadAudioSettings(location.ReadText(), location.file.string()), location); });
    catalog.AddReader("AudioItemDefinition", [=](const Engine::ContentLocation& location)
                      { return named(ReadAudioItem(location.ReadText(), location.file.string(), fetch), location); });
}

} // namespace EngineLib
