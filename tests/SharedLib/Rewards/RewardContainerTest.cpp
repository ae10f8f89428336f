/*
 * Checks a reward container against an in-memory inventory, from the moment rewards are earned to
 * the end of a run. Insecure rewards wait in a held list until they are applied to the inventory
 * or cleared, while secure ones are granted on the spot and remembered. The fixture wires one
 * world, entity manager, recording salvager and container together, and the tests read both the
 * container's contents and the inventory to see where a reward went. The run's context steers the
 * outcome: a multiplier is needed to apply, a generator to salvage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

using Data::Obtainable;
using Testing::InventoryWorld;

constexpr std::int32_t BOX = GetID("Chest");
constexpr std::int32_t LOST_AND_FOUND = GetID("LostAndFound");

/// Stands in for the salvager: remembers what it was offered and with which generator.
class RecordedSalvage : public ISalvagerStock
{
public:
    void AddItems(const InventoryRow& salvagerRow, std::vector<Obtainable>& obtainables, CoreRandom& random,
                  const BoostMap*, ContextContainer&) override
    {
        row = salvagerRow;
        // Takes a copy, so the test can still compare the offer after the container has emptied
        // its held list.
        offered = obtainables;
        seed = random.Seed();
    }

    // Stays null until an offer arrives, so comparing it with nullptr tells whether the salvager
    // was reached.
    InventoryRow row;
    std::vector<Obtainable> offered;
    std::uint64_t seed = 0;
};

class RewardContainerTest : public ::testing::Test
{
protected:
    // The initializers take addresses inside `world`, `entities` and `salvage`, so those members
    // must stay declared ahead of `rewards`, and `world` ahead of `entities`.
    RewardContainerTest()
        : entities(EntityManager::Services{world.data.reference, nullptr, nullptr, &world.rules, &world.inventory}),
          rewards(&world.dataCenter,
                  RewardContainer::Services{&world.inventory, world.data.reference.get(), &entities, &salvage})
    {
        world.tuning->globalVariables["DungeonFailSalvage"] = "LostAndFound";
        world.StartNewPlayer();
    }

    Obtainable Gold(std::int64_t amount) const { return {InventoryWorld::RESOURCE, InventoryWorld::GOLD, amount}; }

    InventoryWorld world;
    EntityManager entities;
    RecordedSalvage salvage;
    RewardContainer rewards;
    ContextContainer context;
};

TEST_F(RewardContainerTest, HeldRewardsMergeAndOnlyThoseWithRoomAreHeld)
{
    // The ore row already stands at the policy's 10, so the 2 ore offered below find no room,
    // while gold and wood do.
    world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::ORE, 10, 1);
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::ORE, {10});
    const Obtainable ore(InventoryWorld::RESOURCE, InventoryWorld::ORE, 2);
    const Obtainable wood(InventoryWorld::RESOURCE, InventoryWorld::WOOD, 1);

    rewards.AddInsecureRewards({Gold(5)});
    rewards.AddInsecureRewards({Gold(3), ore, wood});

    // Gold from both calls folds into the first entry, 5 + 3 = 8, and wood follows it. Ore leaves
    // no entry at all, not even one of zero.
    EXPECT_EQ(rewards.Contents().insecureRewards, (std::vector<Obtainable>{Gold(8), wood}));
    EXPECT_EQ(rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 8);
    EXPECT_EQ(rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::ORE), 0) << "no room, never held";
    EXPECT_EQ(rewards.GetInsecureAmount(InventoryWorld::SCROLL, InventoryWorld::CAVE), 0);
    EXPECT_EQ(world.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount, 0)
        << "held, not granted";
}

TEST_F(RewardContainerTest, SecureRewardsAreGrantedAtOnceAndRemembered)
{
    const auto rows = rewards.AddSecureRewards({Gold(4)}, context);

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), std::vector<std::int64_t>{4});
    EXPECT_EQ(rewards.Contents().securedRewards, std::vector<Obtainable>{Gold(4)});
}

TEST_F(RewardContainerTest, ApplyingGrantsTheHeldRewardsAndMarksBoxesWithTheRunsMultiplier)
{
    // The box is held beside plain gold so that one call shows both outcomes: a row that carries
    // choice box data and a row that must not.
    const Obtainable box(Data::Consts::ChoiceBox, BOX, 1);
    rewards.AddInsecureRewards({Gold(8), box});
    context.Set(Data::Consts::RewardMultiplier, Value(1.5f));

    const auto rows = rewards.ApplyInsecureRewards(context);

    // An assertion that stops the test, because the rows are indexed below. They come back in held
    // order, gold at 0 and the box at 1.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), std::vector<std::int64_t>{8});
    const auto stored = rows[1]->GetMetaData<Storage::ChoiceBoxStoredData>();
    ASSERT_NE(stored, nullptr);
    // 1.5 is exact in binary, so comparing the floats for equality is sound here.
    EXPECT_EQ(stored->rewardMult, 1.5f);
    EXPECT_EQ(rows[0]->GetMetaData<Storage::ChoiceBoxStoredData>(), nullptr);
    EXPECT_TRUE(rewards.Contents().insecureRewards.empty());
    // Applying moves the entries from the held list to the secured one, with amounts unchanged by
    // the multiplier: gold is still 8.
    EXPECT_EQ(rewards.Contents().securedRewards, (std::vector<Obtainable>{Gold(8), box}));
    EXPECT_EQ(world.StoredRows(), world.Rows()) << "written once the scope closed";

    rewards.Clear(context);
    EXPECT_TRUE(rewards.Contents().securedRewards.empty());
    EXPECT_EQ(salvage.row, nullptr) << "nothing was left for the salvager";
}

TEST_F(RewardContainerTest, ApplyingWithoutAMultiplierDropsTheHeldRewards)
{
    // The context is left without a RewardMultiplier. Applying then returns no rows, yet still
    // empties the held list, so the 8 gold are gone and a second call could not recover them.
    rewards.AddInsecureRewards({Gold(8)});

    EXPECT_TRUE(rewards.ApplyInsecureRewards(context).empty());
    EXPECT_TRUE(rewards.Contents().insecureRewards.empty());
    EXPECT_EQ(world.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount, 0);
}

TEST_F(RewardContainerTest, ADeathHandsTheHeldRewardsToTheSalvagerWhenThereIsOneAndAGenerator)
{
    struct Case
    {
        const char* name;
        bool salvager;
        bool random;
        bool offered;
    };
    // The salvager needs both a row in the inventory and a generator in the run's context. Each of
    // the last two cases takes away one of them, and the held list must end up empty either way.
    const std::vector<Case> cases = {
        {"salvager and generator", true, true, true},
        {"no generator", true, false, false},
        {"no salvager row", false, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A world per case keeps the salvager row given in one case from being found in the next.
        InventoryWorld fresh;
        fresh.tuning->globalVariables["DungeonFailSalvage"] = "LostAndFound";
        fresh.StartNewPlayer();
        if (test.salvager)
        {
            // The row's id comes from the same name that the DungeonFailSalvage variable holds,
            // which is how the container can find it.
            fresh.GiveRows(Data::Consts::Salvager, LOST_AND_FOUND, {1});
        }
        RecordedSalvage stock;
        RewardContainer container(nullptr, {&fresh.inventory, fresh.data.reference.get(), &entities, &stock});
        ContextContainer run;
        if (test.random)
        {
            run.Set(Data::Consts::Random, Value(std::make_shared<CoreRandom>(99)));
        }
        container.AddInsecureRewards({Gold(6)});

        container.Clear(run);

        EXPECT_EQ(stock.row != nullptr, test.offered);
        EXPECT_EQ(stock.offered, test.offered ? std::vector<Obtainable>{Gold(6)} : std::vector<Obtainable>{});
        EXPECT_TRUE(container.Contents().insecureRewards.empty());
    }
}

TEST_F(RewardContainerTest, ExperienceIsSummedPerEntityUntilTheRunEnds)
{
    // Two entities of one kind show that the totals are keyed by the entity's address and not by
    // its definition: 30 + 12 = 42 for the first, 5 for the second.
    world.data.Add<Data::EntityDefinition>("Imp");
    auto imp = std::make_shared<EntityInstance>(GetID("Imp"), world.data.reference);
    imp->boostMap = std::make_shared<BoostMap>();
    auto other = std::make_shared<EntityInstance>(GetID("Imp"), world.data.reference);
    other->boostMap = std::make_shared<BoostMap>();

    // Without a level table there is nothing to wait for: each call ends before it returns.
    for (const auto& [entity, experience] : {std::pair{imp, 30}, std::pair{other, 5}, std::pair{imp, 12}})
    {
        EXPECT_EQ(rewards.AddExperienceEarned(entity, experience, context).Status(), TaskStatus::RanToCompletion);
    }

    const auto& totals = rewards.Contents().totalExperienceByEntity;
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals.at(imp.get()).experience, 42);
    EXPECT_EQ(totals.at(other.get()).experience, 5);
    rewards.Clear(context);
    EXPECT_TRUE(rewards.Contents().totalExperienceByEntity.empty());
}

} // namespace
} // namespace Core
