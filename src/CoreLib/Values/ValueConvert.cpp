/*
 * Converts a Value to a requested scalar type and formats scalars as text. ConvertValue switches
 * on the stored kind and passes the payload to FromInteger, FromReal or FromText, which choose
 * their rule from the target type at compile time. The outcome travels in the status of a
 * Converted, whose value is a default T whenever the status is not Ok. The templates are defined
 * here and instantiated for a fixed list of targets, and the KindName specialisations cover the
 * same types.
 */
#include "CoreLib/Values/ValueConvert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "CoreLib/Math/Arithmetic.h"

namespace Core
{
namespace
{
// The result is a view into the caller's characters, so it must not outlive them. The casts to
// unsigned char matter because std::isspace is undefined for negative char values, which UTF-8
// bytes can produce.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // Equal lengths are also what keeps b[i] in range in the loop below.
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

template <typename T>
Converted<T> ParseInteger(std::string_view text)
{
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign, so "+5" would fail without this step.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    T result{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The end check rejects leftovers: "12abc" parses 12 but stops at 'a'. Overflow arrives
    // through error, so "3000000000" fails as int32 and succeeds as uint32. Unsigned targets
    // reject "-1", since from_chars takes a minus sign for signed types alone.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
    {
        return {ConvertStatus::Failed, T{}};
    }
    return {ConvertStatus::Ok, result};
}

// Follows the same steps as ParseInteger, but from_chars for double also takes fractions and
// exponents, so "1e3" gives 1000. The decimal separator is a point; "2,5" stops at the comma and
// fails.
Converted<double> ParseReal(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    double result = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
    {
        return {ConvertStatus::Failed, 0.0};
    }
    return {ConvertStatus::Ok, result};
}

template <typename T>
Converted<T> FromInteger(auto number)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return {ConvertStatus::Ok, number != 0};
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        // Ok does not promise an exact result: the int32 16777217 has no float of its own and
        // becomes 16777216.
        return {ConvertStatus::Ok, static_cast<T>(number)};
    }
    else
    {
        // A number Narrow gives no result for is reported as Failed with a zero value, not cut
        // down to the target's width.
        const auto narrowed = Math::Narrow<T>(number);
        return narrowed ? Converted<T>{ConvertStatus::Ok, *narrowed} : Converted<T>{ConvertStatus::Failed, T{}};
    }
}

// Handles both real kinds, since float input is widened to double by the caller. An integer target
// gets the nearest whole number with ties to even, so 2.5 gives 2 and 3.5 gives 4.
template <typename T>
Converted<T> FromReal(double number)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return {ConvertStatus::Ok, number != 0.0};
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return {ConvertStatus::Ok, static_cast<T>(number)};
    }
    else
    {
        const auto rounded = Math::RoundHalfEven<T>(number);
        return rounded ? Converted<T>{ConvertStatus::Ok, *rounded} : Converted<T>{ConvertStatus::Failed, T{}};
    }
}

// Text follows stricter rules than numbers. A flag must be spelled "true" or "false" in some
// letter case, so "1" fails, and an integer must be written whole: the text "2.5" fails as int32
// although the double 2.5 converts to 2.
template <typename T>
Converted<T> FromText(const std::string& text)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        const std::string_view trimmed = Trim(text);
        if (EqualsIgnoreCase(trimmed, "true"))
        {
            return {ConvertStatus::Ok, true};
        }
        if (EqualsIgnoreCase(trimmed, "false"))
        {
            return {ConvertStatus::Ok, false};
        }
        return {ConvertStatus::Failed, false};
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        const Converted<double> parsed = ParseReal(text);
        // A failed parse carries 0.0, so the cast is harmless and the status passes through
        // unchanged.
        return {parsed.status, static_cast<T>(parsed.value)};
    }
    else
    {
        return ParseInteger<T>(text);
    }
}
} // namespace

