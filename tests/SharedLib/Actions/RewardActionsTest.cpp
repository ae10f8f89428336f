/*
 * Grants rewards through rules and checks where they end up and how large they are. Insecure
 * rewards are held in the reward container, while secure ones go straight to the player's
 * inventory. The first fixture joins a player's inventory to a rules world by registering the
 * player's data, the container and the probability system, and Grant then runs one rule with just
 * the context entries a case needs. The second fixture calls the action library directly to open a
 * choice box, with the player's choice recorded in advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SharedLib/Actions/ActionWorld.h"
#include "SharedLib/Actions/RulesWorld.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/RewardLevelPolicy.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Actions
{
namespace
{

using Testing::Fighter;
using Testing::InventoryWorld;
using Testing::RulesWorld;

constexpr std::int32_t RESOURCE = InventoryWorld::RESOURCE;
constexpr std::int32_t GOLD = InventoryWorld::GOLD;
constexpr std::int32_t WOOD = InventoryWorld::WOOD;

// Sets up a player with a reward list "Loot" and a probability tree "Drops", both of which pay in
// resources and so follow the same level policy.
class RewardActionsTest : public ::testing::Test
{
protected:
    RewardActionsTest()
    {
        player.StartNewPlayer();
        // The actions look these up by interface, so the rules run in one world work on the player
        // and data of the other.
        world.systems.RegisterSystem<DataRef<Data::IGameData>>(player.data.reference, false);
        world.systems.RegisterSystem<IRewardContainer>(rewards, false);
        world.systems.RegisterSystem<IProbability>(probability, false);

        // Every level above the first adds 10 to a resource reward.
        auto perLevel = std::make_shared<Data::RewardLevelMajorPolicy>();
        perLevel->levelModifier = "Add";
        perLevel->modifierValue = 10.0;
        // The policy is keyed by the resource type as a whole, so it applies to gold and wood
        // alike: at level 3 each gains 20.
        player.tuning->rewardPolicyByMajorId[RESOURCE] = perLevel;

        // The amounts are picked for the tenth tested below: 79 leaves a fraction that shows
        // whether it is dropped or rounded, and 4 falls under the minimum of one.
        auto loot = player.data.Add<Data::ObtainablesDefinition>("Loot");
        loot->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(79.0)),
                             Data::BoostableObtainable("Resource", "Wood", Data::BoostableNumber(4.0))};

        auto leaf = std::make_shared<Data::ProbabilityLeaf>("Gold", Data::BoostableNumber(0.0), RecordText(),
                                                            RecordText("Resource"), Data::BoostableNumber(5.0));
        // The definition is built in code and not read from data, so this step has to be called by
        // hand.
        leaf->AfterRead();
        // With a single leaf the draw has one possible outcome, which lets the tests expect exact
        // amounts from a random system.
        auto drops = std::make_shared<Data::ProbabilityBranch>(
            "Drops", Data::BoostableNumber(1.0), RecordText(), Data::BoostableNumber(1.0), false,
            std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{leaf}, std::vector<std::string>{});
        drops->AfterRead();
        player.data.Put(drops);
    }

    // Runs `function` on the list or tree `name` in a context with the given level and multiplier, and the
    // player's (empty) boost map, which trees ask for.
    void Grant(const std::string& function, const std::string& name, std::optional<std::int32_t> level,
               std::optional<float> multiplier = std::nullopt, bool boosted = false)
    {
        auto rule = RulesWorld::Rule(function, function);
        rule->valueString.Set(name);
        auto context = world.Context(source, target);
        if (boosted)
        {
            context->Set(Data::Consts::BoostMap, std::make_shared<BoostMap>());
        }
        // Level and multiplier are set only when given, because a missing entry is a case of its
        // own: lists then assume level 1, trees level 0.
        if (level.has_value())
        {
            context->Set(Data::Consts::Level, *level);
        }
        if (multiplier.has_value())
        {
            context->Set(Data::Consts::RewardMultiplier, *multiplier);
        }
        world.rules->Run(*rule, *context);
    }

    // What the container holds for the player and has not yet moved to the inventory.
    std::int64_t Held(std::int32_t subType) { return rewards->GetInsecureAmount(RESOURCE, subType); }

    // Declared first and so destroyed last: the container and the probability system below keep
    // plain pointers into its inventory and data.
    InventoryWorld player;
    RulesWorld world;
    std::shared_ptr<RewardContainer> rewards = std::make_shared<RewardContainer>(
        nullptr, RewardContainer::Services{&player.inventory, player.data.reference.get(), nullptr, nullptr});
    std::shared_ptr<Probability> probability =
        std::make_shared<Probability>(player.data.reference.get(), world.conditions.get());
    std::shared_ptr<Fighter> source = std::make_shared<Fighter>();
    std::shared_ptr<Fighter> target = std::make_shared<Fighter>();
};

TEST_F(RewardActionsTest, ListsAreScaledForTheLevelAndMultiplierAndGrantAtLeastOne)
{
    // Level 3 is two levels above the first and adds 2 times 10, which turns 79 into 99 and 4 into
    // 24.
    const struct
    {
        std::optional<std::int32_t> level;
        std::optional<float> multiplier;
        std::int64_t gold;
        std::int64_t wood;
    } cases[] = {
        {std::nullopt, std::nullopt, 79, 4}, // a level of 1 and a multiplier of 1 when absent
        {3, std::nullopt, 99, 24},
        // The single-precision tenth: 7.9000001 grants 7, and 0.4 still grants 1.
        {1, 0.1F, 7, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level.value_or(-1));
        // The container is shared by all cases and keeps adding up, so each case compares the
        // growth and not the total.
        const std::int64_t gold = Held(GOLD);
        const std::int64_t wood = Held(WOOD);
        Grant("InsecureObtainables", "Loot", c.level, c.multiplier);
        EXPECT_EQ(Held(GOLD) - gold, c.gold);
        EXPECT_EQ(Held(WOOD) - wood, c.wood);
    }
    EXPECT_TRUE(player.Values(RESOURCE, GOLD).empty()) << "held, not granted";
}

TEST_F(RewardActionsTest, SecureListsGoIntoTheInventoryAtOnce)
{
    Grant("SecureObtainables", "Loot", 3);
    // One row with the full 99 in the inventory and nothing held, the reverse of the insecure
    // list.
    EXPECT_EQ(player.Values(RESOURCE, GOLD), std::vector<std::int64_t>{99});
    EXPECT_EQ(Held(GOLD), 0);
}

TEST_F(RewardActionsTest, AnUnknownListFailsTheRuleAndGrantsNothing)
{
    // Has to exist before the run, since it is the run that logs the message.
    Testing::ExpectLog unknown("Could not find resource");
    EXPECT_THROW(Grant("SecureObtainables", "Nothing", 1), std::invalid_argument);
    EXPECT_TRUE(player.Values(RESOURCE, GOLD).empty());
}

TEST_F(RewardActionsTest, TreesAreDrawnForTheLevelOrLevelZero)
{
    Grant("InsecureProbability", "Drops", 3, std::nullopt, true);
    // The tree's 5 gold plus 20 for level 3.
    EXPECT_EQ(Held(GOLD), 25);

    // Absent, the level is 0 here, one below the lists' default: 5 less 10, and at least 1.
    Grant("InsecureProbability", "Drops", std::nullopt, std::nullopt, true);
    // The 25 from the first draw are still held, and this one adds its minimum of 1.
    EXPECT_EQ(Held(GOLD), 26);
}

/// The replaying choice library as a registered system.
class ReplayedChoices final : public Object, public PlayerChoiceLibrary
{
};

/// A new player's hero with the real inventory and entity manager, and a box that offers one more sword.
class ChoiceBoxActionTest : public ::testing::Test, public Testing::OwnedEntityWorld
{
protected:
    ChoiceBoxActionTest()
    {
        // The inventory is a member of the world and not owned by the registry, so the shared
        // pointer gets a deleter that does nothing; the default one would delete a member object.
        systems.RegisterSystem<IInventoryManager>(
            std::shared_ptr<IInventoryManager>(&world.inventory, [](IInventoryManager*) {}), false);
        systems.RegisterSystem<IEntityManager>(manager, false);
        systems.RegisterSystem<IProbability>(
            std::make_shared<Probability>(world.data.reference.get(), conditions.get()), false);
        systems.RegisterSystem<IPlayerChoiceLibrary>(std::make_shared<ReplayedChoices>(), false);
        systems.RegisterSystem<IObjectiveSystem>(std::make_shared<Testing::RegisteredObjectives>(), false);

        auto sword = std::make_shared<Data::ProbabilityLeaf>("Sword", Data::BoostableNumber(0.0), RecordText(),
                                                             RecordText("Entity"), Data::BoostableNumber(1.0));
        sword->AfterRead();
        world.data.Put(std::make_shared<Data::ProbabilityBranch>(
            "Recruits", Data::BoostableNumber(1.0), RecordText(), Data::BoostableNumber(1.0), false,
            std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{sword}, std::vector<std::string>{}));
        // The box offers one choice drawn from "Recruits", whose single leaf is a sword, so index
        // 0 is the only choice that can be recorded for it.
        auto armoury = world.data.Add<Data::ChoiceBoxDefinition>("Armoury");
        armoury->probability.Set("Recruits");
        armoury->numChoices = Data::BoostableNumber(1.0);
        world.SetPolicy(Data::Consts::ChoiceBox, armoury->id, 1, 10);
        // Started last, when the definitions and the box's policy are already in place.
        world.StartNewPlayer();
    }

    // The systems it points to belong to a base class, which is built before this member and
    // outlives it.
    ActionLibrary actions{&systems};
};

TEST_F(ChoiceBoxActionTest, TheMonsterABoxYieldsJoinsTheTarget)
{
    const EntityPtr hero = Hero();
    auto rule = RulesWorld::Rule("Armoury", "SecureImmediateChoiceBox");
    rule->valueString.Set("Armoury");
    ContextContainer context;
    // The hero is both source and target: the target is the one the new entity joins.
    context.Set(Data::Consts::Source, hero);
    context.Set(Data::Consts::Target, hero);
    context.Set(Data::Consts::Level, 1);
    // The choice is supplied up front, as there is no player to ask while the action runs.
    context.Set(Data::Consts::Choices, std::make_shared<RecordedChoices>(std::vector<std::int32_t>{0}));

    actions.RunAction("SecureImmediateChoiceBox", ActionArgument(*rule), context);

    const InventoryRowList swords = world.inventory.GetInstances(Testing::ENTITY, GetID("Sword"));
    // The sword the hero started with and the one from the box. The assertion also guards the use
    // of the last row below.
    ASSERT_EQ(swords->size(), 2U);
    const std::vector<EntityPtr>& hands = hero->equipmentSlots[0].entities;
    ASSERT_EQ(hands.size(), 2U);
    // The entity in the hand and the inventory row must be the same sword, so their IDs are
    // compared and not just the counts.
    EXPECT_EQ(hands[1]->persententId, swords->back()->id);
    EXPECT_TRUE(world.inventory.GetInstances(Data::Consts::ChoiceBox, GetID("Armoury"))->empty())
        << "the box was opened";
    auto stored = world.StoredRows();
    auto rows = world.Rows();
    // Both lists are sorted because the comparison is about which rows exist, not the order they
    // come back in.
    std::sort(stored.begin(), stored.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(stored, rows) << "written when the scope closed";
}

} // namespace
} // namespace Core::Actions
