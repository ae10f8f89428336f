/*
 * Keeps one process-wide pair of tables, texts and languages, behind a mutex and answers look-ups
 * from them. A load takes bytes from the source, decodes them into a new table outside the lock
 * and then swaps a shared pointer in the state; a look-up copies that pointer under the lock and
 * reads the table without it. A source has to be set before a load, and the language table has to
 * be in place before a symbol is checked or the device's language is matched. Switching the
 * language stores the new symbol first, because the load reads the choice back from the source,
 * and tells the listeners last.
 */
#include "SharedLib/Text/GameText.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringExtensions.h"
#include "SharedLib/Data/IFileLoader.h"

namespace Core::Data
{
namespace
{
struct ServiceState
{
    // Guards the other members. It is not recursive, so a method must release it before calling
    // another one that locks it.
    std::mutex mutex;
    std::shared_ptr<IGameTextSource> source;
    std::shared_ptr<const GameTextData> table;
    std::shared_ptr<const GameLanguageData> languages;
    bool initialized = false;
    // True while an Init is loading, so that a second Init does not start another load beside it.
    bool initializing = false;
};

ServiceState& State()
{
    // A function-local static is built on first use and C++ makes that thread-safe, so static
    // initialisers elsewhere may call the service. The reference comes back unlocked; callers take
    // the mutex before touching the members.
    static ServiceState state;
    return state;
}
} // namespace

Core::Task<> IGameTextSource::AfterOneFrame()
{
    co_return;
}

std::shared_ptr<GameLanguageData> GameLanguageData::Create(std::span<const std::uint8_t> bytes)
{
    auto entries = Core::ProtobufSerializer::DeserializeList<LanguageData>(bytes);
    if (!entries.has_value())
    {
        // The codec has logged why.
        throw std::runtime_error("The language table does not decode");
    }
    return Create(std::move(*entries));
}

std::shared_ptr<GameLanguageData> GameLanguageData::Create(std::string_view json)
{
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // the check below reports in the same way as a wrong shape.
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(json, nullptr, false);
    // The order matters: on a const JSON object, operator[] with a missing key is undefined, so
    // contains() has to come first.
    if (root.is_discarded() || !root.is_object() || !root.contains("languageData") || !root["languageData"].is_array())
    {
        throw std::invalid_argument("A language table in JSON is an object whose \"languageData\" is an array");
    }
    std::vector<std::shared_ptr<LanguageData>> entries;
    for (const auto& item : root["languageData"])
    {
        auto entry = std::make_shared<LanguageData>();
        // ReadJson takes text, so each array element is written back to JSON before it is read
        // into the entry.
        Core::Fields::ReadJson(*entry, item.dump());
        // Only an entry that has a name while its id is still 0 goes through SetName; one that
        // brings its own id is left as read.
        if (entry->id == 0 && !entry->name.empty())
        {
            entry->SetName(entry->name.str());
        }
        entries.push_back(std::move(entry));
    }
    return Create(std::move(entries));
}

// The other two overloads end here. Entries with LanguageIDs 0, 1 and 2 give three names, two
// supported languages (1 and 2) and the entry with 0 as the fallback.
std::shared_ptr<GameLanguageData> GameLanguageData::Create(std::vector<std::shared_ptr<LanguageData>> entries)
{
    auto table = std::make_shared<GameLanguageData>();
    for (auto& entry : entries)
    {
        table->languageData.push_back(entry);
        table->supportedLanguageNames.push_back(entry->name.str());
        if (entry->LanguageID <= 0)
        {
            // The first entry with an ID of 0 or below stays the fallback. A later one is still
            // listed in languageData and among the names, but is neither fallback nor supported.
            if (table->fallbackLanguageData == nullptr)
            {
                table->fallbackLanguageData = entry;
            }
        }
        else
        {
            table->supportedLanguages.push_back(entry);
        }
    }
    return table;
}

std::optional<std::string> GameLanguageData::GetSymbolByLanguage(std::string_view name) const
{
    // Names are compared in lower case here, whereas GetLanguageByName needs an exact match. An
    // unknown name gives nothing rather than the fallback's symbol.
    const std::string wanted = Core::StringExtensions::ToLower(name);
    for (const auto& entry : languageData)
    {
        if (Core::StringExtensions::ToLower(entry->name.str()) == wanted)
        {
            return entry->Symbol.str();
        }
    }
    return std::nullopt;
}

std::shared_ptr<const LanguageData> GameLanguageData::GetLanguageByName(std::string_view name) const
{
    for (const auto& entry : languageData)
    {
        if (entry->name == name)
        {
            return entry;
        }
    }
    // An unknown name gives the fallback entry, which is null when the table has no entry with an
    // ID of 0 or below.
    return fallbackLanguageData;
}

std::shared_ptr<const LanguageData> GameLanguageData::GetLanguageBySymbol(std::string_view symbol) const
{
    for (const auto& entry : languageData)
    {
        if (entry->Symbol == symbol)
        {
            return entry;
        }
    }
    return fallbackLanguageData;
}

std::shared_ptr<const LanguageData> GameLanguageData::GetLanguageByID(std::int32_t id) const
{
    for (const auto& entry : languageData)
    {
        if (entry->LanguageID == id)
        {
            return entry;
        }
    }
    return fallbackLanguageData;
}

bool GameLanguageData::IsLanguageSupported(std::string_view symbol) const
{
    // Searches the supported entries only, so a symbol that just the fallback entry carries is not
    // supported, although GetLanguageBySymbol finds it.
    for (const auto& entry : supportedLanguages)
    {
        if (entry->Symbol == symbol)
        {
            return true;
        }
    }
    return false;
}

bool GameLanguageData::IsLanguageSupported(std::int32_t id) const
{
    for (const auto& entry : supportedLanguages)
    {
        if (entry->LanguageID == id)
        {
            return true;
        }
    }
    return false;
}

std::shared_ptr<GameTextData> GameTextData::Create(std::span<const std::uint8_t> bytes)
{
    NoteUse();
    auto records = DecodeDataFile(bytes);
    if (!records.has_value())
    {
        // The codec has logged why.
        throw std::runtime_error("The text table does not decode");
    }
    auto table = std::make_shared<GameTextData>();
    table->textDataDictionary.reserve(2048);
    for (auto& record : *records)
    {
        // The file mixes record types, so each record is sorted by its dynamic type. If it holds
        // several language records, the last one stays.
        if (auto language = std::dynamic_pointer_cast<LanguageData>(record))
        {
            table->languageData = std::move(language);
        }
        else if (auto text = std::dynamic_pointer_cast<TextData>(record))
        {
            const std::string name = text->name.str();
            // A later record with the same name replaces the earlier one. The name is copied out
            // first, as the record itself is moved into the map.
            table->textDataDictionary.insert_or_assign(name, std::move(text));
        }
        else
        {
            Core::Debug::LogError(
                fmt::format("Unable to handle type {} when creating GameTextData", record->Type().name));
        }
    }
    return table;
}

std::string GameTextData::GetText(std::string_view id) const
{
    NoteUse();
    // Counts each call, also those with an empty or unknown id.
    ++getTextCount;
    if (id.empty())
    {
        return {};
    }
    // An entry whose text is empty is treated like a missing one and gives the marker with the id
    // in it. HasText still answers true for such an entry.
    if (const auto found = textDataDictionary.find(std::string(id));
        found != textDataDictionary.end() && !found->second->Text.empty())
    {
        return found->second->Text.str();
    }
    return fmt::format("<b>[{}]</b> TEXT ID DOESN'T EXIST!", id);
}

bool GameTextData::HasText(std::string_view id) const
{
    NoteUse();
    return !id.empty() && textDataDictionary.find(std::string(id)) != textDataDictionary.end();
}

void GameText::SetSource(std::shared_ptr<IGameTextSource> source)
{
    // Setting a source loads nothing: the tables in place stay until the next load.
    const std::lock_guard lock(State().mutex);
    State().source = std::move(source);
}

std::shared_ptr<const GameTextData> GameText::CurrentTable()
{
    // The returned copy shares ownership, so a caller's table stays alive and unchanged even if a
    // load swaps in another one meanwhile.
    const std::lock_guard lock(State().mutex);
    return State().table;
}

std::shared_ptr<const GameLanguageData> GameText::CurrentLanguages()
{
    const std::lock_guard lock(State().mutex);
    return State().languages;
}

bool GameText::IsInitialized()
{
    const std::lock_guard lock(State().mutex);
    return State().initialized;
}

Core::Task<> GameText::Init()
{
    {
        // The check and the mark happen under one lock, so of two simultaneous calls just one goes
        // on. The block ends the lock before the co_await: the load locks the same mutex, and a
        // std::mutex must be unlocked by the thread that locked it.
        const std::lock_guard lock(State().mutex);
        if (State().initialized || State().initializing)
        {
            co_return;
        }
        State().initializing = true;
    }
    try
    {
        co_await LoadLanguageSettings();
    }
    catch (...)
    {
        // A failed load must not leave the service "loading" for ever: the next Init tries again.
        const std::lock_guard lock(State().mutex);
        State().initializing = false;
        throw;
    }
    // The mark is set after the whole load, its frame wait included, so IsInitialized stays false
    // while a first load is still running.
    const std::lock_guard lock(State().mutex);
    State().initializing = false;
    State().initialized = true;
}

namespace
{
std::shared_ptr<IGameTextSource> CurrentSource()
{
    std::shared_ptr<IGameTextSource> source;
    {
        const std::lock_guard lock(State().mutex);
        // The copy keeps the source alive for the caller even if SetSource or Unload replaces it
        // during a load.
        source = State().source;
    }
    if (source == nullptr)
    {
        throw std::logic_error("The text service was given no source to load its tables from");
    }
    return source;
}

void Install(std::shared_ptr<const GameLanguageData> languages)
{
    const std::lock_guard lock(State().mutex);
    State().languages = std::move(languages);
}
} // namespace

// Builds a table without installing it; LoadLanguageSettings does that.
std::shared_ptr<GameLanguageData> GameText::CreateGameLanguageData()
{
    const auto bytes = CurrentSource()->LanguageTable();
    if (!bytes.has_value())
    {
        throw std::runtime_error("There is no language table");
    }
    return GameLanguageData::Create(*bytes);
}

std::shared_ptr<GameTextData> GameText::CreateGameTextDataForLanguage(std::string_view symbol)
{
    const auto bytes = CurrentSource()->TextTable(symbol);
    if (!bytes.has_value())
    {
        throw std::runtime_error(fmt::format("There are no texts of {}", symbol));
    }
    return GameTextData::Create(*bytes);
}

Core::Task<> GameText::LoadLanguageSettings()
{
    const std::shared_ptr<IGameTextSource> source = CurrentSource();
    // Must come before the symbol is chosen: the default is found by matching the device's
    // language against the installed table.
    Install(CreateGameLanguageData());
    std::string symbol;
    if (auto stored = source->StoredLanguage(); stored.has_value())
    {
        symbol = std::move(*stored);
    }
    else
    {
        symbol = GetDefaultLanguageBasedOnSystemLanguage();
        // Stored before the texts are read, so the choice remains even if their load fails.
        source->StoreLanguage(symbol);
    }
    Core::Debug::Log("Loading Language Settings for " + symbol);
    // Built completely before the lock is taken. If this throws, the previous texts stay in use.
    std::shared_ptr<const GameTextData> table = CreateGameTextDataForLanguage(symbol);
    {
        const std::lock_guard lock(State().mutex);
        State().table = std::move(table);
    }
    // The new texts are already in place here, so a failure of this second read does not take them
    // back.
    Install(CreateGameLanguageData());
    co_await source->AfterOneFrame();
    Core::Debug::Log("Finished Loading Language Settings for " + symbol);
}

// The symbol is taken by value because a coroutine can outlive its caller's argument.
Core::Task<> GameText::SetLanguage(std::string symbol)
{
    Core::Debug::Log("Setting Language to " + symbol);
    const std::shared_ptr<IGameTextSource> source = CurrentSource();
    const std::string newSymbol = GetSanatizedSymbol(symbol);
    Core::Debug::Log("Setting PrefKey Language to " + newSymbol);
    // Has to precede the load, which reads the language from the source. If the load then fails,
    // the new choice stays stored and the listeners are not told.
    source->StoreLanguage(newSymbol);
    co_await LoadLanguageSettings();
    co_await source->AfterOneFrame();
    OnLanguageChanged().Invoke();
}

void GameText::Reset()
{
    // With the mark gone, the next Init loads again and replaces the tables.
    const std::lock_guard lock(State().mutex);
    State().initialized = false;
}

void GameText::Unload()
{
    const std::lock_guard lock(State().mutex);
    State().source = nullptr;
    State().table = nullptr;
    State().languages = nullptr;
    State().initialized = false;
}

std::string GameText::Get(std::string_view id, bool autoSubstitute)
{
    const auto table = CurrentTable();
    if (table == nullptr)
    {
        return {};
    }
    std::string text = table->GetText(id);
    // The table is also the provider for the substitution, so the text and whatever its
    // placeholders pull in come from one language even if a switch happens meanwhile. The local
    // shared pointer keeps it alive for the call.
    return autoSubstitute ? Core::StringUtil::SubstituteString(std::move(text), table.get()) : text;
}

std::string GameText::GetSubstitution(std::string_view id, std::span<const std::string> keys,
                                      std::span<const std::string> values)
{
    const auto table = CurrentTable();
    if (table == nullptr)
    {
        return {};
    }
    return Core::StringUtil::SubstituteString(table->GetText(id), keys, values, table.get());
}

std::string GameText::GetSubstitution(std::string_view id, const tsl::ordered_map<std::string, std::string>& pairs)
{
    const auto table = CurrentTable();
    if (table == nullptr)
    {
        return {};
    }
    return Core::StringUtil::SubstituteString(table->GetText(id), pairs, table.get());
}

bool GameText::HasID(std::string_view id)
{
    const auto table = CurrentTable();
    // Tells whether the id has an entry, not whether its text is non-empty.
    return table != nullptr && table->HasText(id);
}

// Reports the stored choice, not the loaded table: during SetLanguage it can already name the new
// language while look-ups still give the old texts.
std::string GameText::GetCurrentLanguage()
{
    std::shared_ptr<IGameTextSource> source;
    {
        // The lock ends before the source is called, so a source may itself call the service
        // without a deadlock.
        const std::lock_guard lock(State().mutex);
        source = State().source;
    }
    if (source != nullptr)
    {
        if (auto stored = source->StoredLanguage(); stored.has_value())
        {
            return *stored;
        }
    }
    return GetDefaultLanguageBasedOnSystemLanguage();
}

std::vector<std::string> GameText::GetSupportedLanguages()
{
    const auto languages = CurrentLanguages();
    return languages != nullptr ? languages->supportedLanguageNames : std::vector<std::string>();
}

std::optional<std::string> GameText::GetSymbolByLanguage(std::string_view name)
{
    const auto languages = CurrentLanguages();
    return languages != nullptr ? languages->GetSymbolByLanguage(name) : std::nullopt;
}

std::shared_ptr<const LanguageData> GameText::GetLanguageData(std::string_view symbol)
{
    const auto languages = CurrentLanguages();
    // An unknown symbol gives the table's fallback entry; null means that there is no table or
    // that it has no fallback.
    return languages != nullptr ? languages->GetLanguageBySymbol(symbol) : nullptr;
}

std::shared_ptr<const LanguageData> GameText::GetLanguageData(std::int32_t languageId)
{
    const auto languages = CurrentLanguages();
    return languages != nullptr ? languages->GetLanguageByID(languageId) : nullptr;
}

std::vector<std::shared_ptr<const LanguageData>> GameText::GetLanguageData()
{
    const auto languages = CurrentLanguages();
    return languages != nullptr ? languages->supportedLanguages : std::vector<std::shared_ptr<const LanguageData>>();
}

bool GameText::IsLanguageSupported(std::string_view symbol)
{
    const auto languages = CurrentLanguages();
    return languages != nullptr && languages->IsLanguageSupported(symbol);
}

bool GameText::IsLanguageSupported(std::int32_t languageId)
{
    const auto languages = CurrentLanguages();
    return languages != nullptr && languages->IsLanguageSupported(languageId);
}

std::shared_ptr<const LanguageData> GameText::GetDefaultLanguage()
{
    const auto languages = CurrentLanguages();
    if (languages == nullptr || languages->supportedLanguages.empty())
    {
        Core::Debug::LogError("No languages detected");
        return nullptr;
    }
    // The first supported entry in file order, regardless of the device's language.
    return languages->supportedLanguages.front();
}

std::string GameText::GetDefaultLanguageBasedOnSystemLanguage()
{
    std::shared_ptr<IGameTextSource> source;
    std::shared_ptr<const GameLanguageData> languages;
    {
        // Both pointers are copied under one lock, so they belong to the same moment.
        const std::lock_guard lock(State().mutex);
        source = State().source;
        languages = State().languages;
    }
    if (languages != nullptr && source != nullptr)
    {
        const int device = source->DeviceLanguage();
        for (const auto& entry : languages->supportedLanguages)
        {
            // The first supported entry with the device's code wins: for device code 7, an entry
            // with EngineID 7 and Symbol "FR" gives "FR". Without a match, a table or a source the
            // result is "EN".
            if (entry->EngineID == device)
            {
                return entry->Symbol.str();
            }
        }
    }
    return std::string(GAMETEXT_DEFAULT);
}

std::string GameText::GetSanatizedSymbol(std::string_view symbol)
{
    // Needs a loaded language table. Before the first load no symbol counts as supported, so even
    // "FR" comes back as "EN".
    return IsLanguageSupported(symbol) ? std::string(symbol) : GetDefaultLanguageBasedOnSystemLanguage();
}

bool GameText::BoldIsAllowedInCurrentLanguage()
{
    const std::string current = GetCurrentLanguage();
    // False for "CN" and "TW", true for any other symbol.
    return current != GAMETEXT_LANGUAGE_CHINESE && current != GAMETEXT_LANGUAGE_CHINESE_TRADITIONAL;
}

Core::ActionSet<>& GameText::OnLanguageChanged()
{
    static Core::ActionSet<> set(128);
    return set;
}

} // namespace Core::Data
