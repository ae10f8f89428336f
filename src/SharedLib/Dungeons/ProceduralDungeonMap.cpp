#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Rules/NamedResourceInstance.h"

namespace Core
{

namespace Keys = Data::Consts;
using Data::DungeonPath;

namespace
{

constexpr std::uint8_t IN_NO_LIST = 0;
constexpr std::uint8_t IN_START_LIST = 1;
constexpr std::uint8_t IN_FALLBACK_LIST = 2;

/// A generation field the definition must carry; its absence fails the generation when it is first read.
template <typename T>
const T& Required(const std::optional<T>& field, const Data::DungeonDefinition& definition, std::string_view fieldName)
{
    if (!field.has_value())
    {
        throw std::invalid_argument(
            Format("The dungeon definition {0} has no {1} and cannot be generated", definition.name.str(), fieldName));
    }
    return *field;
}

const Data::BoostableNumber& RangeBound(const std::optional<Data::BoostableNumber>& bound, std::string_view which)
{
    if (!bound.has_value())
    {
        throw std::invalid_argument(Format("A random range without its {0}", which));
    }
    return *bound;
}

std::int32_t Truncate(double value)
{
    return Math::Saturate<std::int32_t>(value);
}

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
    return std::to_string(static_cast<std::int32_t>(origin));
}

bool IsSingleDirection(DungeonPath links)
{
    return links == DungeonPath::Up || links == DungeonPath::Right || links == DungeonPath::Down ||
           links == DungeonPath::Left;
}

std::uint8_t Bits(DungeonPath path)
{
    return static_cast<std::uint8_t>(path);
}

} // namespace

std::int32_t RandomRangeValue(const Data::RandomRange& range, CoreRandom& random, const BoostMap& boostMap)
{
    const std::int32_t low = Truncate(boostMap.GetValue(RangeBound(range.min, "minimum")));
    const std::int32_t high = Truncate(boostMap.GetValue(RangeBound(range.max, "maximum")));
    return random.Range(low, Math::WrappingAdd(high, 1), "Random");
}

