#include <gtest/gtest.h>

#include "Play/PlayClient.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

/// Closes every celebration popup that comes up within a few seconds; how many there were.
int CloseCelebrations(PlayClient& client)
{
    int closed = 0;
    const auto celebrating = [&]
    { return client.ScreenOnTop("AchievementCompletePopup") || client.ScreenOnTop("ObjectiveCompletePopup"); };
    while (client.RunUntil(celebrating, 120))
    {
        const bool achievement = client.ScreenOnTop("AchievementCompletePopup");
        if (!client.Tap(achievement ? "AchievementCompletePopup/Window/Close" : "ObjectiveCompletePopup/Window/Close"))
        {
            break;
        }
        ++closed;
    }
    return closed;
}

// A new player's village as a player meets it: the achievement its first grants completed is celebrated, then a
// tap on the coin press collects its coins, lists them in the recent rewards, and its sign counts down.
TEST(VillageTest, ANewPlayerClosesTheFirstCelebrationAndCollectsFromTheCoinPress)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());

    EXPECT_GE(CloseCelebrations(client), 1) << "a new player's grants complete the first collector's achievement";
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Ready") != nullptr; }));
    ASSERT_TRUE(client.Tap("VillageStage/CoinPress"));
    ASSERT_TRUE(client.RunUntilScreen("RecentRewardsCollectionPopup")) << client.DescribeState();
    EXPECT_GT(client.Amount("Currency", "Coins"), coins);
    EXPECT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Waiting") != nullptr; }))
        << "the sign counts down to the next collection";

    // The list closes by itself and leaves the village to the player.
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); }, 60 * 8));
    EXPECT_EQ(client.SocketsOpened(), 0);
}

} // namespace
