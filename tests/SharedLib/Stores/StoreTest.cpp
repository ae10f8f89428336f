/*
 * Buys from, refreshes and levels up a StoreInstance on top of an InventoryWorld, a calendar
 * service and a probability tree, with a fake clock deciding the calendar's tick. Market owns
 * these parts and wires them together; a test asks it for a Store, populates the drawn bucket,
 * buys through offers found by name, then checks gold, goods and the merchant row. Since Store
 * builds a new instance from that row, calling it again shows what was saved. The numbers in the
 * checks come from the Market setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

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
constexpr std::int32_t GROCER = GetID("Grocer");
// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr std::int64_t DAY = 86'400'000;

// The goods are built in code rather than read from data, so AfterRead is called by hand.
BoostableObtainable Goods(const char* name, double amount)
{
    BoostableObtainable goods("Resource", name, BoostableNumber(amount));
    goods.AfterRead();
    return goods;
}

std::shared_ptr<Data::DynamicInventoryDefinition> Drawn(const char* name, const char* goods, double price, double limit,
                                                        double experience)
{
    auto item = std::make_shared<Data::DynamicInventoryDefinition>();
    item->SetName(name);
    // One purchase hands out 2 of the goods, so buying Pears once leaves 2 Pear in the inventory.
    item->obtainable = Goods(goods, 2);
    item->costs = {Goods("Gold", price)};
    item->limit = BoostableNumber(limit);
    item->experience = BoostableNumber(experience);
    return item;
}

// The requirement counts from the level before, not from the start: 150 experience at level 1 pays
// 100 for level 2 and 40 for level 3, leaving 10.
Data::StoreLevel Level(std::int64_t required)
{
    Data::StoreLevel level;
    level.experienceRequired = required;
    return level;
}

// The grocer sells bread (10 gold, 50 experience) and, behind a condition that fails, cake; its one bucket draws
// apples (5 gold, 3 a day) and pears (7 gold, 1 a day) from a daily calendar, and a refresh costs 20 gold. Its
// levels need 100, 40 and 200 experience. The player has 60 gold and the grocer's row at level 1.
struct Market
{
    Market()
        : conditions(ConditionLibrary::Services{world.data.reference.get(), nullptr}), calendar(clock),
          probability(world.data.reference.get(), &conditions)
    {
        world.data.Put(
            std::make_shared<Data::ConditionData>("Never",
                                                  std::vector<Data::DefinitionPtr<Data::Condition>>{
                                                      std::make_shared<Data::Condition>("False", "", "Equal", 1)},
                                                  false));
        world.data.Put(Drawn("Apples", "Apple", 5, 3, 0));
        world.data.Put(Drawn("Pears", "Pear", 7, 1, 0));
        auto apples = std::make_shared<Data::ProbabilityLeaf>("Apples", BoostableNumber(1), Core::RecordText(),
                                                              Core::RecordText("Resource"), BoostableNumber(1));
        auto pears = std::make_shared<Data::ProbabilityLeaf>("Pears", BoostableNumber(1), Core::RecordText(),
                                                             Core::RecordText("Resource"), BoostableNumber(1));
        apples->AfterRead();
        pears->AfterRead();
        // The tests dereference the offers for both names, so a draw has to yield both leaves
        // whatever the seed is.
        auto fruit = std::make_shared<Data::ProbabilityBranch>(
            "Fruit", BoostableNumber(1), Core::RecordText(), BoostableNumber(2), false,
            std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{apples, pears}, std::vector<std::string>{});
        fruit->AfterRead();
        world.data.Put(fruit);
        auto daily = world.data.Add<Data::CalendarData>("Daily");
        // Starts ten and a half days before the fake clock's default time, so the clock stands in
        // the middle of a tick that is not the first, and advancing by DAY crosses exactly one
        // boundary.
        daily->StartTimeMillisecondsEpochUTC = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS - 10 * DAY - DAY / 2;
        daily->DurationMilliseconds = DAY;
        daily->RepeatNumber = 100'000;

        definition = world.data.Add<Data::StoreDefinition>("Grocer");
        definition->staticInventory = {
            Data::StoreStaticInventory(Goods("Bread", 1), {Goods("Gold", 10)}, {}, {}, BoostableNumber(50)),
            Data::StoreStaticInventory(Goods("Cake", 1), {Goods("Gold", 1)}, {}, "Never", BoostableNumber(0)),
        };
        definition->randomInventory = {Data::StoreRandomInventory("Fruit", "Daily")};
        definition->levels.emplace();
        definition->levels->Add(1, Level(0));
        definition->levels->Add(2, Level(100));
        definition->levels->Add(3, Level(40));
        definition->levels->Add(4, Level(200));
        definition->dynamicRefreshCost = {Goods("Gold", 20)};

        // Apart from the data reference, these are addresses of this Market's own members. A
        // Market has to outlive the stores it builds, and a copy of it would still point into the
        // original.
        services.gameDataRef = world.data.reference;
        services.inventory = &world.inventory;
        services.objectives = &world.objectives;
        services.conditions = &conditions;
        services.probability = &probability;
        services.calendar = &calendar;
        world.StartNewPlayer();
        world.GiveRows(Data::Consts::Merchant, GROCER, {1});
        world.GiveRows(RESOURCE, GOLD, {60});
    }

    // Relies on the merchant row given in the constructor. Writing through the result changes the
    // stored row, and the next Store picks that up.
    InventoryRow Row() const { return world.inventory.GetInstances(Data::Consts::Merchant, GROCER)->at(0); }

    /// The grocer as the session data rebuilds it from its row.
    std::shared_ptr<StoreInstance> Store() const
    {
        return std::make_shared<StoreInstance>(Row(), services, std::make_shared<BoostMap>());
    }

    // Searches by the definition's name, such as "Pears", not by the goods it sells, "Pear".
    // Returns null when that name was not drawn; at(0) throws when the store has no bucket.
    std::shared_ptr<StoreDynamicInstance> Offer(const StoreInstance& store, const char* name) const
    {
        for (const auto& item : store.dynamicInventory.at(0)->inventory)
        {
            if (item->GetDataName() == name)
            {
                return item;
            }
        }
        return nullptr;
    }

    // Declaration order matters: conditions, calendar and probability are built from world and
    // clock, so those two must come first.
    InventoryWorld world;
    Testing::FakeClock clock;
    ConditionLibrary conditions;
    Calendar::CalendarService calendar;
    Probability probability;
    std::shared_ptr<Data::StoreDefinition> definition;
    StoreServices services;
    ContextContainer context;
};

TEST(StoreTest, DrawnStockAndItsLimitsSurviveAReloadAndChangeOnTheCalendarsTick)
{
    Market market;
    // At the top level a purchase earns nothing, so only the purchase itself can save the count.
    market.Row()->level = 4;
    auto store = market.Store();
    ASSERT_TRUE(store->PopulateInventory(market.context, false)) << "a new bucket is drawn once the tick is not 0";
    ASSERT_NE(market.Offer(*store, "Pears"), nullptr);
    ASSERT_TRUE(store->PurchaseDynamic(*market.Offer(*store, "Pears"), false, market.context).has_value());
    EXPECT_FALSE(store->PurchaseDynamic(*market.Offer(*store, "Pears"), false, market.context).has_value())
        << "a limit of one";

    // Built anew from the row, and the unchanged tick draws nothing, so the two offers and the
    // count of 1 come from saved data.
    auto reloaded = market.Store();
    EXPECT_FALSE(reloaded->PopulateInventory(market.context, false)) << "the same tick draws nothing";
    ASSERT_EQ(reloaded->dynamicInventory.at(0)->inventory.size(), 2u);
    EXPECT_EQ(market.Offer(*reloaded, "Pears")->amountPurchased, 1);
    EXPECT_FALSE(reloaded->PurchaseDynamic(*market.Offer(*reloaded, "Pears"), false, market.context).has_value());
    EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GetID("Pear")).amount, 2);

    // One tick later the bucket is drawn again with its counts at 0, so pears can be bought once
    // more. Two purchases at 7 gold leave 60 - 14 = 46.
    market.clock.Advance(DAY);
    EXPECT_TRUE(reloaded->PopulateInventory(market.context, false));
    EXPECT_EQ(market.Offer(*reloaded, "Pears")->amountPurchased, 0);
    EXPECT_TRUE(reloaded->PurchaseDynamic(*market.Offer(*reloaded, "Pears"), false, market.context).has_value());
    EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GOLD).amount, 60 - 14);
}

TEST(StoreTest, TheSeedIsTheRowLessRefreshesLessTicksAndARefreshDrawsEveryBucketAnew)
{
    Market market;
    auto store = market.Store();
    const auto daily = market.world.data.data->GetData<Data::CalendarData>("Daily");
    const std::int64_t tick = market.calendar.GetTotalTickCount(*daily);
    ASSERT_NE(tick, 0);
    // Known values replace the row's so the sum can be checked: 1000 less 2 refreshes less the
    // tick count is 998 - tick.
    store->persistentId = 1000;
    store->timesGen = 2;
    EXPECT_EQ(store->GetRandomSeed(*daily), 998 - tick);

    store = market.Store();
    store->PopulateInventory(market.context, false);
    store->PurchaseDynamic(*market.Offer(*store, "Apples"), false, market.context);
    // The clock has not moved, so the count falling back to 0 comes from the refresh itself. Gold
    // goes from 60 to 55 for the apples and to 35 for the refresh.
    ASSERT_TRUE(store->PaidDynamicRefresh(market.context));
    EXPECT_EQ(store->timesGen, 1);
    EXPECT_EQ(market.Offer(*store, "Apples")->amountPurchased, 0);
    EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GOLD).amount, 60 - 5 - 20);
    EXPECT_EQ(market.Store()->timesGen, 1) << "saved";
}

TEST(StoreTest, ExperienceCanRaiseSeveralLevelsAndStopsAtTheTop)
{
    Market market;
    auto store = market.Store();

    // Level 2 takes 100 and leaves 50, level 3 takes 40 and leaves 10, and the 200 for level 4 is
    // out of reach.
    store->ApplyPurchaseExperience(150, market.context);

    EXPECT_EQ(store->level, 3);
    EXPECT_EQ(store->experience, 10);
    EXPECT_EQ(market.Store()->level, 3) << "saved";

    // The 10 left plus 500 covers the 200 for level 4. The remaining 310 is not kept, and the
    // bread bought next, worth 50 at lower levels, adds nothing.
    store->ApplyPurchaseExperience(500, market.context);
    EXPECT_EQ(store->level, 4);
    ASSERT_TRUE(store->PurchaseStatic(0, false, market.context).has_value());
    EXPECT_EQ(store->experience, 0) << "at the top level a purchase earns nothing";
    EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GetID("Bread")).amount, 1);
}

TEST(StoreTest, ARefusedPurchaseOrRefreshTakesNothingAndGrantsNothing)
{
    constexpr const char* SHORT = "Tried to remove more of a thing than a player had";
    struct Refusal
    {
        const char* name;
        // Gold the player holds when the attempt is made. The short cases sit one below the price:
        // 9 for 10, 4 for 5 and 19 for 20.
        std::int64_t gold;
        std::function<bool(Market&, StoreInstance&)> attempt;
        const char* log;
    };
    const std::vector<Refusal> refusals = {
        {"a static index past the list", 60,
         [](Market& m, StoreInstance& s) { return s.PurchaseStatic(2, false, m.context).has_value(); }, nullptr},
        {"a negative static index fails", 60,
         [](Market& m, StoreInstance& s)
         {
             // A negative index throws, while an index past the end just yields no purchase. The
             // exception is checked here, and false leads on to the shared checks below.
             EXPECT_THROW(s.PurchaseStatic(-1, false, m.context), std::out_of_range);
             return false;
         },
         nullptr},
        {"a static condition that fails", 60,
         [](Market& m, StoreInstance& s) { return s.PurchaseStatic(1, false, m.context).has_value(); }, nullptr},
        {"a static offer without goods", 60,
         [](Market& m, StoreInstance& s)
         {
             // Changes the definition after the store was built. Each case has a Market of its
             // own, so the change does not carry over.
             m.definition->staticInventory[0].obtainable.reset();
             return s.PurchaseStatic(0, false, m.context).has_value();
         },
         nullptr},
        {"bread short of gold", 9,
         [](Market& m, StoreInstance& s) { return s.PurchaseStatic(0, false, m.context).has_value(); }, SHORT},
        {"apples short of gold", 4, [](Market& m, StoreInstance& s)
         { return s.PurchaseDynamic(*m.Offer(s, "Apples"), false, m.context).has_value(); }, SHORT},
        {"a refresh short of gold", 19, [](Market& m, StoreInstance& s) { return s.PaidDynamicRefresh(m.context); },
         SHORT},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        Market market;
        auto store = market.Store();
        store->PopulateInventory(market.context, false);
        ContextContainer payment;
        market.world.inventory.Remove(Obtainable(RESOURCE, GOLD, 60 - refusal.gold), payment);
        market.world.objectives.events.clear();
        // Taken after the setup has changed the rows and with the events emptied, so a difference
        // found later is the attempt's doing.
        const auto rows = market.world.Rows();
        // Optional because an ExpectLog is wanted just in the cases that log; once made, it stays
        // in force until the end of the iteration.
        std::optional<Testing::ExpectLog> logged;
        std::optional<Testing::ExpectLog> savingStopped;
        if (refusal.log != nullptr)
        {
            logged.emplace(refusal.log);
        }
        // Comparing pointers works because the table stores SHORT itself, not another literal with
        // the same text.
        if (refusal.log == SHORT)
        {
            savingStopped.emplace("Error detected");
        }

        EXPECT_FALSE(refusal.attempt(market, *store));

        EXPECT_EQ(market.world.Rows(), rows);
        EXPECT_TRUE(market.world.objectives.events.empty());
    }
}

// Each price is 10 gold followed by 1 gem, and the player has no gems. The first entry is paid,
// the second fails, and the purchase or refresh is refused.
TEST(StoreTest, APriceIsTakenEntryByEntryAndAShortfallKeepsTheEntriesPaidBeforeIt)
{
    struct Case
    {
        const char* name;
        std::function<void(Market&)> price;
        std::function<bool(Market&, StoreInstance&)> attempt;
    };
    const std::vector<Case> cases = {
        {"bread", [](Market& m) { m.definition->staticInventory[0].costs = {Goods("Gold", 10), Goods("Gem", 1)}; },
         [](Market& m, StoreInstance& s) { return s.PurchaseStatic(0, false, m.context).has_value(); }},
        {"apples",
         [](Market& m)
         {
             // Put under the same name, this takes the place of the Apples from the constructor.
             // The loop sets the price before it builds and populates the store, so the offer
             // carries both entries.
             auto apples = Drawn("Apples", "Apple", 5, 3, 0);
             apples->costs = {Goods("Gold", 10), Goods("Gem", 1)};
             m.world.data.Put(apples);
         },
         [](Market& m, StoreInstance& s)
         { return s.PurchaseDynamic(*m.Offer(s, "Apples"), false, m.context).has_value(); }},
        {"a refresh", [](Market& m) { m.definition->dynamicRefreshCost = {Goods("Gold", 10), Goods("Gem", 1)}; },
         [](Market& m, StoreInstance& s) { return s.PaidDynamicRefresh(m.context); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Market market;
        test.price(market);
        auto store = market.Store();
        store->PopulateInventory(market.context, false);
        const std::int32_t timesGen = store->timesGen;
        const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog savingStopped("Error detected");

        EXPECT_FALSE(test.attempt(market, *store));

        EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GOLD).amount, 50) << "the gold stays paid";
        // The refusal comes before the rewards: bread would have brought 50 experience, and a
        // refresh would have raised timesGen by 1.
        EXPECT_EQ(store->experience, 0);
        EXPECT_EQ(store->timesGen, timesGen);
        for (const char* goods : {"Bread", "Apple"})
        {
            EXPECT_EQ(market.world.inventory.GetCurrent(RESOURCE, GetID(goods)).amount, 0) << goods;
        }
    }
}

} // namespace
} // namespace Core
