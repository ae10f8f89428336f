/*
 * Writes a DateTime as text by splitting its ticks into calendar fields and walking a pattern over
 * them. FormatDate settles the pattern: an empty format counts as "G", a single character is
 * looked up as a standard letter, and anything longer is taken as a custom pattern. Both ways end
 * in CustomDate, which gets its fields from ToCivil and handles one run of equal characters at a
 * time. Malformed patterns throw FormatError.
 */
#include "CoreLib/Text/Format.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

// Dates in standard and custom formats, on the proleptic Gregorian calendar.

namespace Core
{
namespace
{
// ---------------------------------------------------------------------------
// Dates.

constexpr std::array<std::string_view, 12> MONTHS = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
// Indexed by CivilTime::dayOfWeek, so Sunday has to stay at 0.
constexpr std::array<std::string_view, 7> DAYS = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

struct CivilTime
{
    std::int64_t year = 1;
    int month = 1;
    int day = 1;
    int dayOfWeek = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0; ///< ticks within the second
};

// Negative ticks are treated as 0, the first moment of 0001-01-01, so the divisions below work on
// non-negative numbers and the name tables get valid indexes.
CivilTime ToCivil(const DateTime& date)
{
    const std::int64_t ticks = date.ticks < 0 ? 0 : date.ticks;
    const std::int64_t days = ticks / DateTime::TICKS_PER_DAY;
    const std::int64_t inDay = ticks % DateTime::TICKS_PER_DAY;
    CivilTime t;
    // 0001-01-01 was a Monday.
    t.dayOfWeek = static_cast<int>((days + 1) % 7);
    const std::int64_t seconds = inDay / DateTime::TICKS_PER_SECOND;
    t.fraction = inDay % DateTime::TICKS_PER_SECOND;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);

    // Days since 0000-03-01 of the proleptic Gregorian calendar, in 400-year eras.
    const std::int64_t z = days + 306;
    // An era of 400 years has 146097 days. Years are counted from 1 March here, which puts the
    // leap day at the end of a year. Day 0 gives z = 306, era 0 and doe 306.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: one per 1460 days, except one per century,
    // and the last day of the era, which would otherwise open a year too many.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0, and (153 * mp + 2) / 5 is the number of days before month mp:
    // 0, 31, 61 and so on. For doy 306 mp is 10, so the day is 306 - 306 + 1 = 1 and the month 10
    // - 9 = 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one.
    t.year = yoe + era * 400 + (t.month <= 2 ? 1 : 0);
    return t;
}

// Fills up with leading zeros but never cuts: 2024 at width 3 stays "2024".
std::string Padded(std::int64_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
    {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

std::string_view StandardDatePattern(char letter)
{
    switch (letter)
    {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    default:
        throw FormatError(fmt::format("unknown date format \"{}\"", letter));
    }
}

std::string CustomDate(const DateTime& date, std::string_view format)
{
    const CivilTime t = ToCivil(date);
    std::string out;
    for (std::size_t i = 0; i < format.size();)
    {
        const char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
        {
            ++run;
        }
        switch (c)
        {
        case 'y':
            // Up to two letters give the year within its century, so 2005 is "5" for "y" and "05"
            // for "yy"; longer runs give the full year with at least that many digits.
            out += run <= 2 ? Padded(t.year % 100, run) : Padded(t.year, run);
            break;
        case 'M':
            out += run <= 2 ? Padded(t.month, run)
                            : std::string(run == 3 ? MONTHS[t.month - 1].substr(0, 3) : MONTHS[t.month - 1]);
            break;
        case 'd':
            out += run <= 2 ? Padded(t.day, run)
                            : std::string(run == 3 ? DAYS[t.dayOfWeek].substr(0, 3) : DAYS[t.dayOfWeek]);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, run >= 2 ? 2 : 1);
            break;
        case 'H':
            out += Padded(t.hour, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += Padded(t.minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Padded(t.second, run >= 2 ? 2 : 1);
            break;
        case 'f':
        case 'F':
        {
            if (run > 7)
            {
                throw FormatError(fmt::format("too many fraction digits in date format \"{}\"", format));
            }
            // Padding to seven digits before the cut keeps leading zeros: a fraction of 50000
            // ticks is "0050000", so "fff" gives "005". The digits are cut, not rounded.
            std::string digits = Padded(t.fraction, 7).substr(0, run);
            if (c == 'F')
            {
                while (!digits.empty() && digits.back() == '0')
                {
                    digits.pop_back();
                }
                // With no digits left, the point already written goes too, so "ss.FFF" on a whole
                // second ends after the seconds.
                if (digits.empty() && !out.empty() && out.back() == '.')
                {
                    out.pop_back();
                }
            }
            out += digits;
            break;
        }
        case 't':
            out += run == 1 ? (t.hour < 12 ? "A" : "P") : (t.hour < 12 ? "AM" : "PM");
            break;
        case 'g':
            out += "A.D.";
            break;
        case 'K':
            out += date.kind == DateTimeKind::Utc ? "Z" : "";
            break;
        case '\'':
        case '"':
        {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos)
            {
                throw FormatError(fmt::format("unclosed quote in date format \"{}\"", format));
            }
            out += format.substr(i + 1, close - i - 1);
            // Quotes, backslashes and percent signs move i themselves and skip the step by run at
            // the bottom, since the characters that follow them are not part of a run.
            i = close + 1;
            continue;
        }
        case '\\':
            if (i + 1 < format.size())
            {
                out += format[i + 1];
            }
            i += 2;
            continue;
        case '%':
            // Stepping over the sign lets one specifier stand alone: "%d" has two characters, so
            // FormatDate does not take it for the standard letter d.
            i += 1;
            continue;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace

std::string FormatDate(const DateTime& date, std::string_view format)
{
    if (format.empty())
    {
        format = "G";
    }
    if (format.size() == 1)
    {
        return CustomDate(date, StandardDatePattern(format[0]));
    }
    return CustomDate(date, format);
}

} // namespace Core
