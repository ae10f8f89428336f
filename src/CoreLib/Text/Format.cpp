/*
 * Fills numbered holes in a pattern with formatted arguments. FormatPattern copies literal text,
 * and for each hole splits off format, width and index, hands the argument to FormatDate or
 * FormatValue, and pads the result with Aligned. Any malformed hole, lone closing brace or index
 * without an argument throws FormatError, so no partly filled text is returned.
 */
#include "CoreLib/Text/Format.h"

#include <fmt/format.h>

namespace Core
{
namespace
{
// A positive width pads on the left and a negative one on the right, so "abc" at -8 gets five
// spaces after it. Text longer than the width is never cut; the size is counted in chars.
std::string Aligned(std::string text, int width)
{
    const auto size = static_cast<int>(text.size());
    const int pad = (width < 0 ? -width : width) - size;
    if (pad <= 0)
    {
        return text;
    }
    return width < 0 ? text.append(static_cast<std::size_t>(pad), ' ')
                     : std::string(static_cast<std::size_t>(pad), ' ') + text;
}

int ParseHoleNumber(std::string_view text, std::string_view pattern)
{
    if (text.empty())
    {
        throw FormatError(fmt::format("a hole without a number in \"{}\"", pattern));
    }
    bool negative = false;
    if (text.front() == '-')
    {
        negative = true;
        text.remove_prefix(1);
    }
    int value = 0;
    for (const char c : text)
    {
        // The limit is tested before the next digit is added, so value stays at or below 1000009
        // and cannot overflow.
        if (c < '0' || c > '9' || value > 100000)
        {
            throw FormatError(fmt::format("a malformed hole in \"{}\"", pattern));
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}
} // namespace

std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        if (c == '}')
        {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}')
            {
                out += '}';
                ++i;
                continue;
            }
            throw FormatError(fmt::format("a lone \"}}\" in \"{}\"", pattern));
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{')
        {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos)
        {
            throw FormatError(fmt::format("an unclosed hole in \"{}\"", pattern));
        }
        std::string_view hole = pattern.substr(i + 1, close - i - 1);
        std::string_view format;
        // The format is split off before the comma is searched, so a comma inside it, as in
        // "{0:#,0}", is not read as a width. For "{1,-8:0.##}" the format is "0.##", the width -8
        // and the index 1.
        if (const std::size_t colon = hole.find(':'); colon != std::string_view::npos)
        {
            format = hole.substr(colon + 1);
            hole = hole.substr(0, colon);
        }
        int width = 0;
        if (const std::size_t comma = hole.find(','); comma != std::string_view::npos)
        {
            width = ParseHoleNumber(hole.substr(comma + 1), pattern);
            hole = hole.substr(0, comma);
        }
        const int index = ParseHoleNumber(hole, pattern);
        if (index < 0 || static_cast<std::size_t>(index) >= args.size())
        {
            throw FormatError(fmt::format("hole {} has no argument in \"{}\"", index, pattern));
        }
        const FormatArg& arg = args[static_cast<std::size_t>(index)];
        std::string text =
            arg.GetDate() != nullptr ? FormatDate(*arg.GetDate(), format) : FormatValue(arg.GetValue(), format);
        out += Aligned(std::move(text), width);
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace Core
