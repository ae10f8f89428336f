#pragma once
/// Which characters count as number characters: decimal digits, letter
/// numbers (roman numerals) and other numbers (fractions, superscripts,
/// circled digits) of the Basic Multilingual Plane, as a UTF-16 text sees
/// them. A character beyond that plane is two surrogate units, neither of
/// which is a number.

namespace Core
{

bool IsNumberCharacter(char32_t codePoint);

} // namespace Core
