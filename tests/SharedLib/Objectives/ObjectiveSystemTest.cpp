#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

constexpr std::int32_t OBJECTIVE = GetID("Objective");
constexpr std::int32_t QUEST = GetID("Quest");

/// A quest manager that records its completions and, like a quest with several objectives, may take rows out
/// of the index when one completes.
class QuestManager : public Object, public IObjectiveManager
{
public:
    // Comparable member by member, so that whole lists of completions can be checked at once.
    struct Completion
    {
        std::int64_t rowId;
        std::int32_t times;
        std::int32_t owner;
        friend bool operator==(const Completion&, const Completion&) = default;
    };

    std::int32_t Id() const override { return QUEST; }
    // Records the completion first and then untracks the listed rows while the system is still
    // walking its index. This reproduces a quest that ends in the middle of an event.
    void ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective, std::int32_t times,
                            std::int32_t id, ContextContainer&) override
    {
        completions.push_back({objective->id, times, id});
        for (const auto& row : untrackOnCompletion)
        {
            objectives->UnTrack(row);
        }
        // Cleared so that the removal happens on one completion only and later ones leave the
        // index alone.
        untrackOnCompletion.clear();
    }

    // Set by the fixture. It is dereferenced only when untrackOnCompletion holds rows.
    IObjectiveSystem* objectives = nullptr;
    std::vector<Completion> completions;
    std::vector<InventoryRow> untrackOnCompletion;
};

class ObjectiveSystemTest : public ::testing::Test
{
protected:
    ObjectiveSystemTest()
        : conditions(ConditionLibrary::Services{world.data.reference.get(), nullptr}),
          objectives(&world.dataCenter,
                     ObjectiveSystem::Services{&conditions, world.data.reference.get(), &systems, &world.inventory})
    {
        // The inventory and the objective system need each other. The system takes the inventory's
        // address when constructed, and the inventory learns of the system afterwards through its
        // collaborators.
        InventoryCollaborators collaborators;
        collaborators.gameDataRef = world.data.reference;
        collaborators.rulesManager = &world.rules;
        collaborators.objectiveSystem = &objectives;
        world.inventory.SetCollaborators(collaborators);
        world.StartNewPlayer();
        quests->objectives = &objectives;
        // The system finds a row's manager by comparing the stored managerId with QUEST, the id
        // this manager returns, so it must be registered before a completion can reach it.
        systems.RegisterSystem(quests, "QuestManager", false);
    }

    // Without a subtype the objective counts events about anything; with one it counts only those
    // raised for that subtype. An empty target or 0 makes an objective that gathers progress but
    // cannot complete.
    std::shared_ptr<Data::ObjectiveDefinition> Define(std::string name, std::string event,
                                                      std::optional<std::int64_t> target,
                                                      std::optional<std::int32_t> subType = std::nullopt)
    {
        auto definition = world.data.Add<Data::ObjectiveDefinition>(std::move(name));
        definition->type.Set(std::move(event));
        definition->targetNumber = target;
        definition->subType = subType;
        return definition;
    }

    /// A new objective row of `definition`, owned by quest `owner` unless that is 0, and tracked.
    InventoryRow Grant(const Data::ObjectiveDefinition& definition, std::int32_t owner = GetID("FirstQuest"),
                       std::int32_t level = 1)
    {
        auto row = std::make_shared<Storage::InventoryInstance>();
        row->id = world.inventory.GenerateUniqueID();
        row->playerId = Testing::InventoryWorld::PLAYER;
        row->type = OBJECTIVE;
        row->subType = definition.id;
        row->level = level;
        // A row without this stored data has no manager to notify. It still progresses and still
        // raises "ObjectiveComplete", which the counter rows in these tests rely on.
        if (owner != 0)
        {
            auto stored = std::make_shared<Storage::ObjectiveStoredData>();
            stored->managerId = QUEST;
            stored->id = owner;
            row->SetMetaData(stored);
        }
        // The row goes to two places: the inventory, from which LoadFromInventory rebuilds, and
        // the index, which events walk.
        world.inventory.ReconcileAdd(row);
        objectives.Track(row);
        return row;
    }

    // Goes through the inventory instead of calling Event, so the tests also cover the link
    // between the two.
    void Acquire(std::int32_t subType, std::int64_t amount)
    {
        Data::Obtainable obtainable(Testing::InventoryWorld::RESOURCE, subType, amount);
        world.inventory.Add(obtainable, context);
    }

