// A dungeon scroll's map is generated whenever a walk starts or is restored, on the client and on the server,
// so generation must stay cheap: the goal is 5,000 maps of 24 x 24 a second on one core.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Probability/Probability.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace
{

using namespace Core::Data;

template <typename T>
std::shared_ptr<T> Named(const std::string& name)
{
    auto definition = std::make_shared<T>();
    definition->SetName(name);
    return definition;
}

std::shared_ptr<ProbabilityBranch> Tree(const std::string& name, const std::string& leafType,
                                        const std::vector<std::string>& leaves, double count)
{
    std::vector<DefinitionPtr<ProbabilityTreeData>> children;
    for (const std::string& leaf : leaves)
    {
        children.push_back(std::make_shared<ProbabilityLeaf>(leaf, BoostableNumber(1), Core::RecordText(""),
                                                             Core::RecordText(leafType), std::nullopt));
    }
    return std::make_shared<ProbabilityBranch>(name, std::nullopt, Core::RecordText(""), BoostableNumber(count), false,
                                               std::move(children), std::vector<std::string>{});
}

RandomRange Range(double min, double max)
{
    RandomRange range;
    range.min = BoostableNumber(min);
    range.max = BoostableNumber(max);
    return range;
}

/// Three room paths of three to five rooms each, the first ending in the exit, on a 24 x 24 grid.
struct Expedition
{
    Expedition()
        : gameData(std::make_shared<GameData>(nullptr, std::vector<std::string>{})), reference(gameData),
          probability(std::make_shared<Core::Probability>(&reference))
    {
        auto tuning = Named<GlobalData>("Tuning");
        tuning->orderedNames["Main"] = {"Opening", "Middle", "Ending"};
        tuning->orderedNames["Side"] = {"Opening", "Middle"};
        std::vector<std::shared_ptr<NamedResource>> definitions = {
            tuning,
            Tree("Paths", "OrderedNames", {"Main", "Side", "Side"}, 3),
            Tree("Opening", "Room", {"Fight", "Chest", "Rest"}, 2),
            Tree("Middle", "Room", {"Fight", "Chest", "Rest", "Shrine"}, 2),
            Tree("Ending", "Room", {"Stairs"}, 1),
        };
        for (const char* name : {"Fight", "Chest", "Rest", "Shrine", "Stairs"})
        {
            auto room = Named<RoomDefinition>(name);
            room->type = Core::RecordText(std::string(name) == "Stairs" ? "Exit" : "Combat");
            definitions.push_back(room);
        }
        DataFromFileResult result;
        for (const auto& definition : definitions)
        {
            result.resourceByNameByType[&definition->Type()][definition->name.str()] = definition;
            result.resourceByIdByType[&definition->Type()][definition->id] = definition;
        }
        gameData->Merge(std::move(result));
        systems.RegisterSystem<IGameData>(gameData, false);
        systems.RegisterSystem<Core::IProbability>(probability, false);
        // The room paths are drawn through the shared utilities, as a walk's generation draws them.
        systems.RegisterSystem<Core::DataRef<IGameData>>(
            std::shared_ptr<Core::DataRef<IGameData>>(std::shared_ptr<void>(), &reference), false);
        systems.RegisterSystem<Quarrin::UtilityFunctions>(utility, false);
        utility->SetCollaborators(systems);

        dungeon = Named<DungeonDefinition>("Caverns");
        dungeon->width = BoostableNumber(24);
        dungeon->height = BoostableNumber(24);
        dungeon->generateRoomPathsTree = Core::RecordText("Paths");
        dungeon->distanceBetweenRooms = Range(2, 5);
        dungeon->newStartDistance = Range(1, 3);
        dungeon->newStartNumber = Range(0, 2);
        dungeon->newStartBuffer = Range(0, 3);
        dungeon->newStartOrigin = DungeonDefinition::NewStartOrigin::Random;
        dungeon->walkwaysCrossRooms = false;
    }

    Core::Systems::GameSystems systems;
    std::shared_ptr<GameData> gameData;
    Core::DataRef<IGameData> reference;
    std::shared_ptr<Core::Probability> probability;
    std::shared_ptr<Quarrin::UtilityFunctions> utility = std::make_shared<Quarrin::UtilityFunctions>();
    std::shared_ptr<DungeonDefinition> dungeon;
    std::shared_ptr<Core::BoostMap> boosts = std::make_shared<Core::BoostMap>();
    Core::ContextContainer party;
};

void BM_Generate24x24(benchmark::State& state)
{
    Expedition expedition;
    std::int64_t seed = 1;
    for (auto _ : state)
    {
        Core::ProceduralDungeonMap map;
        const Core::DungeonGenerationReport report =
            map.Generate(*expedition.dungeon, seed++, expedition.boosts, expedition.party, expedition.systems, 4);
        benchmark::DoNotOptimize(report.pathCreationAttempts);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Generate24x24);

} // namespace
