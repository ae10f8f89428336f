#pragma once
/// Localised text: the language table, the text table of the chosen language,
/// and look-ups by text id with placeholder substitution.
///
/// The service holds no files of its own: it takes the bytes of both tables,
/// the stored language choice and the device language from the source it is
/// given, so the client, the content tools and tests each hand it their own.
/// Tables are built whole and swapped in, so look-ups from any thread see the
/// old table or the new one; before the first load every look-up is empty.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringUtil.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace Core
{
class BoostMap;
class ContextContainer;
namespace Systems
{
class IGameSystems;
}
} // namespace Core

namespace Core::Data
{
class IGameData;

/// Where the service takes its bytes and keeps the player's choice.
class IGameTextSource
{
public:
    virtual ~IGameTextSource() = default;
    /// The language table file, or nothing when there is none.
    virtual std::optional<std::vector<std::uint8_t>> LanguageTable() = 0;
    /// The text file of a language, or nothing when there is none.
    virtual std::optional<std::vector<std::uint8_t>> TextTable(std::string_view symbol) = 0;
    /// The language the player chose, if they did.
    virtual std::optional<std::string> StoredLanguage() = 0;
    virtual void StoreLanguage(std::string_view symbol) = 0;
    /// The platform's code of the device's language.
    virtual int DeviceLanguage() = 0;
    /// The one-frame wait that ends each load of the tables. A source without frames (tools, tests) ends it
    /// at once.
    virtual Core::Task<> AfterOneFrame();
};

/// The languages of one table.
class GameLanguageData
{
public:
    /// A table from the language file. Bytes that do not decode are logged by the codec and fail
    /// (std::runtime_error).
    static std::shared_ptr<GameLanguageData> Create(std::span<const std::uint8_t> bytes);
    /// A table from a JSON object whose member "languageData" is the array of entries, each named as the
    /// fields of `LanguageData`. Fails (std::invalid_argument) without that array, or on malformed text.
    static std::shared_ptr<GameLanguageData> Create(std::string_view json);
    static std::shared_ptr<GameLanguageData> Create(std::vector<std::shared_ptr<LanguageData>> entries);

    /// A copy of every entry but the fallback one.
    std::vector<std::shared_ptr<const LanguageData>> GetLanguageData() const { return supportedLanguages; }
    /// The names of every entry, the fallback one's included: the list itself.
    const std::vector<std::string>& GetSupportedLanguages() const { return supportedLanguageNames; }
    std::optional<std::string> GetSymbolByLanguage(std::string_view name) const;
    std::shared_ptr<const LanguageData> GetLanguageByName(std::string_view name) const;
    std::shared_ptr<const LanguageData> GetLanguageBySymbol(std::string_view symbol) const;
    std::shared_ptr<const LanguageData> GetLanguageByID(std::int32_t id) const;
    bool IsLanguageSupported(std::string_view symbol) const;
    bool IsLanguageSupported(std::int32_t id) const;

    std::vector<std::shared_ptr<const LanguageData>> languageData;
    std::vector<std::shared_ptr<const LanguageData>> supportedLanguages;
    /// Every entry's name in file order, the fallback entry's included.
    std::vector<std::string> supportedLanguageNames;
    std::shared_ptr<const LanguageData> fallbackLanguageData;
};

/// The texts of one language.
class GameTextData : public Core::StringUtil::IGameTextProvider
{
public:
    static constexpr std::string_view TEXT_NOT_FOUND = "<b>[{0}]</b> TEXT ID DOESN'T EXIST!";

    /// A table from a text file. Bytes that do not decode are logged by the codec and fail
    /// (std::runtime_error).
    static std::shared_ptr<GameTextData> Create(std::span<const std::uint8_t> bytes);

    std::string GetText(std::string_view id) const override;
    bool HasText(std::string_view id) const override;
    int GetTotalCount() const { return static_cast<int>(textDataDictionary.size()); }

    static void ResetGetTextCounter()
    {
        NoteUse();
        getTextCount = 0;
    }
    static int GetTextCounter()
    {
        NoteUse();
        return getTextCount;
    }
    /// The thread that first used the class. Kept for whoever debugs the text service; the look-ups are made
    /// from any thread and never consult it.
    static std::thread::id mainThread() { return s_mainThread.load(); }

