#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/Application.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Screens/Buildings/BuildingScreen.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr const char* MARKET = "VillageStoresScreen";
constexpr const char* CONFIRMATION = "PurchaseConfirmationPopUp";
constexpr const char* MISSING = "ResourceMissingScreen";
constexpr const char* SOLD_OUT = "AlertScreen";

/// The currencies that the shown resource-missing popup pictures at its top, or lists in its rows (`list` is
/// "Short/Currency" or "Costs/Cost"), by the names of their packages.
std::vector<std::string> ShortOf(const PlayClient& client, std::string_view list)
{
    std::vector<std::string> names;
    for (Engine::SceneObject* row : client.FindAll(std::string(MISSING) + "/Window/" + std::string(list)))
    {
        std::string name;
        auto* model = row->GetComponent<EngineLib::ModelContext>();
        if (model != nullptr && model->SearchWithKey("DataName", name))
        {
            names.push_back(name);
        }
    }
    return names;
}

/// Opens the market from the village, as the village's store button does.
bool OpenMarket(PlayClient& client)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen(std::string(MARKET));
    return client.RunUntilScreen(MARKET);
}

/// Taps a good, then the confirmation's tick, and waits for the market to come back.
bool Buy(PlayClient& client, std::string_view good)
{
    return client.Tap(good) && client.RunUntilScreen(CONFIRMATION) &&
           client.Tap(std::string(CONFIRMATION) + "/Window/Confirm") && client.RunUntilScreen(MARKET);
}

/// Whether the purchase brought a monster the player did not hold before: a hire, which the reward screen tells.
bool Hired(const std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>>& before,
           const std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>>& after)
{
    const auto entities = [](const auto& holdings)
    {
        std::int64_t count = 0;
        for (const auto& [kind, definition, amount] : holdings)
        {
            count += kind == Core::GetID("Entity") ? amount : 0;
        }
        return count;
    };
    return entities(after) > entities(before);
}

/// Back on the market after a purchase, past the reward screen of a hire.
bool BackOnTheMarket(PlayClient& client,
                     const std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>>& before)
{
    if (Hired(before, client.Holdings()) && !client.CloseRewardScreen().has_value())
    {
        return false;
    }
    return client.RunUntilScreen(MARKET);
}

/// What a lost expedition leaves with the salvager, so that it has something to sell, and what the player won
/// meanwhile.
void StockSalvager(const std::vector<Core::Data::Obtainable>& lost)
{
    auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    Core::InventoryRow row;
    ASSERT_TRUE(inventory->GetUniqueInstance(Core::Data::Consts::Salvager, Core::GetID("Salvager"), row));
    Core::SalvagerInstance salvager(row, Core::SharedGameDataReference(*Core::Systems::GameSystems::StaticInstance()));
    std::vector<Core::Data::Obtainable> items = lost;
    Core::CoreRandom random(7);
    Core::ContextContainer context;
    const Core::BoostMap unboosted;
    auto conditions = Core::Systems::GameSystems::Get<Core::IConditionLibrary>();
    salvager.AddItems(items, random, unboosted, context, *conditions, *inventory);
    static_cast<void>(session->UpdateInventoryScriptables());
}

