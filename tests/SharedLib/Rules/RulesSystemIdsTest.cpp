/*
 * Pins down the two id counters and the context pool of RulesSystem: where counting starts and
 * restarts, how the pool lends and takes back, and what a pooled copy carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SharedLib/Rules/RulesSystem.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

TEST(RulesSystemIdsTest, CountersStartAtZeroAndWrapToOne)
{
    RulesSystem rules;
    EXPECT_EQ(rules.GetDisposableUniqueId(), 0);
    EXPECT_EQ(rules.GetDisposableUniqueId(), 1);
    EXPECT_EQ(rules.GetUniqueId(), 0);

    // Each start lies ten below the largest value of its width (2147483647 and
    // 9223372036854775807). It is handed out once, then the counter restarts at 1, not at 0.
    rules.SetNextUniqueIds(2147483637, 9223372036854775797);
    EXPECT_EQ(rules.GetUniqueId(), 2147483637);
    EXPECT_EQ(rules.GetUniqueId(), 1);
    EXPECT_EQ(rules.GetDisposableUniqueId(), 9223372036854775797);
    EXPECT_EQ(rules.GetDisposableUniqueId(), 1);
}

TEST(RulesSystemIdsTest, ThePoolLendsBeyondItsStockAndKeepsWhatReturns)
{
    RulesSystem rules;
    std::vector<ContextHandle> lent;
    for (int i = 0; i < 34; ++i)
    {
        lent.push_back(rules.RequestPooledContext());
        ASSERT_TRUE(lent.back());
        // The 32nd loan empties the pool; two more still succeed, and all 34 are kept once
        // returned.
        if (i == 31)
        {
            EXPECT_EQ(rules.SharedContextPool().Count(), 0);
        }
    }
    lent.clear();
    EXPECT_EQ(rules.SharedContextPool().Count(), 34);
}

TEST(RulesSystemIdsTest, APooledCopyHoldsTheEntriesAndKnowsItsParent)
{
    RulesSystem rules;
    ContextContainer parent;
    parent.Set("Value", 2.5);

    const ContextHandle copy = rules.RequestPooledContext(parent);
    EXPECT_EQ(copy->GetValueAs<double>("Value"), 2.5);
    EXPECT_EQ(copy->GetParent(), &parent);
    EXPECT_TRUE(copy->BelongsToPool());
}

} // namespace
} // namespace Core
