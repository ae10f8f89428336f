#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ClientLib/Purchases/IAPManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Platform/Preferences/IPreferences.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scenes/TestScenes/StoreTestScene.h"
#include "Scripts/Services/OfferScreens.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr const char* SHOP = "PurchaseScreen";
constexpr const char* CONFIRMATION = "PurchaseConfirmationPopUp";
constexpr const char* CARD = "PurchaseScreen/Page/Products/Product";
/// The sandbox store's file of transactions it delivered and that the game has not confirmed.
constexpr const char* PENDING_FILE = "SandboxPurchases.json";
constexpr const char* POUCH = "com.quarrin.client.gems_pouch";

/// The gems each pack of the starter content grants, by product id.
const std::map<std::string, std::int64_t> PACK_GEMS = {
    {"com.quarrin.client.gems_pouch", 60},
    {"com.quarrin.client.gems_chest", 320},
    {"com.quarrin.client.starter_bundle", 80},
};

std::int64_t Gems(const PlayClient& client)
{
    return client.Amount("Currency", "Gems");
}

std::string LabelText(const PlayClient& client, std::string_view path)
{
    Engine::SceneObject* object = client.Find(path);
    const auto* label = object != nullptr ? object->GetComponent<Engine::UILabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

/// Opens the gem shop with the village's button and waits for a pack's card.
bool OpenShop(PlayClient& client)
{
    return client.Tap("VillageScreen/Menu/Shop") && client.RunUntilScreen(SHOP) &&
           client.RunUntil([&] { return client.Find(CARD + std::string("/Buy")) != nullptr; });
}

/// The product of the card that a tap on a card's buy button reaches (the last one shown).
std::string TappedProduct(const PlayClient& client)
{
    Engine::SceneObject* card = client.Find(CARD);
    auto* model = card != nullptr ? card->GetComponent<EngineLib::ModelContext>() : nullptr;
    std::shared_ptr<Core::IAPProductInfo> product;
    if (model == nullptr || !model->SearchWithKey("Instance", product) || product == nullptr)
    {
        return {};
    }
    return product->product.id;
}

/// The offline client keeps its data in a folder of its own inside the one it is given.
std::filesystem::path PendingFile(const Testing::TempFolder& data)
{
    return data.Path() / "offline" / PENDING_FILE;
}

nlohmann::json PendingTransactions(const Testing::TempFolder& data)
{
    std::ifstream in(PendingFile(data));
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::array();
}

/// The gems of a new player, before anything was bought.
std::int64_t NewPlayerGems()
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    EXPECT_TRUE(client.BootToVillage()) << client.DescribeState();
    return Gems(client);
}

TEST(StorePlayTest, APackBoughtInTheGemShopGrantsItsGemsOnceAndTheyStayAfterARestart)
{
    const std::int64_t newPlayer = NewPlayerGems();
    Testing::TempFolder data;
    std::int64_t bought = 0;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        const std::int64_t before = Gems(client);
        EXPECT_EQ(before, newPlayer);
        ASSERT_TRUE(OpenShop(client)) << client.DescribeState();
        const std::string product = TappedProduct(client);
        ASSERT_TRUE(PACK_GEMS.contains(product)) << product;

        // Cancelled in the confirmation: nothing is bought.
        ASSERT_TRUE(client.Tap(CARD + std::string("/Buy")));
        ASSERT_TRUE(client.RunUntilScreen(CONFIRMATION));
        client.Frames(10);
        client.Shot("gem-pack-confirmation");
        ASSERT_TRUE(client.Tap(std::string(CONFIRMATION) + "/Window/Cancel"));
        ASSERT_TRUE(client.RunUntilScreen(SHOP));
        client.Frames(30);
        EXPECT_EQ(Gems(client), before);
        EXPECT_TRUE(PendingTransactions(data).empty());

        ASSERT_TRUE(client.Tap(CARD + std::string("/Buy")));
        ASSERT_TRUE(client.RunUntilScreen(CONFIRMATION));
        ASSERT_TRUE(client.Tap(std::string(CONFIRMATION) + "/Window/Confirm"));
        ASSERT_TRUE(client.RunUntil([&] { return Gems(client) != before; })) << client.DescribeState();
        client.Frames(60);
        bought = Gems(client) - before;
        EXPECT_EQ(bought, PACK_GEMS.at(product)) << "granted once";
        EXPECT_TRUE(PendingTransactions(data).empty()) << "confirmed to the store once saved";
        client.CloseCelebrations();
        ASSERT_TRUE(client.RunUntilScreen(SHOP)) << client.DescribeState();
    }
    PlayClient again(data.Path());
    ASSERT_TRUE(again.BootToVillage()) << again.DescribeState();
    again.Frames(60);
    EXPECT_EQ(Gems(again), newPlayer + bought);
}

