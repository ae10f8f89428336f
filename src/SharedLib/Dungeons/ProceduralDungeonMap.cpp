/*
 * Generates a map in one pass: it binds the run, sizes the grid, sets the entrance, draws all room
 * paths, and then lays them one by one from tiles handed out by the start lists. Each path laid
 * feeds its tiles back to those lists, while a failed one is tried again from another start. All
 * of this shares the map's single generator, so moving a step that draws changes everything after
 * it. The remaining methods are the tile and link operations on the map's record, neighbourhood
 * queries, and thin calls into the editor and the link trail.
 */
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Dungeons/DeadEndTrimmer.h"
#include "SharedLib/Dungeons/DungeonGenerationFields.h"
#include "SharedLib/Dungeons/LinkTrail.h"

namespace Core
{

namespace Keys = Data::Consts;
using Data::DungeonPath;
using DungeonFields::Bits;
using DungeonFields::RangeBound;
using DungeonFields::Required;
using DungeonFields::Truncate;

namespace
{

std::string OriginName(Data::DungeonDefinition::NewStartOrigin origin)
{
    switch (origin)
    {
    case Data::DungeonDefinition::NewStartOrigin::Beginning:
        return "Beginning";
    case Data::DungeonDefinition::NewStartOrigin::End:
        return "End";
    case Data::DungeonDefinition::NewStartOrigin::Random:
        return "Random";
    }
    // An enum can hold a number outside its three names; the digits keep such a value readable in
    // the log.
    return std::to_string(static_cast<std::int32_t>(origin));
}

} // namespace

std::int32_t RandomRangeValue(const Data::RandomRange& range, CoreRandom& random, const BoostMap& boostMap)
{
    // Boosted bounds of 1.9 and 3.9 become 1 and 3, and the draw gives 1, 2 or 3. The generator
    // excludes its upper bound, hence the added 1; at the largest 32-bit value that addition wraps
    // to the smallest, which leaves a reversed range.
    const std::int32_t low = Truncate(boostMap.GetValue(RangeBound(range.min, "minimum")));
    const std::int32_t high = Truncate(boostMap.GetValue(RangeBound(range.max, "maximum")));
    return random.Range(low, Math::WrappingAdd(high, 1), "Random");
}

ProceduralDungeonMap::ProceduralDungeonMap() : DungeonMap(std::make_shared<Data::ProceduralDungeon>())
{
    m_auxiliaryClosed.reserve(32);
}

// The unchecked cast relies on the constructor having given the base class a ProceduralDungeon
// record; with a record of another type it would be undefined behaviour.
Data::ProceduralDungeon& ProceduralDungeonMap::ProceduralRecord()
{
    return static_cast<Data::ProceduralDungeon&>(Record());
}

const Data::ProceduralDungeon& ProceduralDungeonMap::ProceduralRecord() const
{
    return static_cast<const Data::ProceduralDungeon&>(Record());
}

DungeonGenerationReport ProceduralDungeonMap::Generate(const Data::DungeonDefinition& dungeonDefinition,
                                                       std::int64_t seed, const std::shared_ptr<BoostMap>& boostMap,
                                                       ContextContainer& parentContext,
                                                       const Systems::IGameSystems& gameSystems, std::int32_t runLevel)
{
    // The lambda holds gameSystems by reference, which is fine because it is used only during the
    // call below. The utilities are looked up when the paths are drawn, so their absence is
    // reported after the run is bound and the grid is built.
    const RoomPathSource drawRoomPaths =
        [&gameSystems](CoreRandom& random, ContextContainer& context, std::string_view tree)
    {
        const std::shared_ptr<Quarrin::UtilityFunctions> utility = gameSystems.GetSystem<Quarrin::UtilityFunctions>();
        if (utility == nullptr)
        {
            throw std::runtime_error("Generating a dungeon needs the shared utilities to draw its room paths");
        }
        return utility->GenerateRoomPaths(random, context, tree);
    };
    return Generate(dungeonDefinition, seed, boostMap, parentContext, drawRoomPaths, runLevel);
}

DungeonGenerationReport ProceduralDungeonMap::Generate(const Data::DungeonDefinition& dungeonDefinition,
                                                       std::int64_t seed, const std::shared_ptr<BoostMap>& boostMap,
                                                       ContextContainer& parentContext,
                                                       const RoomPathSource& drawRoomPaths, std::int32_t runLevel)
{
    // A generated map keeps the low 32 bits of the row id as its seed, as the server's copy does.
    Init(static_cast<std::uint32_t>(seed), dungeonDefinition, runLevel, parentContext);
    // Init has to come first, since it sets up the context that takes this entry and is later
    // handed to the room path draw.
    context().Set(Keys::BoostMap, Value(boostMap));
    const auto started = std::chrono::steady_clock::now();
    if (boostMap == nullptr)
    {
        throw std::invalid_argument("Generating a dungeon needs a boost map");
    }

    const std::int32_t w = Truncate(boostMap->GetValue(Required(dungeonDefinition.width, dungeonDefinition, "width")));
    const std::int32_t h =
        Truncate(boostMap->GetValue(Required(dungeonDefinition.height, dungeonDefinition, "height")));
    // Widened before multiplying: 70000 by 70000 is 4.9 billion, which must reach the limit test
    // below without overflowing 32 bits.
    const std::int64_t tileCount = static_cast<std::int64_t>(w) * h;
    // The entrance sits in the row below the middle; with fewer than two rows it would fall off the map.
    if (w < 1 || h < 2 || tileCount > std::numeric_limits<std::int32_t>::max())
    {
        throw std::invalid_argument(Format("The dungeon definition {0} gives a map of {1} by {2} tiles, which cannot "
                                           "hold an entrance",
                                           dungeonDefinition.name.str(), w, h));
    }
    Data::ProceduralDungeon& record = ProceduralRecord();
    record.width = w;
    record.height = h;
    record.map.emplace(static_cast<std::size_t>(tileCount), std::uint8_t{0});
    // Tiles and links are indexed by the same number, so both lists need the same length.
    record.pathMap.assign(static_cast<std::size_t>(tileCount), DungeonPath::None);

    // The position in this list fixes each type's bit: entrance 1, exit 2, walkway 4, room 8.
    // Reordering the names changes the bytes of every generated map.
    InputTileTypes({std::string(Data::Dungeon::ENTRANCE_TILE_NAME), std::string(Data::Dungeon::EXIT_TILE_NAME),
                    std::string(Data::Dungeon::WALKWAY_TILE_NAME), std::string(Data::Dungeon::ROOM_TILE_NAME)});
    record.emptyTileMask = Data::Dungeon::EMPTY_TILE_MASK;
    record.entranceTileMask = GetTileTypeFromName(Data::Dungeon::ENTRANCE_TILE_NAME);
    record.exitTileMask = GetTileTypeFromName(Data::Dungeon::EXIT_TILE_NAME);
    // With the bits above, the special mask is 1 | 2 = 3 and the loop below collects 4 | 8 = 12 as
    // the common mask.
    record.specialTileMask = static_cast<std::uint8_t>(record.entranceTileMask | record.exitTileMask);
    record.commonTileMask = 0;
    for (const Data::TileType& type : record.tileTypes)
    {
        if (type.value != 0 && (type.value & ~record.specialTileMask) != 0)
        {
            record.commonTileMask = static_cast<std::uint8_t>(record.commonTileMask | type.value);
        }
    }
    // The tiles and links are fresh at this point; what this call removes is the rooms left by an
    // earlier generation on the same instance.
    Clear();

    // Column w/2 of the middle row for an even height; for an odd height this lands in column 0 of the row
    // below the middle. The server places it the same way, in single precision, and the layout grows from it.
    const std::int32_t entrance =
        Truncate(static_cast<double>(static_cast<float>(w) * 0.5f + static_cast<float>(tileCount) * 0.5f));
    // A map of 5 by 4 gives 2.5 + 10 = 12.5, so tile 12 in column 2 of row 2; one of 5 by 5 gives
    // 2.5 + 12.5 = 15, column 0 of row 3.
    SetTile(entrance, record.entranceTileMask);

    CoreRandom& rng = random();
    // All room paths are drawn before the first one is laid, so their draws come ahead of every
    // layout draw.
    const std::vector<RoomPath> roomPaths =
        drawRoomPaths(rng, context(), dungeonDefinition.generateRoomPathsTree.str());

    DungeonGenerationReport report;
    report.definition = dungeonDefinitionName();
    report.randomSeed = seed;
    report.pathCount = static_cast<std::int32_t>(roomPaths.size());
    for (const RoomPath& rooms : roomPaths)
    {
        report.roomCount += static_cast<std::int32_t>(rooms.size());
    }

    // The entrance is the only candidate at first, so taking the first start costs no draw.
    m_starts.Reset(tileCount, entrance);
    std::vector<std::int32_t> path;
    path.reserve(16);

    std::size_t pathNumber = 0;
    std::int32_t failures = 0;
    while (pathNumber < roomPaths.size())
    {
        // Counted before the test for starts, so a pass that finds none is included.
        ++report.pathCreationAttempts;
        if (m_starts.Empty())
        {
            Debug::LogError(Format("{0}({1}) ran out of viable start locations before finishing, attempts={2}",
                                   dungeonDefinitionName(), seed, report.pathCreationAttempts));
            break;
        }
        // The start is not put back when the path fails, so each failure uses up a candidate. If
        // the first path fails from the entrance, both lists are empty and the second pass stops
        // the loop with attempts=2.
        const std::int32_t start = m_starts.Take(rng);
        path.clear();

        // pathNumber advances only on success, so a failed room path is tried again with the same
        // rooms, but with new draws, as those of the failed try are not taken back.
        if (GeneratePath(start, dungeonDefinition, rng, *boostMap, roomPaths[pathNumber], path, runLevel))
        {
            m_starts.ChooseNewStarts(*this, dungeonDefinition, rng, *boostMap, path);
            failures = 0;
            ++pathNumber;
            continue;
        }
        // The count restarts after each path laid; the 13th failure in a row ends the loop, and
        // the paths laid so far stay on the map.
        if (++failures >= MAX_CONSECUTIVE_FAILURES)
        {
            LogTooManyAttempts(dungeonDefinition, seed, *boostMap);
            break;
        }
    }

    // A map whose paths gave up before the exit was placed is still returned as it stands: the server keeps
    // the same map, and the walk over it must match.
    DeadEndTrimmer::Trim(*this);
    // The clock started after Init, so the time covers trimming but not the binding of the run.
    report.totalGenerationTimeInMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return report;
}

bool ProceduralDungeonMap::GeneratePath(std::int32_t startingIndex, const Data::DungeonDefinition& dungeonDefinition,
                                        CoreRandom& random, const BoostMap& boostmap, const RoomPath& roomsOnPath,
                                        std::vector<std::int32_t>& path, std::int32_t runLevel)
{
    return m_pathDrawer.Draw(*this, startingIndex, dungeonDefinition, random, boostmap, roomsOnPath, path, runLevel);
}

// Logs the boosted values before truncation, so a width of 12.7 appears as such although the grid
// is 12 wide.
void ProceduralDungeonMap::LogTooManyAttempts(const Data::DungeonDefinition& dungeonDefinition, std::int64_t seed,
                                              const BoostMap& boostMap) const
{
    const Data::RandomRange& distance =
        Required(dungeonDefinition.newStartDistance, dungeonDefinition, "newStartDistance");
    const Data::RandomRange& number = Required(dungeonDefinition.newStartNumber, dungeonDefinition, "newStartNumber");
    const auto origin = Required(dungeonDefinition.newStartOrigin, dungeonDefinition, "newStartOrigin");
    std::string message =
        Format("Dungeon [{0}] had too many path creation attempts for seed {1}\n", dungeonDefinitionName(), seed);
    message += Format("width:{0} height:{1} new start origin:{2}, newStartDistance min:{3} newStartDistance max:{4} ",
                      boostMap.GetValue(Required(dungeonDefinition.width, dungeonDefinition, "width")),
                      boostMap.GetValue(Required(dungeonDefinition.height, dungeonDefinition, "height")),
                      OriginName(origin), boostMap.GetValue(RangeBound(distance.min, "minimum")),
                      boostMap.GetValue(RangeBound(distance.max, "maximum")));
    message +=
        Format("newStartNumber min:{0} newStartNumber max:{1}", boostMap.GetValue(RangeBound(number.min, "minimum")),
               boostMap.GetValue(RangeBound(number.max, "maximum")));
    Debug::LogError(message);
}

std::int32_t ProceduralDungeonMap::GeneratePathEligibilityRating(std::int32_t /*fromIndex*/, std::int32_t toIndex)
{
    const std::uint8_t roomMask = GetTileTypeFromName(Data::Dungeon::ROOM_TILE_NAME);
    const std::uint8_t walkwayMask = GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    const std::span<const std::uint8_t> tiles = map();
    const std::int32_t w = width();
    const std::int32_t h = height();
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Neighbours are found by coordinates rather than index, because index + 1 in the last column
    // would be the first tile of the next row.
    ToCoordinates(toIndex, x, y);
    std::int32_t rating = 0;
    const auto rate = [&](std::int32_t nx, std::int32_t ny)
    {
        if (nx < 0 || nx >= w || ny < 0 || ny >= h)
        {
            return;
        }
        const std::uint8_t tile = tiles[static_cast<std::size_t>(nx + ny * w)];
        // A room to the north and a walkway to the west rate 3 + 1 = 4, and four rooms give the
        // highest rating, 12. A tile with both bits counts as a room only, and neighbours off the
        // grid add nothing.
        if ((tile & roomMask) != 0)
        {
            rating += 3;
        }
        else if ((tile & walkwayMask) != 0)
        {
            rating += 1;
        }
    };
    rate(x, y + 1);
    rate(x, y - 1);
    rate(x + 1, y);
    rate(x - 1, y);
    return rating;
}

const std::vector<std::int32_t>& ProceduralDungeonMap::GetTilesAround(std::int32_t index, std::int32_t radius)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    ToCoordinates(index, x, y);
    return GetTilesAround(x, y, radius);
}

