#include <gtest/gtest.h>

#include <algorithm>

#include "Play/PlayClient.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// A new player's village as a player meets it: the achievement its first grants completed is celebrated, then a
// tap on the coin press collects its coins, lists them in the recent rewards, and its sign counts down.
TEST(VillageTest, ANewPlayerClosesTheFirstCelebrationAndCollectsFromTheCoinPress)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());

    EXPECT_GE(client.CloseCelebrations(), 1) << "a new player's grants complete the first collector's achievement";
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Ready") != nullptr; }));
    ASSERT_TRUE(client.Tap("VillageStage/CoinPress"));
    ASSERT_TRUE(client.RunUntilScreen("RecentRewardsCollectionPopup")) << client.DescribeState();
    EXPECT_GT(client.Amount("Currency", "Coins"), coins);
    // The title bar's chip shows the new amount.
    const std::pair<std::string, std::string> chip{"Coins", std::to_string(client.Amount("Currency", "Coins"))};
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            const auto chips = client.CurrencyChips();
            return std::find(chips.begin(), chips.end(), chip) != chips.end();
        }))
        << chip.second;
    EXPECT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Waiting") != nullptr; }))
        << "the sign counts down to the next collection";

    // The list closes by itself and leaves the village to the player.
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); }, 60 * 8));
    EXPECT_EQ(client.SocketsOpened(), 0);
}

// The hut: a first tap collects what it made, a second opens its screen, whose upgrade builds the hut's first level
// and so completes the first quest, celebrated once the player is back in the village.
TEST(VillageTest, UpgradingTheHutFromItsScreenCompletesTheFirstQuest)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("MonsterHutSign/Body/Content/Ready") != nullptr; }));

    ASSERT_TRUE(client.Tap("VillageStage/MonsterHut"));
    ASSERT_TRUE(client.RunUntilScreen("RecentRewardsCollectionPopup"));
    ASSERT_TRUE(client.Tap("RecentRewardsCollectionPopup/Strip/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.Tap("VillageStage/MonsterHut"));
    ASSERT_TRUE(client.RunUntilScreen("BuildingScreen"));
    ASSERT_TRUE(client.Tap("BuildingScreen/Window/Upgrades/Upgrade/Side/Go"));
    ASSERT_TRUE(client.RunUntil([&] { return client.Amount("Currency", "Coins") < coins; }));
    ASSERT_TRUE(client.Tap("BuildingScreen/Window/Close"));

    ASSERT_TRUE(client.RunUntilScreen("ObjectiveCompletePopup")) << "the quest of the first hut is done";
    ASSERT_TRUE(client.Tap("ObjectiveCompletePopup/Window/Close"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    EXPECT_EQ(client.Amount("Quest", "FirstHut"), 0) << "the quest's row is retired";
    EXPECT_EQ(client.SocketsOpened(), 0);
}

} // namespace
