/*
 * Checks how a pricing policy turns an item into a list of costs, and how a raw price is rounded
 * to a step. The first test calls the rounding directly; the others go through PricingPolicyTest,
 * whose helpers build policies and buckets in memory and price an item against them. Where amounts
 * are drawn from a range, the tests also compare the generator's seed afterwards, so an extra or a
 * missing draw fails even when the costs agree.
 */
#include <cfenv>

#include <gtest/gtest.h>

#include "CoreLib/Text/StringId.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Economy/Pricing.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Core::Economy
{
namespace
{

using Data::BoostableNumber;
using Data::Obtainable;

constexpr std::int32_t RESOURCE = GetID("Resource");
constexpr std::int32_t PREMIUM = GetID("Premium");
constexpr std::int32_t GOLD = GetID("Gold");
constexpr std::int32_t GEMS = GetID("Gems");

TEST(PricingTest, AbsoluteRoundGoesToThePriceStepHalvesToEven)
{
    // The step grows with the value, and a tie goes to the even multiple of the step. 12.5 is 2.5
    // steps of 5 and falls to 2 steps, 10; 745 is 74.5 steps of 10 and falls to 740, while 755 is
    // 75.5 steps and rises to 760. 1030 is 20.6 steps of 50 and becomes 21 steps, 1050.
    const std::pair<double, double> cases[] = {
        {7.5, 8}, {8.5, 8}, {12, 10}, {12.5, 10}, {13, 15}, {745, 740}, {755, 760}, {1030, 1050}, {0.4, 0},
    };
    // The steps do not follow the floating-point rounding mode, which other code may leave changed.
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD})
    {
        // The rounding mode outlives the loop body, so it is saved here and put back after the
        // cases; otherwise later tests on this thread would compute under the last mode tried.
        const int previous = std::fegetround();
        std::fesetround(mode);
        for (const auto& [value, expected] : cases)
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", value " << value);
            EXPECT_EQ(RoundToPriceStep(value), expected);
        }
        std::fesetround(previous);
    }
}

class PricingPolicyTest : public ::testing::Test
{
protected:
    PricingPolicyTest() : conditions(ConditionLibrary::Services{game.reference.get(), nullptr})
    {
        // A condition of kind False yields 0, so comparing it for equality with 0 holds and with 1
        // fails. That gives one gate that is open and one that is shut without any game state.
        game.Put(std::make_shared<Data::ConditionData>("Always",
                                                       std::vector<Data::DefinitionPtr<Data::Condition>>{
                                                           std::make_shared<Data::Condition>("False", "", "Equal", 0)},
                                                       false));
        game.Put(std::make_shared<Data::ConditionData>("Never",
                                                       std::vector<Data::DefinitionPtr<Data::Condition>>{
                                                           std::make_shared<Data::Condition>("False", "", "Equal", 1)},
                                                       false));
    }

    // low and high bound the amount drawn; passing the same number twice fixes it. The empty
    // default condition lets a policy apply, unlike a bucket, which an empty condition keeps from
    // applying.
    static Data::PricingPolicy Policy(std::int32_t type, std::int32_t subType, const char* valueType, double low,
                                      double high, const char* condition = "")
    {
        Data::PricingPolicy policy;
        policy.condition = condition;
        policy.type = type;
        policy.subType = subType;
        policy.valueType = valueType;
        policy.valueMin = BoostableNumber(low);
        policy.valueMax = BoostableNumber(high);
        return policy;
    }

    static Data::PricingPolicyBucket Bucket(const char* condition, std::vector<Data::PricingPolicy> policies)
    {
        Data::PricingPolicyBucket bucket;
        bucket.condition = condition;
        bucket.policies.assign(policies.begin(), policies.end());
        return bucket;
    }

    // The generator is passed by reference so that the caller can read its seed afterwards and
    // tell how many draws the pricing made.
    std::vector<Obtainable> Price(const Data::PricingPolicyDefinition& policy, const Obtainable& item,
                                  CoreRandom& random)
    {
        return GetPricingPolicyCosts(policy, item, context, random, boostMap, conditions);
    }

    // game must stay declared before conditions: members are built in declaration order, and
    // conditions is constructed from game.reference.
    Testing::TestGameData game;
    ConditionLibrary conditions;
    ContextContainer context;
    BoostMap boostMap;
};