// Grows outward ring by ring: the open list holds the latest ring and the closed list gathers the
// result. Radius 1 around an inner tile gives the centre, then the tiles above, below, right and
// left; a radius of 0 or less gives the centre alone.
const std::vector<std::int32_t>& ProceduralDungeonMap::GetTilesAround(std::int32_t x, std::int32_t y,
                                                                      std::int32_t radius)
{
    m_auxiliaryClosed.clear();
    m_auxiliaryOpen.clear();
    const std::int32_t centre = ToIndex(x, y);
    m_auxiliaryClosed.push_back(centre);
    m_auxiliaryOpen.push_back(centre);
    const auto addToOpen = [this](std::int32_t ox, std::int32_t oy)
    {
        if (ox < 0 || ox >= width() || oy < 0 || oy >= height())
        {
            return;
        }
        const std::int32_t index = ox + oy * width();
        // Refusing the tiles of finished rings keeps the search moving outward.
        for (const std::int32_t closed : m_auxiliaryClosed)
        {
            if (closed == index)
            {
                return;
            }
        }
        m_auxiliaryOpen.push_back(index);
    };
    for (std::int32_t pass = 0; pass < radius; ++pass)
    {
        // The copy is needed because the loop both pops from and appends to the open list, which
        // would invalidate iterators into it. One pop for each tile of the old ring leaves just
        // the newly found tiles.
        const std::deque<std::int32_t> frontier = m_auxiliaryOpen;
        for (const std::int32_t index : frontier)
        {
            m_auxiliaryOpen.pop_front();
            std::int32_t cx = 0;
            std::int32_t cy = 0;
            ToCoordinates(index, cx, cy);
            addToOpen(cx, cy + 1);
            addToOpen(cx, cy - 1);
            addToOpen(cx + 1, cy);
            addToOpen(cx - 1, cy);
        }
        m_auxiliaryClosed.insert(m_auxiliaryClosed.end(), m_auxiliaryOpen.begin(), m_auxiliaryOpen.end());
    }
    return m_auxiliaryClosed;
}

