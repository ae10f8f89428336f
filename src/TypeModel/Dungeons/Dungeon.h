#pragma once
/// A dungeon map as stored: a grid of tiles with their tile-type bits, the
/// links between tiles, the rooms placed on tiles, the seed, the level and the
/// name of the definition it belongs to.
///
/// Tile index = x + y × `width`; `map` and `pathMap` hold one entry per tile.
/// A tile's byte is the OR of the bits of its tile types, 0 for an empty tile.
/// A pre-made level file holds one `Dungeon`; a generated map is a
/// `ProceduralDungeon`, carried under its include. The run-time context and
/// generator of a map belong to the run and are not part of this record.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

/// The directions in which walkable links leave a tile, as bits of a byte.
/// A link to index + 1 is Right, index − 1 Left, index + width Up, index − width Down.
enum class DungeonPath : std::uint8_t
{
    None = 0,
    Up = 1,
    Right = 2,
    Down = 4,
    Left = 8,
};

constexpr DungeonPath operator|(DungeonPath a, DungeonPath b)
{
    return static_cast<DungeonPath>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr DungeonPath operator&(DungeonPath a, DungeonPath b)
{
    return static_cast<DungeonPath>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

/// A tile-type name and its bit. Its bit travels even when it is 0.
struct TileType : Core::Record
{
    QUARRIN_RECORD(TileType)

    TileType() = default;
    TileType(Core::RecordText pTypeName, std::uint8_t pValue) : typeName(std::move(pTypeName)), value(pValue) {}

    Core::RecordText typeName;
    std::uint8_t value = 0;
};

/// A room placed on a tile: the room definition's name and the room's level.
struct SavedRoomInstance : Core::Record
{
    QUARRIN_RECORD(SavedRoomInstance)

    Core::RecordText definitionName;
    /// 1 for a new room, so a room stored with level 0 reads back as level 1.
    std::int32_t level = 1;
};

/// A tile and the indexes of the tiles it connects to, as a plain value. The map's own operations answer
/// links through its path map and do not use it.
struct TileConnectionData
{
    std::int32_t index = 0;
    std::vector<std::int32_t> connections;
};

struct Dungeon : Core::Record
{
    QUARRIN_RECORD(Dungeon)

    static constexpr std::uint8_t EMPTY_TILE_MASK = 0;
    /// One tile type per bit of a tile's byte.
    static constexpr std::size_t MAX_TILE_TYPES = 8;
    /// The tile types of a generated map, with the bits 1, 2, 4 and 8.
    static constexpr std::string_view ENTRANCE_TILE_NAME = "Entrance";
    static constexpr std::string_view EXIT_TILE_NAME = "Exit";
    static constexpr std::string_view WALKWAY_TILE_NAME = "Walkway";
    static constexpr std::string_view ROOM_TILE_NAME = "Room";

    std::vector<TileType> tileTypes;
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// One byte of tile-type bits per tile.
    Core::RecordBytes map;
    std::uint8_t emptyTileMask = 0;
    std::uint8_t entranceTileMask = 0;
    std::uint8_t exitTileMask = 0;
    /// Tile index to the room placed there. An entry stored without its room holds null, which counts as no
    /// room and is written back as the key alone.
    tsl::ordered_map<std::int32_t, std::shared_ptr<SavedRoomInstance>> dungeonRoomsByIndex;
    std::uint32_t randomSeed = 0;
    /// The level of the run; 1 for a new map, so a map stored with level 0 reads back as level 1.
    std::int32_t level = 1;
    /// The `name` of the dungeon definition the map belongs to.
    Core::RecordText dungeonDefinitionName;
    /// The links leaving each tile.
    std::vector<DungeonPath> pathMap;
};

/// A generated map. `specialTileMask` is the OR of the entrance and exit bits,
/// `commonTileMask` that of every other tile type. The generator's work
/// collections are its own and not part of the map.
struct ProceduralDungeon : Dungeon
{
    QUARRIN_RECORD(ProceduralDungeon)

    std::uint8_t specialTileMask = 0;
    std::uint8_t commonTileMask = 0;
};

} // namespace Core::Data
