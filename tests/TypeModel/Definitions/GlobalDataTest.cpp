/*
 * Checks the rules GlobalData applies at lookup time: scaling a reward by level, choosing a
 * difficulty band and parsing global variables. Scaling looks up a policy by major id, lets a
 * minor entry override it, applies the named rule and the multiplier, then caps the result. Each
 * test fills its own GlobalData by hand, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Core::Data
{
namespace
{

constexpr std::int32_t COINS = 11;
constexpr std::int32_t GOLD = 12;

// Builds a major policy; a limit of zero or less leaves the policy's own limit unset, so the
// result is not capped.
std::shared_ptr<RewardLevelMajorPolicy> Policy(std::string modifier, double rate, double limit = 0)
{
    auto policy = std::make_shared<RewardLevelMajorPolicy>();
    policy->levelModifier = std::move(modifier);
    policy->modifierValue = rate;
    if (limit > 0)
    {
        policy->limit = BoostableNumber(limit);
    }
    return policy;
}

TEST(GlobalDataTest, RewardScalingFollowsThePolicyOfTheKind)
{
    const struct
    {
        const char* what;
        std::shared_ptr<RewardLevelMajorPolicy> policy;
        double amount;
        // Scaling counts steps as level minus one. For the lowest int that must wrap to
        // 2147483647, which plain signed subtraction does not guarantee, since its overflow is
        // undefined.
        int level;
        float multiplier;
        // Linear gives 100 * (1 + 0.1 * 10) = 200, Add gives (10 + 5 * 2) * 2 = 40 and Compound
        // gives 10 + 10 * 2^2 = 50. At level 1 the power is 3^0 = 1, so Compound still doubles 10
        // to 20. Absolute ignores rate and level, and an unknown rule ignores the multiplier as
        // well.
        double expected;
    } CASES[] = {
        {"no policy, never below one", nullptr, 0.4, 5, 3.0f, 1.0},
        {"absolute", Policy("Absolute", 9), 10, 4, 2.0f, 20},
        {"linear", Policy("Linear", 0.1), 100, 11, 1.0f, 200},
        {"add", Policy("Add", 5), 10, 3, 2.0f, 40},
        {"compound", Policy("Compound", 2), 10, 3, 1.0f, 50},
        {"compound doubles at level 1", Policy("Compound", 3), 10, 1, 1.0f, 20},
        {"unknown rule leaves the amount", Policy("Doubled", 2), 10, 3, 5.0f, 10},
        {"limit caps", Policy("Add", 5, 30), 10, 3, 2.0f, 30},
        {"the lowest level wraps to the highest", Policy("Add", 1), 10, std::numeric_limits<int>::min(), 1.0f,
         10.0 + std::numeric_limits<int>::max()},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.what);
        GlobalData tuning;
        if (testCase.policy != nullptr)
        {
            tuning.rewardPolicyByMajorId[COINS] = testCase.policy;
        }
        EXPECT_DOUBLE_EQ(tuning.GetRewardLevelScaled(COINS, GOLD, testCase.amount, testCase.level, testCase.multiplier),
                         testCase.expected);
    }
}

TEST(GlobalDataTest, MinorPolicyReplacesTheMajorOneAndAnEmptyOneMeansUnscaled)
{
    GlobalData tuning;
    auto major = Policy("Add", 5);
    major->minorPolicies[GOLD] = Policy("Absolute", 0);
    // A present but null minor entry is not the same as a missing one: it switches scaling off,
    // multiplier included, instead of falling back to the major policy.
    major->minorPolicies[GOLD + 1] = nullptr;
    tuning.rewardPolicyByMajorId[COINS] = major;

    EXPECT_DOUBLE_EQ(tuning.GetRewardLevelScaled(COINS, GOLD, 10, 3, 3.0f), 30);
    EXPECT_DOUBLE_EQ(tuning.GetRewardLevelScaled(COINS, GOLD + 1, 10, 3, 3.0f), 10);
    // No minor entry exists for this id, so the major Add rule applies: 10 + 5 * 2 = 20.
    EXPECT_DOUBLE_EQ(tuning.GetRewardLevelScaled(COINS, GOLD + 2, 10, 3, 1.0f), 20);
}

TEST(GlobalDataTest, BoostedLimitIsTheCap)
{
    GlobalData tuning;
    tuning.rewardPolicyByMajorId[COINS] = Policy("Add", 5, 30);
    // The scaled amount is (10 + 5 * 4) * 2 = 60. The plain limit of 30 would cut it, but the
    // callback raises the cap to 60.
    const BoostedValue doubled = [](const BoostableNumber& number) { return number.value * 2; };

    EXPECT_DOUBLE_EQ(tuning.GetRewardLevelScaled(COINS, GOLD, 10, 5, 2.0f, doubled), 60);
}

TEST(GlobalDataTest, DifficultyWalkNeverAnswersTheFirstOfSeveralBands)
{
    GlobalData tuning;
    for (const float threshold : {0.0f, 0.5f, 1.0f, 1.5f})
    {
        auto band = std::make_shared<DifficultyData>();
        band->difference = threshold;
        tuning.difficulties.push_back(band);
    }
    // A threshold is inclusive, as 1.5 shows, and values below the second one still get the second
    // band. NaN ends in the last band, since each ordered comparison with it is false.
    const struct
    {
        double difference;
        float band;
    } CASES[] = {{-3.0, 0.5f},
                 {0.2, 0.5f},
                 {0.7, 0.5f},
                 {1.2, 1.0f},
                 {1.5, 1.5f},
                 {9.0, 1.5f},
                 {std::numeric_limits<double>::quiet_NaN(), 1.5f}};
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.difference);
        EXPECT_EQ(tuning.GetDifficulty(testCase.difference).difference, testCase.band);
    }

    // With a single band there is no second one to start from, so it answers even for a difference
    // below its threshold.
    tuning.difficulties.resize(1);
    EXPECT_EQ(tuning.GetDifficulty(-1).difference, 0.0f);
    tuning.difficulties.clear();
    EXPECT_THROW(tuning.GetDifficulty(1), std::out_of_range);
}

TEST(GlobalDataTest, VariablesParseAsAskedAndMissingOnesAreLogged)
{
    GlobalData tuning;
    // Leading white space and an explicit plus sign must both be accepted by the parsers.
    tuning.globalVariables["Rate"] = " 2.5";
    tuning.globalVariables["Count"] = "+42";
    tuning.globalVariables["Name"] = "Village";

    EXPECT_EQ(tuning.GetVariable<float>("Rate"), 2.5f);
    EXPECT_EQ(tuning.GetVariable<double>("Rate"), 2.5);
    EXPECT_EQ(tuning.GetVariable<std::int32_t>("Count"), 42);
    EXPECT_EQ(tuning.GetVariable<std::int64_t>("Count"), 42);
    EXPECT_EQ(tuning.GetVariable<std::string>("Name"), "Village");
    // An integer request must consume the whole text; stopping at the point and answering 2 would
    // hide a wrong type.
    EXPECT_THROW(tuning.GetVariable<std::int32_t>("Rate"), std::invalid_argument);
    {
        const Testing::ExpectLog expected("Asked for a Global Variable that doesn't exist: [Missing]");
        EXPECT_EQ(tuning.GetVariable<std::int32_t>("Missing"), 0);
    }
    {
        // A kind without a parser answers its default, after the name is looked up.
        const Testing::ExpectLog expected("GetGlobal asked for a type it doesn't handle, returning default");
        EXPECT_FALSE(tuning.GetVariable<bool>("Count"));
    }
    {
        // With an unhandled type and a missing name, the missing name is what gets reported.
        const Testing::ExpectLog expected("Asked for a Global Variable that doesn't exist: [Flag]");
        EXPECT_FALSE(tuning.GetVariable<bool>("Flag"));
    }
    EXPECT_EQ(tuning.defaultItemPolicy.valueLimit->value, 9223372034707292160.0);
    EXPECT_EQ(tuning.defaultItemPolicy.stackLimit->value, 1.0);
}

} // namespace
} // namespace Core::Data