TEST(ShopsTest, APlayerBuysFromTheMerchantsAndTheSalvagerUntilTheCoinsRunShort)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(OpenMarket(client));
    client.Frames(30);
    client.Shot("market-open");
    EXPECT_FALSE(client.FindAll("VillageStoresScreen/Page/Store/Static/Good").empty());
    EXPECT_EQ(client.Find("VillageStoresScreen/Page/Store/Static/Good/Frame/Badge"), nullptr)
        << "a good sold one at a time shows no count";

    // The portal keeper's last scroll costs 800 coins; the player buys it while the coins last.
    const std::int64_t coins = client.Amount("Currency", "Coins");
    const std::int64_t bought = coins / 800;
    ASSERT_GT(bought, 0);
    for (std::int64_t i = 0; i < bought; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Buy(client, "VillageStoresScreen/Page/Store/Static/Good"));
        EXPECT_EQ(client.Amount("Currency", "Coins"), coins - 800 * (i + 1));
    }
    EXPECT_EQ(client.Amount("Scroll", "GeodrakeDeep"), bought);

    // One more: what is missing is shown instead of the confirmation, and nothing is taken.
    ASSERT_TRUE(client.Tap("VillageStoresScreen/Page/Store/Static/Good"));
    ASSERT_TRUE(client.RunUntilScreen("ResourceMissingScreen"));
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins - 800 * bought);
    EXPECT_EQ(client.Amount("Scroll", "GeodrakeDeep"), bought);
    // Its picture is that of the currency short, coins here.
    EXPECT_TRUE(client.RunUntil([&] { return ShortOf(client, "Short/Currency") == std::vector<std::string>{"Coins"}; }))
        << testing::PrintToString(ShortOf(client, "Short/Currency"));
    ASSERT_TRUE(client.Tap("ResourceMissingScreen/Window/Close"));
    ASSERT_TRUE(client.RunUntilScreen(MARKET));

    // The salvager's tab comes last; its offer is bought like a merchant's good.
    StockSalvager({Core::Data::Obtainable(Core::GetID("Scroll"), Core::GetID("ThornMaze"), 1)});
    auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    ASSERT_TRUE(client.RunUntil([&] { return session->villageStores.Value()->size() == 3; }));
    // The new tab takes its place in the row at the end of the frame.
    client.Frames(2);
    // Every store has its tab in the row, each with its caption.
    std::vector<std::string> captions;
    for (Engine::SceneObject* tab : client.FindAll("VillageStoresScreen/Tabs/Tab"))
    {
        Engine::SceneObject* caption = tab->FindChild("Caption");
        captions.push_back(caption != nullptr ? caption->GetComponent<Engine::UILabel>()->Text() : std::string());
    }
    EXPECT_EQ(captions.size(), 3U);
    for (const std::string& caption : captions)
    {
        EXPECT_FALSE(caption.empty()) << "a tab shown without its caption";
    }
    client.Shot("market-three-tabs");
    ASSERT_TRUE(client.Tap("VillageStoresScreen/Tabs/Tab"));
    const std::int64_t before = client.Amount("Currency", "Coins");
    ASSERT_TRUE(Buy(client, "VillageStoresScreen/Page/Store/Offers/Good"));
    EXPECT_LT(client.Amount("Currency", "Coins"), before);
    EXPECT_EQ(client.Amount("Scroll", "ThornMaze"), 1);
    // The salvager sold out leaves the row; each tab left keeps its caption and the first store is shown.
    client.Frames(5);
    const auto tabCaptions = [&]
    {
        std::vector<std::string> shown;
        for (Engine::SceneObject* tab : client.FindAll("VillageStoresScreen/Tabs/Tab"))
        {
            Engine::SceneObject* caption = tab->FindChild("Caption");
            shown.push_back(caption != nullptr && caption->ActiveInHierarchy()
                                ? caption->GetComponent<Engine::UILabel>()->Text()
                                : std::string());
        }
        return shown;
    };
    const std::vector<std::string> remaining = tabCaptions();
    EXPECT_EQ(remaining.size(), session->villageStores.Value()->size());
    for (const std::string& caption : remaining)
    {
        EXPECT_FALSE(caption.empty()) << "a tab shown without its caption after the salvager sold out";
    }
    EXPECT_FALSE(client.FindAll("VillageStoresScreen/Page/Store/Static/Good").empty()) << "the first store is shown";

    // The market's own row shows the coins the purchases left.
    const std::string left = std::to_string(client.Amount("Currency", "Coins"));
    const auto coinsShown = [&]
    {
        for (Engine::SceneObject* chip : client.FindAll("VillageStoresScreen/Currencies/Chip"))
        {
            std::string name;
            auto* model = chip->GetComponent<EngineLib::ModelContext>();
            Engine::SceneObject* amount = chip->FindChild("Amount");
            if (model != nullptr && model->SearchWithKey("DataName", name) && name == "Coins" && amount != nullptr &&
                amount->GetComponent<Engine::UILabel>()->Text() == left)
            {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(client.RunUntil(coinsShown)) << "the market shows the player's coins, " << left;
    client.Shot("market");
    for (const std::string& caption : tabCaptions())
    {
        EXPECT_FALSE(caption.empty()) << "a tab left without its caption once the row has settled";
    }

    // Back in the village, where the title bar's chip shows what the purchases left.
    EXPECT_TRUE(client.CurrencyChips().empty()) << "the market's tabs take the row below the title bar";
    ASSERT_TRUE(client.Tap("VillageStoresScreen/Close"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    const std::pair<std::string, std::string> chip{"Coins", std::to_string(client.Amount("Currency", "Coins"))};
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            const auto chips = client.CurrencyChips();
            return std::find(chips.begin(), chips.end(), chip) != chips.end();
        }))
        << chip.second;
    EXPECT_EQ(client.SocketsOpened(), 0);
}

// A double tap on a confirmation's tick, on a scroll of the portal keeper and on a monster of the headhunter:
// the good is bought once, and the second tap opens no good that lay beneath the tick.
TEST(ShopsTest, ADoubleTapOnAConfirmationBuysOnceAndReachesNothingBeneathIt)
{
    struct Case
    {
        const char* good;
        const char* kind;
        std::size_t tab;
        bool last;
    };
    for (const Case& test : {Case{"a scroll", "Scroll", 0, false}, Case{"a monster", "Entity", 1, true}})
    {
        SCOPED_TRACE(test.good);
        Testing::TempFolder data;
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        client.CloseCelebrations();
        ASSERT_TRUE(OpenMarket(client));
        ASSERT_GT(client.FindAll("VillageStoresScreen/Tabs/Tab").size(), test.tab);
        ASSERT_TRUE(client.Press(*client.FindAll("VillageStoresScreen/Tabs/Tab")[test.tab]));
        client.Frames(2);
        const std::vector<Engine::SceneObject*> goods = client.FindAll("VillageStoresScreen/Page/Store/Static/Good");
        ASSERT_GE(goods.size(), 2U);
        const auto before = client.Holdings();
        const std::int64_t coins = client.Amount("Currency", "Coins");
        ASSERT_TRUE(client.Press(test.last ? *goods.back() : *goods.front()));
        ASSERT_TRUE(client.RunUntilScreen(CONFIRMATION));
        Engine::SceneObject* confirm = client.Find(std::string(CONFIRMATION) + "/Window/Confirm");
        ASSERT_NE(confirm, nullptr);
        const std::optional<glm::vec2> tick = client.ScreenPointOf(*confirm);
        ASSERT_TRUE(tick.has_value());

        ASSERT_TRUE(client.DoubleTap(*confirm));
        client.Frames(60);
        EXPECT_FALSE(client.ScreenOnTop(CONFIRMATION)) << client.DescribeState();
        const auto after = client.Holdings();
        const auto held = [&](const auto& holdings)
        {
            std::int64_t count = 0;
            for (const auto& [kind, definition, amount] : holdings)
            {
                count += kind == Core::GetID(test.kind) ? amount : 0;
            }
            return count;
        };
        EXPECT_EQ(held(after), held(before) + 1) << "one good bought";
        const std::int64_t price = coins - client.Amount("Currency", "Coins");
        EXPECT_GT(price, 0);

        // What lay beneath the tick takes a tap again once the moment has passed (and the purchase's notice has
        // gone): the second tap was held back, not lost to an empty spot.
        ASSERT_TRUE(BackOnTheMarket(client, before)) << client.DescribeState();
        const std::vector<Engine::SceneObject*> shelf = client.FindAll("VillageStoresScreen/Page/Store/Static/Good");
        const bool goodBeneath = std::any_of(shelf.begin(), shelf.end(),
                                             [&](const Engine::SceneObject* good)
                                             {
                                                 const std::optional<glm::vec4> rect = client.ScreenRectOf(*good);
                                                 return rect.has_value() && rect->x <= tick->x && tick->x <= rect->z &&
                                                        rect->y <= tick->y && tick->y <= rect->w;
                                             });
        ASSERT_TRUE(goodBeneath) << "a good lies under the tick";
        // The reward screen of a hire was closed by a tap too: the next one waits its moment out as well.
        ASSERT_TRUE(client.RunUntil([] { return !Scripts::ScreenManager::Instance().Get()->HoldsTapThroughGuard(); }));
        client.App().GetInput().InjectPointerDown(*tick);
        client.Frames(2);
        client.App().GetInput().InjectPointerUp(*tick);
        EXPECT_TRUE(client.RunUntil([&] { return client.ScreenOnTop(CONFIRMATION) || client.ScreenOnTop(MISSING); }))
            << "the good under the tick answers a tap";
        EXPECT_EQ(client.Amount("Currency", "Coins"), coins - price);
    }
}

/// Takes coins away until the player holds `left`.
bool LeaveCoins(PlayClient& client, std::int64_t left)
{
    auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    std::vector<Core::Data::Obtainable> coins{Core::Data::Obtainable(Core::GetID("Currency"), Core::GetID("Coins"),
                                                                     client.Amount("Currency", "Coins") - left)};
    Core::ContextContainer context;
    const Core::InventoryContext scope = inventory->GetContext();
    return inventory->Remove(coins, context);
}

/// The Monster Hut's screen, opened as a tap on the hut opens it; the hut, or null.
std::shared_ptr<Core::BuildingInstance> OpenTheHut(PlayClient& client)
{
    auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    std::shared_ptr<Core::BuildingInstance> hut;
    for (const auto& building : *session->playerOwnedBuildings.Value())
    {
        if (building->GetDataName() == "MonsterHut")
        {
            hut = building;
        }
    }
    if (hut == nullptr)
    {
        return nullptr;
    }
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)
        ->PushScreen<Scripts::BuildingScreen>(std::string(),
                                              [hut](Scripts::BuildingScreen& screen) { screen.Setup(hut); });
    return client.RunUntilScreen("BuildingScreen") ? hut : nullptr;
}

