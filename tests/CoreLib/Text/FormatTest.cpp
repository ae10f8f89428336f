/*
 * Checks the text formatting of numbers, dates and numbered patterns against tables of expected
 * results, then feeds generated formats to the same functions. FormatValue and FormatDate take a
 * bare format, while Format finds holes in a pattern and applies the format given after the colon
 * in each. A malformed pattern or an unknown format must surface as FormatError, and the generated
 * test relies on that being the only exception.
 */
#include "CoreLib/Text/Format.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{
using Core::Format;
using Core::FormatValue;

TEST(FormatTest, NumbersInStandardAndCustomFormats)
{
    struct Case
    {
        Core::Value value;
        const char* format;
        const char* expected;
    };
    // D3 pads the digits without counting the sign, so -7 gives -007, and X shows -1 as its 32-bit
    // two's complement. A comma after the last digit place divides by 1000: 1234567 becomes
    // 1234.567, which rounds to 1,235. The second section of "0;(0)" receives the magnitude, so -2
    // prints as (2) with no minus sign.
    const Case cases[] = {
        {2.5, "N2", "2.50"},
        {1234567.891, "N2", "1,234,567.89"},
        {0.125, "N2", "0.13"}, // an exact half rounds away from zero
        {1.005, "N2", "1.00"}, // 1.005 is stored a little below the half
        {2.675, "F2", "2.67"},
        {-0.001, "N2", "0.00"}, // no minus sign on a zero result
        {0.005, "N4", "0.0050"},
        {std::int32_t{1234}, "N0", "1,234"},
        {std::int64_t{-1234}, "N1", "-1,234.0"},
        {0.256, "P0", "26 %"},
        {std::int32_t{7}, "D3", "007"},
        {std::int32_t{-7}, "D3", "-007"},
        {std::int32_t{255}, "X2", "FF"},
        {std::int32_t{10}, "x4", "000a"},
        {std::int32_t{-1}, "X", "FFFFFFFF"},
        {12.5, "0.##", "12.5"},
        {12.0, "0.##", "12"},
        {0.125, "0.##", "0.13"},
        {1.005, "0.##", "1.01"}, // custom formats keep 15 digits first
        {33.3333333, "0.##", "33.33"},
        {3.14159, "0.0", "3.1"},
        {std::int32_t{5}, "00", "05"},
        {0.5, "#.##", ".5"},
        {1234567.0, "#,##0", "1,234,567"},
        {1234567.0, "#,##0,", "1,235"},
        {0.5, "0%", "50%"},
        {-2.0, "0;(0)", "(2)"},
        {0.0, "0;(0);zero", "zero"},
        {5.0, "'n='0", "n=5"},
        {12345.678, "E2", "1.23E+004"},
        {2.5, "", "2.5"},
        {std::int32_t{3}, "", "3"},
        {true, "N2", "True"},
        {std::numeric_limits<double>::quiet_NaN(), "E2", "NaN"},
        {-std::numeric_limits<double>::infinity(), "0.##", "-Infinity"},
        {std::numeric_limits<float>::infinity(), "N2", "Infinity"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.expected);
        EXPECT_EQ(FormatValue(c.value, c.format), c.expected);
    }
}

TEST(FormatTest, PatternsFillNumberedHoles)
{
    EXPECT_EQ(Format("{0}_debuglog_", "Core"), "Core_debuglog_");
    EXPECT_EQ(Format("#{0:X2}{1:X2}{2:X2}", 255, 0, 16), "#FF0010");
    EXPECT_EQ(Format("{1}/{0}/{1}", 1, "a"), "a/1/a");
    // A positive width pads on the left and a negative one on the right: 7 in width 4 gets three
    // leading spaces, "ab" in width -4 two trailing ones.
    EXPECT_EQ(Format("[{0,4}|{1,-4}]", 7, "ab"), "[   7|ab  ]");
    EXPECT_EQ(Format("{{literal}} {0:0.##}%", 12.345), "{literal} 12.35%");
    EXPECT_EQ(Format("no holes"), "no holes");

    // In turn: a hole that is not closed, index 1 with just one argument passed, an index that is
    // not a number, a lone closing brace, and a format letter unknown for an integer.
    const char* bad[] = {"{0", "{1}", "{x}", "a } b", "{0:Q}"};
    for (const char* pattern : bad)
    {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(Format(pattern, 1), Core::FormatError);
    }
}

TEST(FormatTest, DatesInCustomAndStandardFormats)
{
    // 2024-02-29 13:05:09.0421234, a Thursday.
    const std::int64_t ticks = 638448087090421234;
    // A tick is 100 ns, so the last seven digits of the count, 0421234, are the fraction of the
    // second that the cases below print.
    const Core::DateTime date{ticks, Core::DateTimeKind::Utc};
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // With hh the hour 13 becomes 01, while a single H, m or s drops the leading zero. Quotes and
    // the backslash make letters literal, and "o" ends in Z because the date is of kind Utc.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "2024-02-29 13:05:09.042"},
        {"MM/dd/yyyy hh:mm:ss.fff tt", "02/29/2024 01:05:09.042 PM"},
        {"hh:mm:ss", "01:05:09"},
        {"ddd, d MMM yy", "Thu, 29 Feb 24"},
        {"dddd MMMM", "Thursday February"},
        {"H:m:s.FFFFFFF", "13:5:9.0421234"},
        {"'at' HH\\h", "at 13h"},
        {"o", "2024-02-29T13:05:09.0421234Z"},
        {"s", "2024-02-29T13:05:09"},
        {"", "02/29/2024 13:05:09"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Core::FormatDate(date, c.format), c.expected);
    }
    EXPECT_EQ(Core::FormatDate(Core::DateTime::Min(), "yyyy-MM-dd dddd"), "0001-01-01 Monday");
    EXPECT_EQ(Format("[{0:yyyy}]", date), "[2024]");
}

} // namespace

namespace
{
TEST(FormatTest, ArbitraryFormatsEitherFormatOrFailCleanly)
{
    // Generated formats over the characters that mean something; under the sanitizers this shows any
    // out-of-range read. Every outcome is a text or a FormatError; any other exception fails the test.
    constexpr std::string_view ALPHABET = "0#.,;%'\"\\E+-NFPXDGyMdhHmsfFtK{}:1 9";
    // The seed is fixed, so a failing round comes up again with the same format on the next run.
    std::uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        // The state wraps modulo 2^32, and the low bits of such a generator repeat quickly: the
        // lowest three have a period of at most 8. They are dropped because the callers take small
        // remainders.
        return seed >> 8;
    };
    const Core::Value values[] = {
        0.0, -1.5, 1e300, 123456789.125, std::int32_t{-7}, std::uint64_t{18446744073709551615u}};
    for (int round = 0; round < 3000; ++round)
    {
        std::string format;
        const std::uint32_t length = next() % 8;
        for (std::uint32_t i = 0; i < length; ++i)
        {
            format += ALPHABET[next() % ALPHABET.size()];
        }
        SCOPED_TRACE(format);
        for (const Core::Value& value : values)
        {
            // The try block sits inside the loop, so a format rejected for one value is still
            // tried on the others.
            try
            {
                FormatValue(value, format);
            }
            catch (const Core::FormatError&)
            {
            }
        }
        try
        {
            Core::FormatDate(Core::DateTime::Max(), format);
            // Here the text is a whole pattern. Of the digits in the alphabet, 0 and 1 name the
            // two arguments and 9 names none.
            Format(format, 1, "a");
        }
        catch (const Core::FormatError&)
        {
        }
    }
}
} // namespace
