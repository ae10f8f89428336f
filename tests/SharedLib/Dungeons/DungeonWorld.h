#pragma once
// Game data for dungeon generation: rooms, ordered name lists, probability trees and dungeon definitions, with
// the probability system, registered in a systems container of the test's own.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Statuses/StatusTestData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Testing
{

/// A tree whose leaves all weigh 0: it gives every leaf once, in order, and draws nothing.
inline std::shared_ptr<Core::Data::ProbabilityBranch> FixedTree(std::string name, const std::string& leafType,
                                                                const std::vector<std::string>& leaves)
{
    std::vector<Core::Data::DefinitionPtr<Core::Data::ProbabilityTreeData>> children;
    for (const std::string& leaf : leaves)
    {
        children.push_back(std::make_shared<Core::Data::ProbabilityLeaf>(
            leaf, Core::Data::BoostableNumber(0), Core::RecordText(""), Core::RecordText(leafType), std::nullopt));
    }
    const auto count = static_cast<double>(leaves.size());
    return std::make_shared<Core::Data::ProbabilityBranch>(std::move(name), std::nullopt, Core::RecordText(""),
                                                           Core::Data::BoostableNumber(count), false,
                                                           std::move(children), std::vector<std::string>{});
}

/// A tree that draws `count` of its leaves, each of weight 1, without drawing one twice.
inline std::shared_ptr<Core::Data::ProbabilityBranch> DrawnTree(std::string name, const std::string& leafType,
                                                                const std::vector<std::string>& leaves, double count)
{
    auto tree = FixedTree(std::move(name), leafType, leaves);
    for (auto& child : tree->children)
    {
        auto weighted =
            std::make_shared<Core::Data::ProbabilityLeaf>(static_cast<const Core::Data::ProbabilityLeaf&>(*child));
        weighted->Weight = Core::Data::BoostableNumber(1);
        child = std::move(weighted);
    }
    tree->Count = Core::Data::BoostableNumber(count);
    return tree;
}

inline Core::Data::RandomRange Range(double min, double max)
{
    Core::Data::RandomRange range;
    range.min = Core::Data::BoostableNumber(min);
    range.max = Core::Data::BoostableNumber(max);
    return range;
}

/// A definition with every generation field set: walkways of 2 to 4 tiles, new starts from the end of the path
/// after a buffer of 0 to 2 tiles, room paths from the tree "Paths".
inline std::shared_ptr<Core::Data::DungeonDefinition> Dungeon(std::string name, double width, double height)
{
    auto dungeon = MemoryGameData::Named<Core::Data::DungeonDefinition>(std::move(name));
    dungeon->width = Core::Data::BoostableNumber(width);
    dungeon->height = Core::Data::BoostableNumber(height);
    dungeon->generateRoomPathsTree = Core::RecordText("Paths");
    dungeon->distanceBetweenRooms = Range(2, 4);
    dungeon->newStartDistance = Range(1, 3);
    dungeon->newStartNumber = Range(1, 1);
    dungeon->newStartBuffer = Range(0, 2);
    dungeon->newStartOrigin = Core::Data::DungeonDefinition::NewStartOrigin::End;
    dungeon->walkwaysCrossRooms = false;
    return dungeon;
}

/// A boost map with one flat boost.
inline std::shared_ptr<Core::BoostMap> FlatBoost(std::string_view boostName, std::int64_t amount)
{
    auto boosts = std::make_shared<Core::BoostMap>();
    Core::BoostParts parts;
    parts.boostId = Core::GetID(boostName);
    parts.additive = amount;
    boosts->Add(parts);
    return boosts;
}

inline std::shared_ptr<Core::Data::RoomDefinition> Room(std::string name, std::string type)
{
    auto room = MemoryGameData::Named<Core::Data::RoomDefinition>(std::move(name));
    room->type = Core::RecordText(std::move(type));
    return room;
}

/// The rooms "Fight", "Chest", "Rest" and the exit "Stairs", and the ordered name lists "Main" (trees
/// "Opening" and "Ending"), "Side" (tree "Detour"), "Single" (tree "Lone") and "Double" (tree "Pair"). The tree
/// "Paths" gives Main and then Side; "Opening" draws two of Fight, Chest and Rest, "Ending" gives Rest and
/// Stairs, "Detour" gives Chest and Fight. Definitions given to the world come after these and win.
class DungeonWorld
{
public:
    explicit DungeonWorld(std::vector<std::shared_ptr<Core::Data::NamedResource>> more = {})
        : data(Definitions(std::move(more))), gameDataRef(data.gameData),
          probability(std::make_shared<Core::Probability>(&gameDataRef))
    {
        data.systems->RegisterSystem<Core::IProbability>(probability, false);
        // The room paths are drawn through the shared utilities, as a walk's generation draws them.
        data.systems->RegisterSystem<Core::DataRef<Core::Data::IGameData>>(
            std::shared_ptr<Core::DataRef<Core::Data::IGameData>>(std::shared_ptr<void>(), &gameDataRef), false);
        data.systems->RegisterSystem<Quarrin::UtilityFunctions>(utility, false);
        utility->SetCollaborators(*data.systems);
    }

    /// A map generated from `definition` with `seed`, at level 3, with an empty boost map unless one is given.
    std::shared_ptr<Core::ProceduralDungeonMap> Generate(const Core::Data::DungeonDefinition& definition,
                                                         std::int64_t seed,
                                                         std::shared_ptr<Core::BoostMap> boosts = nullptr)
    {
        auto map = std::make_shared<Core::ProceduralDungeonMap>();
        lastReport = map->Generate(definition, seed, boosts != nullptr ? boosts : std::make_shared<Core::BoostMap>(),
                                   party, *data.systems, 3);
        return map;
    }

    MemoryGameData data;
    Core::DataRef<Core::Data::IGameData> gameDataRef;
    std::shared_ptr<Core::Probability> probability;
    std::shared_ptr<Quarrin::UtilityFunctions> utility = std::make_shared<Quarrin::UtilityFunctions>();
    Core::ContextContainer party;
    Core::DungeonGenerationReport lastReport;

private:
    static std::vector<std::shared_ptr<Core::Data::NamedResource>>
    Definitions(std::vector<std::shared_ptr<Core::Data::NamedResource>> more)
    {
        auto tuning = MemoryGameData::Named<Core::Data::GlobalData>("Tuning");
        tuning->orderedNames["Main"] = {"Opening", "Ending"};
        tuning->orderedNames["Side"] = {"Detour"};
        tuning->orderedNames["Single"] = {"Lone"};
        tuning->orderedNames["Double"] = {"Pair"};
        std::vector<std::shared_ptr<Core::Data::NamedResource>> all = {
            tuning,
            Room("Fight", "Combat"),
            Room("Chest", "Treasure"),
            Room("Rest", "Recovery"),
            Room("Stairs", "Exit"),
            FixedTree("Paths", "OrderedNames", {"Main", "Side"}),
            DrawnTree("Opening", "Room", {"Fight", "Chest", "Rest"}, 2),
            FixedTree("Ending", "Room", {"Rest", "Stairs"}),
            FixedTree("Detour", "Room", {"Chest", "Fight"}),
        };
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

} // namespace Testing
