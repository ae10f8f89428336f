/*
 * Holds what the conversions have in common: access to the game data and the session, description
 * texts, presentation assets and display data. Game data is looked up anew through the system
 * registry, and a conversion that finds none ends canceled. Display data is built by finding the
 * package of an id, loading the asset it names and merging the two into a new dictionary.
 * Descriptions work in two passes: the looks a text names are loaded first, then the text service
 * gets their names through a lookup.
 */
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Objectives/ObjectiveAnalytics.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using Core::Systems::GameSystems;

namespace Conversions
{

// The reference is asked first, and the directly registered data only if that gives null. Data
// that is found but not yet filled counts as none, and no second source is tried for it.
std::shared_ptr<const Core::Data::IGameData> LoadedGameData()
{
    std::shared_ptr<const Core::Data::IGameData> data;
    if (auto reference = GameSystems::Get<Core::DataRef<Core::Data::IGameData>>())
    {
        data = reference->Ref();
    }
    if (data == nullptr)
    {
        data = GameSystems::Get<Core::Data::IGameData>();
    }
    return data != nullptr && data->HasData() ? data : nullptr;
}

// For callers that cannot go on without data. It does not return null; the exception makes a
// conversion end as canceled, not as failed.
std::shared_ptr<const Core::Data::IGameData> GameData()
{
    if (auto data = LoadedGameData())
    {
        return data;
    }
    throw Core::TaskCanceled();
}

std::shared_ptr<SessionData> Session()
{
    return GameSystems::Get<SessionData>();
}

// Null both without a session and while the session has no loadout, so callers need a single test.
std::shared_ptr<Core::EntityInstance> PlayerEntity()
{
    const auto session = Session();
    return session != nullptr ? session->playerLoadout.Value() : nullptr;
}

std::shared_ptr<Core::BoostMap> GlobalBoostMap()
{
    const auto session = Session();
    return session != nullptr ? session->globalBoostMap.Value() : nullptr;
}

// An absent package, absent contents, an absent key and an empty value all give an empty string.
// HasPackageEntry tells an empty entry from an absent one.
std::string PackageEntry(const Core::Data::DisplayPackageData* package, std::string_view key)
{
    if (package == nullptr || !package->contents.has_value())
    {
        return {};
    }
    const std::string* value = package->contents->Find(key);
    return value != nullptr ? *value : std::string();
}

bool HasPackageEntry(const Core::Data::DisplayPackageData* package, std::string_view key)
{
    return package != nullptr && package->contents.has_value() && package->contents->ContainsKey(key);
}

namespace
{
/// The presentation entries that the description's wildcards name: the aesthetic of the entity under a
/// "{context;KEY;entity}" key and that of each "{status;NAME;link}" status.
std::vector<std::string> NamedLooks(std::string_view raw, const Core::ContextContainer& context,
                                    const Core::Data::IGameData& gameData)
{
    std::vector<std::string> looks;
    // The search goes on just after the last opening brace, not after the closing one, so a
    // wildcard behind a stray brace is still found. In "{a{status;Burn;link}" the first try yields
    // "a{status", "Burn" and "link" and matches nothing; the second starts at the inner brace and
    // matches.
    for (std::size_t open = raw.find('{'); open != std::string_view::npos; open = raw.find('{', open + 1))
    {
        const std::size_t close = raw.find('}', open);
        // With no closing brace after this point, no later opening brace can have one either.
        if (close == std::string_view::npos)
        {
            break;
        }
        // These parts are views into `raw`. The looks are copied into strings of their own, so the
        // result stays valid when the text is gone.
        std::vector<std::string_view> parts;
        std::string_view rest = raw.substr(open + 1, close - open - 1);
        for (std::size_t at = rest.find(';'); at != std::string_view::npos; at = rest.find(';'))
        {
            parts.push_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        parts.push_back(rest);
        // Just three parts make a wildcard of interest: "{name}" gives one and "{a;b;c;d}" four,
        // and both are passed over.
        if (parts.size() != 3)
        {
            continue;
        }
        if (parts[0] == "context" && parts[2] == "entity")
        {
            // A key that is absent, an entity without a definition and a definition without a look
            // add nothing; the text is still described.
            Core::ContextRead<Core::EntityInstance> entity;
            if (context.TryGetValueAs<Core::EntityInstance>(parts[1], entity) && entity != nullptr)
            {
                if (const auto definition = entity->GetData(); definition != nullptr && !definition->aesthetic.empty())
                {
                    looks.push_back(definition->aesthetic.str());
                }
            }
        }
        else if (parts[0] == "status" && parts[2] == "link")
        {
            const auto status = gameData.GetData<Core::Data::StatusDefinition>(parts[1], false);
            if (status != nullptr && !status->aesthetic.empty())
            {
                looks.push_back(status->aesthetic.str());
            }
        }
    }
    return looks;
}
} // namespace

// The context is a plain pointer and must live until the task has finished; null is allowed and
// stands for an empty context. The game data is held by the task but must not be null.
Core::Task<std::string> DataDescription(std::string textId, Core::ContextContainer* context,
                                        std::shared_ptr<const Core::BoostMap> boostMap,
                                        std::shared_ptr<const Core::Data::IGameData> gameData)
{
    Core::ContextContainer detached;
    Core::ContextContainer& on = context != nullptr ? *context : detached;
    // The text service cannot reach the presentation assets, so the ones the text names are loaded first and
    // handed to it by name.
    std::map<std::string, std::optional<std::string>, std::less<>> names;
    for (const std::string& look : NamedLooks(Core::Data::GameText::Get(textId, false), on, *gameData))
    {
        // A text may name the same look more than once; it is loaded once.
        if (names.contains(look))
        {
            continue;
        }
        const auto aesthetic = co_await ToModeContextConversions::GetAestheticData(look);
        std::string nameId;
        // A look without a name is kept as an empty optional, so the lookup answers as it does for
        // a look it does not know.
        names.emplace(look,
                      aesthetic->TryGetValue("locNameId", nameId) ? std::optional<std::string>(nameId) : std::nullopt);
    }
    const Core::Data::PresentationNameLookup lookup = [&names](std::string_view look) -> std::optional<std::string>
    {
        const auto found = names.find(look);
        return found != names.end() ? found->second : std::nullopt;
    };
    const Core::BoostMap noBoosts;
    // Awaited here, not handed on as a task: the lookup, the names and the empty boosts live in
    // this coroutine and must last until the text is done.
    co_return co_await Core::Data::GameText::GetDataDescription(textId, on, boostMap != nullptr ? *boostMap : noBoosts,
                                                                *gameData, nullptr, &lookup);
}

// Only a stored bool that is true counts. A null pointer or a value of another type is false, so a
// number 1 is not true here.
bool IsTrue(const Core::Value* value)
{
    if (value == nullptr)
    {
        return false;
    }
    const bool* flag = value->Get<bool>();
    return flag != nullptr && *flag;
}

std::int64_t UtcNowMilliseconds()
{
    return Require<Core::Calendar::ICalendarService>()->GetTicksFromEpoch();
}

} // namespace Conversions

bool ToModeContextConversions::TryFetchFromCache(const void* /*resource*/, DisplayDictionary& contextInstance)
{
    // Callers add keys to what they are given, so a kept result would carry one screen's additions into the
    // next: every call converts afresh.
    contextInstance = NewDictionary(32);
    // False tells the caller to convert, but the dictionary it passed in has already been replaced
    // by a new one to fill.
    return false;
}

void ToModeContextConversions::ClearCache()
{
    s_cache.clear();
}

bool ToModeContextConversions::HasNextUserChoice(const Core::ContextContainer& context)
{
    return Quarrin::QuarrinChoiceLibrary::HasNextUserChoice(context);
}

std::int32_t ToModeContextConversions::GetNextUserChoice(const Core::ContextContainer& context)
{
    return Quarrin::QuarrinChoiceLibrary::GetNextUserChoice(context);
}

// The context is held by reference across the task, so the caller must keep it alive until the
// task is done.
Core::Task<DisplayDictionary> ToModeContextConversions::ToAnalyticsPayload(const Core::ContextContainer& context)
{
    co_return Core::ObjectiveAnalytics::ToAnalyticsPayload(context, *Conversions::GameData());
}

// Gives a loaded asset or throws, so callers need no null test. If the named asset cannot be had,
// the common BASE asset takes its place.
Core::Task<std::shared_ptr<EngineLib::AestheticData>>
ToModeContextConversions::GetAestheticData(std::string aestheticName)
{
    co_await Core::ToMainThread{};
    std::shared_ptr<EngineLib::AestheticData> asset =
        co_await Conversions::Require<EngineLib::IAssetCatalogManager>()->LoadAssetAsync<EngineLib::AestheticData>(
            "Aesthetic/" + aestheticName);
    if (asset == nullptr)
    {
        // The catalog is a component of the client's scene and may have gone with its client during the first
        // load: it is looked up again, and the conversion ends canceled once its game is unloaded.
        asset =
            co_await Conversions::Require<EngineLib::IAssetCatalogManager>()->LoadAssetAsync<EngineLib::AestheticData>(
                "Aesthetic/BASE");
    }
    if (asset == nullptr)
    {
        throw std::runtime_error("Neither Aesthetic/" + aestheticName + " nor Aesthetic/BASE could be loaded");
    }
    asset->Load();
    co_return asset;
}

Core::Task<std::shared_ptr<EngineLib::AestheticData>>
ToModeContextConversions::GetAestheticData(Definition<Core::Data::NamedResource> resource)
{
    if (resource == nullptr)
    {
        throw std::invalid_argument("There is no definition to find the aesthetic of");
    }
    co_return co_await GetAestheticData(resource->aesthetic.str());
}

// The name serves only to compute the id, under which the other overload looks up the package.
Core::Task<> ToModeContextConversions::PopulateDisplayDataAsync(DisplayDictionary context, std::string displayName)
{
    return PopulateDisplayDataAsync(std::move(context), Core::GetID(displayName));
}

Core::Task<> ToModeContextConversions::PopulateDisplayDataAsync(DisplayDictionary context, std::int32_t id)
{
    co_await Core::ToMainThread{};
    if (context == nullptr)
    {
        throw std::invalid_argument("There is no dictionary to write the display data into");
    }
    const auto gameData = Conversions::GameData();
    const auto package = gameData->GetData<Core::Data::DisplayPackageData>(id, false);
    // Not an error: an id without a package gets the NO_AESTHETIC value, so the AESTHETIC key is
    // there either way. DATA_NAME is left out.
    if (package == nullptr)
    {
        Put(*context, Keys::AESTHETIC, Core::Value(Keys::NO_AESTHETIC));
        co_return;
    }
    Put(*context, Keys::DATA_NAME, Core::Value(package->name.str()));
    const std::string aestheticName = Conversions::PackageEntry(package.get(), Keys::PACKAGE_AESTHETIC);
    std::shared_ptr<EngineLib::AestheticData> aesthetic;
    if (!aestheticName.empty())
    {
        aesthetic = co_await GetAestheticData(aestheticName);
    }
    DisplayDictionary values;
    if (aesthetic != nullptr)
    {
        const auto& own = aesthetic->ToDictionary();
        const std::size_t packageSize = package->contents.has_value() ? package->contents->pairs.size() : 0;
        values = NewDictionary(own.size() + packageSize);
        for (const auto& [key, value] : own)
        {
            // The entries are copied because the asset's dictionary is shared with its other
            // holders; putting the package's entries into it would change it for them too.
            values->insert_or_assign(key, value);
        }
        if (package->contents.has_value())
        {
            package->contents->ForEach(
                [&](std::string_view key, const std::string& value)
                {
                    // An empty package entry must not blank what the asset says under the same
                    // key: with "red" in the asset and "" in the package, "red" stays.
                    if (!value.empty())
                    {
                        Put(*values, key, Core::Value(value));
                    }
                });
        }
    }
    else
    {
        // With no asset there is nothing to cover up, so empty entries are kept here and their
        // keys are present.
        values = NewDictionary();
        if (package->contents.has_value())
        {
            package->contents->ForEach([&](std::string_view key, const std::string& value)
                                       { Put(*values, key, Core::Value(value)); });
        }
    }
    Put(*context, Keys::AESTHETIC, Core::Value(values));
}

// Lists an entity with its stats and, by recursion, its equipment. Starting from no indent, the
// name stands at column 0, its stats at 2, an item's name at 4 and the item's stats at 6.
std::string ToModeContextConversions::ToDetailedString(const Core::EntityInstance& entity, const std::string& tabs)
{
    std::string text = tabs + entity.GetDataName().value_or("") + "\n";
    const std::string indent = tabs + "  ";
    for (const auto& [stat, number] : entity.statByName)
    {
        // Prints what GetStat returns for the name, not the number stored in the map.
        text += indent + stat + ": " + std::to_string(entity.GetStat(stat)) + "\n";
    }
    for (const auto& item : entity.AllEquipment())
    {
        // The inner text already ends its lines, so the added break leaves a blank line after each
        // item.
        text += ToDetailedString(*item, indent + "  ") + "\n";
    }
    return text;
}

// The index is checked on each call, as the holder's slots may have become fewer since it was
// taken. The pointer leads into the holder's own list, so it should be used at once and not kept
// across changes to that list.
const Core::SlotInstance* DisplaySlot::Slot() const
{
    if (m_holder == nullptr || m_index >= m_holder->equipmentSlots.size())
    {
        return nullptr;
    }
    return &m_holder->equipmentSlots[m_index];
}

} // namespace ModelBinding