// On a map 5 wide, linking 7 to 8 gives tile 7 Right and, unless oneWay is set, tile 8 Left. Tiles
// that are not neighbours have the direction None, so no link is made.
void ProceduralDungeonMap::LinkTiles(std::int32_t from, std::int32_t to, bool oneWay)
{
    AppendDungeonPath(from, GetPathDirection(from, to));
    if (!oneWay)
    {
        AppendDungeonPath(to, GetPathDirection(to, from));
    }
}

// Clears both directions, even where the link was made one way.
void ProceduralDungeonMap::UnlinkTiles(std::int32_t from, std::int32_t to)
{
    std::vector<DungeonPath>& links = Record().pathMap;
    DungeonPath& fromLinks = links.at(static_cast<std::size_t>(from));
    // Both tiles are looked up before either is changed, so an index outside the map throws with
    // the links untouched.
    DungeonPath& toLinks = links.at(static_cast<std::size_t>(to));
    fromLinks = static_cast<DungeonPath>(Bits(fromLinks) & ~Bits(GetPathDirection(from, to)));
    toLinks = static_cast<DungeonPath>(Bits(toLinks) & ~Bits(GetPathDirection(to, from)));
}

void ProceduralDungeonMap::AppendDungeonPath(std::int32_t index, DungeonPath mask)
{
    DungeonPath& links = Record().pathMap.at(static_cast<std::size_t>(index));
    // A mask of Right and Up on a tile that already has Right leaves Up unset. LinkTiles passes
    // one direction at a time, so it loses nothing by this.
    if ((Bits(links) & Bits(mask)) != 0)
    {
        return;
    }
    links = links | mask;
}