ProceduralDungeonMap::ProceduralDungeonMap() : DungeonMap(std::make_shared<Data::ProceduralDungeon>())
{
    m_auxiliaryClosed.reserve(32);
}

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
    const RoomPathSource drawRoomPaths =
        [&gameSystems](CoreRandom& random, ContextContainer& context, std::string_view tree)
    {
        const std::shared_ptr<IProbability> probability = gameSystems.GetSystem<IProbability>();
        const std::shared_ptr<Data::IGameData> gameData = SharedGameDataReference(gameSystems)->Ref();
        if (probability == nullptr || gameData == nullptr)
        {
            throw std::runtime_error("Generating a dungeon needs the probability system and the game data");
        }
        return GenerateRoomPaths(*probability, *gameData, random, context, tree);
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
    context().Set(Keys::BoostMap, Value(boostMap));
    const auto started = std::chrono::steady_clock::now();
    if (boostMap == nullptr)
    {
        throw std::invalid_argument("Generating a dungeon needs a boost map");
    }

    const std::int32_t w = Truncate(boostMap->GetValue(Required(dungeonDefinition.width, dungeonDefinition, "width")));
    const std::int32_t h =
        Truncate(boostMap->GetValue(Required(dungeonDefinition.height, dungeonDefinition, "height")));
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
    record.pathMap.assign(static_cast<std::size_t>(tileCount), DungeonPath::None);

    InputTileTypes({std::string(Data::Dungeon::ENTRANCE_TILE_NAME), std::string(Data::Dungeon::EXIT_TILE_NAME),
                    std::string(Data::Dungeon::WALKWAY_TILE_NAME), std::string(Data::Dungeon::ROOM_TILE_NAME)});
    record.emptyTileMask = Data::Dungeon::EMPTY_TILE_MASK;
    record.entranceTileMask = GetTileTypeFromName(Data::Dungeon::ENTRANCE_TILE_NAME);
    record.exitTileMask = GetTileTypeFromName(Data::Dungeon::EXIT_TILE_NAME);
    record.specialTileMask = static_cast<std::uint8_t>(record.entranceTileMask | record.exitTileMask);
    record.commonTileMask = 0;
    for (const Data::TileType& type : record.tileTypes)
    {
        if (type.value != 0 && (type.value & ~record.specialTileMask) != 0)
        {
            record.commonTileMask = static_cast<std::uint8_t>(record.commonTileMask | type.value);
        }
    }
    Clear();

    // Column w/2 of the middle row for an even height; for an odd height this lands in column 0 of the row
    // below the middle. The server places it the same way, and the whole layout grows from it.
    const auto entrance = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * (h + 1) / 2);
    SetTile(entrance, record.entranceTileMask);

    CoreRandom& rng = random();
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

    m_startList.clear();
    m_startList.reserve(16);
    m_fallbackList.clear();
    m_listOfTile.assign(static_cast<std::size_t>(tileCount), IN_NO_LIST);
    m_startList.push_back(entrance);
    m_listOfTile[static_cast<std::size_t>(entrance)] = IN_START_LIST;
    std::vector<std::int32_t> path;
    path.reserve(16);

    std::size_t pathNumber = 0;
    std::int32_t failures = 0;
    while (pathNumber < roomPaths.size())
    {
        ++report.pathCreationAttempts;
        if (m_startList.empty() && m_fallbackList.empty())
        {
            Debug::LogError(Format("{0}({1}) ran out of viable start locations before finishing, attempts={2}",
                                   dungeonDefinitionName(), seed, report.pathCreationAttempts));
            break;
        }
        std::vector<std::int32_t>& candidates = !m_startList.empty() ? m_startList : m_fallbackList;
        const std::int32_t pick =
            candidates.size() == 1 ? 0 : rng.Range(0, static_cast<std::int32_t>(candidates.size()), "Generate");
        const std::int32_t start = candidates[static_cast<std::size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        m_listOfTile[static_cast<std::size_t>(start)] = IN_NO_LIST;
        path.clear();

        if (GeneratePath(start, dungeonDefinition, rng, *boostMap, roomPaths[pathNumber], path, runLevel))
        {
            ChooseNewStarts(dungeonDefinition, rng, *boostMap, path);
            failures = 0;
            ++pathNumber;
            continue;
        }
        if (++failures >= MAX_CONSECUTIVE_FAILURES)
        {
            LogTooManyAttempts(dungeonDefinition, seed, *boostMap);
            break;
        }
    }

    // A map whose paths gave up before the exit was placed is still returned as it stands: the server keeps
    // the same map, and the walk over it must match.
    TrimDeadEnds();
    report.totalGenerationTimeInMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return report;
}

