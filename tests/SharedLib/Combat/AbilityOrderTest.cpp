#include <gtest/gtest.h>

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

} // namespace
} // namespace Quarrin::Simulation
