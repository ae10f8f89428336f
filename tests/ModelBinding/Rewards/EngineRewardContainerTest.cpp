/*
 * Checks how the reward container moves rewards between its insecure list, its secured list and
 * the player's inventory, and when listeners hear of it. Insecure rewards are merged and only
 * held; applying them grants them and moves them to the secured list, while secure rewards go to
 * that list and the inventory directly. A manual scheduler stands between a worker's addition and
 * its notice, so a test decides when the notice runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "ModelBinding/Rewards/EngineRewardContainer.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/ManualScheduler.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace
{

using Core::Data::Obtainable;
using ModelBinding::EngineRewardContainer;
using Testing::InventoryWorld;

class EngineRewardContainerTest : public ::testing::Test
{
protected:
    // The services hold addresses of world, scheduler and entities, so those members are declared
    // ahead of rewards and outlive it.
    EngineRewardContainerTest()
        : entities(
              Core::EntityManager::Services{world.data.reference, nullptr, nullptr, &world.rules, &world.inventory}),
          rewards(EngineRewardContainer::Services{&world.inventory, world.data.reference.get(), &entities, &scheduler})
    {
        Core::MainThreadContext::BindCurrentThread();
        world.tuning->globalVariables["DungeonFailSalvage"] = "LostAndFound";
        world.StartNewPlayer();
        rewards.insecureRewards.Register({this, 1, [this](const EngineRewardContainer::List&) { ++heldNotices; }});
        // Copies the list instead of keeping the pointer: the container later merges the same list
        // in place, which would change what was recorded.
        rewards.insecureRewardDeltas.Register(
            {this, 2, [this](const EngineRewardContainer::List& delta) { deltas.push_back(*delta); }});
    }

    Obtainable Gold(std::int64_t amount) const { return {InventoryWorld::RESOURCE, InventoryWorld::GOLD, amount}; }
    std::int64_t HeldGold() { return rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD); }

    InventoryWorld world;
    Testing::ManualScheduler scheduler;
    Core::EntityManager entities;
    EngineRewardContainer rewards;
    Core::ContextContainer context;
    int heldNotices = 0;
    std::vector<std::vector<Obtainable>> deltas;
};

TEST_F(EngineRewardContainerTest, ARewardHeldOnAWorkerCountsAtOnceAndOnlyItsNoticeWaitsForTheMainThread)
{
    std::int64_t seenOnTheWorker = -1;
    std::thread room(
        [&]
        {
            rewards.AddInsecureRewards({Gold(5)});
            seenOnTheWorker = HeldGold();
        });
    room.join();

    EXPECT_EQ(seenOnTheWorker, 5) << "a condition that reads the held amount right after sees the reward";
    EXPECT_EQ(heldNotices, 0);
    // Until this frame the worker's reward is counted but not announced. The addition below is
    // made on the main thread, and its delta is told without another frame.
    scheduler.Frame();
    EXPECT_EQ(heldNotices, 1);

    rewards.AddInsecureRewards({Gold(3)});
    // 5 and 3 of the same item add up to 8 in a single entry, while the deltas still tell 5 and 3
    // apart.
    EXPECT_EQ(HeldGold(), 8) << "one merged entry";
    EXPECT_EQ(rewards.insecureRewards.Value()->size(), 1U);
    EXPECT_EQ(deltas, (std::vector<std::vector<Obtainable>>{{Gold(5)}, {Gold(3)}}))
        << "each notice of the deltas keeps the addition it was about";
}

TEST_F(EngineRewardContainerTest, TheDeltasAreToldUnmergedAndThenMergedInTheirOwnList)
{
    // Two entries of one item in one call show the difference: the listener sees 2 and 3, and the
    // list read afterwards holds 5.
    rewards.AddInsecureRewards({Gold(2), Gold(3)});
    EXPECT_EQ(deltas, (std::vector<std::vector<Obtainable>>{{Gold(2), Gold(3)}})) << "told before the merge";
    EXPECT_EQ(*rewards.insecureRewardDeltas.Value(), std::vector<Obtainable>{Gold(5)}) << "merged in place";
    EXPECT_EQ(HeldGold(), 5);
}

TEST_F(EngineRewardContainerTest, SecureRewardsAreShownBeforeTheInventoryTakesThem)
{
    std::vector<std::int64_t> ownedWhenTold;
    // Reads the inventory from inside the notice, so the recorded amount tells whether the grant
    // came before or after it.
    rewards.securedRewards.Register(
        {this, 3, [&](const EngineRewardContainer::List&)
         {
             ownedWhenTold.push_back(world.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount);
         }});
    const auto rows = rewards.AddSecureRewards({Gold(6)}, context);
    EXPECT_EQ(rows.size(), 1U);
    EXPECT_EQ(ownedWhenTold, std::vector<std::int64_t>{0}) << "appended and told first, granted after";
    EXPECT_EQ(world.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount, 6);
    EXPECT_EQ(*rewards.securedRewards.Value(), std::vector<Obtainable>{Gold(6)});
}

TEST_F(EngineRewardContainerTest, AppliedRewardsAreGrantedAndAStopForgetsTheRun)
{
    world.data.Add<Core::Data::EntityDefinition>("Imp");
    auto imp = std::make_shared<Core::EntityInstance>(Core::GetID("Imp"), world.data.reference);
    imp->boostMap = std::make_shared<Core::BoostMap>();
    // The instance gets an id of its own, as experience is looked up per entity instance.
    imp->persententId = world.inventory.GenerateUniqueID();
    // The returned task is already complete, so the experience can be read without running the
    // scheduler.
    EXPECT_EQ(rewards.AddExperienceEarned(imp, 30, context).Status(), Core::TaskStatus::RanToCompletion);
    rewards.AddInsecureRewards({Gold(4)});

    // Applying empties the held list: the 4 gold leave it, reach the inventory and appear among
    // the secured rewards.
    EXPECT_EQ(rewards.ApplyInsecureRewards(context).size(), 1U);
    EXPECT_EQ(world.inventory.GetCurrent(InventoryWorld::RESOURCE, InventoryWorld::GOLD).amount, 4)
        << "granted without a reward multiplier too";
    EXPECT_EQ(HeldGold(), 0);
    EXPECT_EQ(*rewards.securedRewards.Value(), std::vector<Obtainable>{Gold(4)});
    EXPECT_EQ(rewards.ExperienceEarned(*imp), 30);

    // Stopping clears the secured list and the experience per entity, so nothing of this run
    // carries over into the next.
    rewards.StopSystem(Core::ResetSettings::Default);
    EXPECT_TRUE(rewards.securedRewards.Value()->empty());
    EXPECT_EQ(rewards.ExperienceEarned(*imp), 0) << "the next run writes no entity of this one";
}

} // namespace