    std::shared_ptr<const LanguageData> languageData;
    std::unordered_map<std::string, std::shared_ptr<const TextData>> textDataDictionary;
    /// Kept with the table for the tools; nothing in the game sets or reads it.
    bool enableMissingLocWarning = false;

private:
    /// Records the calling thread as `mainThread` when the class has not been used before.
    static void NoteUse()
    {
        std::thread::id none;
        s_mainThread.compare_exchange_strong(none, std::this_thread::get_id());
    }

    // A statistic only: concurrent increments may be lost.
    static inline std::atomic<int> getTextCount{0};
    static inline std::atomic<std::thread::id> s_mainThread{};
};

/// The display-name text id ("locNameId") of the presentation entry of that name, or nothing when it has none.
/// The presentation entries live with the client's content, above this layer, which hands the lookup in.
using PresentationNameLookup = std::function<std::optional<std::string>(std::string_view aestheticName)>;

class GameText
{
public:
    static constexpr std::string_view GAMETEXT_DEFAULT = "EN";
    static constexpr std::string_view GAMETEXT_LANGUAGE_ENGLISH = "EN";
    static constexpr std::string_view GAMETEXT_LANGUAGE_CHINESE = "CN";
    static constexpr std::string_view GAMETEXT_LANGUAGE_CHINESE_TRADITIONAL = "TW";
    static constexpr std::string_view GAMETEXT_LANGUAGE_FRENCH = "FR";
    static constexpr std::string_view GAMETEXT_PREF_KEY = "Language";
    static constexpr std::string_view GAMETEXT_LANGUAGE_OUTPUT = "LanguageData.bytes";
    static constexpr std::string_view GAMETEXT_TEXT_OUTPUT_BASE = "Text_{0}.bytes";
    static constexpr std::string_view SPACE = " ";
    /// The names of the language family's data files, as the content compiler writes them.
    static constexpr std::string_view LANGUAGE_OUTPUT_NAME = "LanguageData";
    static constexpr std::string_view TEXT_OUTPUT_BASE_NAME = "Text_{0}";
    /// Reserved for a family of word lists; nothing writes or reads a file of that name.
    static constexpr std::string_view BAD_WORDS_OUTPUT_BASE_NAME = "BadWords_{0}";

    /// The source every later load reads; set before Init.
    static void SetSource(std::shared_ptr<IGameTextSource> source);

    static bool IsInitialized();
    /// Loads the tables once, over frames: a call while initialised or initialising ends at once, without
    /// waiting for the first. A load that fails fails the task and leaves the service uninitialised, so a later
    /// Init tries again.
    static Core::Task<> Init();
    /// Loads the language table, picks the language (the stored choice, else the device's, which is then
    /// stored) and loads its texts, then reads the language table again and waits a frame. A table that fails
    /// to load fails the task and keeps its previous value (a language table read before it stays replaced).
    static Core::Task<> LoadLanguageSettings();
    /// Switches to a language (the device's when it is not supported), loads it, waits one more frame and
    /// tells the listeners.
    static Core::Task<> SetLanguage(std::string symbol);
    /// Forgets that the service was initialised; the tables stay.
    static void Reset();
    /// Drops the source, both tables and the initialised mark, so the service is as it was before its first use.
    /// The game never calls it: tests, which share one process-wide service, leave it so for the next one.
    static void Unload();

    static std::string Get(std::string_view id, bool autoSubstitute = true);
    template <typename... Args>
    static std::string FormatGet(std::string_view id, Args&&... args)
    {
        const auto table = CurrentTable();
        if (table == nullptr)
        {
            return {};
        }
        return Core::StringUtil::SubstituteString(Core::Format(table->GetText(id), std::forward<Args>(args)...),
                                                  table.get());
    }
    static std::string GetSubstitution(std::string_view id, std::span<const std::string> keys,
                                       std::span<const std::string> values);
    static std::string GetSubstitution(std::string_view id, const tsl::ordered_map<std::string, std::string>& pairs);
    static bool HasID(std::string_view id);
    static std::shared_ptr<const GameTextData> GetGameTextProvider() { return CurrentTable(); }
    static int GetTotalTextCount() { return 999999999; }

