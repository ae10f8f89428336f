#include "CoreLib/Text/StringExtensions.h"

#include <cctype>

#include "CoreLib/Text/StringBuilderExtensions.h"

namespace Core::StringExtensions
{
namespace
{
char32_t UpperOf(char32_t c)
{
    if (c >= 'a' && c <= 'z')
    {
        return c - 0x20;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
    {
        return c - 0x20;
    }
    if (c == 0xFF)
    {
        return 0x178;
    }
    if (c >= 0x450 && c <= 0x45F)
    {
        return c - 0x50;
    }
    const bool oddLower = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((oddLower && (c & 1) == 1) || (evenLower && (c & 1) == 0))
    {
        return c - 1;
    }
    return c;
}

char32_t LowerOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
    {
        return c + 0x20;
    }
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    {
        return c + 0x20;
    }
    if (c == 0x178)
    {
        return 0xFF;
    }
    if (c >= 0x400 && c <= 0x40F)
    {
        return c + 0x50;
    }
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && (c & 1) == 0) || (oddUpper && (c & 1) == 1))
    {
        return c + 1;
    }
    return c;
}

template <typename Map>
std::string MapCase(std::string_view value, Map map, std::size_t from)
{
    std::string out;
    out.reserve(value.size());
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < value.size())
    {
        const char32_t c = Detail::DecodeUtf8(value, pos);
        AppendUtf8(out, index >= from ? map(c) : c);
        ++index;
    }
    return out;
}
} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUpper(std::string_view value)
{
    return MapCase(value, UpperOf, 0);
}

std::string ToLower(std::string_view value)
{
    return MapCase(value, LowerOf, 0);
}

std::string Capitalize(std::string_view value)
{
    if (value.empty())
    {
        return {};
    }
    std::size_t pos = 0;
    const char32_t first = Detail::DecodeUtf8(value, pos);
    std::string out;
    AppendUtf8(out, UpperOf(first));
    out += ToLower(value.substr(pos));
    return out;
}

void Clear(std::string& builder)
{
    builder.clear();
}

bool StartsWith(std::string_view builder, std::size_t startIndex, std::string_view value, bool ignoreCase)
{
    return StringBuilderExtensions::StartsWith(builder, value, startIndex, ignoreCase);
}

bool Contains(std::string_view source, char c)
{
    return source.find(c) != std::string_view::npos;
}

std::vector<std::size_t> AllIndexesOf(std::string_view source, char c)
{
    std::vector<std::size_t> indexes;
    for (std::size_t at = source.find(c); at != std::string_view::npos; at = source.find(c, at + 1))
    {
        indexes.push_back(at);
    }
    return indexes;
}

std::string_view TrimNumberText(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    {
        text.remove_suffix(1);
    }
    if (text.size() > 1 && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace Core::StringExtensions
