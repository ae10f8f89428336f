#pragma once
/// The way the player's marker walks from its tile to a tapped one: a greedy,
/// depth-first search with backtracking, not a shortest path.
///
/// From the current tile the neighbours are offered right, up, left, down; the
/// one nearest the target (squared tile distance) is taken, the earlier offer
/// winning a tie. A dead end steps back to its parent. A first pass never
/// crosses a room the player has not visited; when it runs dry a second pass
/// may, and the walk is then cut at the first such room. Neighbours follow the
/// index arithmetic (a row's end touches the next row's start), and only the
/// walkway links of the map decide whether a step is allowed. These rules are
/// what players have learnt to expect of a tap, so they are kept as they are.

#include <cstdint>
#include <vector>

#include "Scripts/Stages/Dungeon/DungeonTileStates.h"
#include "SharedLib/Dungeons/IDungeon.h"

namespace Scripts
{

class DungeonPathSearch
{
public:
    DungeonPathSearch(const Core::IDungeon& dungeon, const DungeonTileStates& states)
        : m_dungeon(dungeon), m_states(states)
    {
    }

    /// On success `path` holds the tiles to walk in order (the start left out, the end included) and `endIndex`
    /// may have moved to the first unvisited room of a second-pass path. On failure both are left as they were;
    /// running out of steps is logged, exhausting both passes is not.
    bool FindPath(std::int32_t startIndex, std::int32_t& endIndex, std::vector<std::int32_t>& path);

private:
    struct Node
    {
        std::int32_t index;
        /// Position of the parent in the node list; -1 for the root.
        std::int32_t parent;
    };

    bool AddNeighbour(std::vector<std::int32_t>& collection, std::int32_t currentIndex, std::int32_t endingIndex,
                      std::int32_t testIndex, const std::vector<bool>& evaluated, bool includeUnvisitedRooms) const;
    bool IsUnvisitedRoom(std::int32_t index) const;
    std::int32_t TypedTileCount() const;

    const Core::IDungeon& m_dungeon;
    const DungeonTileStates& m_states;
};

} // namespace Scripts
