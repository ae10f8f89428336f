/*
 * Pins the exact strings GameText makes from numbers: shortened amounts, times, roman numerals,
 * ordinals and digit patterns. The tests call its static functions directly and load no language,
 * so the results here come without a text table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{

TEST(GameTextFormatTest, AmountsTimesNumeralsAndOrdinals)
{
    // Amounts are cut, not rounded: 9999999 is 9999k, and m takes over at 10000000. The last step
    // comes sooner: INT64_MAX, about 9.22e18, is 9Q and not 9223q. The negative -20000 is not
    // shortened at all.
    const std::pair<std::int64_t, const char*> WHOLE[] = {
        {-20000, "-20000"},
        {9999, "9999"},
        {12345, "12k"},
        {9999999, "9999k"},
        {10000000, "10m"},
        {10'000'000'000, "10b"},
        {10'000'000'000'000, "10t"},
        {10'000'000'000'000'000, "10q"},
        {INT64_MAX, "9Q"},
    };
    for (const auto& [value, text] : WHOLE)
    {
        EXPECT_EQ(GameText::GetAmountStringOf(value), text) << value;
    }
    // The rounding is neither plain truncation nor std::round: 5.9 goes up to 6, while 5.5 gives 5
    // and -7.95 gives -7, where std::round would give 6 and -8.
    const std::pair<double, const char*> REAL[] = {
        {2.5, "2.50"}, {3.0, "3"}, {0.005, "0.0050"}, {5.9, "6"}, {5.5, "5"}, {-7.95, "-7"}, {12345.0, "12k"},
    };
    for (const auto& [value, text] : REAL)
    {
        EXPECT_EQ(GameText::GetAmountStringOf(value), text) << value;
    }
    // Two units at most are shown and the rest is dropped: 90061 seconds are 1d 1h 1m 1s, shown as
    // 1d 1h.
    EXPECT_EQ(GameText::GetTimeAmountStringFrom(120), "2m 0s");
    EXPECT_EQ(GameText::GetTimeAmountStringFrom(90061), "1d 1h");
    EXPECT_EQ(GameText::GetTimeAmountStringFrom(700000), "1w 1d");
    EXPECT_EQ(GameText::GetTimeAmountStringFrom(-5), "-5s");
    EXPECT_EQ(GameText::GetRomanNumeral(1994), "MCMXCIV");
    EXPECT_EQ(GameText::GetRomanNumeral(4000), "MMMM");
    // The last two digits decide before the last one: 11 to 13 and 111 take th, while 21 and 101
    // take st. Negative numbers take th.
    const std::pair<int, const char*> ORDINALS[] = {{1, "st"},  {2, "nd"},  {3, "rd"},   {11, "th"},  {12, "th"},
                                                    {13, "th"}, {21, "st"}, {101, "st"}, {111, "th"}, {-1, "th"}};
    for (const auto& [n, suffix] : ORDINALS)
    {
        EXPECT_EQ(GameText::GetOrdinalSuffix(n), suffix) << n;
    }
    const std::pair<std::int64_t, const char*> NUMBERED[] = {{0, "0th"},
                                                             {11, "11th"},
                                                             {22, "22nd"},
                                                             {113, "113th"},
                                                             {101, "101st"},
                                                             {-1, "-1th"},
                                                             {4'000'000'002, "4000000002nd"}};
    for (const auto& [n, text] : NUMBERED)
    {
        EXPECT_EQ(GameText::GetOrdinalNumberOf(n), text) << n;
    }
    EXPECT_EQ(GameText::GetOrdinalNumberOf(111), "111th") << "the suffix of 11, not of 1";
    // Each zero of the pattern takes the next digit from the front, so six places use 123456 and
    // drop 789; other characters are copied as they are.
    EXPECT_EQ(GameText::BuildLocalizedAmountStringOf("123456789", "000.000 Sx", false), "123.456 Sx");
    EXPECT_EQ(GameText::LocalizedAmountStringFormatKeyForNDigits(21), "AMOUNTSTRING_FORMAT_DIGITS_21");
}

TEST(GameTextFormatTest, DigitPatternsTakeTheNumberCharactersOfAnyScript)
{
    const std::pair<const char*, const char*> PATTERNS[] = {
        {"\u0660\u0660\u0660,\u0660\u0660 \u0645", "123,45 \u0645"}, // Arabic-Indic digits
        {"\uFF10\uFF10\u5104", "12\u5104"},                          // full-width digits
        {"\u2160\u00B2\u2460", "123"},                               // a roman numeral, a superscript, a circled one
        {"00000000000", "12345678900"},                              // places beyond the digits stay
        {"\U0001D7CE0", "\U0001D7CE1"},                              // no number beyond the first plane
    };
    for (const auto& [pattern, text] : PATTERNS)
    {
        EXPECT_EQ(GameText::BuildLocalizedAmountStringOf("123456789", pattern, false), text) << text;
    }
    // The last argument puts the minus sign in front, since the digits carry none.
    EXPECT_EQ(GameText::BuildLocalizedAmountStringOf("15", "0.0 Qi", true), "-1.5 Qi");
}

TEST(GameTextFormatTest, ValuesNoWholeNumberHoldsAreNeverCast)
{
    // Converting NaN, infinity or a double out of range to an integer is undefined in C++, so
    // these must be caught before any cast. Only some text is required here, not a certain one.
    EXPECT_NE(GameText::GetAmountStringOf(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_NE(GameText::GetAmountStringOf(std::numeric_limits<double>::infinity()), "");
    // 2^63 and beyond need the language's digit patterns; without a text table there are none.
    Testing::ExpectLog missing("Did not find format for double number with digitCount 19");
    EXPECT_FALSE(GameText::GetAmountStringOf(std::ldexp(1.0, 63)).empty());
}

} // namespace
} // namespace Core::Data
