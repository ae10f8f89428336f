/*
 * Wraps a map record with the generator and context a walk needs, and answers questions about its
 * tiles. Tiles lie in one row-major array, so (x, y) is x + y * width, and each byte is a set of
 * bits tested against the masks of the record's tile types. The coordinate overloads go through
 * ToIndex, which clamps, while the index overloads check the range themselves. Init binds the map
 * to a seed and a parent context; before that, the generator and the context are created on first
 * use.
 */
#include "SharedLib/Dungeons/DungeonMap.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/DebugCoreRandom.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Rules/NamedResourceInstance.h"

namespace Core
{

namespace Keys = Data::Consts;

DungeonMap::DungeonMap() : DungeonMap(std::make_shared<Data::Dungeon>()) {}

DungeonMap::DungeonMap(std::shared_ptr<Data::Dungeon> record) : m_record(std::move(record))
{
    // The member is tested, not the parameter, which has been moved from and is empty by now.
    if (m_record == nullptr)
    {
        throw std::invalid_argument("A dungeon map needs a map record");
    }
}

DungeonMap::~DungeonMap() = default;

std::optional<std::string> DungeonMap::CheckStoredMap(const Data::Dungeon& record)
{
    if (record.width < 1 || record.height < 1)
    {
        return Format("the map is {0} by {1} tiles", record.width, record.height);
    }
    // Multiplied in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and could then match a map
    // without tiles.
    const std::int64_t tiles = static_cast<std::int64_t>(record.width) * record.height;
    // An absent tile array counts as 0 bytes and is refused, since the size check above leaves at
    // least one tile to account for.
    const std::int64_t tileBytes = record.map.has_value() ? static_cast<std::int64_t>(record.map->size()) : 0;
    if (tileBytes != tiles || static_cast<std::int64_t>(record.pathMap.size()) != tiles)
    {
        return Format("the map is {0} by {1} tiles but holds {2} tiles and {3} links", record.width, record.height,
                      tileBytes, static_cast<std::int64_t>(record.pathMap.size()));
    }
    for (const auto& [index, room] : record.dungeonRoomsByIndex)
    {
        if (index < 0 || index >= tiles)
        {
            return Format("the room {0} lies on tile {1}, outside the map's {2} tiles",
                          room != nullptr ? room->definitionName.str() : std::string(), index, tiles);
        }
    }
    return std::nullopt;
}

// The span borrows the record's array, so it must not be used after that array is resized or
// replaced.
std::span<const std::uint8_t> DungeonMap::map() const
{
    if (!m_record->map.has_value())
    {
        return {};
    }
    return *m_record->map;
}

// Creates a missing array but does not size it; a caller that fills a new map has to resize it to
// width times height.
std::vector<std::uint8_t>& DungeonMap::Tiles()
{
    if (!m_record->map.has_value())
    {
        m_record->map.emplace();
    }
    return *m_record->map;
}

std::int32_t DungeonMap::TileCount() const
{
    return static_cast<std::int32_t>(map().size());
}

bool DungeonMap::IsTile(std::int32_t x, std::int32_t y, std::string_view tileTypeName) const
{
    return IsTile(ToIndex(x, y), tileTypeName);
}

bool DungeonMap::IsTile(std::int32_t index, std::string_view tileTypeName) const
{
    const std::span<const std::uint8_t> tiles = map();
    if (index < 0 || index >= static_cast<std::int32_t>(tiles.size()))
    {
        throw std::out_of_range(Format("Attempted to access index {0} when tilemap size is {1}", index,
                                       static_cast<std::int32_t>(tiles.size())));
    }
    // An unknown type name has mask 0 and so matches no tile. The range check above throws,
    // whereas the mask overload logs and returns false.
    return (GetTileTypeFromName(tileTypeName) & tiles[static_cast<std::size_t>(index)]) != 0;
}

bool DungeonMap::IsTile(std::int32_t x, std::int32_t y, std::uint8_t mask) const
{
    return IsTile(ToIndex(x, y), mask);
}

bool DungeonMap::IsTile(std::int32_t index, std::uint8_t mask) const
{
    const std::span<const std::uint8_t> tiles = map();
    if (index < 0 || index >= static_cast<std::int32_t>(tiles.size()))
    {
        Debug::LogError(Format("Attempted to access index {0} when tilemap size is {1}", index,
                               static_cast<std::int32_t>(tiles.size())));
        return false;
    }
    return (mask & tiles[static_cast<std::size_t>(index)]) != 0;
}

std::optional<std::string> DungeonMap::GetTileType(std::int32_t index) const
{
    const std::span<const std::uint8_t> tiles = map();
    if (index < 0 || index >= static_cast<std::int32_t>(tiles.size()))
    {
        throw std::out_of_range(Format("Attempted to access index {0} when tilemap size is {1}", index,
                                       static_cast<std::int32_t>(tiles.size())));
    }
    const std::uint8_t tile = tiles[static_cast<std::size_t>(index)];
    if (tile == Data::Dungeon::EMPTY_TILE_MASK)
    {
        return std::nullopt;
    }
    // Matched by whole value, unlike the bit test in IsTile: a tile of 6 (bits 2 and 4) has a name
    // only if a type's value is exactly 6.
    return GetTileTypeFromValue(tile);
}

std::optional<std::string> DungeonMap::GetTileType(std::int32_t x, std::int32_t y) const
{
    return GetTileType(ToIndex(x, y));
}

// The caller's vector is emptied first and can be reused between calls; indices come out in
// ascending order, and mask 0 finds nothing.
void DungeonMap::GetTiles(std::uint8_t mask, std::vector<std::int32_t>& collection) const
{
    collection.clear();
    const std::span<const std::uint8_t> tiles = map();
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        if ((tiles[i] & mask) != 0)
        {
            collection.push_back(static_cast<std::int32_t>(i));
        }
    }
}

