/*
 * Pins down the numeric edge cases of the arithmetic helpers: integer results that wrap around,
 * rounding with ties to even, and conversion from floating point that clamps to the target range.
 */
#include "CoreLib/Math/Arithmetic.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using namespace Core::Math;

TEST(ArithmeticTest, WrapsInsteadOfOverflowing)
{
    EXPECT_EQ(WrappingAdd<std::int32_t>(std::numeric_limits<std::int32_t>::max(), 1),
              std::numeric_limits<std::int32_t>::min());
    // The product is 2 to the power 32, whose low 32 bits are all zero.
    EXPECT_EQ(WrappingMul<std::int32_t>(0x10000, 0x10000), 0);
    EXPECT_EQ(WrappingMul<std::int64_t>(std::numeric_limits<std::int64_t>::min(), -1),
              std::numeric_limits<std::int64_t>::min());
    // The lowest value has no positive counterpart in 32 bits, so negating it wraps back to
    // itself.
    EXPECT_EQ(WrappingNeg<std::int32_t>(std::numeric_limits<std::int32_t>::min()),
              std::numeric_limits<std::int32_t>::min());
}

TEST(ArithmeticTest, RoundsHalvesToEven)
{
    const std::pair<double, std::int32_t> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {0.5, 0}};
    for (const auto& [input, expected] : cases)
    {
        SCOPED_TRACE(input);
        EXPECT_EQ(RoundHalfEven<std::int32_t>(input), expected);
    }
    // The range is checked after rounding: 2147483647.5 rounds to 2147483648, one too many, and
    // gives an empty result, while -2147483648.4 rounds to the lowest valid value and is accepted.
    EXPECT_FALSE(RoundHalfEven<std::int32_t>(2147483647.5).has_value());
    EXPECT_FALSE(RoundHalfEven<std::int32_t>(std::nan("")).has_value());
    EXPECT_EQ(RoundHalfEven<std::int32_t>(-2147483648.4), std::numeric_limits<std::int32_t>::min());
    EXPECT_DOUBLE_EQ(RoundHalfEvenDigits(0.12345, 4), 0.1234);
}

TEST(ArithmeticTest, SaturatesAndMapsNaNToZero)
{
    EXPECT_EQ(Saturate<std::int32_t>(std::nan("")), 0);
    EXPECT_EQ(Saturate<std::int32_t>(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Saturate<std::int32_t>(-1e20), std::numeric_limits<std::int32_t>::min());
    // Values in range are cut toward zero, so -7.9 becomes -7 and not -8.
    EXPECT_EQ(Saturate<std::int64_t>(-7.9), -7);
    EXPECT_EQ(Saturate<std::uint32_t>(-1.0), 0u);
}

} // namespace