bool ProceduralDungeonMap::GeneratePath(std::int32_t startingIndex, const Data::DungeonDefinition& dungeonDefinition,
                                        CoreRandom& random, const BoostMap& boostmap, const RoomPath& roomsOnPath,
                                        std::vector<std::int32_t>& path, std::int32_t runLevel)
{
    const bool walkwaysCrossRooms =
        Required(dungeonDefinition.walkwaysCrossRooms, dungeonDefinition, "walkwaysCrossRooms");
    if (roomsOnPath.empty())
    {
        return true;
    }
    Data::ProceduralDungeon& record = ProceduralRecord();
    const std::uint8_t roomMask = GetTileTypeFromName(Data::Dungeon::ROOM_TILE_NAME);
    const std::uint8_t walkwayMask = GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    const std::uint8_t exitMask = GetTileTypeFromName(Data::Dungeon::EXIT_TILE_NAME);
    const std::uint8_t special = record.specialTileMask;
    const std::int32_t w = record.width;
    const std::int64_t tileCount = TileCount();
    std::vector<std::uint8_t>& tiles = Tiles();
    auto& rooms = record.dungeonRoomsByIndex;
    m_undoStack.clear();

    std::int32_t traversalIndex = startingIndex;
    for (std::size_t segment = 0; segment < roomsOnPath.size(); ++segment)
    {
        const Data::RandomRange& distance =
            Required(dungeonDefinition.distanceBetweenRooms, dungeonDefinition, "distanceBetweenRooms");
        // The first room of a path keeps the authored maximum, unboosted and undrawn: the server does the same,
        // and a draw here would put every later draw out of step.
        const std::int32_t walkwayCount = segment == 0 ? Truncate(RangeBound(distance.max, "maximum").value)
                                                       : RandomRangeValue(distance, random, boostmap);
        float keepX = 0.0f;
        float keepY = 0.0f;

        for (std::int32_t i = 0; i <= walkwayCount; ++i)
        {
            const std::int32_t t = traversalIndex;
            const bool lastStep = i == walkwayCount;
            const auto [tx, ty] = ToCoordinates(t);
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
                    return;
                }
                const std::uint8_t tile = tiles[static_cast<std::size_t>(index)];
                if ((tile & special) != 0)
                {
                    return;
                }
                if ((tile & roomMask) != 0 && (!walkwaysCrossRooms || lastStep))
                {
                    return;
                }
                if (rooms.find(index) != rooms.end())
                {
                    return;
                }
                if (keepX != 0.0f || keepY != 0.0f)
                {
                    const auto [nx, ny] = ToCoordinates(index);
                    const float dot = keepX * (nx - tx) + keepY * (ny - ty);
                    if (dot < 0.0f)
                    {
                        return;
                    }
                }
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
                Undo(m_undoStack);
                return false;
            }
            OrderByCrowding(candidates, count);
            // The pick is among the less crowded half, rounded up; a lone candidate still costs a draw.
            const std::int32_t next = candidates[random.Range(0, (count + 1) / 2, "GeneratePath")];

            const std::vector<DungeonPath>& links = record.pathMap;
            m_undoStack.push_back(UndoAction{t, next, UndoKind::Link, Bits(links[static_cast<std::size_t>(t)]),
                                             Bits(links[static_cast<std::size_t>(next)])});
            LinkTiles(t, next, false);
            if (keepX == 0.0f && keepY == 0.0f)
            {
                const auto [nx, ny] = ToCoordinates(next);
                keepX = nx - tx;
                keepY = ny - ty;
            }
            traversalIndex = next;
            path.push_back(next);
            m_undoStack.push_back(UndoAction{next, 0, UndoKind::Tile, tiles[static_cast<std::size_t>(next)], 0});

            if (!lastStep)
            {
                SetTile(next, walkwayMask);
                continue;
            }
            const Data::RoomDefinition& room = *roomsOnPath[segment];
            if (room.type.str() == Data::Dungeon::EXIT_TILE_NAME)
            {
                SetTile(next, exitMask);
                continue;
            }
            SetTile(next, roomMask);
            Data::SavedRoomInstance placed;
            placed.definitionName = room.name;
            placed.level = runLevel;
            rooms.insert_or_assign(next, std::move(placed));
        }
    }
    return true;
}

void ProceduralDungeonMap::Undo(std::vector<UndoAction>& undoStack)
{
    const std::uint8_t roomMask = GetTileTypeFromName(Data::Dungeon::ROOM_TILE_NAME);
    std::vector<std::uint8_t>& tiles = Tiles();
    std::vector<DungeonPath>& links = Record().pathMap;
    while (!undoStack.empty())
    {
        const UndoAction action = undoStack.back();
        undoStack.pop_back();
        if (action.kind == UndoKind::Link)
        {
            links.at(static_cast<std::size_t>(action.fromIndex)) = static_cast<DungeonPath>(action.original1);
            links.at(static_cast<std::size_t>(action.toIndex)) = static_cast<DungeonPath>(action.original2);
            continue;
        }
        tiles.at(static_cast<std::size_t>(action.fromIndex)) = action.original1;
        if ((action.original1 & roomMask) == 0)
        {
            ClearDungeonRoom(action.fromIndex);
        }
    }
}