const Data::SavedRoomInstance* DungeonMap::TryGetDungeonRoom(std::int32_t index) const
{
    const auto found = m_record->dungeonRoomsByIndex.find(index);
    // The pointer is borrowed from the record. Null means either no entry or an entry that holds
    // no room.
    return found != m_record->dungeonRoomsByIndex.end() ? found->second.get() : nullptr;
}

CoreRandom& DungeonMap::random()
{
    return *SharedRandom();
}

std::shared_ptr<CoreRandom> DungeonMap::SharedRandom()
{
    if (m_random == nullptr)
    {
        // Seeded from the record, so a map that was never bound by Init still draws a repeatable
        // sequence. Init replaces the generator, so a reference from random() must not be kept
        // across it.
        m_random = std::make_shared<CoreRandom>(m_record->randomSeed);
    }
    return m_random;
}

ContextContainer& DungeonMap::context()
{
    if (!m_context)
    {
        m_context = ContextHandle(std::make_unique<ContextContainer>());
    }
    return *m_context;
}

void DungeonMap::Init(std::uint32_t seed, const Data::DungeonDefinition& dungeonData, std::int32_t runLevel,
                      ContextContainer& parentContext)
{
    // The log list is fetched before the old context is moved away, and held by shared pointer, so
    // it stays valid whatever happens to the context it came from.
    const Value* logs = parentContext.Find(GetID(DEBUG_RANDOM_LOGS_KEY));
    const std::shared_ptr<ValueList> logList =
        logs != nullptr && logs->GetList() != nullptr ? *logs->GetList() : std::shared_ptr<ValueList>();

    m_record->randomSeed = seed;
    m_record->dungeonDefinitionName = dungeonData.name;
    // A stored map is bound under its own context; the old one must outlive the copy made from it.
    const ContextHandle previous = std::move(m_context);
    m_context = parentContext.CreateChild();
    m_record->level = runLevel;

    if (logList != nullptr)
    {
        // Takes the same seed as the plain generator and writes to the list found in the parent
        // context.
        auto logging = std::make_shared<DebugCoreRandom>(seed);
        logging->logs = logList;
        m_random = std::move(logging);
    }
    else
    {
        m_random = std::make_shared<CoreRandom>(seed);
    }

    // The context shares the map's own generator, so draws made by rules, such as the critical
    // roll in RuleValues, and draws made through random() advance one sequence.
    m_context->Set(Keys::Random, Value(m_random));
    // Not owned: the map owns its context, and an owning entry would keep both alive for good.
    m_context->Set(Keys::Dungeon, Value(std::shared_ptr<Core::Object>(std::shared_ptr<Core::Object>(), this)));
    m_context->Set(Keys::Level, runLevel);
}

