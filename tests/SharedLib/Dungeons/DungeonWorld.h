#pragma once
// Game data for dungeon generation: rooms, ordered name lists and a few dungeon definitions, with probability
// trees that answer fixed results, registered in a systems container of the test's own.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Statuses/StatusTestData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Testing
{

/// Trees that give the same leaves every time and draw nothing. A tree it does not know is logged as the
/// probability system logs it.
class FixedTrees : public Core::Object, public Core::IProbability
{
public:
    Core::Data::ProbabilityChanceResult GenerateChances(std::string_view, Core::ContextContainer&,
                                                        const Core::BoostMap*) override
    {
        throw std::logic_error("not drawn by dungeon generation");
    }
    std::vector<std::shared_ptr<Core::Data::Obtainable>> GenerateObtainables(std::string_view, Core::ContextContainer&,
                                                                             const Core::Data::IGameData&, ResultList*,
                                                                             Core::CoreRandom*, std::int32_t) override
    {
        throw std::logic_error("not drawn by dungeon generation");
    }
    ResultList Generate(std::string_view treeName, Core::ContextContainer&, ResultList* results,
                        Core::CoreRandom*) override
    {
        ResultList list = results != nullptr ? *results : ResultList{};
        const auto tree = trees.find(std::string(treeName));
        if (tree == trees.end())
        {
            Core::Debug::LogError("ProbabilityTree asked to generate results for a tree that doesn't exist: [" +
                                  std::string(treeName) + "]");
            return list;
        }
        list.insert(list.end(), tree->second.begin(), tree->second.end());
        return list;
    }

    /// Leaves of the type "Room" naming each room.
    void Rooms(const std::string& tree, const std::vector<std::string>& rooms)
    {
        for (const std::string& room : rooms)
        {
            trees[tree].emplace_back("Room", room, std::nullopt);
        }
    }
    void OrderedNames(const std::string& tree, const std::vector<std::string>& lists)
    {
        for (const std::string& list : lists)
        {
            trees[tree].emplace_back("OrderedNames", list, std::nullopt);
        }
    }

    std::map<std::string, ResultList> trees;
};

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
/// "Paths" gives Main and then Side; tests fill the others.
class DungeonWorld
{
public:
    explicit DungeonWorld(std::vector<std::shared_ptr<Core::Data::NamedResource>> more = {})
        : data(Definitions(std::move(more))), trees(std::make_shared<FixedTrees>())
    {
        data.systems->RegisterSystem<Core::IProbability>(trees, false);
        trees->OrderedNames("Paths", {"Main", "Side"});
        trees->Rooms("Opening", {"Fight", "Chest"});
        trees->Rooms("Ending", {"Rest", "Stairs"});
        trees->Rooms("Detour", {"Chest", "Fight"});
    }

    /// Makes the tree "Paths" give the ordered name lists `lists`.
    void Paths(const std::vector<std::string>& lists)
    {
        trees->trees.erase("Paths");
        trees->OrderedNames("Paths", lists);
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
    std::shared_ptr<FixedTrees> trees;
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
        more.push_back(tuning);
        more.push_back(Room("Fight", "Combat"));
        more.push_back(Room("Chest", "Treasure"));
        more.push_back(Room("Rest", "Recovery"));
        more.push_back(Room("Stairs", "Exit"));
        return more;
    }
};

} // namespace Testing
