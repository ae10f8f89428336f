#pragma once
/// A dungeon map that builds itself from a dungeon definition and a seed.
///
/// The server rebuilds the same map from the scroll it is told about, so
/// generation is a pure function of the definition, the seed, the boost
/// values and the game data: every draw below happens in its stated order
/// with its stated bounds, and every ordering and tie-break is part of the
/// result. After generation the map's generator goes on driving the run, so
/// even a draw whose value is thrown away must stay.
///
/// The map is a rectangle of tiles with an entrance; the room paths drawn
/// from the definition's probability tree are laid one after another as
/// chains of walkway tiles, each ending in a room (or in the exit); walkway
/// dead ends are trimmed once at the end. One instance serves one thread: its
/// work collections are its own and reused by every call.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "SharedLib/Dungeons/DungeonMapEditor.h"
#include "SharedLib/Dungeons/PathStartLists.h"
#include "SharedLib/Dungeons/RoomPaths.h"
#include "SharedLib/Dungeons/WalkwayPathDrawer.h"
#include "TypeModel/Definitions/RandomRange.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core
{

/// What one generation did. Only the time depends on the machine.
struct DungeonGenerationReport
{
    /// Wall-clock milliseconds spent generating; informational.
    double totalGenerationTimeInMs = 0.0;
    /// Room paths drawn from the probability tree.
    std::int32_t pathCount = 0;
    /// Passes of the path loop, failed ones included.
    std::int32_t pathCreationAttempts = 0;
    /// Rooms over all room paths drawn, placed or not.
    std::int32_t roomCount = 0;
    std::string definition;
    /// The seed exactly as given.
    std::int64_t randomSeed = 0;
};

/// One whole number drawn from a range: both bounds boosted and truncated toward zero, both included. A
/// maximum below the minimum fails the draw, as an empty range does.
std::int32_t RandomRangeValue(const Data::RandomRange& range, CoreRandom& random, const BoostMap& boostMap);

class ProceduralDungeonMap : public DungeonMap
{
public:
    static constexpr std::string_view DEBUG_FILTER = "ProceduralDungeon";
    /// Failed tries of one room path in a row before generation gives up the remaining paths.
    static constexpr std::int32_t MAX_CONSECUTIVE_FAILURES = 13;

    /// Which part of a step an undo entry takes back.
    using UndoKind = PathUndoKind;
    /// One change of a path step, undone when the path finds no way on.
    using UndoAction = PathUndoAction;

    ProceduralDungeonMap();

    Data::ProceduralDungeon& ProceduralRecord();
    const Data::ProceduralDungeon& ProceduralRecord() const;
    std::uint8_t specialTileMask() const { return ProceduralRecord().specialTileMask; }
    std::uint8_t commonTileMask() const { return ProceduralRecord().commonTileMask; }
    void SetSpecialTileMask(std::uint8_t mask) { ProceduralRecord().specialTileMask = mask; }
    void SetCommonTileMask(std::uint8_t mask) { ProceduralRecord().commonTileMask = mask; }

    /// Builds the whole map. The room paths come from the probability system and the game data that
    /// `gameSystems` holds. Fails (throws) for a null boost map, a grid narrower than 1 or lower than 2 after
    /// boosting, a definition missing a generation field when it is first read, or a reversed range.
    DungeonGenerationReport Generate(const Data::DungeonDefinition& dungeonDefinition, std::int64_t seed,
                                     const std::shared_ptr<BoostMap>& boostMap, ContextContainer& parentContext,
                                     const Systems::IGameSystems& gameSystems, std::int32_t runLevel);
    /// The same with the room paths drawn by `drawRoomPaths` from the map's generator and context.
    DungeonGenerationReport Generate(const Data::DungeonDefinition& dungeonDefinition, std::int64_t seed,
                                     const std::shared_ptr<BoostMap>& boostMap, ContextContainer& parentContext,
                                     const RoomPathSource& drawRoomPaths, std::int32_t runLevel);
    /// Lays one room path from `startingIndex`, appending every tile entered to `path`. False, with every
    /// tile, room and link of the path restored, when a step finds no way on; its draws stay made.
    bool GeneratePath(std::int32_t startingIndex, const Data::DungeonDefinition& dungeonDefinition, CoreRandom& random,
                      const BoostMap& boostmap, const RoomPath& roomsOnPath, std::vector<std::int32_t>& path,
                      std::int32_t runLevel);

    /// How crowded the tile `toIndex` is: 3 for each orthogonal neighbour with a room, 1 for each with a
    /// walkway. `fromIndex` is not read.
    std::int32_t GeneratePathEligibilityRating(std::int32_t fromIndex, std::int32_t toIndex);
    /// The tile and the tiles within `radius` orthogonal steps inside the grid, nearest first. The list is
    /// the instance's own and valid until the next call.
    const std::vector<std::int32_t>& GetTilesAround(std::int32_t index, std::int32_t radius);
    const std::vector<std::int32_t>& GetTilesAround(std::int32_t x, std::int32_t y, std::int32_t radius);

    void LinkTiles(std::int32_t from, std::int32_t to, bool oneWay);
    void UnlinkTiles(std::int32_t from, std::int32_t to);
    /// Sets the bits of `mask` in the tile's links, unless one of them is set already.
    void AppendDungeonPath(std::int32_t index, Data::DungeonPath mask);
    void SetTile(std::int32_t index, std::uint8_t data);
    std::uint8_t GetTileMask(std::int32_t index) const;
    /// Empties every tile, link and room.
    void Clear();
    /// Replaces the tile types with one per name, with the bits 1, 2, 4 … in list order.
    void InputTileTypes(const std::vector<std::string>& tileTypeNames);

    // The map-editing toolkit; generation uses none of it.

    /// Exchanges two tiles' types and rooms; links stay.
    void SwapTiles(std::int32_t index1, std::int32_t index2);
    /// Swaps `i` onto the empty `targetIndex` unless either was swapped since the last SetRandomTiles, and
    /// remembers both. Always false.
    bool TrySwapTiles(std::int32_t i, std::int32_t targetIndex);
    /// Sets `data` on up to `tileCount` distinct empty tiles, with at most one draw per tile of the grid.
    void SetRandomTiles(CoreRandom& random, std::int32_t tileCount, std::uint8_t data);
    /// Every index whose tile shares a bit with `m`, in the instance's own set.
    const std::set<std::int32_t>& GetTiles(std::uint8_t m);
    using DungeonMap::GetTiles;
    /// Places a room of `definition` at the map's level times `levelModifier` (single precision), at least 1.
    void SetDungeonRoom(std::int32_t index, const Data::RoomDefinition& definition, float levelModifier);
    void ClearDungeonRoom(std::int32_t index);
    /// Whether links lead from `startIndex` to `endIndex` along a single depth-first trail.
    bool PathCheck(std::int32_t startIndex, std::int32_t endIndex);

private:
    // The collaborators reach the tile bytes the base class keeps to its own family.
    friend class WalkwayPathDrawer;
    friend class DeadEndTrimmer;
    friend class DungeonMapEditor;

    void LogTooManyAttempts(const Data::DungeonDefinition& dungeonDefinition, std::int64_t seed,
                            const BoostMap& boostMap) const;

    std::vector<std::int32_t> m_auxiliaryClosed;
    std::deque<std::int32_t> m_auxiliaryOpen;
    WalkwayPathDrawer m_pathDrawer;
    PathStartLists m_starts;
    DungeonMapEditor m_editor;
};

} // namespace Core
