// The number, time and ordinal texts of GameText.
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/NumberCharacters.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Text/GameText.h"

namespace Core::Data
{
namespace
{
// Cuts the suffix when the text ends in it: "3.00" less ".00" gives "3", while "2.50" stays whole.
// The size test comes first because the unsigned subtraction would wrap on a shorter text.
std::string RemoveSuffix(std::string text, std::string_view suffix)
{
    if (text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
        text.erase(text.size() - suffix.size());
    }
    return text;
}

// Exact as a double, which INT64_MAX is not, so comparing against it gives a sharp bound for the
// cast to 64 bits.
constexpr double TWO_TO_63 = 9223372036854775808.0;
} // namespace

std::string GameText::GetAmountStringOf(std::int64_t v)
{
    struct Step
    {
        std::int64_t below;
        std::int64_t divisor;
        const char* suffix;
    };
    static constexpr Step STEPS[] = {
        {10'000, 1, ""},
        {10'000'000, 1'000, "k"},
        {10'000'000'000, 1'000'000, "m"},
        {10'000'000'000'000, 1'000'000'000, "b"},
        {10'000'000'000'000'000, 1'000'000'000'000, "t"},
        {1'000'000'000'000'000'000, 1'000'000'000'000'000, "q"},
    };
    // The steps must stay in ascending order, since the first limit above v wins. Division
    // truncates: 12'345 passes the first limit, stops at the second and gives "12k"; 9'999'999
    // gives "9999k".
    for (const Step& step : STEPS)
    {
        if (v < step.below)
        {
            return fmt::format("{}{}", v / step.divisor, step.suffix);
        }
    }
    return fmt::format("{}Q", v / 1'000'000'000'000'000'000);
}

std::string GameText::GetAmountStringOf(double v)
{
    // A NaN or an infinity has no digits to count and no whole number to cast to: it shows as itself.
    if (!std::isfinite(v))
    {
        return Core::FormatValue(Core::Value(v), "");
    }
    if (std::abs(v) < 5)
    {
        // 0.01f widens to slightly less than 0.01, so an amount of exactly 0.01 takes the
        // two-decimal form below. Zero lands here and loses its ".0000".
        if (v < static_cast<double>(0.01f))
        {
            return RemoveSuffix(Core::FormatValue(Core::Value(v), "N4"), ".0000");
        }
        return RemoveSuffix(Core::FormatValue(Core::Value(v), "N2"), ".00");
    }
    // 2^63 itself is beyond the 64-bit range, so it takes the digit patterns rather than an overflowing cast.
    if (std::abs(v) < TWO_TO_63)
    {
        const double whole = std::trunc(v);
        auto r = static_cast<std::int64_t>(whole);
        // Truncates unless the fraction is above 0.9: 7.5 gives 7, 7.95 gives 8. The INT64_MAX
        // test keeps the increment from overflowing.
        if (v - whole > 0.9 && r < INT64_MAX)
        {
            ++r;
        }
        return GetAmountStringOf(r);
    }
    const int digits = static_cast<int>(std::floor(std::log10(std::abs(v)))) + 1;
    // Keeps the nine leading digits. 2^63 has 19 digits, so it is divided by 10^10 and leaves
    // 922337203. The sign is dropped here and passed on separately as v < 0.
    const auto mantissa = static_cast<std::int64_t>(std::abs(v) / std::pow(10.0, digits - 9));
    const std::string key = LocalizedAmountStringFormatKeyForNDigits(digits);
    if (HasID(key))
    {
        return BuildLocalizedAmountStringOf(std::to_string(mantissa), Get(key, false), v < 0);
    }
    Core::Debug::LogError(fmt::format("Did not find format for double number with digitCount {}", digits));
    return Core::FormatValue(Core::Value(v), "");
}

std::string GameText::LocalizedAmountStringFormatKeyForNDigits(int digits)
{
    // The lock covers both lookup and insertion, and the key is returned as a copy, so callers
    // hold no reference into the shared cache.
    const std::lock_guard lock(cachedAmountStringFormatsLock);
    auto found = cachedAmountStringFormats.find(digits);
    if (found == cachedAmountStringFormats.end())
    {
        found = cachedAmountStringFormats.emplace(digits, fmt::format("{}{}", AMOUNTSTRINGFORMATDIGITSPREFIX, digits))
                    .first;
    }
    return found->second;
}

std::string GameText::BuildLocalizedAmountStringOf(std::string_view digits, std::string_view pattern, bool isNegative)
{
    // The buffer is a member that keeps the previous text, so it has to be emptied before each
    // build.
    strBuilder.clear();
    if (isNegative)
    {
        strBuilder += '-';
    }
    // Any number character of the pattern marks the place of one digit, whatever its script: a language may
    // write its pattern with its own digits.
    std::size_t next = 0;
    std::size_t at = 0;
    while (at < pattern.size())
    {
        const std::size_t start = at;
        // DecodeUtf8 moves at past the character, which is what advances the loop; start keeps its
        // first byte so that other text can be copied unchanged.
        const char32_t codePoint = Core::Detail::DecodeUtf8(pattern, at);
        // Digits that find no place are dropped: "922337203" in the pattern "1.23X" gives "9.22X".
        // Once the digits run out, the pattern's remaining number characters are copied as they
        // stand.
        if (Core::IsNumberCharacter(codePoint) && next < digits.size())
        {
            strBuilder += digits[next++];
        }
        else
        {
            strBuilder.append(pattern.substr(start, at - start));
        }
    }
    return strBuilder;
}

std::string GameText::GetTimeAmountStringFrom(std::int64_t s)
{
    // Tested from the largest unit down, so each branch knows s is below the unit before it. Two
    // units are shown and any smaller remainder is dropped.
    if (s >= weekSeconds)
    {
        return fmt::format("{}w {}d", s / weekSeconds, (s % weekSeconds) / daySeconds);
    }
    if (s >= daySeconds)
    {
        return fmt::format("{}d {}h", s / daySeconds, (s % daySeconds) / hourSeconds);
    }
    if (s >= hourSeconds)
    {
        return fmt::format("{}h {}m", s / hourSeconds, (s % hourSeconds) / minuteSeconds);
    }
    if (s >= minuteSeconds)
    {
        return fmt::format("{}m {}s", s / minuteSeconds, s % minuteSeconds);
    }
    return fmt::format("{}s", s);
}

std::string GameText::GetRomanNumeral(int n)
{
    struct Symbol
    {
        int value;
        const char* text;
    };
    // Descending, with the subtractive pairs in their places, so the greedy pass is right: 1994
    // gives M, CM, XC, IV. Zero or less matches no symbol and yields an empty text.
    static constexpr Symbol SYMBOLS[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                         {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                         {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string text;
    for (const Symbol& symbol : SYMBOLS)
    {
        AppendRomanNumeral(text, n, symbol.text, symbol.value);
    }
    return text;
}

// Reduces value through the reference, so the next, smaller symbol sees just what is left.
void GameText::AppendRomanNumeral(std::string& result, int& value, std::string_view symbol, int symbolValue)
{
    while (value >= symbolValue)
    {
        value -= symbolValue;
        result += symbol;
    }
}

std::string GameText::GetOrdinalNumberOf(int n)
{
    // The cast selects the 64-bit overload; without it this function would call itself without
    // end.
    return GetOrdinalNumberOf(static_cast<std::int64_t>(n));
}

std::string GameText::GetOrdinalNumberOf(std::int64_t n)
{
    // The remainder is taken before narrowing, so the cast to int cannot lose anything, however
    // large n is.
    return fmt::format("{}{}", n, GetOrdinalSuffix(static_cast<int>(n % 100)));
}

std::string GameText::GetOrdinalSuffix(int n)
{
    n %= 100;
    // Must precede the switch, which would turn 11 into "11st". So 112 gives "th" but 121 gives
    // "st".
    if (n >= 11 && n <= 13)
    {
        return "th";
    }
    switch (n % 10)
    {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

} // namespace Core::Data
