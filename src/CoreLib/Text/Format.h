#pragma once
/// The one formatter for patterns with numbered holes: "{0}_debuglog_",
/// "{0:N2}", "{1,-8:0.##}", "{0:yyyy-MM-dd HH:mm:ss.fff}".
///
/// A hole is {index[,width][:format]}; "{{" and "}}" stand for single braces.
/// Numbers take the standard formats D, X, N, F, P, E, G and R, or a custom
/// format of 0, #, ".", ",", "%", quotes and backslash escapes with up to
/// three ";" sections. Dates take the standard letters d, D, t, T, g, G, s, u
/// and o, or custom y, M, d, h, H, m, s, f, F, t, K and g runs.
///
/// The output never depends on the machine's locale: the decimal point is
/// ".", the group separator ",", and names of months and days are English.
/// Rounding to a number of decimals takes the exact value of the number and
/// rounds halves away from zero; custom formats first keep 15 significant
/// digits of a double (7 of a float). A result that rounds to zero carries no
/// minus sign. A malformed pattern or a missing argument throws FormatError.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "CoreLib/Time/DateTime.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

class FormatError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// One argument of a pattern: any value, or a date.
class FormatArg
{
public:
    template <typename T>
        requires std::is_constructible_v<Value, T&&>
    FormatArg(T&& value) : m_value(std::forward<T>(value))
    {
    }
    FormatArg(const DateTime& date) : m_date(date), m_isDate(true) {}

    const Value& GetValue() const { return m_value; }
    const DateTime* GetDate() const { return m_isDate ? &m_date : nullptr; }

private:
    Value m_value;
    DateTime m_date;
    bool m_isDate = false;
};

/// Fills the holes of `pattern` from `args`.
std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, Args&&... args)
{
    if constexpr (sizeof...(Args) == 0)
    {
        return FormatPattern(pattern, {});
    }
    else
    {
        const FormatArg list[] = {FormatArg(std::forward<Args>(args))...};
        return FormatPattern(pattern, list);
    }
}

/// A value in a format ("N2", "0.##", "X2", "000"); an empty format gives the plain form.
/// Texts ignore the format; flags give "True" or "False".
std::string FormatValue(const Value& value, std::string_view format);
std::string FormatDate(const DateTime& date, std::string_view format);

} // namespace Core
