/*
 * Opens choice boxes against real services and checks what is granted, whether the box is used up
 * and whether the opening is counted. A test world holds the trees and one running objective that
 * counts openings; a box row is made from a tree and a number of picks, then opened with a
 * recorded list of answers. Each answer is an index into the options still left, so earlier picks
 * shift the later ones. The outcome is gathered into one small record after the opening task has
 * finished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Choices/PlayerChoiceLibrary.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rewards/ChoiceBoxInstance.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

using Data::BoostableNumber;
using Data::DefinitionPtr;
using Data::ProbabilityTreeData;
using Testing::InventoryWorld;

// The deleter does nothing, so the pointer never frees the object, which must live longer than the
// registry entry made from it.
template <typename T>
std::shared_ptr<T> Borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The weight decides how the leaf is drawn and the value is the amount of the resource it grants.
DefinitionPtr<ProbabilityTreeData> Leaf(const std::string& name, double weight, double value)
{
    return std::make_shared<Data::ProbabilityLeaf>(name, BoostableNumber(weight), Core::RecordText(),
                                                   Core::RecordText("Resource"), BoostableNumber(value));
}

/// The replaying library as a registered system.
class ReplayedChoices : public Object, public PlayerChoiceLibrary
{
};

/// A player's village with every system an opening calls, the real ones throughout.
class BoxWorld
{
public:
    // The members are built in declaration order, so the condition library exists before its raw
    // pointer goes to the probability service and the objective system.
    BoxWorld()
        : conditions(
              std::make_shared<ConditionLibrary>(ConditionLibrary::Services{world.data.reference.get(), nullptr})),
          probability(std::make_shared<Probability>(world.data.reference.get(), conditions.get())),
          choices(std::make_shared<ReplayedChoices>()),
          objectives(std::make_shared<ObjectiveSystem>(
              &world.dataCenter,
              ObjectiveSystem::Services{conditions.get(), world.data.reference.get(), &systems, &world.inventory}))
    {
        InventoryCollaborators collaborators;
        collaborators.gameDataRef = world.data.reference;
        collaborators.rulesManager = &world.rules;
        collaborators.objectiveSystem = objectives.get();
        world.inventory.SetCollaborators(collaborators);
        // An opening is handed the registry rather than single services, so what it looks up must
        // be registered here.
        systems.RegisterSystem<DataRef<Data::IGameData>>(world.data.reference, false);
        systems.RegisterSystem<IInventoryManager>(Borrowed(world.inventory), false);
        systems.RegisterSystem<IProbability>(probability, false);
        systems.RegisterSystem<IPlayerChoiceLibrary>(choices, false);
        systems.RegisterSystem<IObjectiveSystem>(objectives, false);

        // Weightless children are taken in order, so every box offers Gold, Wood, Ore; "Mixed" draws by weight.
        world.data.Put(std::make_shared<Data::ProbabilityBranch>(
            "Three", BoostableNumber(1), Core::RecordText(), BoostableNumber(3), false,
            std::vector{Leaf("Gold", 0, 5), Leaf("Wood", 0, 7), Leaf("Ore", 0, 3)}, std::vector<std::string>{}));
        // With just two options, a box that allows three picks runs out of options before it runs
        // out of picks.
        world.data.Put(std::make_shared<Data::ProbabilityBranch>(
            "Two", BoostableNumber(1), Core::RecordText(), BoostableNumber(2), false,
            std::vector{Leaf("Gold", 0, 5), Leaf("Wood", 0, 7)}, std::vector<std::string>{}));
        // Two of the three leaves are drawn by the weights 3, 5 and 2, so which ones are offered
        // depends on the seed.
        world.data.Put(std::make_shared<Data::ProbabilityBranch>(
            "Mixed", BoostableNumber(1), Core::RecordText(), BoostableNumber(2), true,
            std::vector{Leaf("Gold", 3, 5), Leaf("Wood", 5, 7), Leaf("Ore", 2, 3)}, std::vector<std::string>{}));
        auto absolute = std::make_shared<Data::RewardLevelMajorPolicy>();
        absolute->levelModifier = "Absolute";
        world.tuning->rewardPolicyByMajorId[InventoryWorld::RESOURCE] = absolute;

        auto opened = world.data.Add<Data::ObjectiveDefinition>("Opener");
        opened->type.Set("ChoiceBoxOpened");
        // The target lies far above the number of openings in a test. If it were reached, the row
        // could retire, and reading its value after an opening would fail.
        opened->targetNumber = 100;
        world.StartNewPlayer();
        world.GiveRows(GetID("Objective"), opened->id, {0});
        // The row above is placed directly in the inventory, so the objective system has to load
        // it before it can count anything. The player must exist before either step.
        objectives->LoadFromInventory(world.inventory);
    }

    /// A box row of a new definition that offers from `tree` and lets the player take `numChoices`.
    InventoryRow Box(const std::string& tree, double numChoices, std::optional<float> storedMultiplier = {})
    {
        // The name joins tree and number, as in "Three2.000000", so each combination gets its own
        // definition within a world. Asking twice for the same combination would reuse the name.
        const std::string name = tree + std::to_string(numChoices);
        auto definition = world.data.Add<Data::ChoiceBoxDefinition>(name);
        definition->probability.Set(tree);
        definition->numChoices = BoostableNumber(numChoices);
        world.GiveRows(Data::Consts::ChoiceBox, definition->id, {1});
        InventoryRow row = world.inventory.GetInstances(Data::Consts::ChoiceBox, definition->id)->back();
        // Metadata is attached only when a multiplier is given, so other boxes are opened from a
        // row on which this helper stores none.
        if (storedMultiplier.has_value())
        {
            auto stored = std::make_shared<Storage::ChoiceBoxStoredData>();
            stored->rewardMult = *storedMultiplier;
            row->SetMetaData(stored);
        }
        return row;
    }

    struct Opening
    {
        /// The granted rows as (definition, value); an empty entry as (0, 0).
        std::vector<std::pair<std::int32_t, std::int64_t>> granted;
        // Recorded answers that the opening did not take; a rest shows that it stopped asking
        // early.
        std::size_t answersLeft = 0;
        bool boxLeft = false;
        // The progress of the "Opener" objective, which starts at 0 and rises by one for a
        // completed opening.
        std::int64_t openedEvents = 0;
    };

    // Opens the box with a fresh context that holds nothing but the answers. Values from an
    // earlier context therefore do not reach the opening unless the row itself carries them.
    Opening Open(const InventoryRow& row, std::vector<std::int32_t> answers)
    {
        auto box = std::make_shared<ChoiceBoxInstance>(row, systems, std::make_shared<BoostMap>());
        ContextContainer context;
        // The local pointer shares the queue with the context, so the answers left can be counted
        // afterwards.
        auto queue = std::make_shared<RecordedChoices>(answers);
        context.Set(Data::Consts::Choices, Value(queue));
        Task<InventoryRows> opening = box->OpenBox(systems, context);
        // The fatal form of this check cannot be used in a function that returns a value, so a
        // failure is recorded and the helper goes on.
        EXPECT_EQ(opening.Status(), TaskStatus::RanToCompletion) << "the replay answers at once";

        Opening result;
        for (const InventoryRow& granted : opening.Get())
        {
            result.granted.emplace_back(granted != nullptr ? granted->subType : 0,
                                        granted != nullptr ? granted->value : 0);
        }
        result.answersLeft = queue->Count();
        // The inventory is asked again by type and subtype, because the row held here says nothing
        // about whether it is still stored.
        result.boxLeft = !world.inventory.GetInstances(row->type, row->subType)->empty();
        result.openedEvents = world.inventory.GetInstances(GetID("Objective"), GetID("Opener"))->front()->value;
        return result;
    }

    // The world and the registry come first because the services below are given their addresses;
    // they are also destroyed after those services.
    InventoryWorld world;
    Systems::GameSystems systems;
    std::shared_ptr<ConditionLibrary> conditions;
    std::shared_ptr<Probability> probability;
    std::shared_ptr<ReplayedChoices> choices;
    std::shared_ptr<ObjectiveSystem> objectives;
};

constexpr std::int32_t GOLD = InventoryWorld::GOLD;
constexpr std::int32_t WOOD = InventoryWorld::WOOD;
constexpr std::int32_t ORE = InventoryWorld::ORE;

// Each case describes one opening completely: the tree, the picks allowed, the answers, and what
// should be left over.
TEST(ChoiceBoxInstanceTest, OpeningTakesAnswersFromTheShrinkingListAndConsumesTheBoxWhenDone)
{
    using Granted = std::vector<std::pair<std::int32_t, std::int64_t>>;
    struct Case
    {
        const char* name;
        std::string tree;
        double numChoices;
        std::vector<std::int32_t> answers;
        Granted granted;
        std::size_t answersLeft;
        // Decides two expectations at once: a consumed box is gone and counted once, while a kept
        // box is not counted at all.
        bool consumed;
    };
    // In the first case index 1 of Gold, Wood, Ore takes Wood, and index 1 of the remaining Gold,
    // Ore takes Ore. In the fourth, index 0 takes Gold and leaves two options, so index 2 is out
    // of range; the Gold already granted stays with the player although the box is kept.
    const std::vector<Case> cases = {
        {"two of three: an index counts what is left", "Three", 2, {1, 1}, {{WOOD, 7}, {ORE, 3}}, 0, true},
        {"more picks than options: the list runs out first", "Two", 3, {0, 0, 0}, {{GOLD, 5}, {WOOD, 7}}, 1, true},
        {"no picks: nothing asked", "Three", 0, {0}, {}, 1, true},
        {"an index past the end keeps the box", "Three", 2, {0, 2}, {{GOLD, 5}}, 0, false},
        {"a negative index keeps the box", "Three", 2, {-1}, {}, 0, false},
        {"an absent tree offers nothing, asks once and keeps the box", "Absent", 1, {0}, {}, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new world for each case keeps rows and the opening count from carrying over.
        BoxWorld village;
        // The log expectation must exist before the opening runs, and it is set up just for the
        // case that names an absent tree.
        std::optional<Testing::ExpectLog> missingTree;
        if (test.tree == "Absent")
        {
            missingTree.emplace("Absent", 2);
        }
        const auto opening = village.Open(village.Box(test.tree, test.numChoices), test.answers);

        EXPECT_EQ(opening.granted, test.granted);
        EXPECT_EQ(opening.answersLeft, test.answersLeft);
        EXPECT_EQ(opening.boxLeft, !test.consumed);
        EXPECT_EQ(opening.openedEvents, test.consumed ? 1 : 0);
    }
}

// Two picks are allowed but one answer is recorded. Index 2 grants the Ore, then the second
// request finds the queue empty, so the opening ends with that grant kept and the box still there.
TEST(ChoiceBoxInstanceTest, ARecordedReplayThatRunsOutEndsTheOpening)
{
    BoxWorld village;
    const Testing::ExpectLog ranOut("ran out of choices");

    const auto opening = village.Open(village.Box("Three", 2), {2});

    EXPECT_EQ(opening.granted, (std::vector<std::pair<std::int32_t, std::int64_t>>{{ORE, 3}}));
    EXPECT_TRUE(opening.boxLeft);
}

// Equal seeds are shown by comparing two separate worlds, and scaling by a third box with a
// multiplier in its row.
TEST(ChoiceBoxInstanceTest, TheRowSeedsTheOptionsAndItsMultiplierScalesThem)
{
    // Two villages mint the same row ids, so the same box draws the same options in both.
    BoxWorld first;
    BoxWorld second;
    const auto a = first.Open(first.Box("Mixed", 2), {0, 0});
    const auto b = second.Open(second.Box("Mixed", 2), {0, 0});
    // The grants alone could agree by chance, so the stored rows are compared as well further
    // down.
    EXPECT_EQ(a.granted, b.granted);
    ASSERT_EQ(a.granted.size(), 2u);
    EXPECT_EQ(first.world.StoredRows(), second.world.StoredRows()) << "the same rows under the same minted ids";

    BoxWorld doubled;
    // Index 1 is Wood with a value of 7, which the stored multiplier of 2 turns into 14.
    const auto scaled = doubled.Open(doubled.Box("Three", 1, 2.0f), {1});
    EXPECT_EQ(scaled.granted, (std::vector<std::pair<std::int32_t, std::int64_t>>{{WOOD, 14}}));
}

// Removes one required service at a time and expects a faulted task, with the box still in the
// inventory.
TEST(ChoiceBoxInstanceTest, ABoxOpenedWithoutAServiceFailsAndChangesNothing)
{
    const std::string_view services[] = {
        IInventoryManager::QuarrinSystemFullName(), IProbability::QuarrinSystemFullName(),
        IPlayerChoiceLibrary::QuarrinSystemFullName(), IObjectiveSystem::QuarrinSystemFullName()};
    for (const std::string_view missing : services)
    {
        SCOPED_TRACE(missing);
        BoxWorld village;
        const InventoryRow row = village.Box("Three", 1);
        // The box is created while the registry is complete and the service is removed afterwards,
        // so the failure must come from the opening and not from the construction.
        auto box = std::make_shared<ChoiceBoxInstance>(row, village.systems, std::make_shared<BoostMap>());
        village.systems.Unregister(missing);
        const Testing::ExpectLog unknown("Unable to find system");
        const Testing::ExpectLog failed("A choice box was opened without the services");
        ContextContainer context;
        Task<InventoryRows> opening = box->OpenBox(village.systems, context);
        EXPECT_EQ(opening.Status(), TaskStatus::Faulted);
        EXPECT_FALSE(village.world.inventory.GetInstances(row->type, row->subType)->empty()) << "the box stays";
    }
}

// Follows a multiplier from the run in which a box is won to a later opening in another context.
TEST(ChoiceBoxInstanceTest, ABoxWonInARunOpensWithTheRunsMultiplier)
{
    BoxWorld village;
    auto prize = village.world.data.Add<Data::ChoiceBoxDefinition>("Prize");
    prize->probability.Set("Three");
    prize->numChoices = BoostableNumber(1);
    auto collector = village.world.data.Add<Data::ObjectiveDefinition>("Collector");
    collector->type.Set("Acquire");
    collector->subType = WOOD;
    collector->targetNumber = 1000;
    village.world.GiveRows(GetID("Objective"), collector->id, {0});
    // The constructor loaded the objectives before this row existed, so they are loaded again for
    // the new one to count.
    village.objectives->LoadFromInventory(village.world.inventory);
    RewardContainer rewards(nullptr, {&village.world.inventory, village.world.data.reference.get(), nullptr, nullptr});
    ContextContainer run;
    // This context is used when the rewards are applied and not for the opening. The doubled
    // result below therefore shows that the multiplier travelled with the won row.
    run.Set(Data::Consts::RewardMultiplier, Value(2.0f));

    rewards.AddInsecureRewards({Data::Obtainable(Data::Consts::ChoiceBox, prize->id, 1)});
    const auto won = rewards.ApplyInsecureRewards(run);
    // Stops the test if no row was won, because the next step reads the first one.
    ASSERT_EQ(won.size(), 1u);
    const auto opening = village.Open(won[0], {1});

    EXPECT_EQ(opening.granted, (std::vector<std::pair<std::int32_t, std::int64_t>>{{WOOD, 14}}));
    EXPECT_FALSE(opening.boxLeft);
    // The objective started at 0, so 14 means that the scaled amount was counted, not the base
    // value of 7.
    EXPECT_EQ(village.world.inventory.GetInstances(GetID("Objective"), collector->id)->front()->value, 14)
        << "the grant was counted as acquired";
}

} // namespace
} // namespace Core
