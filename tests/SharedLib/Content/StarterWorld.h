#pragma once
/// The starter game as the build compiled it: every data file of the pack
/// merged into the registry, with the stock actions, conditions, rules and
/// target policies, the entity manager, the shared utilities, the probability
/// system, a reward container that takes the experience of fights, and the
/// room library. Expeditions are generated and walked here the way a player's
/// walk runs its rooms.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Combat/CombatWorld.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Rooms/RoomLibrary.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/TestPaths.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Testing
{

/// The definition files of the built pack: every ".bytes" file at its top but the texts, the language list and the
/// list of pre-made maps.
inline std::vector<std::filesystem::path> PackDataFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Testing::PackDir()))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".bytes" && name.rfind("Text_", 0) != 0 && name != "LanguageData.bytes" &&
            name != "DungeonManifest.bytes")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// The six starter dungeons, easiest first.
inline const std::vector<std::string>& StarterDungeons()
{
    static const std::vector<std::string> NAMES = {"MossyHollow", "TideCaves", "EmberBurrow",
                                                   "OldQuarry",   "ThornMaze", "GeodrakeDeep"};
    return NAMES;
}

class StarterWorld
{
public:
    static constexpr std::int32_t LEVEL = 1;

    StarterWorld()
        : entities(std::make_shared<Core::EntityManager>(
              Core::EntityManager::Services{world.game.reference, &world.systems, world.conditions.get(),
                                            world.rules.get(), nullptr, &objectives, nullptr})),
          rewards(nullptr,
                  Core::RewardContainer::Services{nullptr, world.game.reference.get(), entities.get(), nullptr}),
          probability(world.game.reference.get(), world.conditions.get())
    {
        for (const auto& file : PackDataFiles())
        {
            world.game.data->LoadFromProtoFile(file.string()).Get();
        }
        Core::Systems::GameSystems& systems = world.systems;
        systems.RegisterSystem<Core::IEntityManager>(entities, false);
        systems.RegisterSystem<Core::IRewardContainer>(Unowned<Core::IRewardContainer>(rewards), false);
        systems.RegisterSystem<Core::IObjectiveSystem>(Unowned<Core::IObjectiveSystem>(objectives), false);
        systems.RegisterSystem<Core::IProbability>(Unowned<Core::IProbability>(probability), false);
        systems.RegisterSystem<Quarrin::UtilityFunctions>(Unowned(utility), false);
        systems.RegisterSystem<Core::IRoomLibrary>(Unowned<Core::IRoomLibrary>(rooms), false);
        utility.SetCollaborators(systems);
        rooms.SetCollaborators(systems);
    }

    StarterWorld(const StarterWorld&) = delete;
    StarterWorld& operator=(const StarterWorld&) = delete;

    template <typename T>
    Core::Data::DefinitionPtr<T> Get(const std::string& name) const
    {
        return world.game.data->GetData<T>(name);
    }

    /// The map a walk of `dungeon` takes: its pre-made map when the pack holds one under its name (which keeps its
    /// own seed, as every walk of it does), else one generated from `seed`.
    std::shared_ptr<Core::DungeonMap> Map(const std::string& dungeon, std::int64_t seed)
    {
        const auto definition = Get<Core::Data::DungeonDefinition>(dungeon);
        const std::filesystem::path premade =
            std::filesystem::path(Testing::PackDir()) / "Levels" / (dungeon + ".bytes");
        if (std::filesystem::exists(premade))
        {
            std::ifstream stream(premade, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                                                  std::istreambuf_iterator<char>()};
            auto map =
                std::make_shared<Core::DungeonMap>(Core::ProtobufSerializer::Deserialize<Core::Data::Dungeon>(bytes));
            map->Init(map->randomSeed(), *definition, LEVEL, map->context());
            return map;
        }
        auto map = std::make_shared<Core::ProceduralDungeonMap>();
        Core::ContextContainer party;
        map->Generate(*definition, seed, std::make_shared<Core::BoostMap>(), party, world.systems, LEVEL);
        return map;
    }

