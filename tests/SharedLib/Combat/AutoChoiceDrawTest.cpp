/*
 * Checks a rule that picks one candidate from a stream of weights, where a newcomer either
 * replaces the current best outright or has to win a draw against it. The tests watch the answer
 * to each offer, the index finally chosen and how many draws were used up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SharedLib/Combat/AutoChoiceDraw.h"

namespace Quarrin::Simulation
{
namespace
{

/// Offers the weights in order; a twin generator of the same seed replays the draws the rule should make, so
/// the test knows each outcome without fixing the generator's numbers.
TEST(AutoChoiceDrawTest, DrawsOnlyBetweenCloseCandidates)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> weights;
    };
    const std::vector<Case> cases = {
        {"single candidate", {0}},
        {"all weightless", {0, 0, 0}},
        {"rising weights", {1, 5, 9}},
        {"equal weights", {4, 4, 4, 4}},
        {"lighter and weightless after heavy", {10, 3, 0, -2, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 20; ++seed)
        {
            Core::CoreRandom random(seed);
            Core::CoreRandom twin(seed);
            AutoChoiceDraw draw;
            std::int32_t best = -1;
            std::size_t chosen = 0;
            for (std::size_t i = 0; i < c.weights.size(); ++i)
            {
                const std::int32_t w = c.weights[i];
                bool take = best < 1 || best < w;
                if (!take)
                {
                    // Against a best of 10, a weight of 3 needs a draw above 17. A weight of -2
                    // would need more than 22, beyond the range's end of 21, so it cannot win but
                    // still costs a draw.
                    take = twin.Range(1, 2 * best + 1) > 2 * best - w;
                }
                if (take)
                {
                    // A lighter winner lowers the bar, because the next candidate is measured
                    // against its weight.
                    best = w;
                    chosen = i;
                }
                EXPECT_EQ(draw.Offer(i, w, random), take);
            }
            EXPECT_EQ(draw.Chosen(), chosen);
            EXPECT_EQ(random.Next(31), twin.Next(31)) << "the two generators drew a different number of times";
        }
    }
}

TEST(AutoChoiceDrawTest, WeightlessCandidatesCostNoDrawAndTheLastOneIsUsed)
{
    Core::CoreRandom random(3U);
    Core::CoreRandom untouched(3U);
    AutoChoiceDraw draw;
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(draw.Offer(i, 0, random));
    }
    EXPECT_EQ(draw.Chosen(), 2U);
    EXPECT_EQ(random.Next(31), untouched.Next(31));
}

} // namespace
} // namespace Quarrin::Simulation