TEST_F(PricingPolicyTest, EachValueTypeAddsItsAmount)
{
    struct Case
    {
        const char* valueType;
        double value;
        std::int64_t itemAmount;
        std::int64_t expected;
    };
    // Absolute and PerAmount drop the fraction but never go below 1 here: 2.5 for 3 items is 7.5
    // and costs 7, while 0.1 for 2 items is 0.2 and costs 1. AbsoluteRound has no such floor, so
    // 0.3 costs 0. An unknown value type still produces a cost entry, with the amount 0.
    const Case cases[] = {
        {"Absolute", 0.3, 1, 1},  {"Absolute", 41.9, 1, 41},    {"PerAmount", 2.5, 3, 7},
        {"PerAmount", 0.1, 2, 1}, {"AbsoluteRound", 0.3, 1, 0}, {"AbsoluteRound", 12.5, 1, 10},
        {"Unknown", 50.0, 1, 0},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.valueType);
        Data::PricingPolicyDefinition policy;
        policy.buckets.push_back(Bucket("Always", {Policy(RESOURCE, GOLD, entry.valueType, entry.value, entry.value)}));
        CoreRandom random(5);

        EXPECT_EQ(Price(policy, Obtainable(RESOURCE, GetID("Bone"), entry.itemAmount), random),
                  (std::vector<Obtainable>{Obtainable(RESOURCE, GOLD, entry.expected)}));
        // Equal bounds draw nothing.
        EXPECT_EQ(random.Seed(), CoreRandom(5).Seed());
    }
}

TEST_F(PricingPolicyTest, TheFirstHoldingBucketPricesAndPoliciesOfOneDefinitionShareACost)
{
    Data::PricingPolicyDefinition policy;
    // Kept: a bucket without a condition never applies.
    policy.buckets.push_back(Bucket("", {Policy(RESOURCE, GEMS, "Absolute", 99, 99)}));
    policy.buckets.push_back(Bucket("Never", {Policy(RESOURCE, GEMS, "Absolute", 98, 98)}));
    // Costs are merged by subtype alone: the premium gold of 5 joins the resource gold drawn
    // first, even though their types differ. The gems policy under Never adds nothing, and the
    // bucket after this one is not reached.
    policy.buckets.push_back(Bucket("Always", {
                                                  Policy(RESOURCE, GOLD, "Absolute", 10, 20),
                                                  Policy(PREMIUM, GEMS, "Absolute", 3, 3),
                                                  Policy(PREMIUM, GOLD, "Absolute", 5, 5),
                                                  Policy(RESOURCE, GEMS, "Absolute", 7, 7, "Never"),
                                              }));
    policy.buckets.push_back(Bucket("Always", {Policy(RESOURCE, GEMS, "Absolute", 97, 97)}));
    CoreRandom random(42);
    CoreRandom expected(42);
    // A second generator with the same seed repeats the draw the pricing should make, and the cast
    // drops the fraction as the Absolute type does.
    const std::int64_t drawnGold = static_cast<std::int64_t>(expected.Range(10.0, 20.0));

    const std::vector<Obtainable> costs = Price(policy, Obtainable(RESOURCE, GetID("Bone"), 1), random);

    // The gold cost keeps the kind of its first policy; the one draw was the gold range's.
    EXPECT_EQ(costs,
              (std::vector<Obtainable>{Obtainable(RESOURCE, GOLD, drawnGold + 5), Obtainable(PREMIUM, GEMS, 3)}));
    EXPECT_EQ(random.Seed(), expected.Seed());
}

TEST_F(PricingPolicyTest, NoHoldingBucketPricesNothingAndAnUnknownPolicyNameFails)
{
    Data::PricingPolicyDefinition policy;
    policy.buckets.push_back(Bucket("Never", {Policy(RESOURCE, GOLD, "Absolute", 1, 1)}));
    CoreRandom random(1);
    EXPECT_TRUE(Price(policy, Obtainable(RESOURCE, GOLD, 1), random).empty());

    const Testing::ExpectLog missing("PricingPolicyDefinition");
    // The overload that takes a name logs the missing definition and throws, so a wrong name can
    // be told apart from a policy that prices nothing, which returns an empty list.
    EXPECT_THROW(GetPricingPolicyCosts("Nowhere", *game.data, Obtainable(RESOURCE, GOLD, 1), context, random, boostMap,
                                       conditions),
                 std::invalid_argument);
}

} // namespace
} // namespace Core::Economy
