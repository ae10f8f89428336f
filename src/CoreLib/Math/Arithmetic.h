#pragma once
/// The arithmetic that the rules share with the server.
///
/// Signed overflow is undefined behaviour in C++ but wraps on the server, so
/// every sum or product that can overflow goes through Wrapping*. Reals become
/// integers only through the two conversions here: RoundHalfEven for checked
/// conversions, Saturate for clamping ones (NaN gives 0). Nothing here depends
/// on the floating-point environment or the locale.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace Core::Math
{

template <std::integral T>
constexpr T WrappingAdd(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <std::integral T>
constexpr T WrappingSub(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

template <std::integral T>
constexpr T WrappingMul(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    // Promote narrow types to unsigned int first: uint16 * uint16 would otherwise go through signed int.
    using W = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
    return static_cast<T>(static_cast<U>(static_cast<W>(static_cast<U>(a)) * static_cast<W>(static_cast<U>(b))));
}

template <std::integral T>
constexpr T WrappingNeg(T a)
{
    return WrappingSub<T>(T{0}, a);
}

/// Arithmetic (sign-propagating) right shift, defined for negative values since C++20.
template <std::signed_integral T>
constexpr T ShiftRightArithmetic(T a, int bits)
{
    return static_cast<T>(a >> bits);
}

/// Rounds to the nearest integer, halves to the even neighbour, as a double.
inline double RoundHalfEvenReal(double value)
{
    if (!std::isfinite(value))
    {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
    {
        return floor;
    }
    if (diff > 0.5)
    {
        return floor + 1.0;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

/// Rounds to `digits` decimals, halves to even, the way the server rounds health and
/// draws: the value is scaled, rounded, and scaled back in double precision.
inline double RoundHalfEvenDigits(double value, int digits)
{
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
    {
        scale *= 10.0;
    }
    return RoundHalfEvenReal(value * scale) / scale;
}

/// A checked conversion of a real to an integer kind: rounds halves to even and
/// gives nothing when the result lies outside T (or the value is not finite).
template <std::integral T>
std::optional<T> RoundHalfEven(double value)
{
    if (!std::isfinite(value))
    {
        return std::nullopt;
    }
    const double rounded = RoundHalfEvenReal(value);
    // Compare against the bounds as exact doubles: max()+1 is a power of two.
    constexpr double LOWER = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double UPPER_EXCLUSIVE = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (rounded < LOWER || rounded >= UPPER_EXCLUSIVE)
    {
        return std::nullopt;
    }
    return static_cast<T>(rounded);
}

/// Truncates a real toward zero into T, clamping at its bounds; NaN gives 0.
template <std::integral T>
constexpr T Saturate(double value)
{
    if (value != value)
    {
        return T{0};
    }
    constexpr double LOWER = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double UPPER_EXCLUSIVE = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (value <= LOWER)
    {
        return std::numeric_limits<T>::min();
    }
    if (value >= UPPER_EXCLUSIVE)
    {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(value);
}

/// Converts between integer kinds, or nothing when the value does not fit.
template <std::integral To, std::integral From>
constexpr std::optional<To> Narrow(From value)
{
    if (!std::in_range<To>(value))
    {
        return std::nullopt;
    }
    return static_cast<To>(value);
}

} // namespace Core::Math