// A run that ends after the store took the payment and before the game confirmed it: the store delivers the
// transaction again at the next start. It is granted then, unless the run had granted and saved it already.
TEST(StorePlayTest, ATransactionLeftUnconfirmedIsGrantedByTheNextStartExactlyOnce)
{
    const std::int64_t newPlayer = NewPlayerGems();
    for (const bool grantedBefore : {false, true})
    {
        SCOPED_TRACE(grantedBefore);
        Testing::TempFolder data;
        std::string transaction = "sandbox-interrupted";
        if (grantedBefore)
        {
            PlayClient client(data.Path());
            ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
            Platform::StoreProduct pouch;
            pouch.id = POUCH;
            Core::Systems::GameSystems::Get<Core::IIAPManager>()->Purchase(pouch);
            ASSERT_TRUE(client.RunUntil([&] { return Gems(client) == newPlayer + 60; })) << client.DescribeState();
            const auto granted = nlohmann::json::parse(
                Core::Systems::GameSystems::Get<Platform::IPreferences>()->GetString(Core::IAPManager::GRANTED_KEY));
            ASSERT_EQ(granted.size(), 1U);
            transaction = granted[0].get<std::string>();
            client.Frames(60);
        }
        // The transaction as the store keeps it until the game confirms it.
        nlohmann::json pending = nlohmann::json::array();
        pending.push_back(nlohmann::json{{"productId", POUCH}, {"transactionId", transaction}});
        std::filesystem::create_directories(PendingFile(data).parent_path());
        std::ofstream(PendingFile(data)) << pending.dump();
        for (int start = 0; start < 2; ++start)
        {
            SCOPED_TRACE(start);
            PlayClient client(data.Path());
            ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
            client.Frames(60);
            EXPECT_EQ(Gems(client), newPlayer + 60);
            EXPECT_TRUE(PendingTransactions(data).empty()) << "confirmed to the store";
        }
    }
}

TEST(StorePlayTest, WithAGameServerTheGemShopSaysThereIsNoStoreAndSendsNothing)
{
    // A loopback request takes real time while frames run as fast as they can.
    constexpr int NETWORK_FRAME_LIMIT = 200000;
    Testing::LoopbackGameServer server;
    Testing::TempFolder data;
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME,
                                      NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    client.CloseCelebrations();
    const auto requests = server.Counts();
    ASSERT_TRUE(client.Tap("VillageScreen/Menu/Shop"));
    ASSERT_TRUE(client.RunUntilScreen(SHOP));
    const auto said = [&] { return LabelText(client, "PurchaseScreen/Page/Unavailable/Text"); };
    client.RunUntil([&] { return !said().empty(); });
    EXPECT_EQ(said(), "The store is not available right now.") << client.DescribeState();
    EXPECT_EQ(client.Find(CARD + std::string("/Buy")), nullptr);
    client.Frames(60);
    EXPECT_EQ(server.Counts(), requests);
}

