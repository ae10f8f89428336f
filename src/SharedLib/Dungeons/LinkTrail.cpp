/*
 * Walks from tile to tile over the map's link bits, keeping every step in a node list so that it
 * can go back to where it came from. A helper collects the neighbours that may be entered next;
 * the walk enters one of them, marks it evaluated, and steps back to the parent when none is left.
 * The map is only read, and the working state lives inside a single call.
 */
#include "SharedLib/Dungeons/LinkTrail.h"

#include <algorithm>

#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Dungeons/DungeonGenerationFields.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Core
{

using DungeonFields::Bits;

bool LinkTrail::AddToPathingNeighbours(const ProceduralDungeonMap& map, std::int32_t fromIndex, std::int32_t toIndex,
                                       const std::set<std::int32_t>& evaluated, std::vector<std::int32_t>& neighbours)
{
    const std::span<const std::uint8_t> tiles = map.map();
    // The range test must come first, because the tests after it may use toIndex to read the tile
    // bytes.
    if (toIndex < 0 || toIndex >= static_cast<std::int32_t>(tiles.size()) || evaluated.contains(toIndex) ||
        tiles[static_cast<std::size_t>(toIndex)] == Data::Dungeon::EMPTY_TILE_MASK)
    {
        return false;
    }
    const std::uint8_t direction = Bits(map.GetPathDirection(fromIndex, toIndex));
    // Only the links of the tile being left count, so a one-way link can be followed in its own
    // direction alone. Row ends are not tested here: on a map 5 wide, tile 5 is the Right
    // neighbour of tile 4, and only the missing link bit keeps the walk from entering it.
    if ((Bits(map.pathMap()[static_cast<std::size_t>(fromIndex)]) & direction) != direction)
    {
        return false;
    }
    neighbours.push_back(toIndex);
    return true;
}

bool LinkTrail::Check(const ProceduralDungeonMap& map, std::int32_t startIndex, std::int32_t endIndex)
{
    if (startIndex == endIndex)
    {
        return true;
    }
    struct Node
    {
        std::int32_t index = 0;
        // Position in the node list, not a tile index; -1 marks the start.
        std::ptrdiff_t parent = -1;
    };
    std::vector<Node> nodes{Node{startIndex, -1}};
    std::size_t current = 0;
    std::set<std::int32_t> evaluated{startIndex};
    std::vector<std::int32_t> neighbours;
    neighbours.reserve(4);
    const std::int32_t w = map.width();
    const auto repetitions = static_cast<std::int32_t>(map.map().size());
    // Each pass enters one tile or steps back one, so steps back use up the same allowance as
    // steps forward.
    for (std::int32_t repetition = 0; repetition < repetitions; ++repetition)
    {
        neighbours.clear();
        const std::int32_t from = nodes[current].index;
        // The order right, left, up, down is also the order of preference, since the first
        // neighbour found is taken unless the end tile is among them.
        AddToPathingNeighbours(map, from, Math::WrappingAdd(from, 1), evaluated, neighbours);
        AddToPathingNeighbours(map, from, Math::WrappingSub(from, 1), evaluated, neighbours);
        AddToPathingNeighbours(map, from, Math::WrappingAdd(from, w), evaluated, neighbours);
        AddToPathingNeighbours(map, from, Math::WrappingSub(from, w), evaluated, neighbours);
        if (!neighbours.empty())
        {
            const bool reachesEnd = std::find(neighbours.begin(), neighbours.end(), endIndex) != neighbours.end();
            const std::int32_t next = reachesEnd ? endIndex : neighbours.front();
            evaluated.insert(next);
            nodes.push_back(Node{next, static_cast<std::ptrdiff_t>(current)});
            current = nodes.size() - 1;
            if (next == endIndex)
            {
                return true;
            }
            continue;
        }
        evaluated.insert(from);
        // Only one trail is followed: a dead end right after the start gives up, other branches untried.
        const std::ptrdiff_t parent = nodes[current].parent;
        if (parent < 0 || nodes[static_cast<std::size_t>(parent)].index == startIndex)
        {
            return false;
        }
        current = static_cast<std::size_t>(parent);
    }
    return nodes[current].index == endIndex;
}

} // namespace Core