constexpr const char* UPGRADE_BUTTON = "BuildingScreen/Window/Upgrades/Upgrade/Side/Go";

TEST(ShopsTest, TheBuildingScreensUpgradeButtonRaisesTheTrackAndShowsItsNewLevel)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const std::shared_ptr<Core::BuildingInstance> hut = OpenTheHut(client);
    ASSERT_NE(hut, nullptr);

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.Tap(UPGRADE_BUTTON));
    ASSERT_TRUE(client.RunUntil([&] { return hut->GetUpgradeInstance("MonsterHutCombineLevel") != nullptr; }));
    EXPECT_EQ(hut->GetUpgradeInstance("MonsterHutCombineLevel")->level, 1);
    // The hut's first level costs 200 coins and completes the first quest, which pays 100.
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins - 200 + 100);
    auto* level = client.Find("BuildingScreen/Window/Upgrades/Upgrade")->GetComponent<EngineLib::ModelContext>();
    EXPECT_TRUE(client.RunUntil([&] { return Testing::Text((*level)["Level"]) == "1"; }));
}

// Short of the hut's first price, a tap on its upgrade button says which coins are missing and buys nothing.
TEST(ShopsTest, AnUpgradeThePlayerCannotPayForSaysWhatIsMissing)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(LeaveCoins(client, 150));
    const std::shared_ptr<Core::BuildingInstance> hut = OpenTheHut(client);
    ASSERT_NE(hut, nullptr);
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            const Engine::SceneObject* shortButton = client.Find(std::string(UPGRADE_BUTTON) + "/Short");
            return shortButton != nullptr && shortButton->ActiveInHierarchy();
        }));
    const auto holdings = client.Holdings();
    ASSERT_TRUE(client.Tap(UPGRADE_BUTTON));
    ASSERT_TRUE(client.RunUntilScreen(MISSING)) << client.DescribeState();
    client.Frames(3);
    client.Shot("upgrade-short");
    const std::vector<Engine::SceneObject*> missing = client.FindAll(std::string(MISSING) + "/Window/Costs/Cost");
    ASSERT_EQ(missing.size(), 1U);
    std::string name;
    ASSERT_TRUE(missing.front()->GetComponent<EngineLib::ModelContext>()->SearchWithKey("DataName", name));
    EXPECT_EQ(name, "Coins");
    EXPECT_EQ(hut->GetUpgradeInstance("MonsterHutCombineLevel"), nullptr);
    EXPECT_EQ(client.Holdings(), holdings);
}

