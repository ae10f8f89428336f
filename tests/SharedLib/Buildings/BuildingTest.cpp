/*
 * Tests a building made from an inventory row: collecting its timed rewards, buying levels on its
 * upgrade tracks, and the boosts those levels give. Each test starts from a Village, which defines
 * the data, gives the inventory a factory for buildings and grants a farm and some gold. Asking
 * for the farm makes the building through that factory and grants its free level. The building
 * then pays and records through the same inventory, so the tests compare balances, rows, stored
 * rows, raised objectives and boost maps. The fake clock stands still unless a test moves it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

using Data::BoostableNumber;
using Data::BoostableObtainable;
using Data::Obtainable;
using Testing::InventoryWorld;

constexpr std::int32_t RESOURCE = InventoryWorld::RESOURCE;
constexpr std::int32_t GOLD = InventoryWorld::GOLD;
constexpr std::int32_t WOOD = InventoryWorld::WOOD;
// Ids are worked out from names at compile time, so they match the definitions that Village
// registers under the same names.
constexpr std::int32_t GEMS = GetID("Gems");
constexpr std::int32_t FARM = GetID("Farm");
constexpr std::int32_t SILO = GetID("Silo");
constexpr std::int32_t MILL = GetID("Mill");
constexpr std::int32_t GRANARY = GetID("Granary");
constexpr std::int32_t HARVEST = GetID("Harvest");
// In seconds, the unit of the collection cooldown; the clock itself counts milliseconds.
constexpr std::int64_t HOUR = 3600;

// These definitions are built in code and not read from data, so AfterRead has to be called here.
// It runs on the copies held by the definition, not on the vector passed in.
std::shared_ptr<Data::ObtainablesDefinition> Costs(std::vector<BoostableObtainable> obtainables)
{
    auto costs = std::make_shared<Data::ObtainablesDefinition>();
    costs->obtainables.assign(obtainables.begin(), obtainables.end());
    for (auto& obtainable : costs->obtainables)
    {
        obtainable.AfterRead();
    }
    return costs;
}

std::shared_ptr<Data::Boost> Boost(const char* name, std::int64_t additive)
{
    auto boost = std::make_shared<Data::Boost>();
    boost->boostName = name;
    boost->additive = additive;
    // Comes last, when the name and the amount are already in place.
    boost->AfterRead();
    return boost;
}

// Null costs make the level free. The granary amount goes to the boosts shared by the whole
// player, the harvest amount to those of the one building, and a harvest of zero adds no entry.
Data::BuildingUpgradeLevel Level(std::shared_ptr<Data::ObtainablesDefinition> costs, std::int64_t granary,
                                 std::int64_t harvest = 0)
{
    Data::BuildingUpgradeLevel level;
    level.costs = std::move(costs);
    level.globalBoosts.push_back(Boost("Granary", granary));
    if (harvest != 0)
    {
        level.buildingBoosts.push_back(Boost("Harvest", harvest));
    }
    return level;
}

// Takes the rows by value and returns them ordered, so that stored and in-memory rows can be
// compared whatever order they were listed in.
template <typename Rows>
Rows Sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Starts from a base of 0.0, so an additive boost is read back as its own amount, and an absent
// one as 0. The span points at the parameter, which lives as long as the call.
double Read(const BoostMap& map, std::int32_t boostId)
{
    return map.GetValue(0.0, std::span(&boostId, 1));
}

// A farm whose collection yields 2 wood an hour, up to 5 hours, with 3 more wood for 1 gem after an ad; its silo
// has a free first level (+10 granary for the player) and two paid ones (30 and 50 gold; the second also for 10
// gold and 5 gems), its mill a first level of 20 gold. The player starts with the farm and 60 gold.
struct Village
{
    Village()
    {
        auto collection = std::make_shared<Data::BuildingCollectionDefinition>();
        collection->cooldownSeconds = BoostableNumber(HOUR);
        collection->limit = BoostableNumber(5);
        // The 2 wood can be raised by "Harvest": a boost of 1 makes it 3 for each period.
        collection->rewards = Costs({BoostableObtainable("Resource", "Wood", BoostableNumber::Named(2, {"Harvest"}))});
        collection->adViewCost = {BoostableObtainable("Resource", "Gems", BoostableNumber(1))};
        collection->adViewRewards = {BoostableObtainable("Resource", "Wood", BoostableNumber(3))};
        // The ad lists are assigned directly and do not pass through Costs, so their entries need
        // the same AfterRead call.
        for (auto* list : {&collection->adViewCost, &collection->adViewRewards})
        {
            for (auto& obtainable : *list)
            {
                obtainable.AfterRead();
            }
        }
        auto silo = world.data.Add<Data::BuildingUpgradeDefinition>("Silo");
        // The levels are optional and have to be created before the first Add.
        silo->levels.emplace();
        silo->levels->Add(1, Level(nullptr, 10));
        // A level's boosts take the place of the level before it: going from 1 to 2 turns the
        // silo's granary boost from 10 into 25, not 35.
        Data::BuildingUpgradeLevel siloSecond =
            Level(Costs({BoostableObtainable("Resource", "Gold", BoostableNumber(30))}), 25, 1);
        siloSecond.costsPremium = Costs({BoostableObtainable("Resource", "Gold", BoostableNumber(10)),
                                         BoostableObtainable("Resource", "Gems", BoostableNumber(5))});
        silo->levels->Add(2, siloSecond);
        silo->levels->Add(3, Level(Costs({BoostableObtainable("Resource", "Gold", BoostableNumber(50))}), 40, 2));
        auto mill = world.data.Add<Data::BuildingUpgradeDefinition>("Mill");
        mill->levels.emplace();
        Data::BuildingUpgradeLevel millFirst =
            Level(Costs({BoostableObtainable("Resource", "Gold", BoostableNumber(20))}), 1);
        millFirst.costsPremium = Costs({BoostableObtainable("Resource", "Gems", BoostableNumber(5))});
        mill->levels->Add(1, millFirst);
        auto farm = world.data.Add<Data::BuildingDefinition>("Farm");
        farm->collections.push_back(collection);
        farm->upgrades.push_back(silo);
        farm->upgrades.push_back(mill);

        BuildingServices services;
        services.gameDataRef = world.data.reference;
        services.inventory = &world.inventory;
        services.objectives = &world.objectives;
        services.clock = &clock;
        // The inventory makes its buildings through this factory, so it has to be set before the
        // first call that asks for one. The services hold plain pointers to members of this
        // Village, which must outlive the buildings made with them.
        world.inventory.SetBuildingFactory(MakeBuildingFactory(services));
        // The session is given the same boost map that Farm passes on, so a test can read the
        // effect of a level from globalBoosts.
        world.inventory.LoadSession(InventoryWorld::PLAYER, globalBoosts, {});
        world.GiveRows(Data::Consts::Building, FARM, {1});
        world.GiveRows(RESOURCE, GOLD, {60});
    }

    // Takes the first farm row, and throws if there is none. A test that grants a second farm
    // reads that one at index 1.
    InventoryRow FarmRow() const { return world.inventory.GetInstances(Data::Consts::Building, FARM)->at(0); }

    // The building is made on the first request, which also gives it the silo's free level. Tests
    // therefore call this before they take snapshots or clear the recorded objectives.
    std::shared_ptr<BuildingInstance> Farm()
    {
        return world.inventory.GetPersistentBuilding(FarmRow(), nullptr, context, globalBoosts, true);
    }

    // Keeps the order of the building's own list, because that order is part of what the tests
    // check.
    std::vector<std::int32_t> Tracks()
    {
        std::vector<std::int32_t> tracks;
        for (const auto& track : Farm()->upgrades)
        {
            tracks.push_back(track->definitionId);
        }
        return tracks;
    }

    InventoryWorld world;
    Testing::FakeClock clock;
    std::shared_ptr<BoostMap> globalBoosts = std::make_shared<BoostMap>();
    ContextContainer context;
};

// Ready periods are the whole cooldowns elapsed, from none up to the limit. A last collection 10
// seconds in the future gives no negative amount, but the wait grows to 3610 seconds. While
// something is ready the wait is 0, and with nothing ready Collect returns no value.
TEST(BuildingTest, ACollectionIsReadyOnePeriodAfterTheLastUpToItsLimit)
{
    struct Case
    {
        const char* name;
        std::int64_t secondsSinceLast;
        std::int64_t amount;
        std::int64_t secondsToNext;
    };
    const Case cases[] = {
        {"exactly one cooldown", HOUR, 1, 0},
        {"one second short", HOUR - 1, 0, 1},
        {"seven hours: the limit", 7 * HOUR, 5, 0},
        {"a clock set back", -10, 0, HOUR + 10},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        Village village;
        const auto farm = village.Farm();
        auto& collection = *farm->collections.at(0);
        // Set straight on the collection, so the clock need not move: the last collection lies the
        // given number of seconds before now.
        collection.lastCollectedSeconds = village.clock.UtcNowMilliseconds() / 1000 - entry.secondsSinceLast;

        EXPECT_EQ(collection.GetAmountCollectable(*farm), entry.amount);
        EXPECT_EQ(collection.SecondsForNextCollection(*farm), entry.secondsToNext);
        if (entry.amount == 0)
        {
            EXPECT_FALSE(collection.Collect(*farm, village.context, false).has_value());
        }
    }
}

TEST(BuildingTest, CollectingGrantsEveryReadyPeriodAndRestartsTheWholeInterval)
{
    for (const bool adPaid : {false, true})
    {
        SCOPED_TRACE(adPaid);
        Village village;
        if (adPaid)
        {
            // Exactly the price of the ad, so the gem count ends at 0 in both rounds.
            village.world.GiveRows(RESOURCE, GEMS, {1});
        }
        const auto farm = village.Farm();
        auto& collection = *farm->collections.at(0);

        // Never collected: the limit of five periods is ready. An ad whose cost cannot be paid skips only the
        // exchange; the shortfall is the inventory's impossible removal, as on the server, and saving stops.
        std::optional<Testing::ExpectLog> shortfall;
        // Both expectations are optional because they hold for the unpaid round alone, and they
        // stay in force until that round ends.
        std::optional<Testing::ExpectLog> savingStopped;
        if (!adPaid)
        {
            shortfall.emplace("Tried to remove more of a thing than a player had");
            savingStopped.emplace("Error detected");
        }
        const auto granted = collection.Collect(*farm, village.context, true);

        ASSERT_TRUE(granted.has_value());
        // Five periods of 2 wood make 10. The paid ad adds its 3 once, not once per period, for
        // 13.
        EXPECT_EQ(village.world.inventory.GetCurrent(RESOURCE, WOOD).amount, adPaid ? 13 : 10);
        EXPECT_EQ(village.world.inventory.GetCurrent(RESOURCE, GEMS).amount, 0);
        // One entry for each period, plus one for the ad when it was paid.
        EXPECT_EQ(granted->size(), adPaid ? 6u : 5u);
        EXPECT_EQ(collection.SecondsForNextCollection(*farm), HOUR);
        const auto stored = village.FarmRow()->GetMetaData<Storage::BuildingStoredData>();
        ASSERT_NE(stored, nullptr);
        // The time is kept in the farm's row as a list with one entry per collection, in whole
        // seconds.
        EXPECT_EQ(stored->lastCollectSeconds, std::vector<std::int64_t>{village.clock.UtcNowMilliseconds() / 1000});
        if (adPaid)
        {
            // Compared in the paid round alone, as the failed removal in the other has stopped
            // saving.
            EXPECT_EQ(Sorted(village.world.StoredRows()), Sorted(village.world.Rows()));
        }

        // An hour and a half holds one whole period. Carrying the rest over would leave a wait of
        // 1800 seconds instead of a full hour.
        village.clock.AdvanceSeconds(HOUR + 1800);
        EXPECT_EQ(collection.GetAmountCollectable(*farm), 1);
        collection.Collect(*farm, village.context, false);
        // Kept: the half hour beyond the collected period is not carried over.
        EXPECT_EQ(collection.SecondsForNextCollection(*farm), HOUR);
    }
}

TEST(BuildingTest, AFreeFirstLevelIsOwnedOnceTheBuildingIsMadeAndLevelsMoveTheBoostsAndTheTrack)
{
    Village village;
    const auto farm = village.Farm();
    // The silo's first level has no cost and comes with the building; the mill's costs 20 gold, so
    // that track is still missing.
    EXPECT_EQ(village.Tracks(), std::vector<std::int32_t>{SILO});
    EXPECT_EQ(Read(*village.globalBoosts, GRANARY), 10.0);

    // The mill has no instance yet, so this buys its first level for 20 gold. The silo's second
    // level then takes 30, which leaves 10 of the 60.
    EXPECT_TRUE(farm->Upgrade("Mill", village.context, false));
    EXPECT_TRUE(farm->Upgrade("Silo", village.context, false));

    EXPECT_EQ(village.Tracks(), (std::vector<std::int32_t>{MILL, SILO})) << "the silo's new level put it last";
    EXPECT_EQ(Read(*village.globalBoosts, GRANARY), 26.0) << "the mill's 1 and the silo's second level's 25";
    EXPECT_EQ(Read(*farm->boostMap, HARVEST), 1.0);
    EXPECT_EQ(village.world.inventory.GetCurrent(RESOURCE, GOLD).amount, 10);
    const auto silo = farm->GetUpgradeInstance("Silo");
    EXPECT_EQ(silo->level, 2);
    EXPECT_EQ(village.world.inventory.GetFromInstanceId(silo->persistentId)->level, 2);
    // The upgrade's row stores the id of its building as its value, which is how the two are tied
    // together.
    EXPECT_EQ(village.world.inventory.GetFromInstanceId(silo->persistentId)->value, farm->persistentId);
    // The first entry is the free silo level, raised while the farm was being made. Each level
    // counts as 1, whatever its number.
    const std::vector<Testing::ObjectiveEvent> upgrades{
        {"BuildingUpgrade", 1, SILO}, {"BuildingUpgrade", 1, MILL}, {"BuildingUpgrade", 1, SILO}};
    std::vector<Testing::ObjectiveEvent> raised;
    // The recorder also holds objectives of other kinds, so just the upgrade events are compared.
    for (const auto& event : village.world.objectives.events)
    {
        if (event.name == "BuildingUpgrade")
        {
            raised.push_back(event);
        }
    }
    EXPECT_EQ(raised, upgrades);
    EXPECT_EQ(Sorted(village.world.StoredRows()), Sorted(village.world.Rows()));

    // A collection now yields the boosted 3 wood a period.
    farm->collections.at(0)->Collect(*farm, village.context, false);
    // The farm was never collected, so five periods are ready, and 5 times 3 wood gives 15.
    EXPECT_EQ(village.world.inventory.GetCurrent(RESOURCE, WOOD).amount, 15);
}

TEST(BuildingTest, ARefusedUpgradeTakesNothingMakesNoRowAndUsesNoId)
{
    // A null log marks a refusal that is expected without a message. The gold is the balance left
    // before the attempt, set one short of the price in two cases: 19 of 20 and 29 of 30.
    struct Refusal
    {
        const char* name;
        const char* upgrade;
        bool premium;
        std::int64_t gold;
        const char* log;
    };
    const Refusal refusals[] = {
        {"an upgrade the building lacks", "Tower", false, 60, "with an upgrade it doesn't have defined"},
        {"a first level short of gold", "Mill", false, 19, nullptr},
        {"a premium first level without gems", "Mill", true, 60, nullptr},
        {"a next level short of gold", "Silo", false, 29, "couldn't afford"},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        Village village;
        const auto farm = village.Farm();
        ContextContainer payment;
        village.world.inventory.Remove(Obtainable(RESOURCE, GOLD, 60 - refusal.gold), payment);
        // Making the farm and taking the gold away may raise events of their own, so the list is
        // emptied before the attempt. The snapshots below are taken at this point for the same
        // reason.
        village.world.objectives.events.clear();
        const auto rows = village.world.Rows();
        const auto stored = village.world.StoredRows();
        const double granary = Read(*village.globalBoosts, GRANARY);
        std::optional<Testing::ExpectLog> logged;
        if (refusal.log != nullptr)
        {
            logged.emplace(refusal.log);
        }

        EXPECT_FALSE(farm->Upgrade(refusal.upgrade, village.context, refusal.premium));

        EXPECT_EQ(village.world.Rows(), rows) << "the counter row too: no id was taken";
        EXPECT_EQ(village.world.StoredRows(), stored);
        EXPECT_TRUE(village.world.objectives.events.empty());
        EXPECT_EQ(Read(*village.globalBoosts, GRANARY), granary);
    }

    Village village;
    const auto farm = village.Farm();
    ASSERT_TRUE(farm->Upgrade("Silo", village.context, false));
    // The second level leaves 30 gold, too little for the 50 of the third, so the player is topped
    // up first.
    village.world.GiveRows(RESOURCE, GOLD, {100});
    ASSERT_TRUE(farm->Upgrade("Silo", village.context, false));
    // An absent list sets the top level apart from a price the player cannot pay.
    std::optional<std::vector<Obtainable>> missing;
    EXPECT_FALSE(farm->GetUpgradeInstance("Silo")->CanUpgrade(*farm, false, missing));
    EXPECT_FALSE(missing.has_value()) << "at the top level nothing is missing";
    const Testing::ExpectLog topLevel("] but it was already max level");
    EXPECT_FALSE(farm->Upgrade("Silo", village.context, false));
}

TEST(BuildingTest, ANextLevelIsPaidEntryByEntryAndStopsAtTheFirstEntryItCannotPay)
{
    // As the server takes it: the premium price's gold is gone before the missing gems stop the payment.
    Village village;
    const auto farm = village.Farm();
    // The instance is upgraded directly. Going through the farm would refuse a price the player
    // cannot meet before anything is taken.
    const auto silo = farm->GetUpgradeInstance("Silo");
    // Drops the event of the free first level, which would otherwise fail the check at the end.
    village.world.objectives.events.clear();
    {
        const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog savingStopped("Error detected");
        // The premium price is 10 gold and then 5 gems. The 10 are taken, leaving 50 of 60, the
        // missing gems end the payment, and the level stays at 1.
        EXPECT_FALSE(silo->Upgrade(village.world.inventory, &village.world.objectives, village.context, *farm, true));
    }
    EXPECT_EQ(village.world.inventory.GetCurrent(RESOURCE, GOLD).amount, 50) << "the gold stays paid";
    EXPECT_EQ(silo->level, 1);
    EXPECT_EQ(village.world.inventory.GetFromInstanceId(silo->persistentId)->level, 1);
    for (const auto& event : village.world.objectives.events)
    {
        EXPECT_NE(event.name, "BuildingUpgrade");
    }
}

TEST(BuildingTest, MakingABuildingMayAskForAnotherOnTheSameThread)
{
    // As when a free first level completes a quest whose grant asks the inventory for a building.
    Village village;
    village.world.GiveRows(Data::Consts::Building, FARM, {1});
    const InventoryRow first = village.FarmRow();
    const InventoryRow second = village.world.inventory.GetInstances(Data::Consts::Building, FARM)->at(1);
    BuildingServices services;
    services.gameDataRef = village.world.data.reference;
    services.inventory = &village.world.inventory;
    services.objectives = &village.world.objectives;
    services.clock = &village.clock;
    // A second factory with the same services, so that the wrapper below can do the real work
    // after its nested request.
    const auto make = MakeBuildingFactory(services);
    std::shared_ptr<BuildingInstance> askedWhileMaking;
    village.world.inventory.SetBuildingFactory(
        [&](const InventoryRow& row, Systems::IGameSystems* systems, std::shared_ptr<BoostMap> boosts,
            ContextContainer& context)
        {
            // Asks for the second building while the first is still being made. The nested call
            // enters this same function again with the other row, so the comparison is what ends
            // the recursion.
            if (row == first)
            {
                askedWhileMaking =
                    village.world.inventory.GetPersistentBuilding(second, systems, context, boosts, true);
            }
            // The boost map is moved here, after the nested request has used its copy.
            return make(row, systems, std::move(boosts), context);
        });

    const auto farm = village.Farm();
    ASSERT_NE(farm, nullptr);
    ASSERT_NE(askedWhileMaking, nullptr);
    EXPECT_EQ(
        village.world.inventory.GetPersistentBuilding(second, nullptr, village.context, village.globalBoosts, false),
        askedWhileMaking)
        << "the building made on the way is the cached one";
}

TEST(BuildingTest, AReloadLeavesTheBuildingsBoostsAsTheyWere)
{
    Village village;
    village.Farm()->Upgrade("Mill", village.context, false);
    // The silo's free level gives 10 and the mill's first level 1.
    ASSERT_EQ(Read(*village.globalBoosts, GRANARY), 11.0);

    // Boosts added again on top of the old ones would read 22 after the first reload. The second
    // pass checks that repeating it causes no drift either.
    for (int reload = 0; reload < 2; ++reload)
    {
        village.world.inventory.ReloadFromLocalStorage();
        EXPECT_EQ(Read(*village.globalBoosts, GRANARY), 11.0);
        // Checked before Tracks asks for the farm, so in the first pass it is the reload itself
        // that has put the building back.
        EXPECT_EQ(village.world.inventory.Session().BuildingById().size(), 1u);
        EXPECT_EQ(village.Tracks(), (std::vector<std::int32_t>{SILO, MILL}));
    }
}

} // namespace
} // namespace Core
