/*
 * These tests cover drawing from weighted probability trees, turning the picks into obtainables
 * and calculating the chances shown to players. Leaf and Branch build trees in code, and the
 * fixture's Draw generates from one by name with a given random generator. Where the rolls matter,
 * a DebugCoreRandom logs them and the tests derive the expected picks from that log. Boosts reach
 * a draw through the shared context, either as a boost map or through an entity placed there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/DebugCoreRandom.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core
{
namespace
{

using Data::BoostableNumber;
using Data::DefinitionPtr;
using Data::ProbabilityBranch;
using Data::ProbabilityLeaf;
using Data::ProbabilityTreeData;

// Leaf lists this boost id on its weight, so a boost registered under it changes leaf weights.
constexpr std::int32_t DOUBLED = 901;

// Makes a leaf that pays `value` of `name`. An empty condition means the leaf takes part in every
// draw, and a weight of 0 makes it suitable for trees whose picks should follow the written order.
DefinitionPtr<ProbabilityTreeData> Leaf(std::string name, double weight, std::string condition = {},
                                        std::string type = "Resource", double value = 1)
{
    auto leaf = std::make_shared<ProbabilityLeaf>(std::move(name), BoostableNumber(weight, {DOUBLED}),
                                                  Core::RecordText(std::move(condition)), Core::RecordText(type),
                                                  BoostableNumber(value));
    leaf->AfterRead();
    return leaf;
}

// Makes a branch that picks `count` times among its children. Unlike a leaf's, its own weight
// lists no boost id, so boosts change the leaves inside but not the chance of the branch itself.
std::shared_ptr<ProbabilityBranch> Branch(std::string name, double count, bool duplicates,
                                          std::vector<DefinitionPtr<ProbabilityTreeData>> children, double weight = 1)
{
    auto branch = std::make_shared<ProbabilityBranch>(std::move(name), BoostableNumber(weight), Core::RecordText(),
                                                      BoostableNumber(count), duplicates, std::move(children),
                                                      std::vector<std::string>{});
    branch->AfterRead();
    return branch;
}

std::vector<std::string> References(const IProbability::ResultList& results)
{
    std::vector<std::string> names;
    for (const auto& result : results)
    {
        names.push_back(result.Reference.str());
    }
    return names;
}

/// The integer draws a generator made: the exclusive bound and the roll of each.
std::vector<std::pair<int, int>> Draws(const DebugCoreRandom& random)
{
    std::vector<std::pair<int, int>> draws;
    for (const Value& entry : *random.logs)
    {
        const auto log = entry.GetObject<DebugRandomLog>();
        draws.emplace_back(static_cast<int>(log->endRange), static_cast<int>(log->result));
    }
    return draws;
}

class ProbabilityTest : public ::testing::Test
{
protected:
    ProbabilityTest()
        : conditions(ConditionLibrary::Services{game.reference.get(), nullptr}),
          probability(game.reference.get(), &conditions)
    {
        auto tuning = std::make_shared<Data::GlobalData>();
        tuning->SetName("Global");
        auto linear = std::make_shared<Data::RewardLevelMajorPolicy>();
        linear->levelModifier = "Linear";
        linear->modifierValue = 0.5;
        // Amounts of the major type "Scaled" grow with the reward level by this policy. Types
        // without an entry, such as "Resource", keep their amount.
        tuning->rewardPolicyByMajorId[GetID("Scaled")] = linear;
        game.Put(tuning);
    }

    // Starts without earlier results, so what comes back is this draw's alone.
    IProbability::ResultList Draw(const std::string& tree, CoreRandom& random)
    {
        return probability.Generate(tree, context, nullptr, &random);
    }

    Testing::TestGameData game;
    ConditionLibrary conditions;
    Probability probability;
    ContextContainer context;
};

TEST_F(ProbabilityTest, DrawsWalkTheAuthoredWeightsAndFavourTheFirstChild)
{
    // A boost of 100 per cent doubles every number that lists its id.
    auto boosts = std::make_shared<BoostMap>();
    BoostParts doubling;
    doubling.boostId = DOUBLED;
    doubling.percent = 100.0f;
    boosts->Add(doubling);
    struct Case
    {
        const char* name;
        std::shared_ptr<ProbabilityBranch> tree;
        bool boosted;
        /// The expected outcome, worked out from the rolls alone.
        std::function<std::vector<std::string>(const std::vector<std::pair<int, int>>&)> expected;
        // The bound of each roll equals the total weight at that pick, so this list shows how the
        // total falls from pick to pick.
        std::vector<int> bounds;
        // The number of different results the seeds must produce between them. It keeps a case
        // from passing when only one of its branches was ever reached.
        std::size_t outcomes = 1;
    };
    // The walk compares the roll with the running sum of authored weights and takes the first
    // child whose sum is not below it. With weights 1 and 1 the rolls are 0 and 1, and both are
    // within A's sum of 1, so B cannot be picked first. Once A is taken the total is 1, and the
    // single roll of 0 picks B.
    const std::vector<Case> cases = {
        {"both rolls of two equal leaves take the first",
         Branch("T1", 1, false, {Leaf("A", 1), Leaf("B", 1)}),
         false,
         [](const auto&) { return std::vector<std::string>{"A"}; },
         {2}},
        {"without any weight the first is taken and nothing drawn",
         Branch("T2", 1, false, {Leaf("A", 0), Leaf("B", 0)}),
         false,
         [](const auto&) { return std::vector<std::string>{"A"}; },
         {}},
        {"a pick beyond the candidates draws nothing and yields nothing",
         Branch("T3", 3, false, {Leaf("A", 1), Leaf("B", 1)}),
         false,
         [](const auto&) { return std::vector<std::string>{"A", "B"}; },
         {2, 1}},
        {"a boosted total above the authored sum spends rolls on nothing",
         Branch("T4", 1, false, {Leaf("A", 1), Leaf("B", 1)}),
         true,
         [](const auto& draws)
         {
             // The bound is the boosted total of 4, but the sums compared are still the authored 1
             // and 2. Rolls 0 and 1 take A, 2 takes B, and 3 lies beyond both and yields nothing.
             return draws[0].second <= 2 ? std::vector<std::string>{draws[0].second <= 1 ? "A" : "B"}
                                         : std::vector<std::string>{};
         },
         {4},
         3},
        {"a picked child leaves only its authored weight, so the total keeps drawing",
         Branch("T5", 2, false, {Leaf("A", 1)}),
         true,
         // Boosted to 2, both rolls take A; the total drops to 1 and the second pick rolls for nothing.
         [](const auto&) { return std::vector<std::string>{"A"}; },
         {2, 1}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        game.Put(test.tree);
        // Set for every case because the context belongs to the fixture. An empty value clears the
        // boosts left by a case before it.
        context.Set(Data::Consts::BoostMap, test.boosted ? Value(boosts) : Value());
        std::set<std::vector<std::string>> outcomes;
        for (std::uint64_t i = 1; i <= 24; ++i)
        {
            // Small seeds agree on their first draws, so the seeds are spread over the whole range.
            const std::uint64_t seed = i * 0x9E3779B97F4A7C15ULL;
            DebugCoreRandom random(seed);
            const auto leaves = References(Draw(test.tree->name.str(), random));
            outcomes.insert(leaves);
            // The expectation is worked out from the logged rolls, so the test depends on how
            // rolls are used and not on which numbers a seed gives.
            const auto draws = Draws(random);
            std::vector<int> bounds;
            for (const auto& [bound, roll] : draws)
            {
                bounds.push_back(bound);
                EXPECT_TRUE(roll >= 0 && roll < bound);
            }
            EXPECT_EQ(bounds, test.bounds) << "seed " << seed;
            EXPECT_EQ(leaves, test.expected(draws)) << "seed " << seed;
        }
        EXPECT_EQ(outcomes.size(), test.outcomes) << "the seeds reach every outcome the case can have";
    }
}

TEST_F(ProbabilityTest, APickedBranchIsDrawnAtOnceDepthFirst)
{
    // No weight anywhere in the root: its picks take its children in order, with no roll of their own.
    auto inner = Branch("Inner", 2, false, {Leaf("X", 1), Leaf("Y", 1)}, 0);
    game.Put(Branch("Nested", 3, false, {Leaf("L1", 0), inner, Leaf("L2", 0)}));
    DebugCoreRandom random(11);

    EXPECT_EQ(References(Draw("Nested", random)), (std::vector<std::string>{"L1", "X", "Y", "L2"}));
    // Both rolls belong to the inner branch: a total of 2 for X, then the 1 that is left for Y.
    // Its leaves come before L2, so the branch is finished before the root's third pick.
    ASSERT_EQ(Draws(random).size(), 2u);
    EXPECT_EQ(Draws(random)[0].first, 2);
    EXPECT_EQ(Draws(random)[1].first, 1);
}

TEST_F(ProbabilityTest, OnlyChildrenWhoseConditionHoldsTakePart)
{
    game.Put(std::make_shared<Data::ConditionData>(
        "Never",
        std::vector<DefinitionPtr<Data::Condition>>{std::make_shared<Data::Condition>("False", "", "Equal", 1)},
        false));
    // Three picks find a single candidate. "Hidden" fails its condition, and "Unknown" names a
    // condition that does not exist, which is logged and counts as not met. With weights of 0, an
    // excluded leaf would otherwise be taken in order.
    game.Put(Branch("Gated", 3, false, {Leaf("Hidden", 0, "Never"), Leaf("Shown", 0), Leaf("Unknown", 0, "Nowhere")}));
    CoreRandom random(3);
    const Testing::ExpectLog missing("[Nowhere]");

    EXPECT_EQ(References(Draw("Gated", random)), (std::vector<std::string>{"Shown"}));
}

TEST_F(ProbabilityTest, ObtainablesAreScaledAndBundlesRepeated)
{
    auto bundle = std::make_shared<Data::ObtainablesDefinition>();
    bundle->SetName("Kit");
    bundle->obtainables.emplace_back("Resource", "Rope", BoostableNumber(2));
    bundle->obtainables.back().AfterRead();
    game.Put(bundle);
    // Every weight 0, so the picks take the children in order.
    game.Put(Branch("Loot", 4, false,
                    {Leaf("Gold", 0, {}, "Resource", 5), Leaf("Gem", 0, {}, "Scaled", 10),
                     Leaf("Kit", 0, {}, "Obtainables", 3), Leaf("Kit", 0, {}, "Obtainables", 0)}));
    context.Set(Data::Consts::BoostMap, Value(std::make_shared<BoostMap>()));
    // Applied on top of the level policy. Gold stays at 5 despite it, so the multiplier does not
    // touch types without a policy.
    context.Set(Data::Consts::RewardMultiplier, Value(2.0f));
    CoreRandom random(5);
    IProbability::ResultList raw;

    // The final 3 is the reward level. The level policy counts the two steps above level 1, which
    // is the 2 in the calculation for Gem.
    const auto granted = probability.GenerateObtainables("Loot", context, *game.data, &raw, &random, 3);

    // Gold and Gem give one entry each, and the two Kit picks give three and one, since a bundle's
    // value is how often it is repeated.
    ASSERT_EQ(granted.size(), 6u);
    const Data::Obtainable rope(GetID("Resource"), GetID("Rope"), 2);
    EXPECT_EQ(granted[0], Data::Obtainable(GetID("Resource"), GetID("Gold"), 5)) << "no policy: not scaled";
    EXPECT_EQ(granted[1], Data::Obtainable(GetID("Scaled"), GetID("Gem"), 40)) << "(2 x 10 x 0.5 + 10) x 2";
    // The bundle three times for a count of 3, and once for a count of 0.
    EXPECT_EQ(std::vector(granted.begin() + 2, granted.end()), std::vector(4, rope));
    // The raw results keep the picks as drawn, so each Kit appears once per pick and is not
    // expanded into Rope.
    EXPECT_EQ(References(raw), (std::vector<std::string>{"Gold", "Gem", "Kit", "Kit"}));

    // Only the step to obtainables insists on a boost map. Generate works without one, as the
    // tests that draw with no map in the context show.
    context.Remove(Data::Consts::BoostMap);
    EXPECT_THROW(probability.GenerateObtainables("Loot", context, *game.data, nullptr, &random, 3),
                 std::invalid_argument);
}

TEST_F(ProbabilityTest, ShownChancesFollowBoostedSharesAndTheCountRules)
{
    struct Case
    {
        double count;
        std::vector<float> chances;
        std::int32_t maxAmountReturn;
    };
    // Three leaves of weights 1, 1, 2, and a branch of weight 2 with one leaf of its own.
    // Weights 1, 1, 2 and 2 of 6: shares worked out in double precision, then kept as floats.
    const float sixth = static_cast<float>(1.0 / 6.0);
    const float third = static_cast<float>(2.0 / 6.0);
    // With 2 picks among four candidates each chance is the plain share of the weight, not
    // multiplied by the number of picks. With 4 picks the branch counts as certain while the
    // leaves keep their shares, and with 5, more than there are candidates, all of them are shown
    // as certain.
    const std::vector<Case> cases = {
        {2, {sixth, sixth, third, third}, 2},
        // As many candidates as picks: leaves keep their shares, the branch is followed at full chance.
        {4, {sixth, sixth, third, 1.0f}, 4},
        {5, {1.0f, 1.0f, 1.0f, 1.0f}, 5},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.count);
        // The last chance is that of leaf P, not of the branch: the branch's share of 2/6 times
        // P's share of 1 within it.
        auto inner = Branch("Pouch", 1, false, {Leaf("P", 1)}, 2);
        game.Put(Branch("Shown", test.count, false, {Leaf("A", 1), Leaf("B", 1), Leaf("C", 2), inner}));
        const auto result = probability.GenerateChances("Shown", context, nullptr);
        std::vector<float> chances;
        for (const auto& chance : result.chances)
        {
            chances.push_back(chance.Chance);
        }
        EXPECT_EQ(chances, test.chances);
        EXPECT_EQ(result.maxAmountReturn, test.maxAmountReturn);
    }
}

TEST_F(ProbabilityTest, TheBoostsOfTheOriginOrSourceEntityApplyWithoutABoostMap)
{
    // Here the count carries the boost id, so doubling it turns one pick into two. With both
    // weights at 0 the second pick shows up simply as B.
    auto count = BoostableNumber(1, {DOUBLED});
    game.Put(std::make_shared<ProbabilityBranch>("Boosted", BoostableNumber(1), Core::RecordText(), count, false,
                                                 std::vector{Leaf("A", 0), Leaf("B", 0)}, std::vector<std::string>{}));
    game.Add<Data::EntityDefinition>("Imp");
    auto imp = std::make_shared<EntityInstance>(GetID("Imp"), game.reference);
    imp->boostMap = std::make_shared<BoostMap>();
    BoostParts doubling;
    doubling.boostId = DOUBLED;
    doubling.percent = 100.0f;
    imp->boostMap->Add(doubling);
    CoreRandom random(2);

    // Something that is not an entity under "Origin" is passed over, not an error.
    context.Set(Data::Consts::Origin, Value(std::make_shared<BoostMap>()));
    EXPECT_EQ(References(Draw("Boosted", random)), std::vector<std::string>{"A"});
    // Origin still holds the object that is not an entity, so this also shows that the search goes
    // on to Source instead of stopping at the first key.
    context.Set(Data::Consts::Source, Value(imp));
    EXPECT_EQ(References(Draw("Boosted", random)), (std::vector<std::string>{"A", "B"}));
    imp->Release();
}

TEST_F(ProbabilityTest, AMissingTreeIsLoggedAndGivesNothing)
{
    // All four calls below fail the lookup, but only three of these messages are expected from
    // them.
    const Testing::ExpectLog missing("a tree that doesn't exist: [Absent]", 3);
    const Testing::ExpectLog lookup("[ProbabilityBranch]", 4);
    CoreRandom random(1);
    IProbability::ResultList earlier{Data::ProbabilityData("Resource", "Old", std::nullopt)};

    // Results passed in are kept and returned even when the tree is missing. The obtainables, in
    // contrast, come back empty although the same earlier result is handed in.
    EXPECT_EQ(References(probability.Generate("Absent", context, &earlier, &random)), std::vector<std::string>{"Old"});
    EXPECT_TRUE(probability.GenerateObtainables("Absent", context, *game.data, &earlier, &random, 1).empty());
    EXPECT_TRUE(probability.GenerateObtainables("Absent", context, *game.data, nullptr, &random, 1).empty());
    const auto chances = probability.GenerateChances("Absent", context, nullptr);
    EXPECT_TRUE(chances.chances.empty());
    EXPECT_EQ(chances.maxAmountReturn, 1);
    // A draw would move the seed on, so equality with a new generator of the same seed shows that
    // none took place.
    EXPECT_EQ(random.Seed(), CoreRandom(1).Seed()) << "nothing was drawn";
}

} // namespace
} // namespace Core
