/*
 * Plays through the village's actions from the action library to the requests a server would get:
 * collecting from buildings, upgrading them, buying from stores, watching adverts, and the popups
 * that go with these. The fixture puts the player's inventory, the screens, the library and an
 * answering connection on one registry. Most tests build items with model contexts, run an action
 * on them, let frames pass, and then compare the player's resources, the requests sent and the
 * screen on top. Other tests start from a button, a hotspot or the session's list of completed
 * objectives. Tests that need loading to have ended mark it themselves and reset it at their end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ClientLib/Adverts/AdsManager.h"
#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "CoreLib/Context/Consts.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "Scripts/Screens/Village/AdWatchForRewardScreen.h"
#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/Village/BuildingHotspots.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/Rewards/RewardMessages.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{
namespace
{

using Core::Data::BoostableNumber;
using Core::Data::BoostableObtainable;
using Testing::InventoryWorld;
namespace Net = Shared::NetMessages;

// In seconds, the unit of a collection's cooldown. The fake clock is advanced in milliseconds,
// hence the HOUR * 1000 further down.
constexpr std::int64_t HOUR = 3600;
constexpr std::int32_t FARM = Core::GetID("Farm");

// A price list with a single gold entry. The entry is built in code and not read from data, so
// AfterRead is called on it by hand.
std::shared_ptr<Core::Data::ObtainablesDefinition> Costs(std::int64_t gold)
{
    auto costs = std::make_shared<Core::Data::ObtainablesDefinition>();
    costs->obtainables.push_back(BoostableObtainable("Resource", "Gold", BoostableNumber(gold)));
    costs->obtainables.back().AfterRead();
    return costs;
}

// A village screen with one building item: its Collect button collects from the building the item holds, its
// Upgrade button upgrades the item's silo.
const std::map<std::string, std::string> TEMPLATES = {
    {"screens/TestVillage", R"(
<Object name="TestVillage">
  <UIPanel/>
  <ModelContext/>
  <UIScreen/>
  <Object name="Farm" position="0 100">
    <ModelContext/>
    <RunActionLibrary targetContext="#Farm"/>
    <Include template="kit/button" name="Collect">
      <UIButton><onClick><Call target="#Farm:RunActionLibrary" operation="BuildingCollect"/></onClick></UIButton>
    </Include>
    <Object name="Silo" position="0 -200">
      <ModelContext/>
      <RunActionLibrary sourceContext="#Farm" targetContext="#Farm/Silo"/>
      <Include template="kit/button" name="Upgrade">
        <UIButton><onClick>
          <Call target="#Farm/Silo:RunActionLibrary" operation="RunAction" value="EngineBuildingUpgrade"/>
        </onClick></UIButton>
      </Include>
    </Object>
  </Object>
</Object>)"},
};

// A player with a farm whose one collection yields 2 wood an hour (up to 5 hours), and whose silo has a free
// first level and two paid ones (30 and 50 gold); the player starts with 60 gold. The screens, the action
// library and an answering connection share one registry.
class VillageActionsTest : public ::testing::Test
{
protected:
    // The definitions come first, then the building factory that reads them, then the rows the
    // player owns. The registry is filled last, before any test pushes a screen or runs an action.
    VillageActionsTest()
    {
        auto& data = player.entities.world.data;
        auto collection = std::make_shared<Core::Data::BuildingCollectionDefinition>();
        collection->cooldownSeconds = BoostableNumber(HOUR);
        collection->limit = BoostableNumber(5);
        auto rewards = std::make_shared<Core::Data::ObtainablesDefinition>();
        rewards->obtainables.push_back(BoostableObtainable("Resource", "Wood", BoostableNumber(2)));
        rewards->obtainables.back().AfterRead();
        collection->rewards = rewards;
        auto silo = data.Add<Core::Data::BuildingUpgradeDefinition>("Silo");
        silo->levels.emplace();
        // The silo starts at this level, which has no price. The first upgrade in the tests
        // therefore pays the 30 gold of level 2, and the next asks for the 50 of level 3.
        silo->levels->Add(1, Core::Data::BuildingUpgradeLevel{});
        for (const auto& [number, gold] : {std::pair{2, 30}, std::pair{3, 50}})
        {
            Core::Data::BuildingUpgradeLevel level;
            level.costs = Costs(gold);
            silo->levels->Add(number, level);
        }
        auto farm = data.Add<Core::Data::BuildingDefinition>("Farm");
        farm->collections.push_back(collection);
        // Kept so that a test can alter the farm's data, as the tests with a second collection or
        // an advert do. They make those changes before Farm() builds the instance.
        farmCollection = collection;
        farmDefinition = farm;
        farm->upgrades.push_back(silo);

        auto& inventory = player.entities.world.inventory;
        Core::BuildingServices services;
        services.gameDataRef = data.reference;
        services.inventory = &inventory;
        services.objectives = &player.entities.world.objectives;
        services.conditions = player.entities.conditions.get();
        services.clock = &clock;
        // The inventory builds its building instances through this factory, so it has to be set
        // before Farm() asks for one.
        inventory.SetBuildingFactory(Core::MakeBuildingFactory(services));
        player.entities.world.GiveRows(Core::Data::Consts::Building, FARM, {1});
        player.entities.world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {60});

        auto& systems = *screens.systems;
        systems.RegisterSystem<Core::IInventoryManager>(
            std::shared_ptr<Core::IInventoryManager>(&inventory, [](Core::IInventoryManager*) {}), false);
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
        library = std::make_shared<QuarrinActionLibrary>(&systems);
        systems.RegisterSystem<Core::Actions::IActionLibrary>(library, false);
        // Collect requests get a reply. Any other request gets null, so the upgrade and purchase
        // tests look at what was sent and at the player's resources, not at an answer.
        connection->answer = [this](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            if (dynamic_cast<const Net::BuildingCollectRequest*>(&request) == nullptr)
            {
                return nullptr;
            }
            auto reply = std::make_shared<Net::BuildingCollectResponse>();
            // Read at the moment the request is answered, so a test sets its times before it runs
            // the action.
            reply->lastCollectedSeconds = serverTimes;
            return reply;
        };
    }

    // Turns the farm row given in the constructor into a building instance. The at(0) relies on
    // that row being there and would throw without it.
    std::shared_ptr<Core::BuildingInstance> Farm()
    {
        auto& inventory = player.entities.world.inventory;
        Core::ContextContainer context;
        return inventory.GetPersistentBuilding(inventory.GetInstances(Core::Data::Consts::Building, FARM)->at(0),
                                               nullptr, context, nullptr, true);
    }

    /// A screen item's model context holding `values`.
    EngineLib::ModelContext& Item(const std::string& name,
                                  const std::vector<std::pair<std::string, Core::Value>>& values)
    {
        // The scene owns the object, so the returned reference stays usable after this function
        // ends.
        Engine::SceneObject& object = screens.stage.app.Scenes().ActiveScene().CreateObject(name);
        auto& context = object.AddComponent<EngineLib::ModelContext>();
        for (const auto& [key, value] : values)
        {
            context.SetValue(key, value);
        }
        return context;
    }

    /// Runs the action as a button does: on a child of the player's context, released when the call returns.
    void Run(std::string_view name, EngineLib::ModelContext* source, EngineLib::ModelContext* target)
    {
        // Source and target are set on a child, so the player's own context is not changed by a
        // run and nothing carries over to the next one.
        Core::ContextHandle context = player.entities.Hero()->context->CreateChild();
        if (source != nullptr)
        {
            context->Set(Core::Data::Consts::Source, ModelContextValue::Of(source));
        }
        if (target != nullptr)
        {
            context->Set(Core::Data::Consts::Target, ModelContextValue::Of(target));
        }
        library->RunAction(name, {}, *context);
        // Released before the frames run. An action that continues on a later frame must hold on
        // to what it needs, as it cannot count on the caller's handle.
        context = {};
        // Gives popups and answers time to arrive, so callers can check the result right after
        // this function.
        screens.Frames(6);
    }

    // Picks the requests of one type in the order they were sent, so back() is the latest of them.
    // To check that nothing at all went out, tests look at the connection's full list instead.
    template <typename T>
    std::vector<std::shared_ptr<T>> Sent() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& request : connection->sent)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(request))
            {
                found.push_back(typed);
            }
        }
        return found;
    }

    // One number for each gold row the player has, not a sum. Comparing with {50} therefore checks
    // the amount and also that it sits in a single row.
    std::vector<std::int64_t> Gold() const
    {
        return player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD);
    }

    // Comes first because the player conditions are built from its systems.
    Testing::ScreenWorld screens{TEMPLATES};
    Testing::PlayerConditions player{*screens.systems};
    Testing::FakeClock clock;
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
    std::shared_ptr<QuarrinActionLibrary> library;
    // The times, in seconds, that the next collect reply carries, one for each of the building's
    // collections. When left empty, the reply has no times.
    std::vector<std::int64_t> serverTimes;
    std::shared_ptr<Core::Data::BuildingCollectionDefinition> farmCollection;
    std::shared_ptr<Core::Data::BuildingDefinition> farmDefinition;
};

/// Holds the answer of the video it was asked to show until the test gives it.
struct HeldAdverts final : Core::IAdsManager, Core::Object
{
    // The callback is kept and not called, so the test decides when the video ends and whether it
    // earned the reward.
    void ShowVideoAd(std::function<void(bool rewarded)> callback) override { pending = std::move(callback); }
    std::function<void(bool)> pending;
};

// The overloads store the name and drop the other arguments, so a test sees which events were
// logged and in what order, whichever form was used.
struct LoggedEvents final : Core::IAnalyticsManager, Core::Object
{
    void LogEvent(std::string_view name) override { names.emplace_back(name); }
    void LogEvent(std::string_view name, bool, std::shared_ptr<Core::ValueMap>) override { names.emplace_back(name); }
    void LogEvent(std::string_view name, bool, std::shared_ptr<Core::ValueMap>, double) override
    {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

TEST_F(VillageActionsTest, CollectingAReadyBuildingSendsOneRequestAndTakesTheServersTimes)
{
    const auto farm = Farm();
    // Five seconds behind the local clock, so that the check below can tell the server's time from
    // one the client worked out itself.
    serverTimes = {clock.UtcNowMilliseconds() / 1000 - 5};
    auto& item = Item("FarmItem", {{"Instance", Core::Value(farm)}});

    Run("EngineBuildingCollect", nullptr, &item);

    const auto collects = Sent<Net::BuildingCollectRequest>();
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0]->buildingId, farm->persistentId);
    EXPECT_FALSE(collects[0]->adWatched);
    // Nothing has been collected yet, so the full limit is ready: 2 wood an hour for 5 hours gives
    // 10.
    EXPECT_EQ(player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD),
              (std::vector<std::int64_t>{10}));
    EXPECT_EQ(farm->collections[0]->lastCollectedSeconds, serverTimes[0]);

    // Now on its cooldown: nothing more is collected or sent.
    Run("EngineBuildingCollect", nullptr, &item);
    EXPECT_EQ(connection->sent.size(), 1u);
}

TEST_F(VillageActionsTest, EachReadyCollectionAnnouncesWhatItGrantedAndOneRequestIsSent)
{
    // A second collection of the farm yields a gold piece an hour.
    auto gold = std::make_shared<Core::Data::BuildingCollectionDefinition>(*farmCollection);
    // The copied definition still shares its rewards with the first collection, so it gets a new
    // list. Changing the shared one would turn the wood into gold as well.
    auto rewards = std::make_shared<Core::Data::ObtainablesDefinition>();
    rewards->obtainables.push_back(BoostableObtainable("Resource", "Gold", BoostableNumber(1)));
    rewards->obtainables.back().AfterRead();
    gold->rewards = rewards;
    // Added before Farm() is called, so the new instance has both collections.
    farmDefinition->collections.push_back(gold);
    const auto farm = Farm();
    serverTimes = {clock.UtcNowMilliseconds() / 1000, clock.UtcNowMilliseconds() / 1000};
    auto& item = Item("FarmItem", {{"Instance", Core::Value(farm)}});
    std::vector<std::vector<std::int32_t>> announced;
    const auto subscription = ScreenManager::Instance()->messageHub->Subscribe<BuildingCollectionGrantedMessage>(
        [&announced](const BuildingCollectionGrantedMessage& message)
        {
            // A new inner list for each message keeps the grouping visible; one flat list could
            // not show that two messages came.
            std::vector<std::int32_t>& kinds = announced.emplace_back();
            for (const auto& reward : message.rewards)
            {
                kinds.push_back(reward.subType);
            }
        });

    Run("EngineBuildingCollect", nullptr, &item);

    // The five ready hours are announced as five separate rewards, not as one reward with the
    // total.
    const std::vector<std::int32_t> wood(5, InventoryWorld::WOOD);
    const std::vector<std::int32_t> coins(5, InventoryWorld::GOLD);
    EXPECT_EQ(announced, (std::vector<std::vector<std::int32_t>>{wood, coins})) << "one message per collection";
    EXPECT_EQ(Sent<Net::BuildingCollectRequest>().size(), 1u);
    // The starting 60 plus five hours at 1 gold.
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{65}));
}

TEST_F(VillageActionsTest, AnUpgradeIsSentOnlyWhenItWasMadeAndAShortfallShowsWhatIsMissing)
{
    const auto farm = Farm();
    // An upgrade needs both items: the source holds the building and the target holds the name of
    // the upgrade.
    auto& building = Item("FarmItem", {{"Instance", Core::Value(farm)}});
    auto& silo = Item("SiloItem", {{"UpgradeName", Core::Value(std::string("Silo"))}});

    Run("EngineBuildingUpgrade", &building, &silo);
    auto upgrades = Sent<Net::BuildingUpgradeRequest>();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]->buildingId, farm->persistentId);
    EXPECT_EQ(upgrades[0]->upgrade.str(), "Silo");
    EXPECT_FALSE(upgrades[0]->isPremium);
    // Level 2 costs 30, which leaves 30 of the 60. The upgraded building also becomes the
    // session's selected one.
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(player.session->selectedBuilding.Value(), farm);

    // 50 gold with 30 in hand: the popup lists the 20 missing, and nothing is sent or taken.
    Run("EngineBuildingUpgrade", &building, &silo);
    EXPECT_EQ(Sent<Net::BuildingUpgradeRequest>().size(), 1u);
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{30}));
    UIScreen* top = screens.Layer().GetTop();
    ASSERT_NE(top, nullptr);
    auto* missing = dynamic_cast<ResourceMissingScreen*>(top);
    ASSERT_NE(missing, nullptr);
    // Its gem button, with the price still out of reach: nothing is taken part way and nothing is sent.
    missing->PremiumPurchaseCurrent();
    EXPECT_EQ(Sent<Net::BuildingUpgradeRequest>().size(), 1u);
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{30}));

    // At the top level an upgrade is refused and logged.
    player.entities.world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {20});
    // The added 20 brings the gold to the 50 that level 3 costs, so this upgrade is made and sent.
    // The silo has no level 4, which is what the next run meets.
    Run("EngineBuildingUpgrade", &building, &silo);
    EXPECT_EQ(Sent<Net::BuildingUpgradeRequest>().size(), 2u);
    {
        Testing::ExpectLog refused("past its top level");
        Run("EngineBuildingUpgrade", &building, &silo);
    }
    EXPECT_EQ(Sent<Net::BuildingUpgradeRequest>().size(), 2u);
}

TEST_F(VillageActionsTest, TheVillagesButtonsSendOneRequestEachAndARefusalNone)
{
    // A button runs actions once loading has ended.
    EngineLib::PostLoad::MarkLoaded();
    const auto farm = Farm();
    screens.Layer().PushScreen(std::string("TestVillage"));
    screens.Frames(5);
    UIScreen* village = screens.Layer().GetTop();
    ASSERT_NE(village, nullptr);
    // The template sets up which context a runner reads but holds no data, so the test puts the
    // building and the upgrade's name in by hand.
    auto* farmItem = Testing::FindPath(village->Object(), "Farm")->GetComponent<EngineLib::ModelContext>();
    farmItem->SetValue("Instance", Core::Value(farm));
    Testing::FindPath(village->Object(), "Farm/Silo")
        ->GetComponent<EngineLib::ModelContext>()
        ->SetValue("UpgradeName", Core::Value(std::string("Silo")));

    // The tap takes the full route: the button calls BuildingCollect on the farm's runner, the
    // runner passes its target context to the library, and the library sends the request.
    screens.Tap(*village, "Farm/Collect");
    screens.Frames(4);
    EXPECT_EQ(Sent<Net::BuildingCollectRequest>().size(), 1u);

    screens.Tap(*village, "Farm/Silo/Upgrade");
    screens.Frames(4);
    EXPECT_EQ(Sent<Net::BuildingUpgradeRequest>().size(), 1u);

    // The second level is out of reach: the popup comes up, nothing is sent, and its close button leaves the
    // village on top.
    screens.Tap(*village, "Farm/Silo/Upgrade");
    screens.Frames(6);
    // One collect and one upgrade. That upgrade took 30 of the 60 gold, so the second tap falls 20
    // short of the 50 it needs.
    EXPECT_EQ(connection->sent.size(), 2u);
    auto* missing = dynamic_cast<ResourceMissingScreen*>(screens.Layer().GetTop());
    ASSERT_NE(missing, nullptr);
    // Taps near one that closed a screen are held back for a moment.
    screens.Frames(20);
    screens.Tap(*missing, "Window/Close");
    screens.Frames(6);
    EXPECT_EQ(screens.Layer().GetTop(), village);
    // The fixture's destructor does not touch the loading mark, so the test that set it resets it.
    EngineLib::PostLoad::ResetLoadingState();
}

TEST_F(VillageActionsTest, CompletedObjectivesAreCelebratedOneAtATimeTheLatestFirst)
{
    // Builds the values of one completed objective. With a null screen the screen key is left out
    // altogether, and the objective is then shown on ObjectiveCompletePopup.
    const auto objective = [](const char* name, const char* screen)
    {
        auto values = std::make_shared<Core::ValueMap>();
        values->emplace("Name", Core::Value(std::string(name)));
        if (screen != nullptr)
        {
            values->emplace(VillageScreen::DESIRED_SCREEN_KEY, Core::Value(std::string(screen)));
        }
        return Core::Value(values);
    };
    screens.Layer().PushScreen(std::string("VillageScreen"));
    screens.Frames(5);
    UIScreen* village = screens.Layer().GetTop();
    ASSERT_NE(dynamic_cast<VillageScreen*>(village), nullptr);

    // Two quests done while the village is on top: the later one is shown first, on the screen it names.
    auto done = std::make_shared<Core::ValueList>();
    // The order in the list is the order of completion. The popups go through it from the back, so
    // "Hut raised" comes up before "First steps".
    done->push_back(objective("First steps", nullptr));
    done->push_back(objective("Hut raised", "ConditionFailedScreen"));
    player.session->completedObjectiveContexts.SetValue(done);
    // The popup is pushed over the following frames, so the top screen is read only after they
    // have run.
    screens.Frames(8);
    UIScreen* shown = screens.Layer().GetTop();
    ASSERT_NE(shown, village);
    EXPECT_EQ(shown->Object().Name(), "ConditionFailedScreen");
    EXPECT_EQ(Testing::Text((*shown->modelContext())["Name"]), "Hut raised");

    screens.Tap(*shown, "Window/Close");
    screens.Frames(8);
    shown = screens.Layer().GetTop();
    ASSERT_NE(shown, village);
    EXPECT_EQ(shown->Object().Name(), "ObjectiveCompletePopup");
    EXPECT_EQ(Testing::Text((*shown->modelContext())["Name"]), "First steps");

    // The tap that closed the first popup holds taps back for a moment, as the next tap of a player comes.
    screens.Frames(20);
    screens.Tap(*shown, "Window/Close");
    screens.Frames(8);
    EXPECT_EQ(screens.Layer().GetTop(), village);
    // Entries are taken off the session's list as they are celebrated, so nothing is left to be
    // shown a second time.
    EXPECT_TRUE(player.session->completedObjectiveContexts.Value()->empty());
}

// A monster hut whose condition the game data lacks stays locked, and the player is shown the locked screen.
TEST_F(VillageActionsTest, AMonsterHutWhoseConditionTheDataLacksShowsTheLockedScreen)
{
    screens.Layer().PushScreen(std::string("VillageScreen"));
    screens.Frames(5);
    auto* village = dynamic_cast<VillageScreen*>(screens.Layer().GetTop());
    ASSERT_NE(village, nullptr);
    // Kept alive to the end of the test and not in an inner block, because the opening is
    // asynchronous and the message may be logged on a later frame.
    const Testing::ExpectLog missing("monsterHutUnlockedScreen");
    village->OpenMonsterMergingScreenAsync();
    screens.Frames(8);
    ASSERT_NE(screens.Layer().GetTop(), nullptr);
    EXPECT_EQ(screens.Layer().GetTop()->Object().Name(), "ConditionFailedScreen");
}

// Two objectives completed within one frame start two celebration runs; they still show one popup at a time.
TEST_F(VillageActionsTest, ObjectivesCompletedTogetherNeverStackTwoPopups)
{
    screens.Layer().PushScreen(std::string("VillageScreen"));
    screens.Frames(5);
    UIScreen* village = screens.Layer().GetTop();
    ASSERT_NE(dynamic_cast<VillageScreen*>(village), nullptr);
    // The height before any popup. The loop compares with this plus one, so it does not depend on
    // how many screens lie beneath the village.
    const int underneath = screens.Layer().GetStackCount();

    auto done = std::make_shared<Core::ValueList>();
    for (const char* name : {"First steps", "Hut raised"})
    {
        auto values = std::make_shared<Core::ValueMap>();
        values->emplace("Name", Core::Value(std::string(name)));
        done->push_back(Core::Value(values));
        // Set inside the loop on purpose: the session is told once with one entry and once with
        // two, and no frame runs in between.
        player.session->completedObjectiveContexts.SetValue(done);
    }
    // On both passes exactly one popup lies over the village. The second comes up only after the
    // first has been closed.
    for (int closed = 0; closed < 2; ++closed)
    {
        SCOPED_TRACE(closed);
        // The tap that closed the first popup holds taps near it back for a moment, as a player's next tap comes.
        screens.Frames(20);
        EXPECT_EQ(screens.Layer().GetStackCount(), underneath + 1) << "one popup over the village";
        UIScreen* shown = screens.Layer().GetTop();
        ASSERT_NE(shown, village);
        screens.Tap(*shown, "Window/Close");
    }
    screens.Frames(8);
    EXPECT_EQ(screens.Layer().GetTop(), village);
    // The session was given this same list object, so the celebration emptied it in place.
    EXPECT_TRUE(done->empty());
}

TEST_F(VillageActionsTest, AStorePurchaseIsSentOnceWhenMadeAndAnOfferTheStoreLacksNeitherBoughtNorSent)
{
    // The grocer sells bread for 10 gold and a cake for 100; the player has 60.
    auto& data = player.entities.world.data;
    // Makes a finished entry that serves both as goods and as a price, so a line of stock reads as
    // what is sold and what it costs.
    const auto goods = [](const char* name, double amount)
    {
        BoostableObtainable made("Resource", name, BoostableNumber(amount));
        made.AfterRead();
        return made;
    };
    auto grocer = data.Add<Core::Data::StoreDefinition>("Grocer");
    // The position in this list is the offer's index: bread is 0 and cake is 1, matching the Index
    // values of the items below.
    grocer->staticInventory = {
        Core::Data::StoreStaticInventory(goods("Bread", 1), {goods("Gold", 10)}, {}, {}, BoostableNumber(0)),
        Core::Data::StoreStaticInventory(goods("Cake", 1), {goods("Gold", 100)}, {}, {}, BoostableNumber(0)),
    };
    grocer->levels.emplace();
    grocer->levels->Add(1, Core::Data::StoreLevel{});
    auto apples = std::make_shared<Core::Data::DynamicInventoryDefinition>();
    apples->SetName("Apples");
    apples->obtainable = goods("Apple", 1);
    apples->costs = {goods("Gold", 1)};
    // The game data knows this offer, but it is not placed in any bucket of the grocer. The stray
    // purchase at the end depends on that.
    data.Put(apples);
    // The store instance below is built from this row, so the row has to be given before at(0)
    // reads it.
    player.entities.world.GiveRows(Core::Data::Consts::Merchant, Core::GetID("Grocer"), {1});
    Core::StoreServices services;
    services.gameDataRef = data.reference;
    services.inventory = &player.entities.world.inventory;
    services.conditions = player.entities.conditions.get();
    const auto store = std::make_shared<Core::StoreInstance>(
        player.entities.world.inventory.GetInstances(Core::Data::Consts::Merchant, Core::GetID("Grocer"))->at(0),
        services, std::make_shared<Core::BoostMap>());
    auto& shop = Item("Shop", {{"StoreInstance", Core::Value(store)}});
    auto& bread = Item("Bread", {{"Index", Core::Value(std::int32_t{0})}});
    auto& cake = Item("Cake", {{"Index", Core::Value(std::int32_t{1})}});

    // For a static purchase the store is the source and the item with the index is the target.
    Run("EngineStorePurchaseStatic", &shop, &bread);
    const auto bought = Sent<Net::StoreStaticPurchaseRequest>();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]->storeId, store->persistentId.value_or(-1));
    EXPECT_EQ(bought[0]->index, 0);
    EXPECT_FALSE(bought[0]->isPremium);
    // The bread's price of 10 is taken from the starting 60, and the bread becomes the session's
    // latest reward.
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{50}));
    ASSERT_NE(player.session->rewards.Value(), nullptr);
    EXPECT_EQ(player.session->rewards.Value()->at(0).subType, Core::GetID("Bread"));

    // Too dear: the action refuses before the store takes anything, so saving goes on; nothing is sent and the
    // last purchase is still shown.
    Run("EngineStorePurchaseStatic", &shop, &cake);
    EXPECT_EQ(connection->sent.size(), 1u);
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{50}));
    EXPECT_EQ(player.session->rewards.Value()->at(0).subType, Core::GetID("Bread"));

    // An offer that none of the store's buckets holds would be sent as the first offer of the first bucket.
    auto& stray = Item(
        "Stray",
        {{"DynamicInstance", Core::Value(std::make_shared<Core::StoreDynamicInstance>("Apples", data.reference))}});
    {
        Testing::ExpectLog refused("no longer holds");
        // The roles are the other way round from a static purchase: here the offer is the source
        // and the store the target.
        Run("EngineStorePurchaseDynamic", &stray, &shop);
    }
    EXPECT_EQ(connection->sent.size(), 1u);
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{50}));
}

TEST_F(VillageActionsTest, ActionsWithoutTheirItemsLogAndSendNothing)
{
    // One item without any entries serves as source, target or both, so the cases can tell a
    // missing item from one that is there but lacks the right value.
    auto& empty = Item("Empty", {});
    // The two flags choose between the empty item and a null pointer. The message is the part of
    // the log line that shows which check stopped the action.
    struct Case
    {
        const char* action;
        bool source;
        bool target;
        const char* message;
    };
    const Case cases[] = {
        {"EngineBuildingCollect", false, false, "Can't collect without a target"},
        {"EngineBuildingCollect", false, true, "isn't a Building"},
        {"EngineBuildingUpgrade", false, true, "without a source and a target"},
        {"EngineBuildingUpgrade", true, true, "isn't a correct Source:Building"},
        {"EngineStorePurchaseStatic", true, false, "Can't Purchase without a source and a target"},
        {"EngineStorePurchaseStatic", true, true, "isn't a correct Source:StoreInstance"},
        {"EngineStorePurchaseDynamic", true, true, "or a salvager with an index"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.action);
        Testing::ExpectLog logged(entry.message);
        Run(entry.action, entry.source ? &empty : nullptr, entry.target ? &empty : nullptr);
    }
    // Checked once after the loop, since no case may have sent anything.
    EXPECT_TRUE(connection->sent.empty());
}

TEST_F(VillageActionsTest, ASignsCollectButtonCollectsWhatIsReadyAndTheSignChangesOnlyWhenThatDoes)
{
    const auto farm = Farm();
    // The hotspot below names its building, and it finds the farm in this list of the session, so
    // the list is filled before Setup runs.
    auto owned = std::make_shared<std::vector<std::shared_ptr<Core::BuildingInstance>>>();
    owned->push_back(farm);
    player.session->playerOwnedBuildings.SetValue(owned);
    // The building's display values include its upgrades' store calendars.
    Core::Calendar::CalendarService calendar(clock);
    screens.systems->RegisterSystem<Core::Calendar::ICalendarService>(
        std::shared_ptr<Core::Calendar::ICalendarService>(&calendar, [](Core::Calendar::ICalendarService*) {}), false);
    Engine::Scene& scene = screens.stage.app.Scenes().ActiveScene();
    Engine::SceneObject& signObject = scene.CreateObject("FarmSign");
    auto& signContext = signObject.AddComponent<EngineLib::ModelContext>();
    signObject.AddComponent<EngineLib::ModelContextObserver>();
    auto& sign = signObject.AddComponent<BuildingStageUI>();
    Engine::SceneObject& hotspotObject = scene.CreateObject("Farm");
    auto& hotspotContext = hotspotObject.AddComponent<EngineLib::ModelContext>();
    auto& runner = hotspotObject.AddComponent<RunActionLibrary>();
    // Does by hand what targetContext="#Farm" does in a template: the runner acts on the building
    // that the hotspot's own context holds.
    runner.targetContext = hotspotContext.HandleAs<EngineLib::ModelContext>();
    auto& hotspot = hotspotObject.AddComponent<BuildingStageInteractible>();
    hotspot.buildingName = "Farm";
    hotspot._buildingStageUI = sign.HandleAs<BuildingStageUI>();
    int signChanges = 0;
    // Registered before Setup so that the first value written to the sign is counted too.
    signContext.RegisterForKeyChanged(BuildingStageInteractible::CAN_COLLECT_KEY,
                                      {this, 1, [&](const EngineLib::BlackboardValueEventData&) { ++signChanges; }});
    const auto canCollect = [&] { return Testing::Text(signContext[BuildingStageInteractible::CAN_COLLECT_KEY]); };

    // The village comes alive once loading has ended.
    EngineLib::PostLoad::MarkLoaded();
    hotspot.Setup();
    screens.Frames(30);
    EXPECT_EQ(hotspot.building(), farm);
    // The farm has not been collected from yet, so it is ready at once. The count of one after
    // thirty frames covers that first write alone.
    EXPECT_EQ(canCollect(), "True");
    EXPECT_EQ(signChanges, 1) << "a village at rest refreshes nothing";

    // What the sign's collect button calls on the hotspot.
    runner.BuildingCollect();
    screens.Frames(30);
    // The reply carries no times in this test, yet the sign still goes on cooldown and shows a
    // timer.
    EXPECT_EQ(Sent<Net::BuildingCollectRequest>().size(), 1u);
    EXPECT_EQ(canCollect(), "False");
    EXPECT_TRUE(signContext[BuildingStageInteractible::TIMER_KEY].has_value()) << "the sign counts down";
    EXPECT_EQ(signChanges, 2);

    // One full cooldown makes the collection ready again, although its limit is five hours. The
    // sign changes a third time, from False back to True.
    clock.Advance(HOUR * 1000);
    screens.Frames(30);
    EXPECT_EQ(canCollect(), "True");
    EXPECT_EQ(signChanges, 3);
    EngineLib::PostLoad::ResetLoadingState();
}

TEST_F(VillageActionsTest, AHotspotThatNamesNoBuildingTakesTheOneItsContextHolds)
{
    const auto farm = Farm();
    // Bound, the hotspot shows the building, whose display values read its upgrades' store calendars.
    Core::Calendar::CalendarService calendar(clock);
    screens.systems->RegisterSystem<Core::Calendar::ICalendarService>(
        std::shared_ptr<Core::Calendar::ICalendarService>(&calendar, [](Core::Calendar::ICalendarService*) {}), false);
    Engine::SceneObject& hotspotObject = screens.stage.app.Scenes().ActiveScene().CreateObject("Farm");
    auto& context = hotspotObject.AddComponent<EngineLib::ModelContext>();
    // The hotspot is given no building name, so this entry is what binds it when Setup runs.
    context.SetValue("Instance", Core::Value(farm));
    auto& hotspot = hotspotObject.AddComponent<BuildingStageInteractible>();
    screens.Frames(1);
    hotspot.Setup();
    EXPECT_EQ(hotspot.building(), farm);
    EngineLib::PostLoad::MarkLoaded();
    // An empty list would take the farm away from a hotspot that follows the session. This one
    // took its building from its context and keeps it.
    player.session->playerOwnedBuildings.SetValue(
        std::make_shared<std::vector<std::shared_ptr<Core::BuildingInstance>>>());
    screens.Frames(2);
    EXPECT_EQ(hotspot.building(), farm) << "the session's buildings are not this hotspot's to follow";
    EngineLib::PostLoad::ResetLoadingState();
}

TEST_F(VillageActionsTest, TheAdvertOfferPassesOnWhatTheVideoAnsweredAndAClosedOfferCountsAsNotWatched)
{
    // One gold for the advert, three more wood for watching it.
    farmCollection->adViewCost.push_back(BoostableObtainable("Resource", "Gold", BoostableNumber(1)));
    // With the advert, a full collection comes to 10 + 3 = 13 wood; without it, to 10. The gold is
    // charged only when the video was watched.
    farmCollection->adViewRewards.push_back(BoostableObtainable("Resource", "Wood", BoostableNumber(3)));
    for (BoostableObtainable* entry : {&farmCollection->adViewCost.back(), &farmCollection->adViewRewards.back()})
    {
        entry->AfterRead();
    }
    auto adverts = std::make_shared<HeldAdverts>();
    auto events = std::make_shared<LoggedEvents>();
    screens.systems->RegisterSystem<Core::IAdsManager>(adverts, false);
    screens.systems->RegisterSystem<Core::IAnalyticsManager>(events, false);
    const auto farm = Farm();
    auto& item = Item("FarmItem", {{"Instance", Core::Value(farm)}});

    enum class Answer
    {
        Watched,
        Failed,
        Closed,
    };
    // A failed video still logs that an advert was started on, but not the completion event. A
    // closed offer logs nothing, as no video was asked for.
    const struct
    {
        Answer answer;
        bool adWatched;
        std::int64_t wood;
        std::vector<std::string> events;
    } CASES[] = {
        {Answer::Watched, true, 13, {"ad_watched", "ad_watched_to_completion"}},
        {Answer::Failed, false, 10, {"ad_watched"}},
        {Answer::Closed, false, 10, {}},
    };
    for (const auto& [answer, adWatched, wood, logged] : CASES)
    {
        SCOPED_TRACE(static_cast<int>(answer));
        // The cases share one player and one connection, so each is measured against the state it
        // starts from and not against fixed totals.
        const std::size_t sentBefore = Sent<Net::BuildingCollectRequest>().size();
        const std::int64_t goldBefore = Gold().at(0);
        const std::vector<std::int64_t> woodBefore =
            player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD);
        events->names.clear();
        serverTimes = {clock.UtcNowMilliseconds() / 1000};

        // The run ends with the offer on top and nothing sent. The collection continues once the
        // offer has been answered or closed.
        Run("EngineBuildingCollect", nullptr, &item);
        auto* offer = dynamic_cast<AdWatchForRewardScreen*>(screens.Layer().GetTop());
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(Sent<Net::BuildingCollectRequest>().size(), sentBefore) << "the collect waits for the answer";
        if (answer == Answer::Closed)
        {
            offer->PopScreenWithLayer();
        }
        else
        {
            offer->WatchAd();
            ASSERT_TRUE(adverts->pending);
            // The callback is taken out before it is called, which leaves the holder empty. The
            // next case's check for a pending callback then proves that a new video was asked for.
            std::exchange(adverts->pending, {})(answer == Answer::Watched);
        }
        screens.Frames(6);

        EXPECT_EQ(dynamic_cast<AdWatchForRewardScreen*>(screens.Layer().GetTop()), nullptr) << "the offer closed";
        const auto collects = Sent<Net::BuildingCollectRequest>();
        ASSERT_EQ(collects.size(), sentBefore + 1);
        EXPECT_EQ(collects.back()->adWatched, adWatched);
        const std::vector<std::int64_t> woodNow =
            player.entities.world.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD);
        // Before the first case the player has no wood row at all, so the list is empty and counts
        // as zero.
        const std::int64_t had = woodBefore.empty() ? 0 : woodBefore.at(0);
        EXPECT_EQ(woodNow.at(0) - had, wood);
        EXPECT_EQ(goldBefore - Gold().at(0), adWatched ? 1 : 0);
        EXPECT_EQ(events->names, logged);

        // Let the popups close and five hours' wood pile up again.
        screens.Frames(600);
        // Five hours fill the collection to its limit, so the next case again starts with 10 wood
        // ready.
        clock.Advance(5 * HOUR * 1000);
    }
}

TEST_F(VillageActionsTest, QuickCollectionsShareOnePopupThatClosesByItselfOrForAnotherScreen)
{
    const Core::Data::Obtainable wood(InventoryWorld::RESOURCE, InventoryWorld::WOOD, 2);
    const Core::Data::Obtainable gold(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 5);
    // Counts the reward popups anywhere in the stack, so a second one lying under another screen
    // would be noticed.
    const auto popups = [this]
    {
        std::vector<UIScreen*> stacked;
        screens.Layer().GetScreens(stacked, [](const UIScreen& screen)
                                   { return dynamic_cast<const RecentRewardsCollectionScreen*>(&screen) != nullptr; });
        return stacked.size();
    };
    screens.Layer().PushScreen(std::string("VillageScreen"));
    screens.Frames(5);

    // Two collections before the first popup is up: one push, and its popup lists both.
    int pushes = 0;
    const std::uint32_t counting = screens.manager->beforeScreenPushedEvent().Add([&](IScreenStack*) { ++pushes; });
    // No frame runs between the two calls, so the second comes while the first popup is still
    // waiting to be pushed.
    RecentRewardsCollectionScreen::AddRecentRewards({wood});
    RecentRewardsCollectionScreen::AddRecentRewards({gold});
    screens.Frames(6);
    // Removed before the later pushes, so the count covers the two quick collections alone.
    screens.manager->beforeScreenPushedEvent().Remove(counting);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(popups(), 1u);
    RecentRewardsCollectionScreen* popup = RecentRewardsCollectionScreen::Current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardCollection->Length(), 2);

    // Another while it is up joins it, merged with its kind; it closes the view time after the last one.
    RecentRewardsCollectionScreen::AddRecentRewards({wood});
    screens.Frames(3);
    ASSERT_EQ(popup->rewardCollection->Length(), 2);
    // Two wood from the first call and two from this one make 4 in a single entry, so the list
    // still has two.
    EXPECT_EQ(Testing::Text((*(*popup->rewardCollection)[0]->GetComponent<EngineLib::ModelContext>())["Amount"]), "4");
    // Turns the view time into frames at sixty a second, with thirty to spare for the closing: a
    // view time of 2 would give 150 frames.
    screens.Frames(static_cast<int>(popup->viewDuration * 60.0F) + 30);
    EXPECT_EQ(popups(), 0u);
    // The rewards shown are cleared with the popup, so a later one does not list them again.
    EXPECT_TRUE(RecentRewardsCollectionScreen::Pending().empty());

    // Any other screen pushed over it closes it first.
    RecentRewardsCollectionScreen::AddRecentRewards({gold});
    screens.Frames(6);
    ASSERT_EQ(popups(), 1u);
    screens.Layer().PushScreen(std::string("ObjectiveCompletePopup"));
    screens.Frames(6);
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(screens.Layer().GetTop()->Object().Name(), "ObjectiveCompletePopup");
}

} // namespace
} // namespace Scripts
