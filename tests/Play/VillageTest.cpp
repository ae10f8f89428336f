#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// A new player's village as a player meets it: nothing is celebrated before the player has done anything, then a
// tap on the coin press collects its coins, lists them in the recent rewards, and its sign counts down.
TEST(VillageTest, ANewPlayerClosesTheFirstCelebrationAndCollectsFromTheCoinPress)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());

    EXPECT_EQ(client.CloseCelebrations(), 0) << "the starting coins and gems are not new friends";
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Ready") != nullptr; }));
    // A quick click, pressed and let go within one frame, is a tap too.
    ASSERT_TRUE(client.Hold("VillageStage/CoinPress", 0));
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
    // The collected coins fly from the press to the coin chip.
    Scripts::UICommonHUD* bar = Scripts::UICommonHUD::Instance().Get();
    ASSERT_NE(bar, nullptr);
    Engine::SceneObject* coinChip = nullptr;
    Engine::SceneObject* currencies = bar->Object().FindChild("Currencies");
    for (std::size_t i = 0; currencies != nullptr && i < currencies->ChildCount(); ++i)
    {
        auto* context = currencies->Child(i).GetComponent<EngineLib::ModelContext>();
        const std::optional<Core::Value> name = context != nullptr ? (*context)["DataName"] : std::nullopt;
        if (currencies->Child(i).ActiveSelf() && name.has_value() && name->GetText() != nullptr &&
            *name->GetText() == "Coins")
        {
            coinChip = &currencies->Child(i);
        }
    }
    ASSERT_NE(coinChip, nullptr);
    std::vector<Scripts::UIRewardEmitter*> emitters;
    bar->Object().GetComponentsInChildren<Scripts::UIRewardEmitter>(emitters);
    ASSERT_FALSE(emitters.empty());
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            const auto& states = emitters.front()->m_spriteStates;
            if (states.empty() || !states.front().sprite)
            {
                return false;
            }
            const glm::vec3 at = states.front().sprite->Object().GetTransform().WorldPosition();
            return glm::distance(glm::vec2(at), glm::vec2(coinChip->GetTransform().WorldPosition())) < 1.0F;
        }));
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
