#pragma once
/// Lays one room path as a chain of walkway tiles from a start, each chain ending in a room or the exit.
///
/// Every change a step makes is pushed on the undo stack before it is made, so a path that finds no way on
/// is taken back byte for byte while its draws stay made, as they do on the server.

#include <cstdint>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Dungeons/RoomPaths.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Core
{

class ProceduralDungeonMap;

/// Which part of a step an undo entry takes back.
enum class PathUndoKind : std::uint8_t
{
    /// The link masks of `fromIndex` and `toIndex` go back to `original1` and `original2`.
    Link,
    /// The tile `fromIndex` goes back to the type `original1`, losing a room it did not have before.
    Tile,
};

/// One change of a path step, undone when the path finds no way on. Each entry keeps only the bytes it
/// replaced, so a failed path costs no copy of the map.
struct PathUndoAction
{
    std::int32_t fromIndex = 0;
    std::int32_t toIndex = 0;
    PathUndoKind kind = PathUndoKind::Link;
    std::uint8_t original1 = 0;
    std::uint8_t original2 = 0;
};

class WalkwayPathDrawer
{
public:
    /// Lays `roomsOnPath` on `map` from `startingIndex`, appending every tile entered to `path`. False, with
    /// every tile, room and link of the path restored, when a step finds no way on.
    bool Draw(ProceduralDungeonMap& map, std::int32_t startingIndex, const Data::DungeonDefinition& dungeonDefinition,
              CoreRandom& random, const BoostMap& boostmap, const RoomPath& roomsOnPath,
              std::vector<std::int32_t>& path, std::int32_t runLevel);

private:
    void Undo(ProceduralDungeonMap& map);
    static void OrderByCrowding(ProceduralDungeonMap& map, std::int32_t* candidates, std::int32_t count);

    std::vector<PathUndoAction> m_undoStack;
};

} // namespace Core