    /// The tiles of the shortest walk from the entrance to the exit along the map's links, entrance first; none
    /// when the exit cannot be reached.
    static std::optional<std::vector<std::int32_t>> WayOut(const Core::DungeonMap& map)
    {
        using Core::Data::DungeonPath;
        const std::int32_t w = map.width();
        const std::int32_t h = map.height();
        const auto links = map.pathMap();
        std::vector<std::int32_t> entrances;
        std::vector<std::int32_t> exits;
        map.GetTiles(map.entranceTileMask(), entrances);
        map.GetTiles(map.exitTileMask(), exits);
        if (entrances.empty() || exits.empty())
        {
            return std::nullopt;
        }
        const auto has = [&](std::int32_t at, DungeonPath direction)
        {
            return (static_cast<unsigned>(links[static_cast<std::size_t>(at)]) & static_cast<unsigned>(direction)) != 0;
        };
        std::vector<std::int32_t> from(static_cast<std::size_t>(w * h), -2);
        std::queue<std::int32_t> open;
        from[static_cast<std::size_t>(entrances.front())] = -1;
        open.push(entrances.front());
        while (!open.empty())
        {
            const std::int32_t at = open.front();
            open.pop();
            if (at == exits.front())
            {
                std::vector<std::int32_t> way;
                for (std::int32_t step = at; step != -1; step = from[static_cast<std::size_t>(step)])
                {
                    way.insert(way.begin(), step);
                }
                return way;
            }
            const std::int32_t x = at % w;
            const std::int32_t y = at / w;
            // A link drawn from either end joins the two tiles.
            const struct
            {
                bool inside;
                std::int32_t to;
                DungeonPath out;
                DungeonPath back;
            } steps[] = {{x + 1 < w, at + 1, DungeonPath::Right, DungeonPath::Left},
                         {x > 0, at - 1, DungeonPath::Left, DungeonPath::Right},
                         {y + 1 < h, at + w, DungeonPath::Up, DungeonPath::Down},
                         {y > 0, at - w, DungeonPath::Down, DungeonPath::Up}};
            for (const auto& step : steps)
            {
                if (step.inside && from[static_cast<std::size_t>(step.to)] == -2 &&
                    (has(at, step.out) || has(step.to, step.back)))
                {
                    from[static_cast<std::size_t>(step.to)] = at;
                    open.push(step.to);
                }
            }
        }
        return std::nullopt;
    }

    /// Walks a fresh party of the loadout `partyLoadout` through `dungeon` for `seed` along the way out, running
    /// the fights and the springs it passes in the map's own context, as a walk does: true when the party reaches
    /// the exit with a unit standing. Treasure, satchels and shrines change no fight's odds against the party, so
    /// the walk passes them by.
    bool Expedition(const std::string& dungeon, std::int64_t seed, const std::string& partyLoadout)
    {
        const auto loadout = Get<Core::Data::EntityLoadoutDefinition>(partyLoadout);
        const Core::EntityPtr party = utility.CreateFromLoadout(*loadout, LEVEL, world.systems, nullptr, nullptr);
        struct Release
        {
            const Core::EntityPtr& party;
            ~Release() { party->ReleaseTree(); }
        } release{party};
        const auto map = Map(dungeon, seed);
        const auto way = WayOut(*map);
        if (!way.has_value())
        {
            return false;
        }
        entities->FullyRecover(*party, "ClearStatuses");
        Core::ContextContainer& walk = map->context();
        walk.Set(Core::Data::Consts::Random, Core::Value(map->SharedRandom()));
        for (const std::int32_t tile : *way)
        {
            const Core::Data::SavedRoomInstance* room = map->TryGetDungeonRoom(tile);
            if (room == nullptr)
            {
                continue;
            }
            const auto definition = Get<Core::Data::RoomDefinition>(room->definitionName.str());
            const std::string& type = definition->type.str();
            if (type != "Combat" && type != "FullyRecover")
            {
                continue;
            }
            Core::ContextHandle roomContext = walk.CreateChild();
            roomContext->Set(Core::Data::Consts::Source, Core::Value(party));
            roomContext->Set(Core::Data::Consts::Target, Core::Value(party));
            roomContext->Set(Core::Data::Consts::Level, LEVEL);
            Core::RoomExecutionParameters parameters;
            parameters.dungeonDefinitionName = dungeon;
            parameters.context = roomContext.Get();
            parameters.playerLoadout = party;
            parameters.roomDefinition = definition;
            parameters.roomLevel = LEVEL;
            const std::int32_t result = rooms.RunRoom(parameters).Get();
            if (type == "Combat" && result == 0)
            {
                return false;
            }
        }
        return true;
    }

    CombatWorld world;
    ObjectiveRecorder objectives;
    std::shared_ptr<Core::EntityManager> entities;
    Quarrin::UtilityFunctions utility;
    Core::RewardContainer rewards;
    Core::Probability probability;
    Core::RoomLibrary rooms;
};

} // namespace Testing
