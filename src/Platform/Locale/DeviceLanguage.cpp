/*
 * Maps the device's preferred locales to a language number. A registered callback supplies the
 * locales, and each query calls it afresh, so a changed preference shows at the next query. The
 * list is walked in order and the first language with a number wins; without a callback or a match
 * the answer is UNKNOWN_DEVICE_LANGUAGE.
 */
#include "Platform/Locale/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

namespace Platform
{
namespace
{

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The unsigned parameter matters: tolower is undefined for the negative values that a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The numbers are those that the language sheet's Engine_ID column uses; Chinese is decided by the country.
constexpr std::pair<std::string_view, int> LANGUAGES[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},  {"nl", 9},
    {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17},
    {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25},
    {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
constexpr int CHINESE_SIMPLIFIED = 40;
constexpr int CHINESE_TRADITIONAL = 41;

// The callback together with the mutex that guards it; both are reached through TheSource, which
// creates them on first use.
struct Source
{
    std::mutex mutex;
    PreferredLocales locales;
};

Source& TheSource()
{
    static Source source;
    return source;
}

} // namespace

int DeviceLanguageOf(const Locale& locale)
{
    const std::string language = Lower(locale.language);
    if (language == "zh")
    {
        const std::string country = Lower(locale.country);
        // "zh" with "TW" gives 41; with "CN", or with no country at all, it gives 40.
        return country == "tw" || country == "hk" || country == "mo" ? CHINESE_TRADITIONAL : CHINESE_SIMPLIFIED;
    }
    // The whole code must match, and the country plays no part: "pt" gives 28 for Portugal and
    // Brazil alike. Older codes share a number with newer ones, as "iw" and "he" both give 17.
    for (const auto& [code, number] : LANGUAGES)
    {
        if (code == language)
        {
            return number;
        }
    }
    return UNKNOWN_DEVICE_LANGUAGE;
}

int DeviceLanguageOf(std::span<const Locale> preferred)
{
    for (const Locale& locale : preferred)
    {
        // A language without a number is passed over rather than ending the search: "xx" followed
        // by "de" gives 15.
        if (const int number = DeviceLanguageOf(locale); number != UNKNOWN_DEVICE_LANGUAGE)
        {
            return number;
        }
    }
    return UNKNOWN_DEVICE_LANGUAGE;
}

void SetPreferredLocales(PreferredLocales source)
{
    const std::lock_guard lock(TheSource().mutex);
    TheSource().locales = std::move(source);
}

int CurrentDeviceLanguage()
{
    PreferredLocales locales;
    {
        const std::lock_guard lock(TheSource().mutex);
        // Copied under the lock and called after its release, so a slow callback holds up no other
        // thread and may itself call SetPreferredLocales.
        locales = TheSource().locales;
    }
    if (!locales)
    {
        return UNKNOWN_DEVICE_LANGUAGE;
    }
    const std::vector<Locale> preferred = locales();
    return DeviceLanguageOf(preferred);
}

} // namespace Platform
