#pragma once
/// Small text utilities beside the remembered string ids of StringId.h.
///
/// Texts are UTF-8. Letter case is mapped the same way on every machine:
/// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters change case,
/// every other character stays as it is.

#include <string>
#include <string_view>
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

} // namespace Core::StringExtensions