// With 370 coins, every good of every tab, fixed or drawn, answers a tap: one the player cannot pay shows what is
// missing and takes nothing, one it can pay asks to confirm and, confirmed, is bought.
TEST(ShopsTest, EveryGoodTappedIsEitherBoughtOrShowsWhatIsMissing)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(LeaveCoins(client, 370));
    ASSERT_TRUE(OpenMarket(client));
    const std::size_t tabs = client.FindAll("VillageStoresScreen/Tabs/Tab").size();
    ASSERT_GT(tabs, 0u);
    int refused = 0;
    int bought = 0;
    int premiumBought = 0;
    int soldOut = 0;
    int gemsShort = 0;
    for (std::size_t tab = 0; tab < tabs; ++tab)
    {
        ASSERT_TRUE(client.Press(*client.FindAll("VillageStoresScreen/Tabs/Tab")[tab]));
        client.Frames(2);
        for (const char* shelf :
             {"VillageStoresScreen/Page/Store/Static/Good", "VillageStoresScreen/Page/Store/Offers/Good"})
        {
            for (std::size_t good = 0; good < client.FindAll(shelf).size(); ++good)
            {
                SCOPED_TRACE(std::string(shelf) + " " + std::to_string(good) + " of tab " + std::to_string(tab));
                Engine::SceneObject* card = client.FindAll(shelf)[good];
                bool canAfford = false;
                ASSERT_TRUE(card->GetComponent<EngineLib::ModelContext>()->SearchWithKey("CanAfford", canAfford));
                const auto before = client.Holdings();
                ASSERT_TRUE(client.Press(*card));
                ASSERT_TRUE(
                    client.RunUntil([&] { return client.ScreenOnTop(MISSING) || client.ScreenOnTop(CONFIRMATION); }))
                    << "a tap on a good says something: " << client.DescribeState();
                if (!canAfford)
                {
                    EXPECT_TRUE(client.ScreenOnTop(MISSING)) << "no confirmation of a price the player cannot pay";
                    // Its gem button buys with the premium currency, or says why it cannot.
                    if (Engine::SceneObject* premium = client.Find(std::string(MISSING) + "/Window/Premium");
                        premium != nullptr && premium->ActiveInHierarchy())
                    {
                        ASSERT_TRUE(client.Tap(std::string(MISSING) + "/Window/Premium"));
                        // A refusal for want of gems lists the gems, where the first popup listed coins.
                        const auto gemsMissing = [&]
                        {
                            for (Engine::SceneObject* row : client.FindAll(std::string(MISSING) + "/Window/Costs/Cost"))
                            {
                                std::string name;
                                auto* model = row->GetComponent<EngineLib::ModelContext>();
                                if (model != nullptr && model->SearchWithKey("DataName", name) && name == "Gems")
                                {
                                    return true;
                                }
                            }
                            return false;
                        };
                        const auto answered = [&]
                        {
                            return client.Holdings() != before || client.ScreenOnTop(SOLD_OUT) ||
                                   (client.ScreenOnTop(MISSING) && gemsMissing());
                        };
                        ASSERT_TRUE(client.RunUntil(answered)) << "a premium purchase is bought or says why not";
                        if (client.Holdings() != before)
                        {
                            ASSERT_TRUE(BackOnTheMarket(client, before));
                            ++premiumBought;
                            continue;
                        }
                        client.Frames(30);
                        client.Shot(client.ScreenOnTop(SOLD_OUT) ? "store-sold-out" : "store-gems-short");
                        if (client.ScreenOnTop(MISSING))
                        {
                            EXPECT_EQ(ShortOf(client, "Short/Currency"), ShortOf(client, "Costs/Cost"))
                                << "the popup pictures the gems that are short, not coins";
                        }
                        if (client.ScreenOnTop(SOLD_OUT))
                        {
                            ASSERT_TRUE(client.TapAlertButton("Okay"));
                            ASSERT_TRUE(client.RunUntilScreen(MARKET));
                            ++soldOut;
                            continue;
                        }
                        ++gemsShort;
                    }
                    ASSERT_TRUE(client.Tap(std::string(MISSING) + "/Window/Close"));
                    ASSERT_TRUE(client.RunUntilScreen(MARKET));
                    EXPECT_EQ(client.Holdings(), before) << "a refusal takes nothing";
                    ++refused;
                    continue;
                }
                ASSERT_TRUE(client.ScreenOnTop(CONFIRMATION));
                ASSERT_TRUE(client.Tap(std::string(CONFIRMATION) + "/Window/Confirm"));
                ASSERT_TRUE(client.RunUntil([&] { return client.Holdings() != before; }))
                    << "a confirmed purchase is bought";
                ASSERT_TRUE(BackOnTheMarket(client, before));
                ++bought;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(bought, 0);
    EXPECT_GT(premiumBought, 0);
    EXPECT_GT(soldOut + gemsShort, 0) << "a premium purchase refused says why";
}

} // namespace
