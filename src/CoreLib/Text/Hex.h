#pragma once
/// Hexadecimal digits: colour codes in texts, keys and pins in settings.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Core::Hex
{

/// The value of one digit, either case; -1 for anything else.
int DigitValue(char c);
/// The bytes that pairs of digits spell; none when the length is odd or a character is no digit.
std::optional<std::vector<std::uint8_t>> ToBytes(std::string_view text);

} // namespace Core::Hex