void ProceduralDungeonMap::SetTile(std::int32_t index, std::uint8_t data)
{
    // Replaces the whole byte, so a caller that wants to add a type must include the bits already
    // there. An index outside the map throws.
    Tiles().at(static_cast<std::size_t>(index)) = data;
}

std::uint8_t ProceduralDungeonMap::GetTileMask(std::int32_t index) const
{
    // Unlike SetTile, this does not check the index; the caller must keep it inside the map.
    return map()[static_cast<std::size_t>(index)];
}

// Sizes, tile types and masks are kept, so the map can be filled again at once.
void ProceduralDungeonMap::Clear()
{
    std::vector<std::uint8_t>& tiles = Tiles();
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{0});
    std::vector<DungeonPath>& links = Record().pathMap;
    std::fill(links.begin(), links.end(), DungeonPath::None);
    Record().dungeonRoomsByIndex.clear();
}

void ProceduralDungeonMap::InputTileTypes(const std::vector<std::string>& tileTypeNames)
{
    std::vector<Data::TileType>& types = Record().tileTypes;
    types.clear();
    // Names past the limit are dropped without a message, so a type has to stand early enough in
    // the list to get a bit.
    for (std::size_t i = 0; i < tileTypeNames.size() && i < Data::Dungeon::MAX_TILE_TYPES; ++i)
    {
        types.emplace_back(RecordText(tileTypeNames[i]), static_cast<std::uint8_t>(1u << i));
    }
}

