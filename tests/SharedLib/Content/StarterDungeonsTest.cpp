/*
 * Plays the starter dungeons over fixed ranges of seeds to check the balance and layout of the
 * content, not a single rule. One test looks for a way out on each generated map, and the other
 * counts the wins of the starting party.
 */
#include <gtest/gtest.h>

#include "SharedLib/Content/StarterWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::StarterDungeons;
using Testing::StarterWorld;

TEST(StarterDungeonsTest, EveryStarterDungeonHasAReachableExitOnAThousandSeeds)
{
    StarterWorld world;
    for (const std::string& dungeon : StarterDungeons())
    {
        SCOPED_TRACE(dungeon);
        int blocked = 0;
        std::int64_t firstBlocked = -1;
        for (std::int64_t seed = 1; seed <= 1000; ++seed)
        {
            if (!StarterWorld::WayOut(*world.Map(dungeon, seed)).has_value())
            {
                // Keeps the first failing seed only: with failures at 12 and 40 the old count is 0
                // at 12 and 1 at 40, so 12 stays.
                firstBlocked = blocked++ == 0 ? seed : firstBlocked;
            }
        }
        EXPECT_EQ(blocked, 0) << "first seed without a way out: " << firstBlocked;
    }
}

// The first outing is a gentle one and the deepest is not for a fresh party.
TEST(StarterDungeonsTest, TheStartingPartyWinsTheFirstDungeonAndMostlyLosesTheLast)
{
    StarterWorld world;
    std::vector<int> wins;
    for (const std::string& dungeon : {StarterDungeons().front(), StarterDungeons().back()})
    {
        int won = 0;
        for (std::int64_t seed = 1; seed <= 200; ++seed)
        {
            won += world.Expedition(dungeon, seed, "StarterParty") ? 1 : 0;
        }
        wins.push_back(won);
    }
    // At least 90 % of the 200 runs must be won in the first dungeon, and fewer than half in the
    // last.
    EXPECT_GE(wins.front(), 180);
    EXPECT_LT(wins.back(), 100);
}

} // namespace
} // namespace Core
