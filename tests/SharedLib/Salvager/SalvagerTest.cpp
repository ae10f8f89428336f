/*
 * Takes a salvager through its whole trade: things are shuffled, priced and stored as offers in an
 * inventory row, then bought back for gold or gems. Shop builds the world, and its helpers make a
 * new SalvagerInstance from the row for each use, so a check reads what the inventory holds and
 * not what an earlier instance remembers. Stocking comes first, since it fixes the prices that a
 * purchase later takes. The last test reaches the same stock through the rewards of a failed run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "SharedLib/Salvager/SalvagerStock.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Data::BoostableNumber;
using Data::Obtainable;
using Testing::InventoryWorld;

constexpr std::int32_t RESOURCE = InventoryWorld::RESOURCE;
constexpr std::int32_t GOLD = InventoryWorld::GOLD;
constexpr std::int32_t GEMS = GetID("Gems");
constexpr std::int32_t PEBBLE = GetID("Pebble");
constexpr std::int32_t LOST_AND_FOUND = GetID("LostAndFound");

/// Prices everything but pebbles: the "Priced" bucket holds unless the priced thing is a pebble.
class PricedUnlessPebble : public IConditionLibrary
{
public:
    bool Evaluate(const Data::ConditionData*, ContextContainer&) override { return true; }
    // Answers true for the bucket name "Priced" alone, and then just when the context holds a
    // target that is not a pebble; a missing target counts as unpriced.
    bool Evaluate(std::string_view name, ContextContainer& context) override
    {
        const auto target = context.GetValueAs<Obtainable>(Data::Consts::Target);
        return name == "Priced" && target != nullptr && target->subType != PEBBLE;
    }
};

std::shared_ptr<Data::PricingPolicyDefinition> FlatPrice(std::int32_t subType, double amount)
{
    Data::PricingPolicy price;
    price.type = RESOURCE;
    price.subType = subType;
    price.valueType = "Absolute";
    // Equal lower and upper bounds leave nothing to chance, so a price is the same whatever the
    // seed.
    price.valueMin = BoostableNumber(amount);
    price.valueMax = BoostableNumber(amount);
    Data::PricingPolicyBucket bucket;
    bucket.condition = "Priced";
    bucket.policies.push_back(price);
    auto policy = std::make_shared<Data::PricingPolicyDefinition>();
    policy->buckets.push_back(bucket);
    return policy;
}

Obtainable Thing(const char* name, std::int64_t amount = 1)
{
    return Obtainable(RESOURCE, GetID(name), amount);
}

// A salvager keeping three offers at 10 gold or 2 gems each, and a player with 25 gold and 3 gems.
struct Shop
{
    Shop()
    {
        // The shared pointer is kept so a test can change the limit or the prices after
        // construction, as long as it does so before stocking.
        definition = world.data.Add<Data::SalvagerDefinition>("LostAndFound");
        definition->itemLimit = BoostableNumber(3);
        definition->pricingPolicy = FlatPrice(GOLD, 10);
        definition->pricingPolicyPremium = FlatPrice(GEMS, 2);
        world.StartNewPlayer();
        // Salvager() takes the first of these rows with at(0), so one must exist before any
        // stocking or reading.
        world.GiveRows(Data::Consts::Salvager, LOST_AND_FOUND, {1});
        world.GiveRows(RESOURCE, GOLD, {25});
        world.GiveRows(RESOURCE, GEMS, {3});
    }

    SalvagerInstance Salvager() const
    {
        return SalvagerInstance(world.inventory.GetInstances(Data::Consts::Salvager, LOST_AND_FOUND)->at(0),
                                world.data.reference);
    }

    /// Stocks a fresh view of the row and returns the things now offered, oldest first.
    std::vector<Obtainable> Stock(std::vector<Obtainable> things, std::uint64_t seed)
    {
        // A new generator per call makes the shuffle depend on the seed and the things passed, not
        // on earlier calls.
        CoreRandom random(seed);
        Salvager().AddItems(things, random, boostMap, context, conditions, world.inventory);
        return Offered();
    }

    std::vector<Obtainable> Offered() const
    {
        std::vector<Obtainable> offered;
        // The named instance outlives the loop over its items. The things are copied out, so the
        // result stays valid after a later purchase.
        const SalvagerInstance salvager = Salvager();
        for (const auto& item : salvager.StoredData().items)
        {
            offered.push_back(*item->obtainable);
        }
        return offered;
    }

    InventoryWorld world;
    std::shared_ptr<Data::SalvagerDefinition> definition;
    PricedUnlessPebble conditions;
    BoostMap boostMap;
    ContextContainer context;
};

class SalvagerTest : public ::testing::Test, protected Shop
{
};

TEST_F(SalvagerTest, StockingKeepsAShuffledChoiceUpToTheLimitWithBothPrices)
{
    const std::vector<Obtainable> lost{Thing("Ore"), Thing("Wood"), Thing("Bone"), Thing("Hide"), Thing("Fang")};

    const std::vector<Obtainable> offered = Stock(lost, 9);

    // Five things compete for three places. Which three win depends on the seed, so the check asks
    // for membership and no repeats instead of names.
    ASSERT_EQ(offered.size(), 3u);
    for (const Obtainable& thing : offered)
    {
        EXPECT_NE(std::find(lost.begin(), lost.end(), thing), lost.end());
        EXPECT_EQ(std::count(offered.begin(), offered.end(), thing), 1);
    }
    const SalvagerInstance salvager = Salvager();
    const auto& first = *salvager.StoredData().items.front();
    EXPECT_EQ(*first.costs.at(0), Obtainable(RESOURCE, GOLD, 10));
    EXPECT_EQ(*first.premiumCosts.at(0), Obtainable(RESOURCE, GEMS, 2));
    EXPECT_EQ(world.StoredRows(), world.Rows()) << "the offers were written";

    // The server, stocking the same loss with the same generator, makes the same offers.
    Shop server;
    EXPECT_EQ(server.Stock(lost, 9), offered);
}

TEST_F(SalvagerTest, AFullListDropsItsOldestAndAnUnpricedThingMakesWayForTheNext)
{
    // Single-item calls leave nothing to shuffle, which fixes the order as Ore, Wood, Bone and
    // fills the limit of 3.
    Stock({Thing("Ore")}, 1);
    Stock({Thing("Wood")}, 1);
    Stock({Thing("Bone")}, 1);

    // Two of the three new things are priced: the two oldest offers make room, the new ones go last.
    const std::vector<Obtainable> offered = Stock({Thing("Pebble"), Thing("Hide"), Thing("Fang")}, 4);
    // 3 held plus 2 priced make 5, so Ore and Wood go and Bone moves to the front. Hide and Fang
    // may follow in either order, as the shuffle decides.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], Thing("Bone"));
    EXPECT_TRUE((offered[1] == Thing("Hide") && offered[2] == Thing("Fang")) ||
                (offered[1] == Thing("Fang") && offered[2] == Thing("Hide")));

    // An unpriced pebble, whichever place the shuffle gives it, leaves the one place to the ore.
    for (std::uint64_t seed = 1; seed <= 4; ++seed)
    {
        SCOPED_TRACE(seed);
        Shop shop;
        // With a limit of 1, a pebble that used up the place before pricing would leave the list
        // empty for some shuffles.
        shop.definition->itemLimit = BoostableNumber(1);
        EXPECT_EQ(shop.Stock({Thing("Pebble"), Thing("Ore")}, seed), std::vector<Obtainable>{Thing("Ore")});
    }
}

TEST_F(SalvagerTest, ARowWithoutOffersReadsAsEmpty)
{
    EXPECT_TRUE(Salvager().StoredData().items.empty());
}

TEST_F(SalvagerTest, BuyingPaysThePriceGrantsTheThingAndTakesTheOfferOut)
{
    for (const bool premium : {false, true})
    {
        SCOPED_TRACE(premium);
        Shop fresh;
        fresh.Stock({Thing("Ore")}, 1);
        // An amount of 4 shows that an offer is sold as one lot: index 1 costs 10 gold or 2 gems,
        // not four times that.
        fresh.Stock({Thing("Wood", 4)}, 1);
        fresh.Stock({Thing("Bone")}, 1);
        SalvagerInstance salvager = fresh.Salvager();

        const bool bought = premium
                                ? salvager.PurchasePremium(1, fresh.world.inventory, fresh.context)
                                : salvager.Purchase(1, fresh.world.inventory, fresh.context, &fresh.world.objectives);

        EXPECT_TRUE(bought);
        EXPECT_EQ(fresh.Offered(), (std::vector<Obtainable>{Thing("Ore"), Thing("Bone")}));
        EXPECT_EQ(fresh.world.inventory.GetCurrent(RESOURCE, GetID("Wood")).amount, 4);
        // Gold goes 25 - 10 = 15, or gems go 3 - 2 = 1; the other balance must stay as it was.
        EXPECT_EQ(fresh.world.inventory.GetCurrent(RESOURCE, GOLD).amount, premium ? 25 : 15);
        EXPECT_EQ(fresh.world.inventory.GetCurrent(RESOURCE, GEMS).amount, premium ? 1 : 3);
        std::vector<Testing::ObjectiveEvent> purchases;
        std::copy_if(fresh.world.objectives.events.begin(), fresh.world.objectives.events.end(),
                     std::back_inserter(purchases),
                     [](const Testing::ObjectiveEvent& event) { return event.name == "StorePurchase"; });
        // The event carries 1, not the four pieces of Wood. The premium call takes no objectives
        // argument, and no StorePurchase is expected from it.
        const std::vector<Testing::ObjectiveEvent> expected =
            premium ? std::vector<Testing::ObjectiveEvent>{}
                    : std::vector<Testing::ObjectiveEvent>{{"StorePurchase", 1, GetID("Wood")}};
        EXPECT_EQ(purchases, expected);
        EXPECT_EQ(fresh.world.StoredRows(), fresh.world.Rows());
    }
}

TEST_F(SalvagerTest, ARefusedPurchaseTakesNothingAndKeepsEveryOffer)
{
    struct Refusal
    {
        const char* name;
        std::int32_t index;
        bool premium;
        std::int64_t gold;
        const char* log;
    };
    // Offers sit at 0 to 2, so 3 is the first index past them; 9 gold is one less than the price
    // of 10.
    const Refusal refusals[] = {
        {"an index past the offers", 3, false, 25, "was asked to purchase item [3]"},
        {"a price short of one gold", 0, false, 9, "Tried to remove more of a thing than a player had"},
    };
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        Shop fresh;
        fresh.Stock({Thing("Ore")}, 1);
        fresh.Stock({Thing("Wood")}, 1);
        fresh.Stock({Thing("Bone")}, 1);
        ContextContainer payment;
        if (refusal.gold < 25)
        {
            // Brings 25 gold down to 9 by removing 16, ahead of the snapshots so that this payment
            // is not taken for a change made by the purchase.
            fresh.world.inventory.Remove(Obtainable(RESOURCE, GOLD, 25 - refusal.gold), payment);
        }
        const auto rows = fresh.world.Rows();
        const auto offered = fresh.Offered();
        // Events raised while setting up are dropped, which leaves just those of the purchase.
        fresh.world.objectives.events.clear();
        // Optional holders let the second expectation exist for the shortfall case alone, while
        // both last until the checks of this pass are done.
        std::optional<Testing::ExpectLog> logged;
        std::optional<Testing::ExpectLog> detected;
        logged.emplace(refusal.log);
        if (refusal.gold < 25)
        {
            // A shortfall is the inventory's own refusal, which marks the inventory for its error check.
            detected.emplace("Error detected");
        }
        SalvagerInstance salvager = fresh.Salvager();

        EXPECT_FALSE(refusal.premium ? salvager.PurchasePremium(refusal.index, fresh.world.inventory, fresh.context)
                                     : salvager.Purchase(refusal.index, fresh.world.inventory, fresh.context,
                                                         &fresh.world.objectives));

        EXPECT_EQ(fresh.world.Rows(), rows);
        EXPECT_EQ(fresh.Offered(), offered);
        EXPECT_TRUE(fresh.world.objectives.events.empty());
    }
}

TEST_F(SalvagerTest, ANegativeIndexFailsThePurchaseWithoutAWordOrAChange)
{
    // No log expectation is set up here: below zero the call throws, whereas an index past the end
    // logs and returns false.
    const struct
    {
        std::int32_t index;
        bool premium;
    } cases[] = {{-1, false}, {-2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        Shop fresh;
        fresh.Stock({Thing("Ore")}, 1);
        const auto rows = fresh.world.Rows();
        fresh.world.objectives.events.clear();
        SalvagerInstance salvager = fresh.Salvager();

        EXPECT_THROW(c.premium
                         ? salvager.PurchasePremium(c.index, fresh.world.inventory, fresh.context)
                         : salvager.Purchase(c.index, fresh.world.inventory, fresh.context, &fresh.world.objectives),
                     std::out_of_range);

        EXPECT_EQ(fresh.world.Rows(), rows);
        EXPECT_EQ(fresh.Offered(), std::vector<Obtainable>{Thing("Ore")});
        EXPECT_TRUE(fresh.world.objectives.events.empty());
    }
}

TEST_F(SalvagerTest, APriceFallingShortOfItsSecondEntryKeepsTheFirstPaidAndTheOffer)
{
    // The premium price is 10 gold and then 4 gems, of which the player holds 3.
    Data::PricingPolicyBucket bucket;
    bucket.condition = "Priced";
    // FlatPrice serves as a builder here: its single policy is lifted out, and two policies in one
    // bucket become two costs on the offer.
    bucket.policies.push_back(FlatPrice(GOLD, 10)->buckets[0].policies[0]);
    bucket.policies.push_back(FlatPrice(GEMS, 4)->buckets[0].policies[0]);
    auto premium = std::make_shared<Data::PricingPolicyDefinition>();
    premium->buckets.push_back(bucket);
    // Must be replaced before Stock, because an offer carries the costs worked out when it was
    // stocked.
    definition->pricingPolicyPremium = premium;
    Stock({Thing("Ore")}, 1);
    SalvagerInstance salvager = Salvager();
    ASSERT_EQ(salvager.StoredData().items.at(0)->premiumCosts.size(), 2U);

    const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
    const Testing::ExpectLog detected("Error detected");
    // Costs are taken in order: 10 gold leaves 15, then 4 gems fail against 3. The gold is not
    // given back, no Ore is granted and the offer stays.
    EXPECT_FALSE(salvager.PurchasePremium(0, world.inventory, context));

    EXPECT_EQ(world.inventory.GetCurrent(RESOURCE, GOLD).amount, 15) << "the server takes the gold too";
    EXPECT_EQ(world.inventory.GetCurrent(RESOURCE, GEMS).amount, 3);
    EXPECT_EQ(Offered(), std::vector<Obtainable>{Thing("Ore")});
    EXPECT_EQ(world.inventory.GetCurrent(RESOURCE, GetID("Ore")).amount, 0);
}

TEST_F(SalvagerTest, WhatAFailedRunStillHeldIsSoldBack)
{
    // Names the salvager definition that receives the insecure rewards when the run is cleared.
    world.tuning->globalVariables["DungeonFailSalvage"] = "LostAndFound";
    EntityManager entities(
        EntityManager::Services{world.data.reference, nullptr, nullptr, &world.rules, &world.inventory});
    // entities and salvagers are handed to rewards by address, so they are declared ahead of it
    // and outlive it.
    SalvagerStock salvagers(world.data.reference, world.inventory, conditions);
    RewardContainer rewards(&world.dataCenter, RewardContainer::Services{&world.inventory, world.data.reference.get(),
                                                                         &entities, &salvagers});
    rewards.AddInsecureRewards({Thing("Hide", 2)});
    ContextContainer run;
    // Stocking needs a generator for its shuffle, and Clear is given one through the run context.
    run.Set(Data::Consts::Random, Value(std::make_shared<CoreRandom>(17)));

    rewards.Clear(run);

    ASSERT_EQ(Offered(), (std::vector<Obtainable>{Thing("Hide", 2)}));
    EXPECT_TRUE(Salvager().Purchase(0, world.inventory, context, &world.objectives));
    EXPECT_EQ(world.inventory.GetCurrent(RESOURCE, GetID("Hide")).amount, 2);
    EXPECT_TRUE(Offered().empty());
}

} // namespace
} // namespace Core
