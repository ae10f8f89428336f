#pragma once
/// The map of one dungeon run: the stored map record (tiles, links, rooms,
/// seed, level, definition name) together with the run's generator and
/// context, which belong to the run and never travel with the record.
///
/// A map is filled by the generator or decoded from a level file, then `Init`
/// binds it to a run. The map puts itself into its own context under
/// `Dungeon` without owning itself there, so the map and its context never
/// keep each other alive; whoever holds the map holds the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "CoreLib/Context/ContextHandle.h"
#include "CoreLib/Values/Object.h"
#include "SharedLib/Dungeons/IDungeon.h"
#include "SharedLib/Rules/INamedResourceHolder.h"

namespace Core
{

class DungeonMap : public Core::Object, public IDungeon, public INamedResourceHolder
{
public:
    /// The context key of the list into which a logging generator writes its draws.
    static constexpr std::string_view DEBUG_RANDOM_LOGS_KEY = "DebugRandomLogs";

    /// An empty map: no tiles, no rooms, level 1, seed 0.
    DungeonMap();
    /// A map over `record`, which the map owns from now on.
    explicit DungeonMap(std::shared_ptr<Data::Dungeon> record);
    ~DungeonMap() override;

    DungeonMap(const DungeonMap&) = delete;
    DungeonMap& operator=(const DungeonMap&) = delete;

    /// Why a stored map cannot be walked (its tile or link count differs from width × height, a size is
    /// below 1, or a room lies outside the grid), or none when it is sound.
    static std::optional<std::string> CheckStoredMap(const Data::Dungeon& record);

    Data::Dungeon& Record() { return *m_record; }
    const Data::Dungeon& Record() const { return *m_record; }

    std::span<const std::uint8_t> map() const override;
    std::span<const Data::DungeonPath> pathMap() const override { return m_record->pathMap; }
    std::int32_t width() const override { return m_record->width; }
    std::int32_t height() const override { return m_record->height; }
    std::uint32_t randomSeed() const override { return m_record->randomSeed; }
    std::uint8_t emptyTileMask() const override { return m_record->emptyTileMask; }
    std::uint8_t entranceTileMask() const override { return m_record->entranceTileMask; }
    std::uint8_t exitTileMask() const override { return m_record->exitTileMask; }
    std::int32_t level() const { return m_record->level; }

    bool IsTile(std::int32_t x, std::int32_t y, std::string_view tileTypeName) const override;
    bool IsTile(std::int32_t index, std::string_view tileTypeName) const override;
    bool IsTile(std::int32_t x, std::int32_t y, std::uint8_t mask) const override;
    bool IsTile(std::int32_t index, std::uint8_t mask) const override;
    std::optional<std::string> GetTileType(std::int32_t index) const override;
    std::optional<std::string> GetTileType(std::int32_t x, std::int32_t y) const override;
    void GetTiles(std::uint8_t mask, std::vector<std::int32_t>& collection) const override;
    const Data::SavedRoomInstance* TryGetDungeonRoom(std::int32_t index) const override;

    const std::string& dungeonDefinitionName() const override { return m_record->dungeonDefinitionName.str(); }
    CoreRandom& random() override;
    ContextContainer& context() override;
    /// Shares the generator, for holders that outlive a call (the session keeps it under `Random` as well).
    std::shared_ptr<CoreRandom> SharedRandom();

    void Init(std::uint32_t seed, const Data::DungeonDefinition& dungeonData, std::int32_t runLevel,
              ContextContainer& parentContext) override;

    Data::DungeonPath GetPathDirection(std::int32_t from, std::int32_t to) const override;

    /// x + y × width in wrapping 32-bit arithmetic, clamped to the grid's first and last tile.
    std::int32_t ToIndex(std::int32_t x, std::int32_t y) const;
    void ToCoordinates(std::int32_t index, std::int32_t& x, std::int32_t& y) const;
    /// The coordinates as a pair of single-precision reals.
    std::pair<float, float> ToCoordinates(std::int32_t index) const;
    /// The bit of the first tile type with that name; 0 when the map has none.
    std::uint8_t GetTileTypeFromName(std::string_view name) const;
    /// The name of the first tile type with exactly that bit, or none.
    std::optional<std::string> GetTileTypeFromValue(std::uint8_t value) const;

    /// The dungeon definition named by the map, or null (the registry logs a missing one).
    Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const Data::IGameData& gameData) const override;
    Data::DefinitionPtr<Data::NamedResource>
    GetNamedResource(const DataRef<Data::IGameData>& gameDataRef) const override;
    Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const Systems::IGameSystems& gameSystems) const override;

protected:
    /// The tile bytes, made to hold width × height entries when they hold fewer.
    std::vector<std::uint8_t>& Tiles();
    std::int32_t TileCount() const;

private:
    std::shared_ptr<Data::Dungeon> m_record;
    ContextHandle m_context;
    std::shared_ptr<CoreRandom> m_random;
};

} // namespace Core
