/*
 * These tests fix the results of the player helpers: points moved by a fight, user ids mixed with
 * a hashed name, and generated contestant names. The first two are plain functions checked against
 * known numbers. The name generator takes its randomness from a CoreRandom supplied by the caller,
 * so a seed determines the name and several threads can share one generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "CoreLib/Text/StringId.h"
#include "SharedLib/Players/NameGenerator.h"
#include "SharedLib/Players/SkillPoints.h"

namespace Core
{
namespace
{

TEST(SkillPointsTest, AnEvenFightMovesTwentyFiveAndAnUpsetMovesMore)
{
    struct Case
    {
        std::int64_t source;
        std::int64_t opponent;
        bool victory;
        std::int64_t points;
    };
    // What a stronger player loses in an upset equals what the weaker one gains: 1400 losing to
    // 1000 gives -41, and 1000 beating 1400 gives 41. Low ratings move far more, 2500 at 10
    // against 10. Ratings of zero or below still move a single point in the direction of the
    // result.
    const Case CASES[] = {
        {1000, 1000, true, 25}, {1000, 1000, false, -25}, {1000, 1400, true, 41},
        {1400, 1000, true, 1},  {1400, 1000, false, -41}, {10, 10, true, 2500},
        {0, 0, true, 1},        {0, 0, false, -1},        {-50, 20, true, 1},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.source << " against " << c.opponent << (c.victory ? " won" : " lost"));
        EXPECT_EQ(GetSkillBasedPoints(c.source, c.opponent, c.victory), c.points);
    }
}

TEST(SkillPointsTest, AHashedIdPutsThePlayerAboveTheNamesAbsoluteId)
{
    // The test is meaningful only if the name's id is negative, since it checks that the absolute
    // value is used. A negative id added as it stands would borrow from the player's half.
    ASSERT_LT(GetID("Entity"), 0);
    EXPECT_EQ(GetHashedIdForUser(5, "Entity"), (std::int64_t{5} << 32) + 1225138898);
    EXPECT_EQ(GetHashedIdForUser(0, ""), 0);
    // The player -1 fills the upper 32 bits with ones and the name's absolute id stays readable in
    // the lower ones. As a signed number this is -4294967296 + 1225138898 = -3069828398.
    EXPECT_EQ(GetHashedIdForUser(-1, "Entity"), static_cast<std::int64_t>(0xFFFFFFFF00000000ULL | 1225138898u));
}

TEST(NameGeneratorTest, NamesAreFourToTwelveLettersWithACapitalisedFirstPick)
{
    NameGenerator names;
    for (std::int64_t seed = 1; seed <= 400; ++seed)
    {
        CoreRandom random(seed);
        const std::string name = names.GetRandomName(random);
        SCOPED_TRACE(name);
        ASSERT_GE(name.size(), 4u);
        ASSERT_LE(name.size(), 12u);
        // The cast matters because the character functions are undefined for negative char values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0])));
        // The first pick is either one letter or a pair, and a pair is capitalised as a whole. A
        // capital in second place therefore means the lower-case part starts at index 2 instead of
        // 1.
        const bool pairFirst = std::isupper(static_cast<unsigned char>(name[1])) != 0;
        for (std::size_t i = pairFirst ? 2 : 1; i < name.size(); ++i)
        {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[i])));
        }
        if (pairFirst)
        {
            std::string pair = name.substr(0, 2);
            // The table holds its pairs in lower case, so the capitals are undone before the
            // search.
            pair[0] = static_cast<char>(std::tolower(pair[0]));
            pair[1] = static_cast<char>(std::tolower(pair[1]));
            EXPECT_NE(std::find(NameGenerator::CONTESTANT_PAIRS.begin(), NameGenerator::CONTESTANT_PAIRS.end(), pair),
                      NameGenerator::CONTESTANT_PAIRS.end());
        }
    }
}

TEST(NameGeneratorTest, TheSameSeedGivesTheNameTheServerDraws)
{
    // Worked out by hand from the generator's draws; a change here changes every generated leaderboard name.
    const std::pair<std::int64_t, const char*> KEPT[] = {{1, "Estihollee"}, {2, "Umobasom"}, {3, "Tijahipoi"}};
    NameGenerator names;
    for (const auto& [seed, name] : KEPT)
    {
        CoreRandom random(seed);
        EXPECT_EQ(names.GetRandomName(random), name) << "seed " << seed;
    }
}

TEST(NameGeneratorTest, TwoThreadsDrawingFromOneGeneratorEachGetTheirSeedsNames)
{
    // The leaderboard screen and the offline server's worker share the rules' one generator of names.
    const NameGenerator names;
    // Each call has its own random generator and its own list, so the name generator is the only
    // object the two threads share.
    const auto draw = [&names](std::int64_t seed)
    {
        CoreRandom random(seed);
        std::vector<std::string> drawn;
        for (int i = 0; i < 2000; ++i)
        {
            drawn.push_back(names.GetRandomName(random));
        }
        return drawn;
    };
    // Drawn on one thread beforehand, as the reference for what each seed must give when both run
    // together.
    const std::vector<std::string> expectedA = draw(11);
    const std::vector<std::string> expectedB = draw(12);
    std::vector<std::string> gotA;
    std::vector<std::string> gotB;
    std::thread worker([&] { gotB = draw(12); });
    gotA = draw(11);
    // gotB is written by the worker, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(gotA, expectedA);
    EXPECT_EQ(gotB, expectedB);
}

} // namespace
} // namespace Core
