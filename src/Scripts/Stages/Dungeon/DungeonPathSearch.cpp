/*
 * Finds a walkable way between two tiles by stepping greedily towards the target and backing out
 * of dead ends. FindPath grows a list of nodes that point to their parents, while AddNeighbour
 * decides which of the four adjacent tiles may be entered next. The evaluated flags keep a pass
 * from taking the same tile repeatedly. The dungeon and the tile states are held by reference and
 * just read, so both must outlive the search.
 */
#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"

namespace Scripts
{

namespace
{
// Splits the index into column and row. With a width of 10, tile 23 is column 3, row 2; to a
// target at column 5, row 6 that gives 2 * 2 + 4 * 4 = 20. The width must not be 0, which FindPath
// ensures.
std::int64_t SquaredDistance(std::int32_t index, std::int32_t width, std::int32_t targetX, std::int32_t targetY)
{
    const std::int64_t dx = targetX - index % width;
    const std::int64_t dy = targetY - index / width;
    return dx * dx + dy * dy;
}
} // namespace

std::int32_t DungeonPathSearch::TypedTileCount() const
{
    const std::span<const std::uint8_t> tiles = m_dungeon.map();
    return static_cast<std::int32_t>(std::count_if(tiles.begin(), tiles.end(), [](std::uint8_t t) { return t != 0; }));
}

bool DungeonPathSearch::IsUnvisitedRoom(std::int32_t index) const
{
    return !m_states.Is(index, TileState::Visited) && m_dungeon.TryGetDungeonRoom(index) != nullptr;
}

bool DungeonPathSearch::AddNeighbour(std::vector<std::int32_t>& collection, std::int32_t currentIndex,
                                     std::int32_t endingIndex, std::int32_t testIndex,
                                     const std::vector<bool>& evaluated, bool includeUnvisitedRooms) const
{
    const std::span<const std::uint8_t> tiles = m_dungeon.map();
    // The target skips these tests, so a tapped tile can be reached although it is an unvisited
    // room or not traversable. It still needs a walkway link from the current tile, which is
    // tested below.
    if (testIndex != endingIndex)
    {
        if (testIndex < 0 || testIndex >= static_cast<std::int32_t>(tiles.size()) || tiles[testIndex] == 0 ||
            !m_states.Is(testIndex, TileState::Traversable) || (!includeUnvisitedRooms && IsUnvisitedRoom(testIndex)) ||
            (testIndex < static_cast<std::int32_t>(evaluated.size()) && evaluated[testIndex]))
        {
            return false;
        }
    }
    const std::span<const Core::Data::DungeonPath> links = m_dungeon.pathMap();
    if (currentIndex < 0 || currentIndex >= static_cast<std::int32_t>(links.size()))
    {
        return false;
    }
    const Core::Data::DungeonPath direction = m_dungeon.GetPathDirection(currentIndex, testIndex);
    // The link is read from the tile being left, so a link held just by the neighbour does not
    // allow the step. The None test comes first because a mask of no bits would pass the
    // comparison.
    if (direction == Core::Data::DungeonPath::None || (links[currentIndex] & direction) != direction)
    {
        return false;
    }
    collection.push_back(testIndex);
    return true;
}

bool DungeonPathSearch::FindPath(std::int32_t startIndex, std::int32_t& endIndex, std::vector<std::int32_t>& path)
{
    const std::int32_t width = std::max(1, m_dungeon.width());
    const std::int32_t targetX = endIndex % width;
    const std::int32_t targetY = endIndex / width;
    const size_t tileCount = m_dungeon.map().size();

    std::vector<Node> nodes{{startIndex, -1}};
    std::vector<bool> evaluated(tileCount, false);
    const auto evaluate = [&](std::int32_t index)
    {
        if (index >= 0 && static_cast<size_t>(index) < tileCount)
        {
            evaluated[index] = true;
        }
    };
    evaluate(startIndex);
    std::vector<std::int32_t> queue;
    queue.reserve(4);
    // Within one pass an ordinary tile is entered at most once and backed out of at most once,
    // hence two steps for each tile that has a type.
    const std::int32_t limit = 2 * TypedTileCount();
    bool includeUnvisitedRooms = false;
    std::int32_t current = 0;

    for (std::int32_t iteration = 0; iteration < limit; ++iteration)
    {
        const std::int32_t at = nodes[current].index;
        for (const std::int32_t neighbour : {at + 1, at + width, at - 1, at - width})
        {
            AddNeighbour(queue, at, endIndex, neighbour, evaluated, includeUnvisitedRooms);
        }
        if (!queue.empty())
        {
            std::int32_t best = queue.front();
            std::int64_t bestDistance = SquaredDistance(best, width, targetX, targetY);
            for (const std::int32_t candidate : queue)
            {
                const std::int64_t distance = SquaredDistance(candidate, width, targetX, targetY);
                // The strict comparison lets the earlier offer win a tie, which keeps the order
                // right, up, left, down meaningful.
                if (distance < bestDistance)
                {
                    best = candidate;
                    bestDistance = distance;
                }
            }
            queue.clear();
            evaluate(best);
            // Nodes are added but not removed. Backing out moves current to the parent, and the
            // abandoned branch drops out of the path because nothing on the final parent chain
            // points to it.
            nodes.push_back({best, current});
            current = static_cast<std::int32_t>(nodes.size()) - 1;
            if (best == endIndex)
            {
                break;
            }
        }
        else if (nodes[current].parent >= 0)
        {
            evaluate(at);
            current = nodes[current].parent;
        }
        else if (includeUnvisitedRooms)
        {
            return false;
        }
        else
        {
            // Reached at the root with nothing left to try. The flags are cleared so the second
            // pass can use the same tiles again, and the step count starts over so that it is not
            // charged for the first pass.
            std::fill(evaluated.begin(), evaluated.end(), false);
            includeUnvisitedRooms = true;
            iteration = 0;
        }
    }

    if (nodes[current].index != endIndex)
    {
        Core::Debug::LogError(Core::Format("Wasn't able to build a path between {0} and {1}, stopped at {2}",
                                           startIndex, endIndex, nodes[current].index));
        return false;
    }
    std::vector<std::int32_t> found;
    found.reserve(static_cast<size_t>(width));
    // Follows the parents back from the target and stops at the nearest node for the start. The
    // second pass clears the start's flag too, so it may cross the start again, and the loop
    // before that crossing is left out here.
    for (std::int32_t node = current; node >= 0 && nodes[node].index != startIndex; node = nodes[node].parent)
    {
        found.push_back(nodes[node].index);
    }
    std::reverse(found.begin(), found.end());
    if (includeUnvisitedRooms)
    {
        // If the tiles found are 12, 13, 23, 24 and 13 is an unvisited room, the path becomes 12,
        // 13 and endIndex becomes 13. When the room is the last tile nothing is erased.
        const auto room =
            std::find_if(found.begin(), found.end(), [this](std::int32_t i) { return IsUnvisitedRoom(i); });
        if (room != found.end())
        {
            endIndex = *room;
            found.erase(room + 1, found.end());
        }
    }
    path = std::move(found);
    return true;
}

} // namespace Scripts