    // Declaration order matters here. The systems, conditions and world must exist before the
    // objective system that keeps pointers to them, and members are destroyed in reverse order, so
    // they also outlive it.
    Testing::InventoryWorld world;
    Systems::GameSystems systems;
    ConditionLibrary conditions;
    ObjectiveSystem objectives;
    std::shared_ptr<QuestManager> quests = std::make_shared<QuestManager>();
    ContextContainer context;
};

TEST_F(ObjectiveSystemTest, AcquiringCountsForEveryObjectiveAndForTheOnesOfThatThing)
{
    const auto any = Grant(*Define("AnyLoot", "Acquire", 1000));
    const auto gold = Grant(*Define("GoldLoot", "Acquire", 1000, Testing::InventoryWorld::GOLD));

    Acquire(Testing::InventoryWorld::GOLD, 5);
    Acquire(Testing::InventoryWorld::WOOD, 7);
    // This form carries no subtype, so only the general row gets the 11: 5 + 7 + 11 = 23.
    objectives.Event("Acquire", 11, &context);

    EXPECT_EQ(any->value, 23);
    EXPECT_EQ(gold->value, 5) << "a three-argument event never counts for a subtype";
}

TEST_F(ObjectiveSystemTest, ProgressPastTheTargetCompletesSeveralTimesAndCarriesOver)
{
    const auto collect = Define("Collect", "Acquire", 10);
    const auto row = Grant(*collect);
    // Counts completions of Collect by using that objective's id as its subtype. It has no owner,
    // so its own progress cannot show up in quests->completions.
    const auto counter = Grant(*Define("Completions", "ObjectiveComplete", 1000, collect->id), 0);

    Acquire(Testing::InventoryWorld::GOLD, 25);

    // 25 against a target of 10 gives two completions with 5 left over. The manager is called once
    // with a count of 2, not twice.
    EXPECT_EQ(row->value, 5);
    EXPECT_EQ(quests->completions, (std::vector<QuestManager::Completion>{{row->id, 2, GetID("FirstQuest")}}));
    EXPECT_EQ(counter->value, 2) << "\"ObjectiveComplete\" carries the count under the objective's subtype";
    // The last stored row is the counter's with 2, not the Collect row's with 5.
    EXPECT_EQ(std::get<4>(world.StoredRows().back()), 2) << "the change reaches the store";
}

TEST_F(ObjectiveSystemTest, RowsOfOneEventProgressLastTrackedFirst)
{
    const auto definition = Define("Once", "Acquire", 1);
    const auto first = Grant(*definition);
    const auto second = Grant(*definition);

    // A single item completes both rows, so the recorded order is the order of the walk, from the
    // last tracked row to the first.
    Acquire(Testing::InventoryWorld::GOLD, 1);

    ASSERT_EQ(quests->completions.size(), 2u);
    EXPECT_EQ(quests->completions[0].rowId, second->id);
    EXPECT_EQ(quests->completions[1].rowId, first->id);
}

TEST_F(ObjectiveSystemTest, AFailingConditionLeavesTheRowAlone)
{
    world.data.Put(std::make_shared<Data::ConditionData>(
        "Never",
        std::vector<Data::DefinitionPtr<Data::Condition>>{std::make_shared<Data::Condition>("False", "", "Equal", 1)},
        false));
    const auto definition = Define("Gated", "Acquire", 10);
    definition->condition.Set("Never");
    const auto row = Grant(*definition);

    // Without the condition this would complete twice and leave 5. The row stays at 0, so a
    // failing condition blocks the progress itself and not just the completion.
    Acquire(Testing::InventoryWorld::GOLD, 25);

    EXPECT_EQ(row->value, 0);
    EXPECT_TRUE(quests->completions.empty());
}

TEST_F(ObjectiveSystemTest, TargetsScaleWithTheRowLevelOnlyWithAContext)
{
    const auto definition = Define("Scaled", "Acquire", 10);
    definition->targetScaleType.Set("Linear");
    definition->targetScaleValue = 1.0;
    // Calculated with the shared formula, so the test does not fix the scaled number. It only
    // needs to exceed 10, otherwise the first event below would already complete the row.
    const double scaled = ContextContainer::CalculateValueDirect(10, 1.0, 3, "Linear");
    ASSERT_GT(scaled, 10.0);
    const auto withContext = Grant(*definition, GetID("FirstQuest"), 3);

    objectives.Event("Acquire", 10, &context);
    EXPECT_EQ(withContext->value, 10) << "the level-3 target is " << scaled;
    // An amount of 0 adds nothing but still compares the progress with the target. Without a
    // context the level is ignored, so the 10 already gathered now meets the unscaled target of
    // 10.
    objectives.Event("Acquire", 0, nullptr);
    EXPECT_EQ(withContext->value, 0) << "without a context the target is 10";
    EXPECT_EQ(quests->completions.size(), 1u);
}

