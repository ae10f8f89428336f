#pragma once
/// Everything a dungeon shows, loaded once when the stage is set up: the
/// dungeon's look with its base tile, walkway tiles, tiling controller, fog
/// material and transition covers, and for every tile the room marker before
/// and after the visit, the room's entry timeline and the effect its entry
/// shows.
///
/// Loading it all up front lets the walk reveal tiles within the frame that
/// reaches them. Whatever is missing is left out: a tile type without a tile
/// shows nothing, a rule without a tile draws nothing, a room without a
/// timeline runs without one, a room without an effect shows none.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Animation/Timeline.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tiles/TileMap.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "Scripts/Stages/Dungeon/DungeonTiling.h"
#include "SharedLib/Dungeons/IDungeon.h"

namespace Scripts
{

class DungeonTileAssets
{
public:
    static constexpr std::string_view BASE_TILE_KEY = "BaseTile";
    static constexpr std::string_view PATH_TILE_RULE_SET = "PathTileRules";
    static constexpr std::string_view TILING_CONTROLLER_KEY = "TilingController";
    static constexpr std::string_view FOG_KEY = "Fog";
    static constexpr std::string_view TILE_KEY = "Tile";
    static constexpr std::string_view VISITED_TILE_KEY = "VisitedTile";
    static constexpr std::string_view ENTRY_TIMELINE_KEY = "OnDungeonEnterTimeline";
    static constexpr std::string_view ENTRY_EFFECT_KEY = "OnEnterTemplate";
    static constexpr std::string_view SCENE_TRANSITION_KEY = "SceneTransition";

    /// The effect a room's entry shows, with the address it is pooled under.
    struct EntryEffect
    {
        std::string name;
        std::shared_ptr<Engine::TemplateAsset> source;
    };

    /// Loads the look of `dungeonAesthetic` and of every room of the map. What cannot be loaded is logged and
    /// left out. The loads go one after another over many frames and outlive any routine that awaits them, so
    /// they stop, cancelled, once `wanted` has expired or a wait was cancelled (a restart, the client closing):
    /// the rest would otherwise be asked of the catalog of the next session, before that catalog is ready.
    static Core::Task<std::shared_ptr<DungeonTileAssets>>
    Load(const Core::IDungeon& dungeon, std::string dungeonAesthetic, std::weak_ptr<const void> wanted);

    std::shared_ptr<EngineLib::AestheticData> look;
    std::shared_ptr<Engine::Tile> baseTile;
    std::shared_ptr<Engine::Asset> fogMaterial;
    DungeonTilePathRules pathRules;
    DungeonTilingController tiling;
    /// The transition templates of the look's selection, in its order; none when the look names no selection.
    std::optional<std::vector<Engine::Template>> transitions;

    /// The room layer's tile of a tile: the room's visited marker once visited, else its marker, else the
    /// dungeon's tile of the tile's type; null when there is none.
    std::shared_ptr<Engine::Tile> RoomLayerTile(std::int32_t index, bool visited) const;
    std::shared_ptr<Engine::TimelineAsset> EntryTimeline(std::int32_t index) const;
    /// The room's entry effect of a tile; an empty source when the room has none.
    EntryEffect EntryEffectOf(std::int32_t index) const;
    /// The tile a tiling rule draws; null when the look has none.
    std::shared_ptr<Engine::Tile> RuleTile(const std::string& key) const;

private:
    /// The loads for the tile type name and the room look name of every tile.
    static Core::Task<std::shared_ptr<DungeonTileAssets>> LoadFor(std::vector<std::string> typeNames,
                                                                  std::vector<std::string> roomLooks,
                                                                  std::string dungeonAesthetic,
                                                                  std::weak_ptr<const void> wanted);

    struct TileLook
    {
        std::shared_ptr<Engine::Tile> typeTile;
        std::shared_ptr<Engine::Tile> roomTile;
        std::shared_ptr<Engine::Tile> visitedTile;
        std::shared_ptr<Engine::TimelineAsset> timeline;
        EntryEffect effect;
    };

    std::vector<TileLook> m_tiles;
    std::map<std::string, std::shared_ptr<Engine::Tile>> m_ruleTiles;
};

} // namespace Scripts