TEST(StorePlayTest, TheDevelopersTestStoreListsThePacksAndBuysOneAtATime)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    client.CloseCelebrations();
    const std::int64_t before = Gems(client);
    auto* manager = dynamic_cast<Core::IAPManager*>(Core::Systems::GameSystems::Get<Core::IIAPManager>().get());
    ASSERT_NE(manager, nullptr);
    manager->OpenTestStore(Core::IAPUtils::TestStoreType::GooglePlay);
    constexpr const char* ROW = "IAPTest/UI Root/Page/Rows/Row";
    ASSERT_TRUE(client.RunUntil([&] { return client.Find(std::string(ROW) + "/Buy") != nullptr; }))
        << client.DescribeState();
    Engine::SceneObject* page = client.Find("IAPTest/UI Root/Page");
    auto* store = page->GetComponent<Scenes::IAPStoreTest>();
    ASSERT_NE(store, nullptr);
    // Each row is named after the offer its product sells.
    const auto name = [&] { return LabelText(client, std::string(ROW) + "/Name"); };
    ASSERT_TRUE(client.RunUntil([&] { return !name().empty(); }));

    // A second press before the first purchase has ended buys nothing more.
    const Testing::ExpectLog unknown("No product has id app.nothing");
    store->PurchaseButtonClick("app.nothing");
    EXPECT_FALSE(store->PurchaseInProgress());
    store->PurchaseButtonClick(POUCH);
    store->PurchaseButtonClick(POUCH);
    ASSERT_TRUE(client.RunUntil([&] { return !store->PurchaseInProgress(); })) << client.DescribeState();
    client.Frames(30);
    EXPECT_EQ(Gems(client), before + 60);
    EXPECT_FALSE(store->LastTransactionId().empty());
    EXPECT_EQ(LabelText(client, "IAPTest/UI Root/Page/Status"), std::string("Bought ") + POUCH);

    // A failure the store reports is written out with what the store says of it.
    const size_t logged = Testing::LoggedEntries().size();
    {
        const Testing::ExpectLog failed("Purchase Failed -- Product Id: app.nothing");
        manager->Controller()->InitiatePurchase("app.nothing");
    }
    std::vector<std::string> lines;
    const auto entries = Testing::LoggedEntries();
    for (size_t entry = logged; entry < entries.size(); ++entry)
    {
        lines.push_back(entries[entry].text);
    }
    for (const char* line :
         {"Purchase failed: app.nothing", "ProductUnavailable", "Store specific error code: ProductUnavailable",
          "Purchase failure description message: The sandbox sells no product app.nothing"})
    {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }

    ASSERT_TRUE(client.Tap("IAPTest/UI Root/Page/Exit"));
    ASSERT_TRUE(client.RunUntil([&] { return client.App().Scenes().FindScene("IAPTest") == nullptr; }));
    EXPECT_EQ(Gems(client), before + 60);
}

// The offer put before a player shows its character as the rest of the game draws it: its figure painted in its
// own colours, not a dark shape; its shop button leads to the store.
TEST(StorePlayTest, TheOfferPopupDrawsItsCharacterInItsOwnColoursAndLeadsToTheStore)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    auto systems = client.Systems();
    Scripts::OfferScreens offers(*systems->GetSystem<Scripts::IScreenManager>(),
                                 systems->GetSystem<Core::DataRef<Core::Data::IGameData>>());
    offers.PushOffer("OfferScreen", "starter_bundle");
    ASSERT_TRUE(client.RunUntilScreen("OfferScreen"));
    Engine::UISprite* picture = nullptr;
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            Engine::SceneObject* object = client.Find("OfferScreen/Window/Picture/Picture");
            picture = object != nullptr ? object->GetComponent<Engine::UISprite>() : nullptr;
            return picture != nullptr && picture->Enabled() && picture->sprite != nullptr;
        }));
    client.Frames(10);
    client.Shot("offer");
    EXPECT_NE(picture->material, nullptr) << "the figure is painted by its palette";
    bool character = false;
    for (Engine::SceneObject* good : client.FindAll("OfferScreen/Window/Goods/Good/Icon"))
    {
        const auto* icon = good->GetComponent<Engine::UISprite>();
        if (icon->sprite == picture->sprite)
        {
            character = true;
            EXPECT_NE(icon->material, nullptr) << "the character among the goods is painted too";
        }
    }
    EXPECT_TRUE(character) << "the character is among the goods";

    // Its shop button opens the real-money store's screen through the store's manager.
    ASSERT_TRUE(client.Tap("OfferScreen/Window/Shop"));
    EXPECT_TRUE(client.RunUntilScreen("PurchaseScreen")) << client.DescribeState();
}

} // namespace
