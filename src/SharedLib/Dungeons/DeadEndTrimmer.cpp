#include "SharedLib/Dungeons/DeadEndTrimmer.h"

#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Core
{

using Data::DungeonPath;

namespace
{

bool IsSingleDirection(DungeonPath links)
{
    return links == DungeonPath::Up || links == DungeonPath::Right || links == DungeonPath::Down ||
           links == DungeonPath::Left;
}

} // namespace

void DeadEndTrimmer::Trim(ProceduralDungeonMap& map)
{
    const Data::ProceduralDungeon& record = map.ProceduralRecord();
    const std::uint8_t walkwayMask = map.GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    std::vector<std::uint8_t>& tiles = map.Tiles();
    const std::int32_t w = record.width;
    const auto count = static_cast<std::int32_t>(tiles.size());
    // One sweep, each tile judged by its links as the sweep finds them: a walkway that becomes a dead end only
    // because a later tile was trimmed stays, as it does on the server.
    for (std::int32_t t = 0; t < count; ++t)
    {
        const std::uint8_t tile = tiles[static_cast<std::size_t>(t)];
        const DungeonPath links = record.pathMap[static_cast<std::size_t>(t)];
        if (tile == Data::Dungeon::EMPTY_TILE_MASK || (tile & walkwayMask) == 0 || !IsSingleDirection(links))
        {
            continue;
        }
        std::int32_t neighbour = t;
        switch (links)
        {
        case DungeonPath::Up:
            neighbour = Math::WrappingAdd(t, w);
            break;
        case DungeonPath::Right:
            neighbour = Math::WrappingAdd(t, 1);
            break;
        case DungeonPath::Down:
            neighbour = Math::WrappingSub(t, w);
            break;
        default:
            neighbour = Math::WrappingSub(t, 1);
            break;
        }
        map.UnlinkTiles(t, neighbour);
        tiles[static_cast<std::size_t>(t)] = record.emptyTileMask;
    }
}

} // namespace Core
