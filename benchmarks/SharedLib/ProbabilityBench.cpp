// A building collection, a store refresh and every treasure room draw from a probability tree; these measure a
// typical nested draw and the display chances of the same tree.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Probability/Probability.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace
{

using Core::Data::BoostableNumber;
using Core::Data::DefinitionPtr;
using Core::Data::ProbabilityBranch;
using Core::Data::ProbabilityLeaf;
using Core::Data::ProbabilityTreeData;

// Builds one small probability tree in memory and times two uses of it: drawing rewards and
// computing the chances to display. The constructor merges the tree and the tuning record into the
// game data and puts an empty boost map in the context. Both benchmarks then ask for the tree by
// its name, "Loot", so that name has to match in all three places. Each benchmark builds its own
// Trees before its loop, so construction is not timed.
struct Trees
{
    Trees()
        : gameData(std::make_shared<Core::Data::GameData>(nullptr, std::vector<std::string>{})),
          reference(std::make_shared<Core::DataRef<Core::Data::IGameData>>(gameData)),
          conditions(Core::ConditionLibrary::Services{reference.get(), nullptr}),
          probability(reference.get(), &conditions)
    {
        // A root that picks three of six children without repeats; two children are branches of four leaves.
        std::vector<DefinitionPtr<ProbabilityTreeData>> children;
        for (int i = 0; i < 6; ++i)
        {
            const std::string name = "Child" + std::to_string(i);
            // True for i = 2 and i = 5, so Child2 and Child5 become branches and the other four
            // children are plain leaves.
            if (i % 3 == 2)
            {
                std::vector<DefinitionPtr<ProbabilityTreeData>> leaves;
                for (int j = 0; j < 4; ++j)
                {
                    // The parent's name is part of the leaf's, as in Child5Leaf3, so leaves of the
                    // two branches never share a name. The first number runs from 10 to 13 across
                    // the four.
                    leaves.push_back(std::make_shared<ProbabilityLeaf>(
                        name + "Leaf" + std::to_string(j), BoostableNumber(10 + j), Core::RecordText(),
                        Core::RecordText("Resource"), BoostableNumber(5)));
                }
                children.push_back(std::make_shared<ProbabilityBranch>(name, BoostableNumber(20), Core::RecordText(),
                                                                       BoostableNumber(2), true, std::move(leaves),
                                                                       std::vector<std::string>{}));
            }
            else
            {
                children.push_back(std::make_shared<ProbabilityLeaf>(name, BoostableNumber(15 + i), Core::RecordText(),
                                                                     Core::RecordText("Resource"), BoostableNumber(3)));
            }
        }
        // The 3 and the false are the three picks without repeats; the nested branches pass 2 and
        // true in the same places.
        auto root =
            std::make_shared<ProbabilityBranch>("Loot", BoostableNumber(1), Core::RecordText(), BoostableNumber(3),
                                                false, std::move(children), std::vector<std::string>{});
        auto tuning = std::make_shared<Core::Data::GlobalData>();
        tuning->SetName("Global");
        Core::Data::DataFromFileResult result;
        // Only the root is registered. The children are reached through the pointers it holds, so
        // they need no entries of their own.
        result.resourceByNameByType[&ProbabilityBranch::StaticType()]["Loot"] = root;
        result.resourceByNameByType[&Core::Data::GlobalData::StaticType()]["Global"] = tuning;
        gameData->Merge(std::move(result));
        context.Set(Core::Data::Consts::BoostMap, Core::Value(std::make_shared<Core::BoostMap>()));
    }

    // The order matters: conditions and probability take raw pointers to the members above them,
    // which must be built first and destroyed last.
    std::shared_ptr<Core::Data::GameData> gameData;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> reference;
    Core::ConditionLibrary conditions;
    Core::Probability probability;
    Core::ContextContainer context;
};

void NestedDrawToObtainables(benchmark::State& state)
{
    Trees trees;
    // A fixed seed makes every run start on the same sequence of draws. The generator lives
    // outside the loop, so successive iterations move along that sequence and take different paths
    // through the tree, not one path over and over.
    Core::CoreRandom random(42);
    for (auto _ : state)
    {
        auto granted =
            trees.probability.GenerateObtainables("Loot", trees.context, *trees.gameData, nullptr, &random, 3);
        benchmark::DoNotOptimize(granted);
    }
}
BENCHMARK(NestedDrawToObtainables);

void ShownChances(benchmark::State& state)
{
    Trees trees;
    for (auto _ : state)
    {
        // Takes no random generator: the inputs are the same each time, and DoNotOptimize keeps
        // the unused result from being dropped.
        auto chances = trees.probability.GenerateChances("Loot", trees.context, nullptr);
        benchmark::DoNotOptimize(chances);
    }
}
BENCHMARK(ShownChances);

} // namespace
