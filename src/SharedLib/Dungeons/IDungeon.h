#pragma once
/// What a dungeon run, the dungeon stage and the rules see of a map: its tile
/// bytes and links, its rooms, and the seed, generator and context of the run
/// bound to it.
///
/// A tile's byte holds one bit per tile type; 0 is an empty tile. Index =
/// x + y × width, and "Up" is the row of higher y. A map is used by one thread
/// at a time.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Core
{

class IDungeon
{
public:
    virtual ~IDungeon() = default;

    virtual std::span<const std::uint8_t> map() const = 0;
    virtual std::span<const Data::DungeonPath> pathMap() const = 0;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    virtual std::uint32_t randomSeed() const = 0;
    virtual std::uint8_t emptyTileMask() const = 0;
    virtual std::uint8_t entranceTileMask() const = 0;
    virtual std::uint8_t exitTileMask() const = 0;

    /// Whether the tile carries the named type. An index outside the map is an error (std::out_of_range).
    virtual bool IsTile(std::int32_t x, std::int32_t y, std::string_view tileTypeName) const = 0;
    virtual bool IsTile(std::int32_t index, std::string_view tileTypeName) const = 0;
    /// Whether the tile shares a bit with `mask`. An index outside the map is logged and answers false.
    virtual bool IsTile(std::int32_t x, std::int32_t y, std::uint8_t mask) const = 0;
    virtual bool IsTile(std::int32_t index, std::uint8_t mask) const = 0;
    /// The name of the one tile type whose bit is the whole tile byte; none for an empty tile or a tile that
    /// carries several types.
    virtual std::optional<std::string> GetTileType(std::int32_t index) const = 0;
    virtual std::optional<std::string> GetTileType(std::int32_t x, std::int32_t y) const = 0;
    /// Replaces `collection` with every index whose tile shares a bit with `mask`, in ascending order.
    virtual void GetTiles(std::uint8_t mask, std::vector<std::int32_t>& collection) const = 0;
    /// The room placed on the tile, or null.
    virtual const Data::SavedRoomInstance* TryGetDungeonRoom(std::int32_t index) const = 0;

    virtual const std::string& dungeonDefinitionName() const = 0;
    /// The run's generator; one seeded with `randomSeed` is made on first use when none was bound.
    virtual CoreRandom& random() = 0;
    /// The run's context; an empty one is made on first use when none was bound.
    virtual ContextContainer& context() = 0;

    /// Binds the map to a run: stores the seed, the definition's name and the level, makes the map's context a
    /// child of `parentContext` and the generator from the seed (a logging one when `parentContext` holds a
    /// list under "DebugRandomLogs"), and puts the generator, the map and the level into the map's context.
    virtual void Init(std::uint32_t seed, const Data::DungeonDefinition& dungeonData, std::int32_t runLevel,
                      ContextContainer& parentContext) = 0;

    /// Right for to = from + 1, Left for from = to + 1, Up for to = from + width, Down for to = from − width,
    /// tested in that order; None otherwise. Row ends are not considered.
    virtual Data::DungeonPath GetPathDirection(std::int32_t from, std::int32_t to) const = 0;
};

} // namespace Core