// Up means a higher row, since y grows with the index: at width 4, from 5 to 9 is Up, 5 to 1 is
// Down, 5 to 6 is Right and 5 to 7 is None. On a map one tile wide the sideways tests come first,
// so a step to the next row reads as Right.
Data::DungeonPath DungeonMap::GetPathDirection(std::int32_t from, std::int32_t to) const
{
    const std::int32_t w = m_record->width;
    if (to == Math::WrappingAdd(from, 1))
    {
        return Data::DungeonPath::Right;
    }
    if (from == Math::WrappingAdd(to, 1))
    {
        return Data::DungeonPath::Left;
    }
    if (to == Math::WrappingAdd(from, w))
    {
        return Data::DungeonPath::Up;
    }
    if (to == Math::WrappingSub(from, w))
    {
        return Data::DungeonPath::Down;
    }
    return Data::DungeonPath::None;
}

std::int32_t DungeonMap::ToIndex(std::int32_t x, std::int32_t y) const
{
    // 32-bit arithmetic that wraps, as in GetPathDirection: a far coordinate wraps before it is clamped.
    const std::int32_t index = Math::WrappingAdd(x, Math::WrappingMul(y, m_record->width));
    // With 12 tiles and width 4, (2, 1) gives 6, (0, 9) gives 36 and is clamped to 11, and a
    // negative index becomes 0. An empty map has last = -1 and also yields 0, which is no tile, so
    // callers still need their range check.
    const std::int64_t last = static_cast<std::int64_t>(map().size()) - 1;
    if (index > last)
    {
        return static_cast<std::int32_t>(last < 0 ? 0 : last);
    }
    return index < 0 ? 0 : index;
}

void DungeonMap::ToCoordinates(std::int32_t index, std::int32_t& x, std::int32_t& y) const
{
    const std::int32_t w = m_record->width;
    // Integer division by zero is undefined behaviour, so it is turned into an exception. At width
    // 4, index 6 gives x 2 and y 1.
    if (w == 0)
    {
        throw std::domain_error("A map without width has no coordinates");
    }
    x = index % w;
    y = index / w;
}

std::pair<float, float> DungeonMap::ToCoordinates(std::int32_t index) const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    ToCoordinates(index, x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::uint8_t DungeonMap::GetTileTypeFromName(std::string_view name) const
{
    for (const Data::TileType& type : m_record->tileTypes)
    {
        if (type.typeName.str() == name)
        {
            return type.value;
        }
    }
    // Zero doubles as "not found": used as a mask it matches no tile, so callers need no separate
    // check.
    return 0;
}

std::optional<std::string> DungeonMap::GetTileTypeFromValue(std::uint8_t value) const
{
    // When two types share a value, the first in the record's order gives the name.
    for (const Data::TileType& type : m_record->tileTypes)
    {
        if (type.value == value)
        {
            return type.typeName.str();
        }
    }
    return std::nullopt;
}

Data::DefinitionPtr<Data::NamedResource> DungeonMap::GetNamedResource(const Data::IGameData& gameData) const
{
    return gameData.GetData<Data::DungeonDefinition>(dungeonDefinitionName(), true);
}

Data::DefinitionPtr<Data::NamedResource> DungeonMap::GetNamedResource(const DataRef<Data::IGameData>& gameDataRef) const
{
    // The shared pointer keeps the game data alive during the lookup; null is returned when there
    // is none yet.
    const std::shared_ptr<Data::IGameData> gameData = gameDataRef.Ref();
    return gameData != nullptr ? GetNamedResource(*gameData) : nullptr;
}

Data::DefinitionPtr<Data::NamedResource> DungeonMap::GetNamedResource(const Systems::IGameSystems& gameSystems) const
{
    const std::shared_ptr<Data::IGameData> gameData = SharedGameDataReference(gameSystems)->Ref();
    return gameData != nullptr ? GetNamedResource(*gameData) : nullptr;
}

} // namespace Core