    static std::string GetCurrentLanguage();
    /// A copy of the names the settings list offers: callers cannot change the service's own list.
    static std::vector<std::string> GetSupportedLanguages();
    static std::optional<std::string> GetSymbolByLanguage(std::string_view name);
    static std::shared_ptr<const LanguageData> GetLanguageData(std::string_view symbol);
    static std::shared_ptr<const LanguageData> GetLanguageData(std::int32_t languageId);
    static std::vector<std::shared_ptr<const LanguageData>> GetLanguageData();
    static bool IsLanguageSupported(std::string_view symbol);
    static bool IsLanguageSupported(std::int32_t languageId);
    static std::shared_ptr<const LanguageData> GetDefaultLanguage();
    static std::string GetDefaultLanguageBasedOnSystemLanguage();
    static std::string GetSanatizedSymbol(std::string_view symbol);
    static bool BoldIsAllowedInCurrentLanguage();
    /// The language table and a language's text table, read from the source; each fails as its Create does,
    /// and fails (std::runtime_error) when the source has no such file.
    static std::shared_ptr<GameLanguageData> CreateGameLanguageData();
    static std::shared_ptr<GameTextData> CreateGameTextDataForLanguage(std::string_view symbol);

    /// The text ids of the digit patterns for amounts beyond 64 bits end in their digit count.
    static constexpr std::string_view AMOUNTSTRINGFORMATDIGITSPREFIX = "AMOUNTSTRING_FORMAT_DIGITS_";
    static constexpr std::int64_t weekSeconds = 604800;
    static constexpr std::int64_t daySeconds = 86400;
    static constexpr std::int64_t hourSeconds = 3600;
    static constexpr std::int64_t minuteSeconds = 60;
    /// The colour tags a data description is wrapped in: the label's colour start with DEB887, and its end.
    static constexpr std::string_view DESCRIPTION_DEFAULT_COLOR = "[DEB887]";
    static constexpr std::string_view DESCRIPTION_END = "[-]";

    /// Amounts: below 10000 in full, then truncated with k, m, b, t, q or Q ("12345" gives "12k").
    static std::string GetAmountStringOf(std::int64_t v);
    static std::string GetAmountStringOf(int v) { return GetAmountStringOf(static_cast<std::int64_t>(v)); }
    /// Small values with decimals, whole ones as above, and values beyond 64 bits through the language's digit
    /// patterns.
    static std::string GetAmountStringOf(double v);
    static std::string LocalizedAmountStringFormatKeyForNDigits(int digits);
    static std::string BuildLocalizedAmountStringOf(std::string_view digits, std::string_view pattern, bool isNegative);
    /// Durations in their two largest units: "2m 0s", "1d 3h".
    static std::string GetTimeAmountStringFrom(std::int64_t seconds);
    /// "" for 0 and below.
    static std::string GetRomanNumeral(int n);
    /// Appends `symbol` to `result` for each whole `symbolValue` in `value`, taking them out of `value`.
    static void AppendRomanNumeral(std::string& result, int& value, std::string_view symbol, int symbolValue);
    /// The number followed by its English suffix: "1st", "12th", "22nd", "-1th".
    static std::string GetOrdinalNumberOf(int n);
    static std::string GetOrdinalNumberOf(std::int64_t n);
    static std::string GetOrdinalSuffix(int n);

    /// The text of `descriptionName` with its data wildcards filled, coloured: "{rule;Bite;value}" gives the rule's
    /// value as the player would get it, "{status;Burning;duration}" the status's duration, and so on; the
    /// context names the entity, objective or condition being shown. A wildcard that cannot be filled keeps its
    /// text (logged where that is a fault of the data); the task fails when the data a wildcard relies on is
    /// inconsistent. The condition library comes from `systems`, else from the process-wide registry.
    /// Wildcards that need presentation entries (an entity's or a status's display name) read them through
    /// `presentationNames`; without it they stay as written.
    static Core::Task<std::string> GetDataDescription(std::string_view descriptionName, ContextContainer& context,
                                                      const BoostMap& boostMap, const IGameData& gameData,
                                                      const Core::Systems::IGameSystems* systems = nullptr,
                                                      const PresentationNameLookup* presentationNames = nullptr);

    /// Raised on the thread that switched the language, once the new texts are in place.
    static Core::ActionSet<>& OnLanguageChanged();

private:
    static std::shared_ptr<const GameTextData> CurrentTable();
    static std::shared_ptr<const GameLanguageData> CurrentLanguages();

    /// The digit-pattern text id of each digit count asked for so far; amounts are formatted on the main thread
    /// and on pool tasks alike, so the cache is guarded.
    static inline std::map<int, std::string> cachedAmountStringFormats;
    static inline std::mutex cachedAmountStringFormatsLock;
    /// The builder of the digit patterns, one per thread for the same reason.
    static inline thread_local std::string strBuilder;
};

} // namespace Core::Data
