/*
 * Checks the status and value that ConvertValue gives for numbers, text, objects and empty values.
 */
#include "CoreLib/Values/ValueConvert.h"

#include <gtest/gtest.h>

namespace
{
using Core::ConvertStatus;
using Core::ConvertValue;
using Core::Value;

TEST(ValueConvertTest, ConvertsNumbersBetweenWidthsWhenTheyFit)
{
    EXPECT_EQ(ConvertValue<double>(Value(std::int64_t{7})).value, 7.0);
    // Ties round to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(2.5)).value, 2);
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(3.5)).value, 4);
    // 2^40 does not fit 32 bits, and the conversion reports that instead of cutting the number
    // down.
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(std::int64_t{1} << 40)).status, ConvertStatus::Failed);
    EXPECT_EQ(ConvertValue<std::uint32_t>(Value(-1)).status, ConvertStatus::Failed);
    EXPECT_EQ(ConvertValue<bool>(Value(2)).value, true);
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(true)).value, 1);
}

TEST(ValueConvertTest, ParsesTextTheSameWayEverywhere)
{
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(" 42 ")).value, 42);
    // Text must already be a whole number: the double 2.5 rounds to 2, but the string "2.5" fails.
    EXPECT_EQ(ConvertValue<std::int32_t>(Value("2.5")).status, ConvertStatus::Failed);
    EXPECT_EQ(ConvertValue<double>(Value("2.5")).value, 2.5);
    EXPECT_EQ(ConvertValue<bool>(Value("True")).value, true);
    EXPECT_EQ(ConvertValue<std::string>(Value(false)).value, "False");
}

TEST(ValueConvertTest, NeverConvertsObjectsOrEmptyValuesToScalars)
{
    struct Thing : Core::Object
    {
    };
    // An object has its own status, so callers can tell a wrong kind from a value that did not
    // convert.
    EXPECT_EQ(ConvertValue<std::int32_t>(Value(std::make_shared<Thing>())).status, ConvertStatus::NotCastable);
    EXPECT_EQ(ConvertValue<std::int32_t>(Value()).status, ConvertStatus::Failed);
    EXPECT_NE(Value(std::make_shared<Thing>()).GetObject<Thing>(), nullptr);
}

} // namespace
