#include "TypeModel/Economy/Boost.h"

#include <gtest/gtest.h>

namespace
{
using Core::Data::Boost;

TEST(BoostTest, KeyIsFixedWhenTheBoostIsRead)
{
    Boost boost;
    boost.boostName = "Attack";
    boost.AfterRead();
    boost.boostName = "Defence";

    EXPECT_EQ(boost.BoostId(), Core::GetID("Attack"));
}

TEST(BoostTest, BoostBuiltInCodeIsKeyedByItsName)
{
    Boost boost;
    boost.boostName = "Attack";

    EXPECT_EQ(boost.BoostId(), Core::GetID("Attack"));
    EXPECT_FALSE(boost.boostId.has_value());
}

} // namespace
