/*
 * Formats numeric values, mostly by working on strings of decimal digits, so that moving the point
 * and rounding add no binary error. FormatValue reads the value into a Number and picks the way:
 * plain text for other kinds and empty formats, fixed words for infinities and NaN, StandardNumber
 * for a letter with up to two digits, and CustomNumber for the rest. Fixed-point and custom
 * formats share one path: get the digits as a Decimal, move the point with ShiftPoint, round with
 * RoundTo, then write the sign and digits. The shift has to come before the rounding, as the
 * decimals are counted in the shifted number.
 */
#include "CoreLib/Text/Format.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Values/ValueConvert.h"

// Numbers in standard and custom formats, from their exact decimal digits.

namespace Core
{
namespace
{
// ---------------------------------------------------------------------------
// Numbers as decimal digit strings.

/// |value| = integer.fraction, both plain digit strings; integer is at least "0".
struct Decimal
{
    // The sign is kept apart from the digits, so rounding works on the size alone and moves halves
    // away from zero on both sides.
    bool negative = false;
    std::string integer = "0";
    std::string fraction;

    bool IsZero() const
    {
        return integer.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

/// A number read from a Value: an integer of a given width, or a real.
struct Number
{
    // Reals fill only real and negative; integers fill magnitude and bits and leave real at 0, so
    // check this flag before reading either.
    bool isReal = false;
    bool isFloat = false;
    bool negative = false;
    std::uint64_t magnitude = 0;
    /// The bits of the stored integer, for hexadecimal: its two's complement in its own width.
    std::uint64_t bits = 0;
    int width = 32;
    double real = 0.0;
};

// Gives nothing for a kind that is not a number, which FormatValue answers with the plain form.
std::optional<Number> ReadNumber(const Value& value)
{
    Number n;
    const auto integer = [&n](auto v, int width)
    {
        using T = decltype(v);
        n.width = width;
        if constexpr (std::is_signed_v<T>)
        {
            n.negative = v < 0;
            // Negating after the cast avoids signed overflow at the lowest value: the Int32
            // -2147483648 gives the magnitude 2147483648.
            n.magnitude = n.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            // Going through the unsigned type of the same width first stops the sign from
            // spreading, so an Int32 of -1 shows as FFFFFFFF and not as sixteen digits.
            n.bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
        }
        else
        {
            n.magnitude = v;
            n.bits = v;
        }
    };
    switch (value.GetKind())
    {
    case Value::Kind::Int32:
        integer(*value.Get<std::int32_t>(), 32);
        return n;
    case Value::Kind::UInt32:
        integer(*value.Get<std::uint32_t>(), 32);
        return n;
    case Value::Kind::Int64:
        integer(*value.Get<std::int64_t>(), 64);
        return n;
    case Value::Kind::UInt64:
        integer(*value.Get<std::uint64_t>(), 64);
        return n;
    case Value::Kind::Float:
        n.isReal = true;
        n.isFloat = true;
        // The widening is exact; isFloat remembers that only about seven of the digits carry
        // meaning.
        n.real = static_cast<double>(*value.Get<float>());
        n.negative = std::signbit(n.real);
        return n;
    case Value::Kind::Double:
        n.isReal = true;
        n.real = *value.Get<double>();
        n.negative = std::signbit(n.real);
        return n;
    default:
        return std::nullopt;
    }
}

Decimal SplitFixed(const std::string& text)
{
    Decimal d;
    const std::size_t point = text.find('.');
    // Without a point, find returns npos and substr takes the whole text as the integer part.
    d.integer = text.substr(0, point);
    if (point != std::string::npos)
    {
        d.fraction = text.substr(point + 1);
    }
    return d;
}

/// The exact digits of |real|, cut (not rounded) after `fractionDigits` decimals.
Decimal ExactDigits(double real, int fractionDigits)
{
    // Twenty guard digits settle the cut unless they are all 0 or all 9, where the
    // printer's own rounding may have carried; then print every digit there is.
    constexpr int GUARD = 20;
    const double magnitude = std::fabs(real);
    std::string text = fmt::format("{:.{}f}", magnitude, fractionDigits + GUARD);
    const std::string_view guard = std::string_view(text).substr(text.size() - GUARD);
    if (guard.find_first_not_of('0') == std::string_view::npos ||
        guard.find_first_not_of('9') == std::string_view::npos)
    {
        // A double never needs more than 1074 decimals, so at 1100 the print is exact and nothing
        // is left to round.
        text = fmt::format("{:.{}f}", magnitude, 1100);
    }
    Decimal d = SplitFixed(text);
    // Cuts off the guard digits. The double nearest to 2.675 lies just below it, so three decimals
    // give 2.674 and a later rounding to two gives 2.67.
    d.fraction.resize(static_cast<std::size_t>(fractionDigits));
    return d;
}

/// |real| with `significant` significant digits, correctly rounded, trailing zeros dropped.
Decimal SignificantDigits(double real, int significant)
{
    const double magnitude = std::fabs(real);
    if (magnitude == 0.0)
    {
        return {};
    }
    // One digit stands before the point, hence one decimal less than the digits wanted.
    const std::string text = fmt::format("{:.{}e}", magnitude, significant - 1);
    const std::size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string digits = text.substr(0, e);
    std::erase(digits, '.');
    Decimal d;
    // The digits stay the same and only the point moves. At seven digits 1234.5 prints as
    // 1.234500e+03, so "1234500" splits after four digits into "1234" and "500", and the trimming
    // below leaves "5".
    if (exponent >= 0)
    {
        const auto intLength = static_cast<std::size_t>(exponent) + 1;
        // A number longer than its significant digits is filled with zeros up to the point: 1e20
        // at 15 digits gets six more.
        if (digits.size() < intLength)
        {
            digits.append(intLength - digits.size(), '0');
        }
        d.integer = digits.substr(0, intLength);
        d.fraction = digits.substr(intLength);
    }
    else
    {
        d.integer = "0";
        // An exponent of -3 puts two zeros after the point, so 0.00125 gets the fraction "00125"
        // once trimmed.
        d.fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    while (!d.fraction.empty() && d.fraction.back() == '0')
    {
        d.fraction.pop_back();
    }
    return d;
}

/// Rounds to `keep` decimals, halves away from zero.
void RoundTo(Decimal& d, int keep)
{
    const auto k = static_cast<std::size_t>(keep < 0 ? 0 : keep);
    if (d.fraction.size() <= k)
    {
        d.fraction.append(k - d.fraction.size(), '0');
        return;
    }
    // The first dropped digit alone decides, which is right only because the digits were cut or
    // already final, not rounded at this place.
    const bool up = d.fraction[k] >= '5';
    d.fraction.resize(k);
    if (!up)
    {
        return;
    }
    // Carries through the nines from the right, first in the fraction and then in the integer
    // part. Keeping two decimals of 9.995 turns "99" into "00" and "9" into "0", and the insert at
    // the end makes it 10.00.
    for (std::size_t i = d.fraction.size(); i-- > 0;)
    {
        if (d.fraction[i] != '9')
        {
            ++d.fraction[i];
            return;
        }
        d.fraction[i] = '0';
    }
    for (std::size_t i = d.integer.size(); i-- > 0;)
    {
        if (d.integer[i] != '9')
        {
            ++d.integer[i];
            return;
        }
        d.integer[i] = '0';
    }
    d.integer.insert(d.integer.begin(), '1');
}

/// Multiplies by 10^shift (negative divides), moving the point.
void ShiftPoint(Decimal& d, int shift)
{
    std::string digits = d.integer + d.fraction;
    // Counts the digits before the new point. 0.125 shifted by 2 has the digits "0125" and the
    // point at 3, which gives "012" and "5", then 12.5.
    auto point = static_cast<long>(d.integer.size()) + shift;
    if (point < 0)
    {
        // When the point would fall before the first digit, zeros make room: 5 shifted by -3
        // becomes "005" with the point at 0, so 0.005.
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    if (static_cast<std::size_t>(point) > digits.size())
    {
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    }
    d.integer = digits.substr(0, static_cast<std::size_t>(point));
    d.fraction = digits.substr(static_cast<std::size_t>(point));
    // Leading zeros go, but an empty integer part becomes "0"; CustomNumber compares with exactly
    // that text.
    const std::size_t first = d.integer.find_first_not_of('0');
    d.integer = first == std::string::npos ? "0" : d.integer.substr(first);
}

Decimal IntegerDigits(const Number& n)
{
    Decimal d;
    d.negative = n.negative;
    d.integer = std::to_string(n.magnitude);
    return d;
}

/// The digits of a number rounded to `decimals`, after multiplying by 10^shift.
Decimal FixedDigits(const Number& n, int decimals, int shift = 0)
{
    Decimal d;
    if (n.isReal)
    {
        // Asks for one decimal more than is kept, since RoundTo needs to see the first dropped
        // digit, and for as many more as the shift moves before the point. Two decimals of a
        // percentage take five.
        d = ExactDigits(n.real, decimals + 1 + shift > 0 ? decimals + 1 + shift : 0);
        d.negative = n.negative;
    }
    else
    {
        d = IntegerDigits(n);
    }
    // Rounding first would spoil percentages: 0.125 would become 0.13 and then 13.00 instead of
    // 12.50.
    ShiftPoint(d, shift);
    RoundTo(d, decimals);
    // Tested after rounding, so -0.001 with two decimals gives "0.00" without a minus.
    if (d.IsZero())
    {
        d.negative = false;
    }
    return d;
}

std::string Grouped(const std::string& integer)
{
    std::string out;
    const std::size_t size = integer.size();
    for (std::size_t i = 0; i < size; ++i)
    {
        // A comma goes in wherever the digits still to come are a multiple of three, so "1234567"
        // gets them before "234" and "567".
        if (i > 0 && (size - i) % 3 == 0)
        {
            out += ',';
        }
        out += integer[i];
    }
    return out;
}

std::string Join(const Decimal& d, bool group)
{
    std::string out = d.negative ? "-" : "";
    out += group ? Grouped(d.integer) : d.integer;
    // No point is written without decimals, so "F0" ends at the integer part.
    if (!d.fraction.empty())
    {
        out += '.';
        out += d.fraction;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Standard numeric formats.

std::optional<int> ParsePrecision(std::string_view digits)
{
    // No digits is different from 0: it lets each format use its own default, 2 for N, F and P and
    // 6 for E.
    if (digits.empty())
    {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9' || value > 99)
        {
            throw FormatError(fmt::format("bad precision in number format \"{}\"", digits));
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Decides by shape only. "Q2" passes and is refused later by StandardNumber, while "N100" is too
// long and is read as a custom format, where its N is plain text.
bool IsStandardFormat(std::string_view format)
{
    if (format.empty() || format.size() > 3)
    {
        return false;
    }
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
    {
        return false;
    }
    return format.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Exponential(const Number& n, int precision, bool upper)
{
    const double real = n.isReal ? n.real : static_cast<double>(n.magnitude) * (n.negative ? -1.0 : 1.0);
    std::string text = fmt::format("{:.{}e}", real, precision);
    const std::size_t e = text.find('e');
    const char sign = text[e + 1];
    std::string exponent = text.substr(e + 2);
    // Exponents are written with at least three digits, so 1234.5 in "E2" becomes 1.23E+003.
    while (exponent.size() < 3)
    {
        exponent.insert(exponent.begin(), '0');
    }
    return text.substr(0, e) + (upper ? "E" : "e") + sign + exponent;
}

std::string StandardNumber(const Number& n, const Value& value, char letter, std::optional<int> precision)
{
    const bool upper = letter >= 'A' && letter <= 'Z';
    // The letter's case picks the case of the hexadecimal digits and of the E before an exponent;
    // elsewhere it makes no difference.
    switch (upper ? letter : static_cast<char>(letter - 'a' + 'A'))
    {
    case 'D':
    {
        if (n.isReal)
        {
            throw FormatError("the format D needs an integer");
        }
        Decimal d = IntegerDigits(n);
        const auto width = static_cast<std::size_t>(precision.value_or(0));
        // The width counts digits without the sign, so -42 in "D5" is "-00042".
        if (d.integer.size() < width)
        {
            d.integer.insert(0, width - d.integer.size(), '0');
        }
        return Join(d, false);
    }
    case 'X':
    {
        if (n.isReal)
        {
            throw FormatError("the format X needs an integer");
        }
        std::string text = upper ? fmt::format("{:X}", n.bits) : fmt::format("{:x}", n.bits);
        const auto width = static_cast<std::size_t>(precision.value_or(0));
        if (text.size() < width)
        {
            text.insert(0, width - text.size(), '0');
        }
        return text;
    }
    case 'N':
        return Join(FixedDigits(n, precision.value_or(2)), true);
    case 'F':
        return Join(FixedDigits(n, precision.value_or(2)), false);
    case 'P':
        return Join(FixedDigits(n, precision.value_or(2), 2), true) + " %";
    case 'E':
        return Exponential(n, precision.value_or(6), upper);
    case 'G':
    case 'R':
        // Only reals use a precision here; integers, "G0" and a bare letter get the plain form.
        if (precision.has_value() && *precision > 0 && n.isReal)
        {
            return fmt::format("{:.{}g}", n.real, *precision);
        }
        return FormatScalar(value);
    default:
        throw FormatError(fmt::format("unknown number format \"{}\"", letter));
    }
}

// ---------------------------------------------------------------------------
// Custom numeric formats.

/// Splits a custom format into its ";" sections, outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (quote != 0)
        {
            quote = c == quote ? 0 : quote;
        }
        else if (c == '\\')
        {
            // Steps over the escaped character, so an escaped semicolon or quote has no effect.
            ++i;
        }
        else if (c == '\'' || c == '"')
        {
            quote = c;
        }
        else if (c == ';')
        {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest is added even when empty, so the result has at least one section and CustomNumber
    // may read the first unchecked.
    sections.push_back(format.substr(start));
    return sections;
}

// What one section of a custom format asks of the digits, gathered before any are written, because
// the scaling and the number of decimals depend on the whole section.
struct CustomLayout
{
    int integerPlaceholders = 0;
    // Counts the placeholders from the first 0 up to the point, so "#,##0" asks for one digit and
    // "0##" for three.
    int minimumInteger = 0;
    int minimumFraction = 0;
    int maximumFraction = 0;
    // A power of ten: each percent sign adds 2, and each scaling comma takes away 3.
    int scaleShift = 0;
    bool grouping = false;
};

CustomLayout Analyse(std::string_view section)
{
    CustomLayout layout;
    bool inFraction = false;
    bool seenZero = false;
    int pendingCommas = 0;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i)
    {
        const char c = section[i];
        if (quote != 0)
        {
            quote = c == quote ? 0 : quote;
            continue;
        }
        // What a comma means shows only at the next character, so commas are held back until then.
        // "#,##0" turns grouping on, while "0,," shifts by -6 and shows 1234567 as "1".
        if (c != ',' && pendingCommas > 0)
        {
            // Commas between digit placeholders group; commas right before the point or the end scale.
            if (!inFraction && (c == '0' || c == '#'))
            {
                layout.grouping = true;
            }
            else
            {
                layout.scaleShift -= 3 * pendingCommas;
            }
            pendingCommas = 0;
        }
        switch (c)
        {
        case '\\':
            ++i;
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            if (inFraction)
            {
                ++layout.maximumFraction;
                if (c == '0')
                {
                    // A 0 also makes the # before it compulsory, so "0.#0" always shows two
                    // decimals.
                    layout.minimumFraction = layout.maximumFraction;
                }
            }
            else
            {
                ++layout.integerPlaceholders;
                seenZero = seenZero || c == '0';
                if (seenZero)
                {
                    ++layout.minimumInteger;
                }
            }
            break;
        case '.':
            if (!inFraction)
            {
                inFraction = true;
            }
            break;
        case ',':
            // Commas before the first digit placeholder or after the point are ignored.
            if (!inFraction && layout.integerPlaceholders > 0)
            {
                ++pendingCommas;
            }
            break;
        case '%':
            layout.scaleShift += 2;
            break;
        default:
            break;
        }
    }
    // Commas at the very end have no next character to settle them.
    layout.scaleShift -= 3 * pendingCommas;
    return layout;
}

std::string CustomNumber(const Number& n, std::string_view format)
{
    const std::vector<std::string_view> sections = Sections(format);
    const bool isZero = n.isReal ? n.real == 0.0 : n.magnitude == 0;
    std::string_view section = sections[0];
    bool signInSection = false;
    // An empty second or third section falls back to the first. The flag keeps out the automatic
    // minus, since a negative section shows the sign its own way: -5 in "0;(0)" is "(5)".
    if (n.negative && !isZero && sections.size() >= 2 && !sections[1].empty())
    {
        section = sections[1];
        signInSection = true;
    }
    else if (isZero && sections.size() >= 3 && !sections[2].empty())
    {
        section = sections[2];
    }

    const CustomLayout layout = Analyse(section);
    Decimal d;
    if (n.isReal)
    {
        // The limit hides binary noise: a float of 0.1 widens to about 0.1000000015, and seven
        // digits bring back 0.1.
        d = SignificantDigits(n.real, n.isFloat ? 7 : 15);
        d.negative = n.negative;
    }
    else
    {
        d = IntegerDigits(n);
    }
    ShiftPoint(d, layout.scaleShift);
    RoundTo(d, layout.maximumFraction);
    // RoundTo has filled the fraction up to the maximum; the zeros beyond the minimum go again. In
    // "0.0##" 1.5 is first "500" and then "5".
    while (static_cast<int>(d.fraction.size()) > layout.minimumFraction && d.fraction.back() == '0')
    {
        d.fraction.pop_back();
    }
    // A lone zero counts as no digits, so 0.5 in "#.##" is ".5"; a 0 placeholder brings it back
    // through the minimum below.
    std::string integer = d.integer == "0" ? "" : d.integer;
    if (static_cast<int>(integer.size()) < layout.minimumInteger)
    {
        integer.insert(0, static_cast<std::size_t>(layout.minimumInteger) - integer.size(), '0');
    }
    if (layout.grouping)
    {
        // Grouping follows the padding so that filled-in zeros are grouped too: 7 in "0,000" gives
        // "0,007".
        integer = Grouped(integer);
    }

    std::string out;
    if (d.negative && !d.IsZero() && !signInSection)
    {
        out += '-';
    }
    bool inFraction = false;
    bool integerWritten = false;
    std::size_t fractionAt = 0;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i)
    {
        const char c = section[i];
        if (quote != 0)
        {
            if (c == quote)
            {
                quote = 0;
            }
            else
            {
                out += c;
            }
            continue;
        }
        switch (c)
        {
        case '\\':
            if (i + 1 < section.size())
            {
                out += section[++i];
            }
            break;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            if (inFraction)
            {
                if (fractionAt < d.fraction.size())
                {
                    out += d.fraction[fractionAt++];
                }
            }
            else if (!integerWritten)
            {
                // The first integer placeholder writes the whole integer part, and later ones
                // write nothing.
                out += integer;
                integerWritten = true;
            }
            break;
        case '.':
            if (!inFraction)
            {
                inFraction = true;
                // A section such as ".00" has no placeholder before the point, so the integer part
                // is written here or it would be lost: 12.5 gives "12.50".
                if (!integerWritten)
                {
                    out += integer;
                    integerWritten = true;
                }
                // The point is left out with the decimals, so 3 in "0.##" is "3".
                if (!d.fraction.empty())
                {
                    out += '.';
                }
            }
            break;
        // Commas were used up by Analyse and are not printed. A percent sign is printed as text
        // below, so 0.5 in "0%" gives "50%".
        case ',':
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

std::string FormatValue(const Value& value, std::string_view format)
{
    const std::optional<Number> number = ReadNumber(value);
    if (!number.has_value() || format.empty())
    {
        return FormatScalar(value);
    }
    // Has to come before the formats, which expect the printed number to consist of digits.
    if (number->isReal && !std::isfinite(number->real))
    {
        return std::isnan(number->real) ? "NaN" : (number->real < 0 ? "-Infinity" : "Infinity");
    }
    if (IsStandardFormat(format))
    {
        return StandardNumber(*number, value, format[0], ParsePrecision(format.substr(1)));
    }
    return CustomNumber(*number, format);
}

} // namespace Core