void ProceduralDungeonMap::OrderByCrowding(std::int32_t* candidates, std::int32_t count)
{
    std::int32_t ratings[4];
    for (std::int32_t i = 0; i < count; ++i)
    {
        ratings[i] = GeneratePathEligibilityRating(0, candidates[i]);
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
    case 3:
        compareAndSwap(0, 1);
        compareAndSwap(0, 2);
        compareAndSwap(1, 2);
        break;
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

void ProceduralDungeonMap::ChooseNewStarts(const Data::DungeonDefinition& dungeonDefinition, CoreRandom& random,
                                           const BoostMap& boostMap, const std::vector<std::int32_t>& path)
{
    // The distance is drawn and never used: the server draws it too, so the draw must stay.
    static_cast<void>(RandomRangeValue(
        Required(dungeonDefinition.newStartDistance, dungeonDefinition, "newStartDistance"), random, boostMap));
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

    const std::uint8_t walkwayMask = GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    const std::vector<std::uint8_t>& tiles = Tiles();
    for (const std::int32_t tile : path)
    {
        std::uint8_t& list = m_listOfTile[static_cast<std::size_t>(tile)];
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

void ProceduralDungeonMap::TrimDeadEnds()
{
    const Data::ProceduralDungeon& record = ProceduralRecord();
    const std::uint8_t walkwayMask = GetTileTypeFromName(Data::Dungeon::WALKWAY_TILE_NAME);
    std::vector<std::uint8_t>& tiles = Tiles();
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
        UnlinkTiles(t, neighbour);
        tiles[static_cast<std::size_t>(t)] = record.emptyTileMask;
    }
}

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
    ToCoordinates(toIndex, x, y);
    std::int32_t rating = 0;
    const auto rate = [&](std::int32_t nx, std::int32_t ny)
    {
        if (nx < 0 || nx >= w || ny < 0 || ny >= h)
        {
            return;
        }
        const std::uint8_t tile = tiles[static_cast<std::size_t>(nx + ny * w)];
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

void ProceduralDungeonMap::LinkTiles(std::int32_t from, std::int32_t to, bool oneWay)
{
    AppendDungeonPath(from, GetPathDirection(from, to));
    if (!oneWay)
    {
        AppendDungeonPath(to, GetPathDirection(to, from));
    }
}

void ProceduralDungeonMap::UnlinkTiles(std::int32_t from, std::int32_t to)
{
    std::vector<DungeonPath>& links = Record().pathMap;
    DungeonPath& fromLinks = links.at(static_cast<std::size_t>(from));
    DungeonPath& toLinks = links.at(static_cast<std::size_t>(to));
    fromLinks = static_cast<DungeonPath>(Bits(fromLinks) & ~Bits(GetPathDirection(from, to)));
    toLinks = static_cast<DungeonPath>(Bits(toLinks) & ~Bits(GetPathDirection(to, from)));
}

void ProceduralDungeonMap::AppendDungeonPath(std::int32_t index, DungeonPath mask)
{
    DungeonPath& links = Record().pathMap.at(static_cast<std::size_t>(index));
    if ((Bits(links) & Bits(mask)) != 0)
    {
        return;
    }
    links = links | mask;
}

void ProceduralDungeonMap::SetTile(std::int32_t index, std::uint8_t data)
{
    Tiles().at(static_cast<std::size_t>(index)) = data;
}

std::uint8_t ProceduralDungeonMap::GetTileMask(std::int32_t index) const
{
    return map()[static_cast<std::size_t>(index)];
}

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
    for (std::size_t i = 0; i < tileTypeNames.size() && i < Data::Dungeon::MAX_TILE_TYPES; ++i)
    {
        types.emplace_back(RecordText(tileTypeNames[i]), static_cast<std::uint8_t>(1u << i));
    }
}

void ProceduralDungeonMap::SwapTiles(std::int32_t index1, std::int32_t index2)
{
    std::vector<std::uint8_t>& tiles = Tiles();
    std::swap(tiles.at(static_cast<std::size_t>(index1)), tiles.at(static_cast<std::size_t>(index2)));
    auto& rooms = Record().dungeonRoomsByIndex;
    std::optional<Data::SavedRoomInstance> first;
    std::optional<Data::SavedRoomInstance> second;
    if (const auto found = rooms.find(index1); found != rooms.end())
    {
        first = found->second;
    }
    if (const auto found = rooms.find(index2); found != rooms.end())
    {
        second = found->second;
    }
    rooms.erase(index1);
    rooms.erase(index2);
    if (second.has_value())
    {
        rooms.insert_or_assign(index1, std::move(*second));
    }
    if (first.has_value())
    {
        rooms.insert_or_assign(index2, std::move(*first));
    }
}

bool ProceduralDungeonMap::TrySwapTiles(std::int32_t i, std::int32_t targetIndex)
{
    if (GetTileMask(targetIndex) == Data::Dungeon::EMPTY_TILE_MASK && !m_auxiliaryHashset.contains(i) &&
        !m_auxiliaryHashset.contains(targetIndex))
    {
        SwapTiles(i, targetIndex);
        m_auxiliaryHashset.insert(i);
        m_auxiliaryHashset.insert(targetIndex);
    }
    return false;
}

void ProceduralDungeonMap::SetRandomTiles(CoreRandom& random, std::int32_t tileCount, std::uint8_t data)
{
    m_auxiliaryHashset.clear();
    const std::int32_t tiles = TileCount();
    for (std::int32_t attempt = 0; attempt < tiles; ++attempt)
    {
        if (static_cast<std::int64_t>(m_auxiliaryHashset.size()) == tileCount)
        {
            return;
        }
        const std::int32_t index = random.Range(0, tiles, "SetRandomTiles");
        if (GetTileMask(index) == Data::Dungeon::EMPTY_TILE_MASK && !m_auxiliaryHashset.contains(index))
        {
            m_auxiliaryHashset.insert(index);
            SetTile(index, data);
        }
    }
}

const std::set<std::int32_t>& ProceduralDungeonMap::GetTiles(std::uint8_t m)
{
    m_auxiliaryHashset.clear();
    const std::span<const std::uint8_t> tiles = map();
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        if ((tiles[i] & m) != 0)
        {
            m_auxiliaryHashset.insert(static_cast<std::int32_t>(i));
        }
    }
    return m_auxiliaryHashset;
}

void ProceduralDungeonMap::SetDungeonRoom(std::int32_t index, const Data::RoomDefinition& definition,
                                          float levelModifier)
{
    const float scaled = static_cast<float>(level()) * levelModifier;
    Data::SavedRoomInstance room;
    room.definitionName = definition.name;
    room.level = std::max(1, Truncate(static_cast<double>(scaled)));
    Record().dungeonRoomsByIndex.insert_or_assign(index, std::move(room));
}

void ProceduralDungeonMap::ClearDungeonRoom(std::int32_t index)
{
    Record().dungeonRoomsByIndex.erase(index);
}

bool ProceduralDungeonMap::AddToPathingNeighbours(std::int32_t fromIndex, std::int32_t toIndex,
                                                  const std::set<std::int32_t>& evaluated,
                                                  std::vector<std::int32_t>& neighbours) const
{
    const std::span<const std::uint8_t> tiles = map();
    if (toIndex < 0 || toIndex >= static_cast<std::int32_t>(tiles.size()) || evaluated.contains(toIndex) ||
        tiles[static_cast<std::size_t>(toIndex)] == Data::Dungeon::EMPTY_TILE_MASK)
    {
        return false;
    }
    const std::uint8_t direction = Bits(GetPathDirection(fromIndex, toIndex));
    if ((Bits(pathMap()[static_cast<std::size_t>(fromIndex)]) & direction) != direction)
    {
        return false;
    }
    neighbours.push_back(toIndex);
    return true;
}

bool ProceduralDungeonMap::PathCheck(std::int32_t startIndex, std::int32_t endIndex)
{
    if (startIndex == endIndex)
    {
        return true;
    }
    struct Node
    {
        std::int32_t index = 0;
        std::ptrdiff_t parent = -1;
    };
    std::vector<Node> nodes{Node{startIndex, -1}};
    std::size_t current = 0;
    std::set<std::int32_t> evaluated{startIndex};
    std::vector<std::int32_t> neighbours;
    neighbours.reserve(4);
    const std::int32_t w = width();
    const auto repetitions = static_cast<std::int32_t>(map().size());
    for (std::int32_t repetition = 0; repetition < repetitions; ++repetition)
    {
        neighbours.clear();
        const std::int32_t from = nodes[current].index;
        AddToPathingNeighbours(from, Math::WrappingAdd(from, 1), evaluated, neighbours);
        AddToPathingNeighbours(from, Math::WrappingSub(from, 1), evaluated, neighbours);
        AddToPathingNeighbours(from, Math::WrappingAdd(from, w), evaluated, neighbours);
        AddToPathingNeighbours(from, Math::WrappingSub(from, w), evaluated, neighbours);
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
