/*
 * Checks how finished objectives pay rewards and start further objectives, from a single quest up
 * to a chain that ends in leaderboard points. Each test first adds definitions, then grants a
 * quest or an achievement so that its objective runs, then adds wood and compares resource amounts
 * and remaining objective rows. Completing an objective is itself an event that other objectives
 * can count, and the longest test relies on this. Definitions must exist before the grant that
 * starts them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Quests/ProgressionWorld.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core
{
namespace
{

// Narrowed once here because the leaderboard delta key is compared with a 32-bit player id.
constexpr std::int32_t PLAYER = static_cast<std::int32_t>(Testing::InventoryWorld::PLAYER);

using Rows = std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>>;

class QuestAndAchievementTest : public ::testing::Test
{
protected:
    // The world is fully wired by the time this body runs, so the new player starts with all
    // collaborators in place.
    QuestAndAchievementTest() { world.owned.world.StartNewPlayer(); }

    std::shared_ptr<Data::QuestDefinition> Quest(std::string name, std::string objective, std::string reward,
                                                 double amount)
    {
        auto quest = world.Data().Add<Data::QuestDefinition>(std::move(name));
        quest->objective.Set(std::move(objective));
        quest->rewards = {Data::BoostableObtainable("Resource", std::move(reward), Data::BoostableNumber(amount))};
        // The reward is built in code rather than read from data, so its after-read step is called
        // by hand.
        quest->rewards.back().AfterRead();
        return quest;
    }

    // The reward is optional and its amount is fixed at 1. The caller can still change the
    // returned definition, as one test does to keep progress.
    std::shared_ptr<Data::AchievementDefinition> Achievement(std::string name, std::string objective, std::string child,
                                                             std::string reward = {})
    {
        // The policy needs the name, so it is set before the next line moves the name away.
        world.owned.world.SetPolicy(Data::Consts::Achievement, GetID(name), 1, 1);
        auto achievement = world.Data().Add<Data::AchievementDefinition>(std::move(name));
        achievement->objective.Set(std::move(objective));
        achievement->child.Set(std::move(child));
        if (!reward.empty())
        {
            achievement->rewards = {Data::BoostableObtainable("Resource", std::move(reward), Data::BoostableNumber(1))};
            achievement->rewards.back().AfterRead();
        }
        return achievement;
    }

    // Sets the inventory policy of the definition before adding one of it. The add is what starts
    // the objective, so resources given earlier are not counted by these tests.
    void Grant(std::int32_t kind, std::string_view name)
    {
        world.owned.world.SetPolicy(kind, GetID(name), 1, 1);
        Data::Obtainable obtainable(kind, GetID(name), 1);
        world.Inventory().Add(obtainable, world.context);
    }

    Testing::ProgressionWorld world;
};

TEST_F(QuestAndAchievementTest, AQuestCompletedTwiceAtOncePaysOnceAndRetires)
{
    world.Objective("GatherWood", "Acquire", 10, "Wood");
    Quest("Lumber", "GatherWood", "Gold", 50);
    Grant(Data::Consts::Quest, "Lumber");
    // 25 wood covers the target of 10 twice over, yet the reward of 50 gold is paid once and the
    // row disappears.
    world.Give("Wood", 25);
    EXPECT_EQ(world.Amount("Gold"), 50);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), Rows{});
    world.Give("Wood", 10);
    EXPECT_EQ(world.Amount("Gold"), 50) << "the retired row counts no more";
}

TEST_F(QuestAndAchievementTest, AnAchievementStartsItsChildWithTheProgressItKeeps)
{
    world.Objective("GatherWood", "Acquire", 10, "Wood");
    world.Objective("GatherMoreWood", "Acquire", 40, "Wood");
    // With this flag the surplus is not lost: the child row starts at the 25 wood already gathered
    // instead of at 0.
    Achievement("Woodcutter", "GatherWood", "Forester", "Gem")->childKeepProgress = true;
    Achievement("Forester", "GatherMoreWood", "");
    Grant(Data::Consts::Achievement, "Woodcutter");

    world.Give("Wood", 25);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), Rows{});
    EXPECT_EQ(world.ObjectiveRows("GatherMoreWood"), (Rows{{1, 25, GetID("Forester")}}));
    EXPECT_EQ(world.Amount("Gem"), 1);

    // The end of the chain pays nothing more and starts nothing.
    world.Give("Wood", 15);
    EXPECT_EQ(world.ObjectiveRows("GatherMoreWood"), Rows{});
    EXPECT_EQ(world.Amount("Gem"), 1);
}

// A day of play on a fake clock: wood collected from a farm finishes a quest, the quest's completion finishes the first
// achievement of a chain, and that completion scores on the running leaderboard.
TEST_F(QuestAndAchievementTest, ACollectionAdvancesAQuestAnAchievementChainAndALeaderboard)
{
    world.Calendar("Weeks", 100, 50);
    world.Objective("GatherWood", "Acquire", 10, "Wood");
    // From here on the objectives count completions: their subtype is the name of another
    // objective, not of a resource.
    world.Objective("FinishGathering", "ObjectiveComplete", 1, "GatherWood");
    world.Objective("FinishTwice", "ObjectiveComplete", 2, "GatherWood");
    world.Objective("ScoreAchievements", "ObjectiveComplete", 1, "FinishGathering");
    Quest("Lumber", "GatherWood", "Gold", 50);
    Achievement("Questing", "FinishGathering", "Questing2", "Gem");
    Achievement("Questing2", "FinishTwice", "");
    auto season = world.Data().Add<Data::LeaderboardDefinition>("Season");
    season->calendar.Set("Weeks");
    // The leaderboard scores 5 points for one completion of this objective, which in turn needs
    // "FinishGathering" to complete.
    season->objectives = {Data::ObjectivePoints(RecordText("ScoreAchievements"), Data::BoostableNumber(5))};

    // A farm that grows 10 wood every 10 seconds.
    auto collection = std::make_shared<Data::BuildingCollectionDefinition>();
    collection->cooldownSeconds = Data::BoostableNumber(10);
    collection->limit = Data::BoostableNumber(5);
    auto harvest = std::make_shared<Data::ObtainablesDefinition>();
    harvest->obtainables = {Data::BoostableObtainable("Resource", "Wood", Data::BoostableNumber(10))};
    harvest->obtainables.back().AfterRead();
    collection->rewards = harvest;
    world.Data().Add<Data::BuildingDefinition>("Farm")->collections.push_back(collection);
    BuildingServices services;
    services.gameDataRef = world.Data().reference;
    services.inventory = &world.Inventory();
    services.objectives = &world.objectives;
    services.conditions = world.owned.conditions.get();
    services.probability = &world.probability;
    services.clock = &world.clock;
    // The factory has to be in place before the building is requested from the inventory below.
    world.Inventory().SetBuildingFactory(MakeBuildingFactory(services));
    world.owned.world.GiveRows(Data::Consts::Building, GetID("Farm"), {1});
    const auto farm = world.Inventory().GetPersistentBuilding(
        world.Inventory().GetInstances(Data::Consts::Building, GetID("Farm"))->front(), nullptr, world.context,
        std::make_shared<BoostMap>(), true);
    ASSERT_NE(farm, nullptr);

    // Both are granted before the collection, since their objectives must be running when the wood
    // arrives.
    Grant(Data::Consts::Quest, "Lumber");
    Grant(Data::Consts::Achievement, "Questing");
    // Last collected at second 5 with the clock at 15000 milliseconds leaves 10 seconds, one full
    // cooldown. That yields 10 wood, exactly the quest's target.
    farm->collections.at(0)->lastCollectedSeconds = 5;
    world.clock.SetUtc(15'000);
    // What a building collection does before it grants anything.
    world.leaderboardObjectives->VerifyRegisteredObjectives(world.context);
    ASSERT_TRUE(farm->collections.at(0)->Collect(*farm, world.context, false).has_value());

    EXPECT_EQ(world.Amount("Gold"), 50);
    EXPECT_EQ(world.ObjectiveRows("GatherWood"), Rows{});
    EXPECT_EQ(world.ObjectiveRows("FinishGathering"), Rows{});
    // The second achievement starts at 0 because its parent does not keep progress. The completion
    // of "GatherWood" that finished the parent is not counted again for the child.
    EXPECT_EQ(world.ObjectiveRows("FinishTwice"), (Rows{{1, 0, GetID("Questing2")}}));
    EXPECT_EQ(world.Amount("Gem"), 1);
    std::shared_ptr<LeaderboardPointDeltas> deltas;
    // An assertion that stops the test, since the next line dereferences the deltas.
    ASSERT_TRUE(world.leaderboards.TryGetDeltas(deltas));
    EXPECT_EQ(deltas->at(LeaderboardManager::DeltaKey(GetID("Season"), PLAYER)), 5);
}

} // namespace
} // namespace Core
