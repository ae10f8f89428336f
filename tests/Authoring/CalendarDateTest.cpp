/*
 * Checks that zoned dates become milliseconds since 1970 in UTC, and that a text without a zone,
 * with an impossible field or with trailing words gives no value.
 */
#include <gtest/gtest.h>

#include "Authoring/Importers/ProgressionJSONData.h"

namespace Core::Data
{
namespace
{

TEST(CalendarDateTest, DatesNameTheirZone)
{
    // The offset is subtracted: 02:00+02:00 and the evening before at 19:30-04:30 are the same
    // midnight.
    const std::pair<const char*, std::int64_t> GOOD[] = {
        {"1970-01-01 00:00Z", 0},
        {"2026-01-05T00:00:30Z", 1767571230000},
        {"2026-01-05 02:00+02:00", 1767571200000},
        {"2026-01-04 19:30-04:30", 1767571200000},
        {"2024-02-29 00:00Z", 1709164800000},
    };
    for (const auto& [text, ms] : GOOD)
    {
        EXPECT_EQ(CalendarJSONData::ParseZonedDate(text), ms) << text;
    }
    for (const char* bad : {"2026-01-05 00:00", "2026-01-05", "2026-13-01 00:00Z", "2026-01-05 00:00Z junk",
                            "2026-01-05 24:00Z", "05/01/2026 00:00Z"})
    {
        EXPECT_FALSE(CalendarJSONData::ParseZonedDate(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace Core::Data