// None gives empty text, while a list, map or object falls back to its type name, so this function
// has no failure result.
std::string FormatScalar(const Value& value)
{
    switch (value.GetKind())
    {
    case Value::Kind::None:
        return {};
    case Value::Kind::Bool:
        return *value.Get<bool>() ? "True" : "False";
    case Value::Kind::Int32:
        return fmt::format("{}", *value.Get<std::int32_t>());
    case Value::Kind::UInt32:
        return fmt::format("{}", *value.Get<std::uint32_t>());
    case Value::Kind::Int64:
        return fmt::format("{}", *value.Get<std::int64_t>());
    case Value::Kind::UInt64:
        return fmt::format("{}", *value.Get<std::uint64_t>());
    case Value::Kind::Float:
        // Formatting at float width gives the shortest text that reads back as the same float:
        // 0.1F prints "0.1", whereas widened to double it would print 0.10000000149011612.
        return fmt::format("{}", *value.Get<float>());
    case Value::Kind::Double:
        return fmt::format("{}", *value.Get<double>());
    case Value::Kind::Text:
        return *value.GetText();
    default:
        return value.TypeName();
    }
}

template <typename T>
Converted<T> ConvertValue(const Value& value)
{
    switch (value.GetKind())
    {
    case Value::Kind::None:
        // None fails for every target, including std::string, although FormatScalar turns it into
        // empty text.
        return {ConvertStatus::Failed, T{}};
    case Value::Kind::Bool:
        if constexpr (std::is_same_v<T, std::string>)
        {
            return {ConvertStatus::Ok, FormatScalar(value)};
        }
        else
        {
            return {ConvertStatus::Ok, static_cast<T>(*value.Get<bool>() ? 1 : 0)};
        }
    case Value::Kind::Int32:
    case Value::Kind::UInt32:
    case Value::Kind::Int64:
    case Value::Kind::UInt64:
    case Value::Kind::Float:
    case Value::Kind::Double:
        if constexpr (std::is_same_v<T, std::string>)
        {
            return {ConvertStatus::Ok, FormatScalar(value)};
        }
        else
        {
            // The second switch sits in the else branch of if constexpr so that FromInteger and
            // FromReal are never instantiated for std::string, which they cannot produce.
            switch (value.GetKind())
            {
            case Value::Kind::Int32:
                return FromInteger<T>(*value.Get<std::int32_t>());
            case Value::Kind::UInt32:
                return FromInteger<T>(*value.Get<std::uint32_t>());
            case Value::Kind::Int64:
                return FromInteger<T>(*value.Get<std::int64_t>());
            case Value::Kind::UInt64:
                return FromInteger<T>(*value.Get<std::uint64_t>());
            case Value::Kind::Float:
                return FromReal<T>(static_cast<double>(*value.Get<float>()));
            default:
                return FromReal<T>(*value.Get<double>());
            }
        }
    case Value::Kind::Text:
        if constexpr (std::is_same_v<T, std::string>)
        {
            // Text read as text keeps its surrounding spaces; trimming happens just on the way to
            // a flag or number.
            return {ConvertStatus::Ok, *value.GetText()};
        }
        else
        {
            return FromText<T>(*value.GetText());
        }
    default:
        // Lists, maps and objects end here, so callers can tell an impossible conversion from a
        // value that did not fit.
        return {ConvertStatus::NotCastable, T{}};
    }
}

// The header declares these instantiations extern, so other sources link against the ones made
// here. A new target type needs a line here as well as its extern declaration.
template Converted<bool> ConvertValue<bool>(const Value&);
template Converted<std::int32_t> ConvertValue<std::int32_t>(const Value&);
template Converted<std::uint32_t> ConvertValue<std::uint32_t>(const Value&);
template Converted<std::int64_t> ConvertValue<std::int64_t>(const Value&);
template Converted<std::uint64_t> ConvertValue<std::uint64_t>(const Value&);
template Converted<float> ConvertValue<float>(const Value&);
template Converted<double> ConvertValue<double>(const Value&);
template Converted<std::string> ConvertValue<std::string>(const Value&);

// These names match the words Value::TypeName returns for the same kinds; change both together so
// that messages agree.
template <>
const char* KindName<bool>()
{
    return "Boolean";
}
template <>
const char* KindName<std::int32_t>()
{
    return "Int32";
}
template <>
const char* KindName<std::uint32_t>()
{
    return "UInt32";
}
template <>
const char* KindName<std::int64_t>()
{
    return "Int64";
}
template <>
const char* KindName<std::uint64_t>()
{
    return "UInt64";
}
template <>
const char* KindName<float>()
{
    return "Single";
}
template <>
const char* KindName<double>()
{
    return "Double";
}
template <>
const char* KindName<std::string>()
{
    return "String";
}

} // namespace Core
