#include "CoreLib/Text/StringBuilderExtensions.h"

#include <algorithm>

namespace Core::StringBuilderExtensions
{
namespace
{
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualAt(std::string_view sb, std::size_t at, std::string_view value, bool ignoreCase)
{
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char a = sb[at + i];
        const char b = value[i];
        if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b)
        {
            return false;
        }
    }
    return true;
}
} // namespace

std::string Substring(const std::string& sb, std::size_t startIndex, std::size_t length)
{
    if (startIndex >= sb.size())
    {
        return {};
    }
    return sb.substr(startIndex, length);
}

std::string& Remove(std::string& sb, char ch)
{
    std::erase(sb, ch);
    return sb;
}

std::string& RemoveFromEnd(std::string& sb, std::size_t count)
{
    sb.resize(sb.size() - std::min(count, sb.size()));
    return sb;
}

std::string& Clear(std::string& sb)
{
    sb.clear();
    return sb;
}

std::string& LTrim(std::string& sb)
{
    const std::size_t first = sb.find_first_not_of(' ');
    sb.erase(0, first == std::string::npos ? sb.size() : first);
    return sb;
}

std::string& RTrim(std::string& sb)
{
    const std::size_t last = sb.find_last_not_of(' ');
    sb.resize(last == std::string::npos ? 0 : last + 1);
    return sb;
}

std::string& Trim(std::string& sb)
{
    return LTrim(RTrim(sb));
}

int IndexOf(std::string_view sb, char value, std::size_t startIndex)
{
    if (startIndex >= sb.size())
    {
        return -1;
    }
    const std::size_t found = sb.find(value, startIndex);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int IndexOf(std::string_view sb, std::string_view value, std::size_t startIndex, bool ignoreCase)
{
    if (startIndex > sb.size() || value.size() > sb.size() - startIndex)
    {
        return -1;
    }
    for (std::size_t at = startIndex; at + value.size() <= sb.size(); ++at)
    {
        if (EqualAt(sb, at, value, ignoreCase))
        {
            return static_cast<int>(at);
        }
    }
    return -1;
}

bool StartsWith(std::string_view sb, std::string_view value, std::size_t startIndex, bool ignoreCase)
{
    if (startIndex > sb.size() || value.size() > sb.size() - startIndex)
    {
        return false;
    }
    return EqualAt(sb, startIndex, value, ignoreCase);
}

} // namespace Core::StringBuilderExtensions
