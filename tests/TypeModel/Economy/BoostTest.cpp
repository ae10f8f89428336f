/*
 * Checks when a boost turns its name into a key and how its parts add up in a boost map. The key
 * is fixed by AfterRead or, for a boost built in code, by the first BoostId call; later renames do
 * not change it.
 */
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

TEST(BoostTest, BoostBuiltInCodeKeepsTheKeyOfItsNameAtFirstUse)
{
    Boost boost;
    EXPECT_FALSE(boost.boostId.has_value());
    boost.boostName = "Attack";

    EXPECT_EQ(boost.BoostId(), Core::GetID("Attack"));
    boost.boostName = "Defence";
    EXPECT_EQ(boost.BoostId(), Core::GetID("Attack"));
    EXPECT_EQ(boost.Parts().boostId, Core::GetID("Attack"));
}

TEST(BoostTest, AddsItsSetPartsToABoostMapUnderItsKey)
{
    Boost boost;
    boost.boostName = "Attack";
    boost.additive = 4;
    boost.percent = 50.0f;
    boost.AfterRead();

    Core::BoostMap map;
    map.Add(boost.Parts());
    map.Add(boost.Parts());

    std::int64_t add = 0;
    double percent = 0.0;
    double reduction = 0.0;
    const std::int32_t ids[] = {Core::GetID("Attack")};
    map.ApplyModifiers(ids, add, percent, reduction);
    EXPECT_EQ(add, 8);
    // Percentages add up, 50 + 50 = 100, rather than compound to 125; the reduction was never set
    // and contributes nothing.
    EXPECT_EQ(percent, 100.0);
    EXPECT_EQ(reduction, 0.0);
}

} // namespace
