#pragma once
/// The tile maps of the dungeon stage and the data that fills them: the
/// walkway tile for each combination of links, the layer generators that
/// mark custom bits, and the tiling rules that draw a tile wherever a tile's
/// state matches.
///
/// A dungeon's look names its path rules and tiling controller as text assets
/// (one entry a line, fields separated by tabs):
///
///     path rules:   NAME  LINKS  TILE-ADDRESS        LINKS = 1 up + 2 right + 4 down + 8 left
///     controller:   layer STATE-NAME  expansion ORIGINS RADIUS  BLOCKED-BY  CUSTOM-BLOCKER  ENABLED
///                   layer STATE-NAME  texture CUTOFF CHANNELS FLAGS OFFSET-X,OFFSET-Y  BLOCKED-BY  CUSTOM-BLOCKER
///                         ENABLED
///                   pattern STATE-NAME  PICTURE  ROW
///                   rule  KEY  TILEMAP-ID  STATES  CUSTOM-NAME  Included|Excluded|Equals  static|dynamic
///
/// where BLOCKED-BY and STATES are TileState names joined by "|", and "-" stands for an empty text. A texture
/// layer's CHANNELS are letters of "RGB", its FLAGS "randomize" (a coin flip per mark) and "randomChannel" joined
/// by "|". Its pictures follow it as pattern lines, each one row of picture number PICTURE (0, 1 ... in turn),
/// top row first, one character a pixel: "." nothing, "r", "g" or "b" that channel at full, "w" all three.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Handle.h"
#include "Engine/Tiles/TileMap.h"
#include "Scripts/Stages/Dungeon/DungeonLayers.h"
#include "Scripts/Stages/Dungeon/TileState.h"
#include "TypeModel/Dungeons/Dungeon.h"

namespace Scripts
{

/// One tile map of the stage with the tiles it is about to show, written in one change by `Apply`.
class TilemapSet
{
public:
    TilemapSet() = default;
    TilemapSet(std::string id, Engine::Handle<Engine::TileMap> map) : m_id(std::move(id)), m_map(map) {}

    /// Places the map at `positionOffset` and makes width × height empty entries.
    void Setup(std::int32_t width, std::int32_t height, const glm::vec3& positionOffset);
    void Clear();
    void FloodFill(const std::shared_ptr<Engine::Tile>& tile);
    void Set(std::int32_t index, std::shared_ptr<Engine::Tile> tile);
    void Apply();
    bool IsTilePopulated(glm::ivec2 cell) const;

    const std::string& id() const { return m_id; }
    Engine::TileMap* map() const { return m_map.Get(); }
    const std::vector<glm::ivec2>& positions() const { return m_positions; }
    const std::vector<std::shared_ptr<Engine::Tile>>& tiles() const { return m_tiles; }

private:
    std::string m_id;
    Engine::Handle<Engine::TileMap> m_map;
    std::vector<glm::ivec2> m_positions;
    std::vector<std::shared_ptr<Engine::Tile>> m_tiles;
};

/// The set of `sets` named `id`, or null.
TilemapSet* FindTilemapSet(std::vector<TilemapSet>& sets, std::string_view id);

class DungeonTilePathRules
{
public:
    struct TileData
    {
        std::string name;
        Core::Data::DungeonPath path = Core::Data::DungeonPath::None;
        std::string tileAddress;
        std::shared_ptr<Engine::Tile> tile;
    };

    /// The tile of the first entry for exactly these links, or null.
    std::shared_ptr<Engine::Tile> GetTile(Core::Data::DungeonPath path) const;
    std::vector<TileData>& GetTileData() { return m_tileData; }
    void SetTileData(std::vector<TileData> data) { m_tileData = std::move(data); }

    /// Reads the text form; a malformed line is an error naming it (std::invalid_argument).
    static DungeonTilePathRules Parse(std::string_view text);

private:
    std::vector<TileData> m_tileData;
};

class DungeonTilingController
{
public:
    enum class MaskType
    {
        Included = 0,
        Excluded = 1,
        Equals = 2,
    };

    struct Layer
    {
        std::string tileStateName;
        std::shared_ptr<DungeonLayer> pattern;
        TileState blockedBy = TileState::Nothing;
        std::string customTileStateName;
        bool enabled = true;
    };

    struct TilingRules
    {
        std::string tileAestheticKey;
        std::string tileMapId;
        TileState tilesWithState = TileState::Nothing;
        std::string customTileStateName;
        MaskType maskComparison = MaskType::Included;
        bool isStatic = false;

        /// The look's key of the rule's tile: its own, else the name of its state.
        std::string Key() const;
    };

    /// The bit of the first generator layer with that state name: 128 << its position (modulo 32); else 0.
    std::int32_t GetCustomTileStateMask(std::string_view tileStateLayerName) const;
    /// The rule's mask, with a custom state standing for its named layer's bit.
    std::int32_t MaskOf(const TilingRules& rule) const;
    static bool Matches(MaskType comparison, std::int32_t mask, std::int32_t state);

    std::vector<Layer>& LayerGenerators() { return m_dungeonLayerGenerators; }
    const std::vector<Layer>& LayerGenerators() const { return m_dungeonLayerGenerators; }
    std::vector<TilingRules>& TilingRulesArray() { return m_tilingRules; }
    const std::vector<TilingRules>& TilingRulesArray() const { return m_tilingRules; }

    static DungeonTilingController Parse(std::string_view text);

private:
    std::vector<Layer> m_dungeonLayerGenerators;
    std::vector<TilingRules> m_tilingRules;
};

} // namespace Scripts
