/*
 * Checks that amounts too large for a signed 64-bit integer are written with the pack's Q suffix,
 * alike in English and French.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/PackTextSource.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TestPaths.h"

namespace
{
using Core::Data::GameText;

TEST(PackTextSourceTest, AmountsBeyondSixtyFourBitsTakeThePacksDigitPatternsInEveryLanguage)
{
    GameText::SetSource(
        std::make_shared<Scripts::PackTextSource>(Testing::PackDir(), std::make_shared<Platform::MemoryPreferences>()));
    GameText::Init().Get();
    // Q stands for 10^18: 2^63, about 9.22e18, becomes 9Q, and -2.5e26 keeps Q with nine ungrouped
    // digits.
    const struct
    {
        double amount;
        const char* text;
    } CASES[] = {
        {std::ldexp(1.0, 63), "9Q"},
        {1.5e20, "150Q"},
        {-2.5e26, "-250000000Q"},
    };
    for (const char* language : {"EN", "FR"})
    {
        SCOPED_TRACE(language);
        GameText::SetLanguage(language).Get();
        for (const auto& c : CASES)
        {
            EXPECT_EQ(GameText::GetAmountStringOf(c.amount), c.text) << c.amount;
        }
    }
    // The text source is shared, so it is removed again.
    GameText::SetSource(nullptr);
}

} // namespace
