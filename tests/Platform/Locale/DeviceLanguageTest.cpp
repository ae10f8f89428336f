/*
 * Checks how locales map to language numbers, first one at a time, then as a list in order of
 * preference, and last through the source set with SetPreferredLocales. That source is shared by
 * the whole process, so the test clears it again.
 */
#include "Platform/Locale/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform
{
namespace
{

TEST(DeviceLanguageTest, ThePreferredLocalesGiveTheNumberTheLanguageTableNames)
{
    struct Case
    {
        Locale locale;
        // Letter case does not matter, and the country decides only for some languages: "zh" gives
        // 40 alone or with CN, but 41 with TW or HK.
        int number;
    };
    const Case CASES[] = {
        {{"en", "US"}, 10},
        {{"FR", ""}, 14},
        {{"de", "AT"}, 15},
        {{"zh", "CN"}, 40},
        {{"zh", ""}, 40},
        {{"zh", "tw"}, 41},
        {{"zh", "HK"}, 41},
        {{"pt", "BR"}, 28},
        {{"C", ""}, UNKNOWN_DEVICE_LANGUAGE},
        {{"", ""}, UNKNOWN_DEVICE_LANGUAGE},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.locale.language + "_" + c.locale.country);
        EXPECT_EQ(DeviceLanguageOf(c.locale), c.number);
    }

    // The first locale with a known language decides.
    const std::vector<Locale> preferred = {{"xx", ""}, {"fr", "CA"}, {"en", "GB"}};
    // "xx" is unknown and passed over, then "fr" gives 14 before "en" is looked at.
    EXPECT_EQ(DeviceLanguageOf(preferred), 14);
    EXPECT_EQ(DeviceLanguageOf(std::vector<Locale>{}), UNKNOWN_DEVICE_LANGUAGE);

    EXPECT_EQ(CurrentDeviceLanguage(), UNKNOWN_DEVICE_LANGUAGE) << "no source of locales yet";
    SetPreferredLocales([] { return std::vector<Locale>{{"fr", "FR"}}; });
    EXPECT_EQ(CurrentDeviceLanguage(), 14);
    SetPreferredLocales(nullptr);
    EXPECT_EQ(CurrentDeviceLanguage(), UNKNOWN_DEVICE_LANGUAGE);
}

} // namespace
} // namespace Platform
