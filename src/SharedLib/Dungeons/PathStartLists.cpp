/*
 * Keeps the candidate tiles in two vectors and notes each tile's membership in a byte list, so
 * telling whether a tile is already listed needs no search. Reset has to run first, because it
 * sizes that byte list; after it, Take hands out a start and ChooseNewStarts refills the lists
 * from a path that was laid. Every push or erase is paired with a write of the tile's byte, and
 * the two must stay in step.
 */
#include "SharedLib/Dungeons/PathStartLists.h"

#include "SharedLib/Dungeons/DungeonGenerationFields.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Core
{

using DungeonFields::Required;

namespace
{

constexpr std::uint8_t IN_NO_LIST = 0;
constexpr std::uint8_t IN_START_LIST = 1;
constexpr std::uint8_t IN_FALLBACK_LIST = 2;

} // namespace

// The entrance must be below tileCount, as the byte list is indexed unchecked.
void PathStartLists::Reset(std::int64_t tileCount, std::int32_t entrance)
{
    m_startList.clear();
    m_startList.reserve(16);
    m_fallbackList.clear();
    m_listOfTile.assign(static_cast<std::size_t>(tileCount), IN_NO_LIST);
    m_startList.push_back(entrance);
    m_listOfTile[static_cast<std::size_t>(entrance)] = IN_START_LIST;
}

bool PathStartLists::Empty() const
{
    return m_startList.empty() && m_fallbackList.empty();
}

// At least one list must hold a tile, so callers ask Empty first.
std::int32_t PathStartLists::Take(CoreRandom& rng)
{
    std::vector<std::int32_t>& candidates = !m_startList.empty() ? m_startList : m_fallbackList;
    // The upper bound is excluded: three candidates draw from 0 to 2. A lone candidate must stay
    // without a draw, or every later draw of the run would shift.
    const std::int32_t pick =
        candidates.size() == 1 ? 0 : rng.Range(0, static_cast<std::int32_t>(candidates.size()), "Generate");
    const std::int32_t start = candidates[static_cast<std::size_t>(pick)];
    // Erasing keeps the order of the remaining tiles, which decides what tile a later pick stands
    // for; filling the gap with the last tile would change the map.
    candidates.erase(candidates.begin() + pick);
    m_listOfTile[static_cast<std::size_t>(start)] = IN_NO_LIST;
    return start;
}

void PathStartLists::ChooseNewStarts(const ProceduralDungeonMap& map, const Data::DungeonDefinition& dungeonDefinition,
                                     CoreRandom& random, const BoostMap& boostMap,
                                     const std::vector<std::int32_t>& path)
{
    // The distance is drawn and never used: the server draws it too, so the draw must stay.
    static_cast<void>(RandomRangeValue(
        Required(dungeonDefinition.newStartDistance, dungeonDefinition, "newStartDistance"), random, boostMap));
    // Tested only against zero further down, so 1 and 5 act alike: a call adds at most one tile to
    // the start list.
    const std::int32_t number = RandomRangeValue(
        Required(dungeonDefinition.newStartNumber, dungeonDefinition, "newStartNumber"), random, boostMap);
    std::int32_t buffer = RandomRangeValue(
        Required(dungeonDefinition.newStartBuffer, dungeonDefinition, "newStartBuffer"), random, boostMap);

    using Origin = Data::DungeonDefinition::NewStartOrigin;
    const Origin origin = Required(dungeonDefinition.newStartOrigin, dungeonDefinition, "newStartOrigin");
    // Only Beginning differs; End, a Random that comes out 1 and any value outside the three all act as End.
    bool fromBeginning = origin == Origin::Beginning;
    if (origin == Origin::Random)
    {
        fromBeginning = random.Range(0, 2, "Generate") == 0;
    }

    const std::uint8_t walkwayMask = map.GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    const std::span<const std::uint8_t> tiles = map.map();
    // With origin End, a nonzero number, a buffer of 2 and five unlisted walkway tiles, the first
    // two go to the fallback list while the buffer falls to 0, the third becomes a start, and the
    // loop ends with the last two unlisted. From the beginning, or with number 0, every unlisted
    // tile becomes a fallback.
    for (const std::int32_t tile : path)
    {
        std::uint8_t& list = m_listOfTile[static_cast<std::size_t>(tile)];
        // A tile already listed keeps its place and does not use up the buffer.
        if (list != IN_NO_LIST)
        {
            continue;
        }
        const bool walkway = (tiles[static_cast<std::size_t>(tile)] & walkwayMask) != 0;
        if (number != 0 && !fromBeginning && walkway)
        {
            if (buffer < 1)
            {
                m_startList.push_back(tile);
                list = IN_START_LIST;
                break;
            }
            --buffer;
        }
        m_fallbackList.push_back(tile);
        list = IN_FALLBACK_LIST;
    }
}

} // namespace Core
