/*
 * Checks how an aim's policies reshape a list of candidates in place. ExecutePolicies runs the
 * filters in the order they were added, each seeing what the one before it left; only if more
 * candidates remain than the limit does it weigh them and draw that many from the context's
 * generator, without putting any back. The fixture supplies three equal candidates, helpers that
 * append policies to an aim, and a search for a seed whose first draw falls in a chosen range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharedLib/Combat/CombatWorld.h"
#include "SharedLib/Combat/TargetPolicies.h"
#include "Support/LogExpectations.h"

namespace Quarrin::Simulation
{
namespace
{

using Core::EntityList;
using Core::EntityPtr;
using Core::Data::TargetDefinition;

class TargetPolicyLibraryTest : public ::testing::Test
{
protected:
    TargetPolicyLibraryTest()
    {
        world.Define("Imp", {"Unit"});
        world.Define("Gem", {"Gem"});
        world.Define("Fast", {"Unit", "Fast"});
        // Alike in kind, team and health, so that only the policies under test can tell them
        // apart.
        for (int i = 0; i < 3; ++i)
        {
            candidates.push_back(world.Make("Imp", 2, 100.0));
        }
    }

    static std::shared_ptr<Core::Data::ConditionData> Tagged(const std::string& tag)
    {
        auto condition = std::make_shared<Core::Data::Condition>("Tag", tag, "Equal", 1);
        return std::make_shared<Core::Data::ConditionData>(
            "Tagged", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{condition}, false);
    }

    // What the filter string means depends on the type: the key of an entity in the context for
    // Include and Exclude, a child's tag for the two Replace types.
    static void AddFilter(TargetDefinition& aim, std::string type, std::string filter = {},
                          std::shared_ptr<Core::Data::ConditionData> condition = nullptr)
    {
        Core::Data::TargetFilterPolicy& policy = aim.filterPolicies.emplace_back();
        policy.type.Set(std::move(type));
        policy.filter.Set(std::move(filter));
        policy.condition = std::move(condition);
    }

    static void AddWeight(TargetDefinition& aim, std::string type, double weight,
                          std::shared_ptr<Core::Data::ConditionData> condition = nullptr)
    {
        Core::Data::TargetWeightPolicy& policy = aim.weightPolicies.emplace_back();
        policy.type.Set(std::move(type));
        policy.weight = weight;
        policy.condition = std::move(condition);
    }

    /// The first seed whose first real draw over [0, total] lands strictly between `low` and `high`.
    static std::uint64_t SeedDrawingBetween(double total, double low, double high)
    {
        // Nothing bounds the search, so low and high must leave room inside [0, total]. Strict
        // bounds keep the draw off the edge between two candidates' weights, where the pick would
        // be in doubt.
        for (std::uint64_t seed = 1;; ++seed)
        {
            const double draw = Core::CoreRandom(seed).Range(0.0, total);
            if (draw > low && draw < high)
            {
                return seed;
            }
        }
    }

    Testing::CombatWorld world;
    EntityList candidates;
};

TEST_F(TargetPolicyLibraryTest, FiltersWalkFromTheEndOfTheList)
{
    const EntityPtr keyed = world.Make("Imp", 1, 10.0);
    const EntityPtr holder = world.Make("Imp", 2, 10.0);
    const EntityPtr gem = world.Make("Gem", 2, 10.0);
    Testing::CombatWorld::Hold(candidates[0], gem, "Socket");
    const EntityPtr fast = world.Make("Fast", 2, 10.0);
    // The holder has two Unit children, and the Fast condition leaves one. The first and third
    // candidates have no holder, so that case drops them.
    Testing::CombatWorld::Hold(holder, candidates[1], "Unit");
    Testing::CombatWorld::Hold(holder, fast, "Unit");

    struct Case
    {
        const char* name;
        std::function<void(TargetDefinition&)> policies;
        EntityList expected;
    };
    // Include shows why the walk runs backwards: it visits indices 2, 1 and 0, and the entries it
    // appends at 3, 4 and 5 lie behind it, so it adds three and stops. A forward walk to the
    // list's end would meet its own additions.
    const std::vector<Case> cases = {
        {"include once per candidate",
         [](TargetDefinition& aim) { AddFilter(aim, "Include", "Keyed"); },
         {candidates[0], candidates[1], candidates[2], keyed, keyed, keyed}},
        {"exclude the keyed one, keeping the order",
         [](TargetDefinition& aim) { AddFilter(aim, "Exclude", "Middle"); },
         {candidates[0], candidates[2]}},
        {"replaced by tagged children, or by nothing",
         [](TargetDefinition& aim) { AddFilter(aim, "ReplaceWithChildren", "Gem"); },
         {gem}},
        {"replaced by the holder's tagged children, filtered by the condition",
         [](TargetDefinition& aim) { AddFilter(aim, "ReplaceWithParentChildren", "Unit", Tagged("Fast")); },
         {fast}},
        {"condition absent keeps everyone",
         [](TargetDefinition& aim) { AddFilter(aim, "Condition"); },
         {candidates[0], candidates[1], candidates[2]}},
        {"condition keeps those passing",
         [](TargetDefinition& aim) { AddFilter(aim, "Condition", "", Tagged("Fast")); },
         {}},
        {"later filters see what earlier ones appended",
         [](TargetDefinition& aim)
         {
             // Leaves six entries, three of them keyed; the exclude must then strike all three.
             AddFilter(aim, "Include", "Keyed");
             AddFilter(aim, "Exclude", "Keyed");
         },
         {candidates[0], candidates[1], candidates[2]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::ContextContainer context;
        context.Set("Keyed", Core::Value(keyed));
        context.Set("Middle", Core::Value(candidates[1]));
        TargetDefinition aim;
        c.policies(aim);
        EntityList list = candidates;
        // The limit of 10 is above the longest result of six, so nothing is weighed and the
        // context needs no generator.
        world.policies->ExecutePolicies(aim, list, 10, context);
        EXPECT_EQ(list, c.expected);
    }
}

TEST_F(TargetPolicyLibraryTest, WeightedDrawsPickWithoutReplacement)
{
    TargetDefinition aim;
    // A factor of 1 keeps the starting weight of 1, so the three candidates weigh 3 together.
    AddWeight(aim, "MultiplyWeight", 1.0);

    // Three candidates of weight 1 and a draw in (1, 2): the walk passes the first and takes the second.
    const auto middle = Testing::CombatWorld::SeededContext(SeedDrawingBetween(3.0, 1.0, 2.0));
    EntityList list = candidates;
    world.policies->ExecutePolicies(aim, list, 1, *middle);
    EXPECT_EQ(list, EntityList{candidates[1]});

    // Two of three: two draws, the second over what is left, never the same candidate twice.
    for (std::uint64_t seed = 1; seed <= 30; ++seed)
    {
        const auto context = Testing::CombatWorld::SeededContext(seed);
        list = candidates;
        world.policies->ExecutePolicies(aim, list, 2, *context);
        ASSERT_EQ(list.size(), 2U);
        EXPECT_NE(list[0], list[1]);
    }

    // Within the limit nothing is weighed and nothing drawn.
    Core::ContextContainer noGenerator;
    list = candidates;
    // Three candidates against a limit of three are already within it, so the list keeps its
    // order.
    world.policies->ExecutePolicies(aim, list, 3, noGenerator);
    EXPECT_EQ(list, candidates);
}

TEST_F(TargetPolicyLibraryTest, WeightPoliciesShapeTheOdds)
{
    // Only the wounded one weighs anything after the multiplier of 0, so it is always the one drawn.
    candidates[2]->health = 25.0;
    TargetDefinition aim;
    // The order counts: the factor of 0 comes first and the health bonus is added afterwards. The
    // other way round, the factor would wipe out the bonus too.
    AddWeight(aim, "MultiplyWeight", 0.0);
    AddWeight(aim, "LowerHealthWeight", 1.0);
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        const auto context = Testing::CombatWorld::SeededContext(seed);
        EntityList list = candidates;
        world.policies->ExecutePolicies(aim, list, 1, *context);
        EXPECT_EQ(list, EntityList{candidates[2]});
    }

    // 100 health of which 25 left: q = 4, so the weight grows by 1 * 7 - 1.
    EXPECT_DOUBLE_EQ(TargetPolicies::LowerHealthBonus(1.0, 100.0, 25.0, 1.0), 7.0);
    // At full health q = 1 and the bonus is 1, even with a first argument of 3.
    EXPECT_DOUBLE_EQ(TargetPolicies::LowerHealthBonus(3.0, 100.0, 100.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(TargetPolicies::LowerHealthBonus(1.0, 100.0, 50.0, 0.0), 2.0);
}

TEST_F(TargetPolicyLibraryTest, UnknownPoliciesAreLoggedAndSkipped)
{
    TargetDefinition aim;
    AddFilter(aim, "Sift");
    AddWeight(aim, "Heavier", 5.0);
    const auto context = Testing::CombatWorld::SeededContext(4);
    EntityList list = candidates;
    const Testing::ExpectLog filter("Tried to run a Target Filter Policy that doesn't exist: Sift");
    // The filter runs once over the list, but the weight policy runs for each candidate, so its
    // message comes three times.
    const Testing::ExpectLog weight("Tried to run a Target Weight Policy that doesn't exist: Heavier", 3);
    world.policies->ExecutePolicies(aim, list, 1, *context);
    EXPECT_EQ(list.size(), 1U);
}

TEST_F(TargetPolicyLibraryTest, AReturnedRecordComesBackFreshForItsNextCandidate)
{
    Core::TargetPolicyInstance used = world.policies->GetPolicyInstance(candidates[0]);
    // A value other than the starting 1, so that a weight left over in the returned record would
    // show.
    used.currentWeight = 9.0;
    world.policies->ReleasePolicyInstance(used);

    const Core::TargetPolicyInstance reused = world.policies->GetPolicyInstance(candidates[1]);
    EXPECT_EQ(reused.entity, candidates[1]);
    EXPECT_DOUBLE_EQ(reused.currentWeight, 1.0) << "no weight of its last candidate is carried over";
}

} // namespace
} // namespace Quarrin::Simulation
