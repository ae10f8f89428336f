#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"

namespace
{

TEST(PickRuleTest, LaterStrategiesReplaceThePickOnlyFromFortyPercentAndByTheDraw)
{
    const struct
    {
        const char* name;
        std::vector<std::int32_t> desires;
        std::vector<std::int32_t> draws;
        int picked;
        std::vector<std::int32_t> drawnOver;
    } CASES[] = {
        {"the first positive desire is picked", {0, -3, 7}, {}, 2, {}},
        {"forty percent is eligible and the draw decides", {25, 10}, {9}, 1, {35}},
        {"a draw at the desire keeps the pick", {25, 10}, {10}, 0, {35}},
        {"below forty percent draws nothing", {25, 9}, {}, 0, {}},
        {"the comparison is with the current pick", {1000, 5000, 25}, {0}, 1, {6000}},
        {"and after a kept pick with it too", {1000, 5000, 25}, {5000}, 0, {6000}},
        {"equal desires are an even draw", {12, 12}, {11}, 1, {24}},
        {"nothing wanted, nothing picked", {0, 0}, {}, -1, {}},
    };
    for (const auto& [name, desires, draws, picked, drawnOver] : CASES)
    {
        SCOPED_TRACE(name);
        std::vector<std::int32_t> asked;
        size_t next = 0;
        const int result = Scripts::PickRule(desires,
                                             [&](std::int32_t over)
                                             {
                                                 asked.push_back(over);
                                                 return next < draws.size() ? draws[next++] : 0;
                                             });
        EXPECT_EQ(result, picked);
        EXPECT_EQ(asked, drawnOver);
    }
}

} // namespace