TEST_F(ObjectiveSystemTest, AnUnknownOwnerStillRaisesTheCompletionAndStaysTracked)
{
    const auto collect = Define("Stray", "Acquire", 1);
    const auto row = Grant(*collect, 0);
    const auto counter = Grant(*Define("Strays", "ObjectiveComplete", 1000, collect->id), 0);

    // Two separate events show that the row stays tracked after its first completion: each one
    // completes it, returns it to 0 and adds 1 to the counter.
    Acquire(Testing::InventoryWorld::GOLD, 1);
    Acquire(Testing::InventoryWorld::GOLD, 1);

    EXPECT_TRUE(quests->completions.empty());
    EXPECT_EQ(counter->value, 2);
    EXPECT_EQ(row->value, 0);
}

TEST_F(ObjectiveSystemTest, AnUnreachableTargetIsLoggedAndNeverCompletes)
{
    const auto zero = Grant(*Define("Zero", "Acquire", 0));
    const auto none = Grant(*Define("None", "Acquire", std::nullopt));
    // One message is expected for each of the two rows. Their progress is still stored, as the
    // values of 3 below show.
    const Testing::ExpectLog refused("has no target above 0", 2);

    Acquire(Testing::InventoryWorld::GOLD, 3);

    EXPECT_EQ(zero->value, 3);
    EXPECT_EQ(none->value, 3);
    EXPECT_TRUE(quests->completions.empty());
}

TEST_F(ObjectiveSystemTest, CompletionsThatEmptyTheListEndTheWalkInsteadOfReadingPastIt)
{
    const auto definition = Define("Part", "Acquire", 1);
    const auto first = Grant(*definition);
    const auto second = Grant(*definition);
    const auto third = Grant(*definition);
    // Completing the last part completes the quest, which takes all its parts out.
    quests->untrackOnCompletion = {third, second, first};
    const Testing::ExpectLog shrank("shrank by 2");

    Acquire(Testing::InventoryWorld::GOLD, 1);

    EXPECT_EQ(quests->completions, (std::vector<QuestManager::Completion>{{third->id, 1, GetID("FirstQuest")}}));
    EXPECT_EQ(second->value, 0);
    // A further event proves that the rows have really left the index, since a row still tracked
    // would have reached its target of 1 again.
    objectives.Event("Acquire", 1, &context);
    EXPECT_EQ(first->value, 0) << "untracked";
}

TEST_F(ObjectiveSystemTest, AnObjectiveThatCountsItsOwnCompletionsStopsAtALimit)
{
    auto definition = Define("Echo", "ObjectiveComplete", 1);
    // Set after Define because the objective must point at its own id. Its completion then raises
    // exactly the event it counts.
    definition->subType = definition->id;
    const auto echo = Grant(*definition);
    const Testing::ExpectLog limited("nest deeper than 32 levels");

    objectives.Event("ObjectiveComplete", 1, &context, definition->id);

    // Each completion meets the target again, once per level, until the limit ends the chain.
    EXPECT_EQ(echo->value, 0);
    // The first event completes the row once and 32 nested events complete it once more each,
    // giving 33.
    EXPECT_EQ(quests->completions.size(), 33u);
}

TEST_F(ObjectiveSystemTest, LoadingRebuildsTheIndexFromTheInventoryRows)
{
    const auto definition = Define("Loaded", "Acquire", 100);
    const auto row = Grant(*definition);
    objectives.LoadFromInventory(world.inventory);
    // Loading replaces the index instead of adding to it. If entries piled up, the row would be
    // tracked three times, once by Grant and once per load, and 4 Gold would count as 12.
    objectives.LoadFromInventory(world.inventory);

    Acquire(Testing::InventoryWorld::GOLD, 4);

    EXPECT_EQ(row->value, 4) << "tracked once, not once per load";
    // One UnTrack is enough to stop all progress, which confirms again that a single entry was
    // left.
    objectives.UnTrack(row);
    Acquire(Testing::InventoryWorld::GOLD, 4);
    EXPECT_EQ(row->value, 4);
}

} // namespace
} // namespace Core
