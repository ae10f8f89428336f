#pragma once
/// The device's language as the language table knows it: the number that a
/// language's "EngineID" names as its device language (English 10, French 14,
/// simplified Chinese 40, traditional Chinese 41, and so on).
///
/// The engine hands in the device's preferred locales, best first, once it
/// runs; the first whose language has a number decides. Without locales (tools,
/// tests, a device that reports none) the language is unknown, and the text
/// service then takes its default language.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

/// The device language when no locale maps to a known one.
constexpr int UNKNOWN_DEVICE_LANGUAGE = 42;

/// One preferred locale: an ISO 639 language ("en", "zh") and an ISO 3166 country, which may be empty.
struct Locale
{
    std::string language;
    std::string country;
};

using PreferredLocales = std::function<std::vector<Locale>()>;

/// The number of a locale's language, or UNKNOWN_DEVICE_LANGUAGE. Chinese is traditional in Taiwan, Hong Kong
/// and Macau and simplified elsewhere; case is ignored.
int DeviceLanguageOf(const Locale& locale);
/// The number of the first locale that has one, or UNKNOWN_DEVICE_LANGUAGE.
int DeviceLanguageOf(std::span<const Locale> preferred);

/// Where the device's preferred locales come from; none forgets the source.
void SetPreferredLocales(PreferredLocales source);
/// The device's language now, asked of the source on every call (the player may change it while the game runs).
int CurrentDeviceLanguage();

} // namespace Platform