void ProceduralDungeonMap::SwapTiles(std::int32_t index1, std::int32_t index2)
{
    m_editor.SwapTiles(*this, index1, index2);
}

bool ProceduralDungeonMap::TrySwapTiles(std::int32_t i, std::int32_t targetIndex)
{
    return m_editor.TrySwapTiles(*this, i, targetIndex);
}

void ProceduralDungeonMap::SetRandomTiles(CoreRandom& random, std::int32_t tileCount, std::uint8_t data)
{
    m_editor.SetRandomTiles(*this, random, tileCount, data);
}

// The set belongs to the map's editor member, so the reference must not outlive the map.
const std::set<std::int32_t>& ProceduralDungeonMap::GetTiles(std::uint8_t m)
{
    return m_editor.GetTiles(*this, m);
}

void ProceduralDungeonMap::SetDungeonRoom(std::int32_t index, const Data::RoomDefinition& definition,
                                          float levelModifier)
{
    m_editor.SetDungeonRoom(*this, index, definition, levelModifier);
}

void ProceduralDungeonMap::ClearDungeonRoom(std::int32_t index)
{
    m_editor.ClearDungeonRoom(*this, index);
}

// Links are followed in their own direction, so where one-way links exist the answer may change
// when the two tiles are exchanged. Equal indexes give true before any tile is read.
bool ProceduralDungeonMap::PathCheck(std::int32_t startIndex, std::int32_t endIndex)
{
    return LinkTrail::Check(*this, startIndex, endIndex);
}

} // namespace Core
