/*
 * Walks from a start tile one neighbour at a time, turning the tiles entered into walkways and the
 * last tile of each segment into a room or exit. Each step gathers the neighbours allowed, sorts
 * them by crowding, draws one from the front half, records the old bytes and then changes the map.
 * A step without candidates replays those records backwards and fails the whole path, not just its
 * current segment. The undo stack belongs to the object, so one drawer serves one draw at a time.
 */
#include "SharedLib/Dungeons/WalkwayPathDrawer.h"

#include <algorithm>

#include "SharedLib/Dungeons/DungeonGenerationFields.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Core
{

using Data::DungeonPath;
using DungeonFields::Bits;
using DungeonFields::RangeBound;
using DungeonFields::Required;
using DungeonFields::Truncate;

// `path` is only appended to, and the undo does not touch it: after false it still holds the tiles
// entered before the dead end.
bool WalkwayPathDrawer::Draw(ProceduralDungeonMap& map, std::int32_t startingIndex,
                             const Data::DungeonDefinition& dungeonDefinition, CoreRandom& random,
                             const BoostMap& boostmap, const RoomPath& roomsOnPath, std::vector<std::int32_t>& path,
                             std::int32_t runLevel)
{
    const bool walkwaysCrossRooms =
        Required(dungeonDefinition.walkwaysCrossRooms, dungeonDefinition, "walkwaysCrossRooms");
    if (roomsOnPath.empty())
    {
        return true;
    }
    Data::ProceduralDungeon& record = map.ProceduralRecord();
    const std::uint8_t roomMask = map.GetTileTypeFromName(Data::Dungeon::ROOM_TILE_NAME);
    const std::uint8_t walkwayMask = map.GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    const std::uint8_t exitMask = map.GetTileTypeFromName(Data::Dungeon::EXIT_TILE_NAME);
    const std::uint8_t special = record.specialTileMask;
    const std::int32_t w = record.width;
    // 64-bit, like the sums compared with it, so that `t + w` cannot overflow on a large map.
    const std::int64_t tileCount = map.TileCount();
    std::vector<std::uint8_t>& tiles = map.Tiles();
    auto& rooms = record.dungeonRoomsByIndex;
    // A successful draw leaves its entries behind; without this, a later failure would also take
    // back the earlier path.
    m_undoStack.clear();

    // Carried across segments, so the tile of one room is where the walkway to the next begins.
    // The starting tile itself is neither retyped nor added to `path`.
    std::int32_t traversalIndex = startingIndex;
    for (std::size_t segment = 0; segment < roomsOnPath.size(); ++segment)
    {
        const Data::RandomRange& distance =
            Required(dungeonDefinition.distanceBetweenRooms, dungeonDefinition, "distanceBetweenRooms");
        // The first room of a path keeps the authored maximum, unboosted and undrawn: the server does the same,
        // and a draw here would put every later draw out of step.
        const std::int32_t walkwayCount = segment == 0 ? Truncate(RangeBound(distance.max, "maximum").value)
                                                       : RandomRangeValue(distance, random, boostmap);
        // The direction of the segment's first step; both zero means that no step has been taken
        // yet. Each segment starts free to turn anywhere.
        float keepX = 0.0f;
        float keepY = 0.0f;

        // The bound is inclusive: a count of 3 lays walkways at i = 0, 1 and 2 and the room at i =
        // 3. A count of 0 puts the room right next to the previous one.
        for (std::int32_t i = 0; i <= walkwayCount; ++i)
        {
            const std::int32_t t = traversalIndex;
            const bool lastStep = i == walkwayCount;
            const auto [tx, ty] = map.ToCoordinates(t);
            std::int32_t candidates[4];
            std::int32_t count = 0;
            const auto offer = [&](std::int64_t n)
            {
                if (n < 0 || n >= tileCount)
                {
                    return;
                }
                const auto index = static_cast<std::int32_t>(n);
                // Column 0 is only entered and left vertically: this drops the wrap between a row's last tile
                // and the next row's first, and every move between columns 0 and 1 with it.
                if ((t % w == 0) != (index % w == 0))
                {
                    // With w = 5, the steps from 4 to 5 and from 6 to 5 are dropped, while 5 to 10
                    // passes.
                    return;
                }
                const std::uint8_t tile = tiles[static_cast<std::size_t>(index)];
                if ((tile & special) != 0)
                {
                    return;
                }
                // Even where walkways may cross room tiles, the last step may not end on one, as
                // it places a room or exit of its own.
                if ((tile & roomMask) != 0 && (!walkwaysCrossRooms || lastStep))
                {
                    return;
                }
                // A tile with a recorded room is refused whatever the crossing rule says, so no
                // room instance is replaced.
                if (rooms.find(index) != rooms.end())
                {
                    return;
                }
                if (keepX != 0.0f || keepY != 0.0f)
                {
                    const auto [nx, ny] = map.ToCoordinates(index);
                    // Sideways steps are allowed, backward ones are not: with a first step of (1,
                    // 0), an offset of (0, 1) gives 0 and stays, while (-1, 0) gives -1 and is
                    // dropped.
                    const float dot = keepX * (nx - tx) + keepY * (ny - ty);
                    if (dot < 0.0f)
                    {
                        return;
                    }
                }
                // Kept in the order offered (+1, -1, +w, -w), which is the starting order for the
                // sort and so affects which of several equal ratings can be drawn.
                candidates[count++] = index;
            };
            // The lower bounds are 1, not 0: tile 0 is never entered.
            if (static_cast<std::int64_t>(t) + 1 < tileCount)
            {
                offer(static_cast<std::int64_t>(t) + 1);
            }
            if (static_cast<std::int64_t>(t) - 1 >= 1)
            {
                offer(static_cast<std::int64_t>(t) - 1);
            }
            if (static_cast<std::int64_t>(t) + w < tileCount)
            {
                offer(static_cast<std::int64_t>(t) + w);
            }
            if (static_cast<std::int64_t>(t) - w >= 1)
            {
                offer(static_cast<std::int64_t>(t) - w);
            }

            if (count == 0)
            {
                Undo(map);
                return false;
            }
            // Sorts in place, least crowded first. Three or four candidates both leave indexes 0
            // and 1 to the draw, as (3 + 1) / 2 and (4 + 1) / 2 are both 2.
            OrderByCrowding(map, candidates, count);
            // The pick is among the less crowded half, rounded up; a lone candidate still costs a draw.
            const std::int32_t next = candidates[random.Range(0, (count + 1) / 2, "GeneratePath")];

            const std::vector<DungeonPath>& links = record.pathMap;
            // Both link masks must be read before `LinkTiles` changes them.
            m_undoStack.push_back(PathUndoAction{t, next, PathUndoKind::Link, Bits(links[static_cast<std::size_t>(t)]),
                                                 Bits(links[static_cast<std::size_t>(next)])});
            map.LinkTiles(t, next, false);
            if (keepX == 0.0f && keepY == 0.0f)
            {
                const auto [nx, ny] = map.ToCoordinates(next);
                keepX = nx - tx;
                keepY = ny - ty;
            }
            traversalIndex = next;
            path.push_back(next);
            // The old type is saved ahead of the `SetTile` calls below, whichever of them this
            // step reaches.
            m_undoStack.push_back(
                PathUndoAction{next, 0, PathUndoKind::Tile, tiles[static_cast<std::size_t>(next)], 0});

            if (!lastStep)
            {
                map.SetTile(next, walkwayMask);
                continue;
            }
            const Data::RoomDefinition& room = *roomsOnPath[segment];
            // An exit gets a tile but no room instance, and it does not end the path: rooms listed
            // after it are laid onward from its tile.
            if (room.type.str() == Data::Dungeon::EXIT_TILE_NAME)
            {
                map.SetTile(next, exitMask);
                continue;
            }
            map.SetTile(next, roomMask);
            auto placed = std::make_shared<Data::SavedRoomInstance>();
            placed->definitionName = room.name;
            placed->level = runLevel;
            rooms.insert_or_assign(next, std::move(placed));
        }
    }
    return true;
}

// Entries go back newest first because one tile can appear in several. A tile passed through has
// its links saved on entering and again on leaving, and only the older entry holds the mask from
// before the path.
void WalkwayPathDrawer::Undo(ProceduralDungeonMap& map)
{
    const std::uint8_t roomMask = map.GetTileTypeFromName(Data::Dungeon::ROOM_TILE_NAME);
    std::vector<std::uint8_t>& tiles = map.Tiles();
    std::vector<DungeonPath>& links = map.Record().pathMap;
    while (!m_undoStack.empty())
    {
        const PathUndoAction action = m_undoStack.back();
        m_undoStack.pop_back();
        if (action.kind == PathUndoKind::Link)
        {
            links.at(static_cast<std::size_t>(action.fromIndex)) = static_cast<DungeonPath>(action.original1);
            links.at(static_cast<std::size_t>(action.toIndex)) = static_cast<DungeonPath>(action.original2);
            continue;
        }
        tiles.at(static_cast<std::size_t>(action.fromIndex)) = action.original1;
        // A tile that already had the room type before the step keeps any room recorded for it.
        if ((action.original1 & roomMask) == 0)
        {
            map.ClearDungeonRoom(action.fromIndex);
        }
    }
}

// Sorts `candidates` by ascending rating, moving each rating along with its tile. Ratings are
// taken once, before the step changes the map.
void WalkwayPathDrawer::OrderByCrowding(ProceduralDungeonMap& map, std::int32_t* candidates, std::int32_t count)
{
    std::int32_t ratings[4];
    for (std::int32_t i = 0; i < count; ++i)
    {
        ratings[i] = map.GeneratePathEligibilityRating(0, candidates[i]);
    }
    // The exact exchanges matter, not only the sorted result: they decide the order of equal ratings, and so
    // which candidates fall in the drawn half.
    const auto compareAndSwap = [&](std::int32_t a, std::int32_t b)
    {
        if (ratings[a] > ratings[b])
        {
            std::swap(ratings[a], ratings[b]);
            std::swap(candidates[a], candidates[b]);
        }
    };
    switch (count)
    {
    case 2:
        compareAndSwap(0, 1);
        break;
    // Equal ratings can change places here: A, B, C rated 2, 2, 1 become C, B, A, so the draw is
    // between C and B, where a stable sort would leave C and A.
    case 3:
        compareAndSwap(0, 1);
        compareAndSwap(0, 2);
        compareAndSwap(1, 2);
        break;
    // Swapping neighbours only on a strictly greater rating keeps equal ratings in the order
    // offered, unlike the case of three.
    case 4:
        for (std::int32_t i = 1; i < 4; ++i)
        {
            for (std::int32_t j = i; j > 0 && ratings[j - 1] > ratings[j]; --j)
            {
                std::swap(ratings[j - 1], ratings[j]);
                std::swap(candidates[j - 1], candidates[j]);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace Core
