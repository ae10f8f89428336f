#pragma once
/// Operations on a text builder, which is a `std::string` that a caller keeps
/// and reuses.
///
/// Indexes count bytes of the UTF-8 text. Comparisons that ignore case fold
/// ASCII letters only; every other character compares exactly. No operation
/// reads outside the builder: out-of-range starts give -1 or false.

#include <string>
#include <string_view>

namespace Core::StringBuilderExtensions
{

/// The text of [startIndex, startIndex + length), clipped to the builder.
std::string Substring(const std::string& sb, std::size_t startIndex, std::size_t length);
/// Removes every occurrence of `ch`.
std::string& Remove(std::string& sb, char ch);
/// Removes the last `count` bytes, or everything when there are fewer.
std::string& RemoveFromEnd(std::string& sb, std::size_t count);
std::string& Clear(std::string& sb);
/// Trimming removes U+0020 only, not other white space.
std::string& LTrim(std::string& sb);
std::string& RTrim(std::string& sb);
std::string& Trim(std::string& sb);

/// The first index at or after `startIndex` holding `value`, or -1.
int IndexOf(std::string_view sb, char value, std::size_t startIndex = 0);
/// The first index at or after `startIndex` where `value` occurs, or -1.
int IndexOf(std::string_view sb, std::string_view value, std::size_t startIndex = 0, bool ignoreCase = false);
inline int IndexOf(std::string_view sb, std::string_view value, bool ignoreCase)
{
    return IndexOf(sb, value, 0, ignoreCase);
}

/// Whether the `value.size()` characters from `startIndex` equal `value`;
/// false when fewer characters are left.
bool StartsWith(std::string_view sb, std::string_view value, std::size_t startIndex = 0, bool ignoreCase = false);
inline bool StartsWith(std::string_view sb, std::string_view value, bool ignoreCase)
{
    return StartsWith(sb, value, 0, ignoreCase);
}

} // namespace Core::StringBuilderExtensions
