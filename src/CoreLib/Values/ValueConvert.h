#pragma once
/// The one converter between the kinds of a `Value`.
///
/// Numbers convert between widths when the value fits; a real becomes an
/// integer by rounding halves to even; a flag is 1 or 0 and a number is true
/// when it is not zero; text is parsed the same way on every machine,
/// whatever the locale. Objects, lists and maps never convert to scalars.

#include <cstdint>
#include <string>

#include "CoreLib/Values/Value.h"

namespace Core
{

enum class ConvertStatus : std::uint8_t
{
    Ok,
    /// Convertible in kind, but this value does not fit or does not parse.
    Failed,
    /// No conversion exists between these kinds.
    NotCastable,
};

template <typename T>
struct Converted
{
    ConvertStatus status = ConvertStatus::NotCastable;
    T value{};

    bool Ok() const { return status == ConvertStatus::Ok; }
};

/// Reads `value` as T: bool, int32, uint32, int64, uint64, float, double or std::string.
template <typename T>
Converted<T> ConvertValue(const Value& value);

/// A display name for a scalar kind, as used in cast error messages.
template <typename T>
const char* KindName();

extern template Converted<bool> ConvertValue<bool>(const Value&);
extern template Converted<std::int32_t> ConvertValue<std::int32_t>(const Value&);
extern template Converted<std::uint32_t> ConvertValue<std::uint32_t>(const Value&);
extern template Converted<std::int64_t> ConvertValue<std::int64_t>(const Value&);
extern template Converted<std::uint64_t> ConvertValue<std::uint64_t>(const Value&);
extern template Converted<float> ConvertValue<float>(const Value&);
extern template Converted<double> ConvertValue<double>(const Value&);
extern template Converted<std::string> ConvertValue<std::string>(const Value&);

/// Formats a number or flag as text, the invariant way ("True", "-3", "2.5").
std::string FormatScalar(const Value& value);

} // namespace Core
