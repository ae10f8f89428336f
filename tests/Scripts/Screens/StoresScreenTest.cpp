/*
 * Runs the village market screen against a real player session and inventory, with a connection
 * that records requests, and checks purchases, paid refreshes, update times and tab choice. The
 * fixture fills the definitions and the player's rows, then registers the systems and injects them
 * into the session. OpenMarket turns that data into stores and pushes the screen; tests then tap
 * goods or buttons, let frames pass and compare the top screen, the requests sent and the amounts
 * left. Loading state is shared beyond the fixture, so it is marked in the constructor and reset
 * in the destructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Context/Consts.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"
#include "Scripts/Screens/Stores/VillageStoresScreen.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/FakeClock.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{
namespace
{

using Core::Data::BoostableNumber;
using Core::Data::BoostableObtainable;
using Testing::InventoryWorld;
namespace Net = Shared::NetMessages;
namespace Messages = Core::EventBus::Messages;

// AfterRead is called by hand because the value is built in code here, so it gets the same step
// before anything uses it.
BoostableObtainable Goods(const char* type, const char* name, double amount)
{
    BoostableObtainable made(type, name, BoostableNumber(amount));
    made.AfterRead();
    return made;
}

// The market of the pack's own screen over a grocer that sells bread for 10 gold and a cake for 100 (or 10 gems),
// and draws no offers but refreshes them for 2 gems; the player has 60 gold and 4 gems. The grocer's display
// values are the session's, made by the real store conversion.
class StoresScreenTest : public ::testing::Test
{
protected:
    // Definitions are added before the player's rows that refer to them, and the systems are
    // registered before the session has its dependencies injected.
    StoresScreenTest()
    {
        auto& data = player.entities.world.data;
        auto grocer = data.Add<Core::Data::StoreDefinition>("Grocer");
        // The order fixes the indexes used by Good: bread is 0 and cake is 1. The first price list
        // holds the gold price, the second the gem price; bread has no gem price.
        grocer->staticInventory = {
            Core::Data::StoreStaticInventory(Goods("Resource", "Bread", 1), {Goods("Resource", "Gold", 10)}, {}, {},
                                             BoostableNumber(0)),
            Core::Data::StoreStaticInventory(Goods("Resource", "Cake", 1), {Goods("Resource", "Gold", 100)},
                                             {Goods("Currency", "Gems", 10)}, {}, BoostableNumber(0)),
        };
        grocer->dynamicRefreshCost = {Goods("Currency", "Gems", 2)};
        // Gives the gems a look of their own. The refresh test reads it back through the shortfall
        // screen's Premium values.
        auto gems = data.Add<Core::Data::DisplayPackageData>("Gems");
        gems->contents.emplace();
        gems->contents->Add("aesthetic", "GemsLook");
        grocer->levels.emplace();
        grocer->levels->Add(1, Core::Data::StoreLevel{});
        auto& world = player.entities.world;
        world.GiveRows(Core::Data::Consts::Merchant, Core::GetID("Grocer"), {1});
        world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {60});
        world.GiveRows(GEMS_TYPE, GEMS, {4});

        auto& systems = *screens.systems;
        // The inventory is a member of the player's world, so the shared pointer gets a deleter
        // that does nothing; a normal one would delete an object it does not own.
        systems.RegisterSystem<Core::IInventoryManager>(
            std::shared_ptr<Core::IInventoryManager>(&world.inventory, [](Core::IInventoryManager*) {}), false);
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
        library = std::make_shared<QuarrinActionLibrary>(&systems);
        systems.RegisterSystem<Core::Actions::IActionLibrary>(library, false);
        Core::Systems::GameSystems::InjectDependenciesIntoTarget(*player.session);
        // Records the purchase messages in order, so a test can compare the whole sequence and
        // notice an extra one.
        purchases = screens.hub.Subscribe<Messages::PurchaseEventMessage>(
            [this](const Messages::PurchaseEventMessage& message) { events.push_back(message.messageType); });
        // The market's buttons run actions once loading has ended.
        EngineLib::PostLoad::MarkLoaded();
    }
    // Undoes MarkLoaded, so the next test does not start with loading already ended.
    ~StoresScreenTest() override { EngineLib::PostLoad::ResetLoadingState(); }

    /// The market, pushed and shown with the session's stores.
    VillageStoresScreen& OpenMarket()
    {
        // The stores are made from the inventory first, so the screen finds them when it is
        // pushed. The returned value is not needed, as the frames below let the update finish.
        static_cast<void>(player.session->UpdateInventoryScriptables());
        screens.Frames(10);
        screens.Layer().PushScreen<VillageStoresScreen>();
        screens.Frames(10);
        auto* market = dynamic_cast<VillageStoresScreen*>(screens.Layer().GetTop());
        EXPECT_NE(market, nullptr);
        return *market;
    }

    /// The good at `index` of the page's fixed stock.
    Engine::SceneObject& Good(VillageStoresScreen& market, int index)
    {
        // Returns the row's scene object, ready to be tapped. The index follows the order of the
        // grocer's staticInventory.
        auto* shelf = Testing::FindPath(market.Object(), "Page/Store/Static")->GetComponent<UICollection>();
        EXPECT_GT(shelf->Length(), index);
        return *(*shelf)[index];
    }

    // Gives null when the top screen is of another type, so a null check on the result also checks
    // which screen is showing.
    template <typename T>
    T* Top()
    {
        return dynamic_cast<T*>(screens.Layer().GetTop());
    }

    // Counts the recorded requests that can be cast to T, over the whole test so far.
    template <typename T>
    std::size_t SentCount() const
    {
        std::size_t count = 0;
        for (const auto& request : connection->sent)
        {
            count += std::dynamic_pointer_cast<T>(request) != nullptr ? 1 : 0;
        }
        return count;
    }

    static constexpr std::int32_t GEMS_TYPE = Core::GetID("Currency");
    static constexpr std::int32_t GEMS = Core::GetID("Gems");

    Testing::ScreenWorld screens;
    // Built from the systems of the screens above, so it must stay declared after them.
    Testing::PlayerConditions player{*screens.systems};
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
    std::shared_ptr<QuarrinActionLibrary> library;
    std::vector<Messages::PurchaseMessageType> events;
    // Declared last and so destroyed first: the subscription's callback writes to events, which
    // must still exist while it is subscribed.
    Core::Subscription purchases;
};

// Follows one market through a confirmed purchase, a cancelled one and one the player cannot
// afford. Gold and the request count carry over from step to step.
TEST_F(StoresScreenTest, AGoodIsBoughtOnceWhenConfirmedAndAShortfallShowsWhatIsMissing)
{
    VillageStoresScreen& market = OpenMarket();
    // One merchant row was given, so there is one tab.
    auto* tabs = Testing::FindPath(market.Object(), "Tabs")->GetComponent<UICollection>();
    EXPECT_EQ(tabs->Length(), 1);

    screens.stage.Tap(Good(market, 0));
    screens.Frames(6);
    auto* popup = Top<PurchaseConfirmationPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Testing::Text((*popup->modelContext())["Index"]), "0");
    EXPECT_EQ(Testing::Text((*popup->m_obtainableContext.Get())["Index"]), "0");
    // A second answer while the first is being carried out changes nothing.
    popup->ConfirmButtonClicked();
    popup->ConfirmButtonClicked();
    popup->CancelButtonClicked();
    screens.Frames(6);
    EXPECT_EQ(SentCount<Net::StoreStaticPurchaseRequest>(), 1u);
    // 60 gold less one price of 10 leaves 50; a second purchase would have left 40.
    EXPECT_EQ(player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD),
              (std::vector<std::int64_t>{50}));
    EXPECT_EQ(Top<VillageStoresScreen>(), &market);
    EXPECT_EQ(events, (std::vector{Messages::PurchaseMessageType::Intent, Messages::PurchaseMessageType::Confirmed}));

    // Cancelling buys nothing.
    events.clear();
    screens.stage.Tap(Good(market, 0));
    screens.Frames(6);
    ASSERT_NE(Top<PurchaseConfirmationPopUp>(), nullptr);
    screens.Tap(*Top<PurchaseConfirmationPopUp>(), "Window/Cancel");
    screens.Frames(6);
    EXPECT_EQ(Top<VillageStoresScreen>(), &market);
    // Still the one request from the confirmed purchase.
    EXPECT_EQ(connection->sent.size(), 1u);
    EXPECT_EQ(events, (std::vector{Messages::PurchaseMessageType::Intent, Messages::PurchaseMessageType::Cancelled}));

    // The cake costs 100: no confirmation, the missing 50 are listed and nothing is sent. Its premium price is
    // offered as the cake's values tell it: 10 gems, which the player cannot pay either.
    screens.stage.Tap(Good(market, 1));
    screens.Frames(6);
    auto* missing = Top<ResourceMissingScreen>();
    ASSERT_NE(missing, nullptr);
    // The value must be present as well as false: a missing key would mean that no premium price
    // was offered at all.
    const auto premium = (*missing->modelContext())[ResourceMissingScreen::CAN_AFFORD_PREMIUM_KEY];
    ASSERT_TRUE(premium.has_value());
    EXPECT_FALSE(Core::ConvertValue<bool>(*premium).value);
    EXPECT_EQ(connection->sent.size(), 1u);
}

// Spends the 4 gems in two refreshes of 2 and then tries a third. The market must be on top after
// each paid one, so closing the popup may not pop the screen below it.
TEST_F(StoresScreenTest, APaidRefreshPaysOnceEvenWhenConfirmedTwiceAndClosesOnlyItsOwnPopup)
{
    VillageStoresScreen& market = OpenMarket();
    screens.Tap(market, "Page/Store/Draw/Refresh");
    screens.Frames(6);
    auto* popup = Top<PurchaseConfirmationPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Testing::Text((*popup->modelContext())["Amount"]), "1");

    // The refresh waits for the server; a second confirmation meanwhile pays nothing more.
    connection->hold = true;
    popup->ConfirmButtonClicked();
    // Two frames let the first confirmation reach the held connection, so the second arrives while
    // the request is still open.
    screens.Frames(2);
    popup->ConfirmButtonClicked();
    // The hold is lifted before the release, so the later refresh in this test is answered without
    // waiting.
    connection->hold = false;
    connection->ReleaseHeld();
    screens.Frames(10);
    EXPECT_EQ(SentCount<Net::StorePaidRefreshRequest>(), 1u);
    // 4 gems less one cost of 2. Paying twice would have left none.
    EXPECT_EQ(player.entities.world.Values(GEMS_TYPE, GEMS), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(Top<VillageStoresScreen>(), &market);

    screens.Tap(market, "Page/Store/Draw/Refresh");
    screens.Frames(6);
    ASSERT_NE(Top<PurchaseConfirmationPopUp>(), nullptr);
    screens.Tap(*Top<PurchaseConfirmationPopUp>(), "Window/Confirm");
    screens.Frames(10);
    // The total includes the first refresh. This one takes the last 2 gems, which sets up the
    // shortfall below.
    EXPECT_EQ(SentCount<Net::StorePaidRefreshRequest>(), 2u);
    EXPECT_EQ(Top<VillageStoresScreen>(), &market);

    // With no gem left the refresh cannot be paid: the shortfall is shown with no premium offer.
    screens.Tap(market, "Page/Store/Draw/Refresh");
    screens.Frames(6);
    auto* missing = Top<ResourceMissingScreen>();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(Testing::Text((*missing->modelContext())["CanAffordPremium"]), "False");
    // The premium currency's display package is read into the popup for its gem button.
    Core::Value value;
    ASSERT_TRUE(missing->modelContext()->SearchWithKey("Premium/DataName", value));
    EXPECT_EQ(Testing::Text(value), "Gems");
    ASSERT_TRUE(missing->modelContext()->SearchWithKey("Premium/Aesthetic/icon", value));
    EXPECT_EQ(value.TypeName(), "IndirectSprite") << "the look of the package, for the button's icon view";
    EXPECT_EQ(SentCount<Net::StorePaidRefreshRequest>(), 2u);
}

// Calls SetUpdateTime directly for a finished calendar and for a coming one, and compares the time
// the market has planned.
TEST_F(StoresScreenTest, OnlyACalendarStillToChangeSchedulesTheNextLookAtTheStores)
{
    Testing::FakeClock clock;
    Core::Calendar::CalendarService calendars(clock);
    screens.systems->RegisterSystem<Core::Calendar::ICalendarService>(
        std::shared_ptr<Core::Calendar::ICalendarService>(&calendars, [](Core::Calendar::ICalendarService*) {}), false);
    auto& data = player.entities.world.data;
    const std::int64_t now = clock.UtcNowMilliseconds();
    // One that ran once an hour ago, and one that opens in 10 seconds.
    auto over = data.Add<Core::Data::CalendarData>("Over");
    // Started 3,600 seconds ago and ran for 60, so it ended 59 minutes before now.
    over->StartTimeMillisecondsEpochUTC = now - 3'600'000;
    over->DurationMilliseconds = 60'000;
    auto soon = data.Add<Core::Data::CalendarData>("Soon");
    soon->StartTimeMillisecondsEpochUTC = now + 10'000;
    soon->DurationMilliseconds = 60'000;

    VillageStoresScreen& market = OpenMarket();
    // Reaches the store object behind the first entry of the session's list, so that a change made
    // here is seen by the open market.
    const auto store =
        (*player.session->villageStores.Value())[0].GetMap()->get()->at("Instance").GetObject<Core::StoreInstance>();
    // The grocer draws no offers, so the test adds a bucket of its own. It keeps the pointer and
    // swaps the calendar in place between the two checks.
    auto bucket = std::make_shared<Core::StoreDynamicBucket>();
    bucket->data.emplace();
    store->dynamicInventory.push_back(bucket);

    bucket->data->Calendar = Core::RecordText("Over");
    market.SetUpdateTime();
    screens.Frames(2);
    EXPECT_EQ(market.targetUpdateTime(), VillageStoresScreen::NO_UPDATE) << "a finished calendar never changes again";

    bucket->data->Calendar = Core::RecordText("Soon");
    // Calendars count in milliseconds of the fake clock, while the market's target is in seconds
    // of the scene clock. The scene time is read here with no frame run before the call, so both
    // use the same moment.
    const double shown = screens.stage.app.Scenes().Clock().time;
    market.SetUpdateTime();
    // The calendar opens in 10 seconds and the target lies a quarter of a second later, after the
    // opening. With the tolerance, 10.20 to 10.30 seconds from the shown time is accepted.
    EXPECT_NEAR(market.targetUpdateTime(), shown + 10.25, 0.05);
}

// Hands the market an empty list and then the old one, and checks the selected index both on the
// screen and in the model context that its views read.
TEST_F(StoresScreenTest, WithNoStoreTheChoiceOfTabIsKeptUntilStoresCome)
{
    VillageStoresScreen& market = OpenMarket();
    // Keeps hold of the real list, so it can be given back after the empty one.
    const auto stores = player.session->villageStores.Value();
    ASSERT_EQ(stores->size(), 1u);
    // Index 2 lies beyond the single store, whose valid index is 0, so the later correction can be
    // seen.
    market.Setup(2);

    market.OnStoresChanged(std::make_shared<Core::ValueList>());
    screens.Frames(3);
    EXPECT_EQ(market.selectedIndex(), 2);
    EXPECT_EQ(Testing::Text((*market.modelContext())[VillageStoresScreen::SELECTED_INDEX_KEY]), "2");

    // Stores again, fewer than the choice: the first is shown rather than an empty page.
    market.OnStoresChanged(stores);
    screens.Frames(3);
    EXPECT_EQ(market.selectedIndex(), 0);
    EXPECT_EQ(Testing::Text((*market.modelContext())[VillageStoresScreen::SELECTED_INDEX_KEY]), "0");
}

} // namespace
} // namespace Scripts
