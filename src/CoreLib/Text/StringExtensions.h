#pragma once
/// Small text utilities beside the remembered string ids of StringId.h.
///
/// Texts are UTF-8. Letter case is mapped the same way on every machine:
/// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters change case,
/// every other character stays as it is.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CoreLib/Text/StringId.h"

namespace Core::StringExtensions
{

/// The first character upper-cased and the rest lower-cased; empty stays empty.
std::string Capitalize(std::string_view value);
std::string ToUpper(std::string_view value);
std::string ToLower(std::string_view value);

void Clear(std::string& builder);

/// Whether the builder holds `value` from `startIndex` on (ASCII case folded when asked).
/// A value longer than the rest of the builder does not match.
bool StartsWith(std::string_view builder, std::size_t startIndex, std::string_view value, bool ignoreCase);

bool Contains(std::string_view source, char c);
/// Every index of `c`, ascending.
std::vector<std::size_t> AllIndexesOf(std::string_view source, char c);

/// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

/// A number's text as people write it, without the blanks around it and without a leading "+"
/// (a "+" alone stays).
std::string_view TrimNumberText(std::string_view text);

/// The number of type T that a text holds as people write it (see TrimNumberText), or nothing
/// when anything else is left after the number, or no number is there.
template <typename T>
std::optional<T> ParseNumberText(std::string_view text)
{
    const std::string_view digits = TrimNumberText(text);
    T number{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || error != std::errc() || stop != end)
    {
        return std::nullopt;
    }
    return number;
}

} // namespace Core::StringExtensions
