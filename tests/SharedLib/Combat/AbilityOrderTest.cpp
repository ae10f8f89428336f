/*
 * Pins down the order of ability names on two levels: the sign of comparing two names, and the
 * permutation that sorting a list yields. The sort answers with positions in the input instead of
 * names, so equal names stay distinguishable and their final order can be checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SharedLib/Combat/AbilityOrder.h"

namespace Quarrin::Simulation
{
namespace
{

TEST(AbilityOrderTest, NamesCompareByTheRootCollation)
{
    struct Case
    {
        std::string_view before;
        std::string_view after;
    };
    // Case and accents decide only between names that are otherwise equal: bite comes before Bite,
    // yet Bite before bites; elan comes before its accented form, which still comes before elans.
    const std::vector<Case> cases = {
        {"_Bite", "1Bite"},
        {"9Lives", "Aura"},
        {"apple", "Banana"},
        {"Banana", "cherry"},
        {"bite", "Bite"},
        {"Bite", "bites"},
        {"Bite", "Bite2"},
        {"Fire Ball", "Fireball"},
        {"\xC3\xA9lan", "Zap"},
        {"heal-2", "heal10"},
        {"", "a"},
        {"aB", "Ab"},
        {"elan", "\xC3\xA9lan"},
        {"Elan", "\xC3\xA9lan"},
        {"\xC3\xA9lan", "elans"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.before) + " < " + std::string(c.after));
        EXPECT_LT(AbilityOrder::CompareNames(c.before, c.after), 0);
        EXPECT_GT(AbilityOrder::CompareNames(c.after, c.before), 0);
    }
    EXPECT_EQ(AbilityOrder::CompareNames("Strike", "Strike"), 0);
}

TEST(AbilityOrderTest, EqualNamesEndWhereTheServersSortLeavesThem)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> names;
        // Input positions in sorted order: {2, 1, 0} means that the third name comes first.
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases = {
        {"two equal names keep their order", {"Bite", "Bite"}, {0, 1}},
        // Three are sorted by three fixed exchanges: the second one moves the first Bite behind the second.
        {"three: the equal pair is swapped", {"Bite", "Bite", "Aura"}, {2, 1, 0}},
        {"three without a jump over the pair", {"Bite", "Aura", "Bite"}, {1, 0, 2}},
        {"four or more insert, and keep equal names in order", {"Bite", "Bite", "Aura", "Claw"}, {2, 0, 1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AbilityOrder::Order(c.names), c.order);
    }
}

TEST(AbilityOrderTest, LongListsAreSortedWhole)
{
    // Past sixteen names the sort partitions around medians of three: every name still lands in order.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
    {
        // 37 and 23 share no factor, so the remainders run through all 23 values; 300 entries hold
        // each name at least 13 times, which fills the list with ties.
        names.push_back("Skill" + std::to_string((i * 37) % 23));
    }
    const std::vector<std::size_t> order = AbilityOrder::Order(names);
    ASSERT_EQ(order.size(), names.size());
    // The sorted positions must read 0 to 299, which rules out a lost or doubled name.
    std::vector<std::size_t> seen = order;
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        ASSERT_EQ(seen[i], i) << "each name once";
    }
    for (std::size_t i = 1; i < order.size(); ++i)
    {
        EXPECT_LE(AbilityOrder::CompareNames(names[order[i - 1]], names[order[i]]), 0) << "at " << i;
    }
}

} // namespace
} // namespace Quarrin::Simulation
