#include <gtest/gtest.h>

#include "Play/PlayClient.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

/// The portal keeper's stock, in the order the market lists it.
constexpr std::size_t MOSSY_HOLLOW_GOOD = 0;
constexpr std::size_t GEODRAKE_DEEP_GOOD = 5;

// A new player starts in the first walk and wins it; back in the village a scroll is bought, dragged into the
// portal, used and its walk left through the exit; what both walks brought home is there after a restart.
TEST(ExpeditionLoopTest, TheFirstWalkIsWonThenABoughtScrollIsWalkedAndItsRewardsSurviveARestart)
{
    Testing::TempFolder data;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToWalk());
        EXPECT_EQ(client.Amount("Dungeon", "ScrollVillageIntro"), 1) << "the introductory scroll is a running walk";
        const std::int64_t coins = client.Amount("Currency", "Coins");
        ASSERT_GE(client.WalkToExit(), 1);
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Dungeon", "ScrollVillageIntro"), 0) << "the won walk spent its scroll";
        EXPECT_GT(client.Amount("Currency", "Coins"), coins) << "the walk's cache paid out";
        client.CloseCelebrations();

        ASSERT_TRUE(client.BuyScroll(MOSSY_HOLLOW_GOOD));
        ASSERT_EQ(client.Amount("Scroll", "MossyHollow"), 2);
        ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 1);
        ASSERT_GE(client.WalkToExit(), 1);
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 0);
        EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), 1);
        client.CloseCelebrations();
        holdings = client.Holdings();
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_EQ(client.Holdings(), holdings) << "the rewards were stored";
}

// The deepest dungeon is too much for a new party: its first fight is lost, the fail screen takes the player home
// with the scroll spent, and a second walk of an easier scroll is won; a restart keeps what both left.
TEST(ExpeditionLoopTest, ADefeatTakesThePlayerHomeAndASecondWalkIsWon)
{
    Testing::TempFolder data;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        client.CloseCelebrations();
        ASSERT_TRUE(client.BuyScroll(GEODRAKE_DEEP_GOOD));
        ASSERT_TRUE(client.UseScroll("Geodrake Deep"));
        for (int tap = 0; tap < 50 && !client.ScreenOnTop("DungeonFailScreen"); ++tap)
        {
            ASSERT_TRUE(client.StepTowards(client.ExitTile())) << "tap " << tap;
        }
        ASSERT_TRUE(client.ScreenOnTop("DungeonFailScreen")) << client.DescribeState();
        ASSERT_TRUE(client.Tap("DungeonFailScreen/Window/Home"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(client.Amount("Dungeon", "GeodrakeDeep"), 0) << "the lost walk spent its scroll";
        EXPECT_EQ(client.Amount("Scroll", "GeodrakeDeep"), 0);
        client.CloseCelebrations();

        ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        ASSERT_GE(client.WalkToExit(), 1);
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), 0);
        client.CloseCelebrations();
        holdings = client.Holdings();
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_EQ(client.Holdings(), holdings);
}

} // namespace
