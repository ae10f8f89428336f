/*
 * Checks how DungeonMap reads a stored grid, names the direction between two tiles, binds itself
 * to a run and rejects a record that does not fit its size. The tests start from a fresh
 * StoredMap, so a test may alter its record without touching another's. Tile values are bit masks,
 * a tile's index is y × width + x, and the map keeps its own context and random generator, which
 * Init ties to the run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/DebugCoreRandom.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "SharedLib/Dungeons/DungeonWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;
using Data::DungeonPath;

/// A 4 × 3 stored map with the four standard tile types, a room on tile 5 and a link from tile 4 to tile 5.
std::shared_ptr<Data::Dungeon> StoredMap()
{
    auto record = std::make_shared<Data::Dungeon>();
    record->tileTypes = {Data::TileType(RecordText("Entrance"), 1), Data::TileType(RecordText("Exit"), 2),
                         Data::TileType(RecordText("Walkway"), 4), Data::TileType(RecordText("Room"), 8)};
    // The size, `map` and `pathMap` have to agree: 4 × 3 = 12 tiles and 12 links, or
    // CheckStoredMap reports the record.
    record->width = 4;
    record->height = 3;
    // Row 1 starts at index 4, so the entrance is tile 4 and the room tile 5. Tile 6 holds 12 = 8
    // + 4, a room and a walkway at once, and the exit is tile 9.
    record->map = std::vector<std::uint8_t>{0, 0, 0, 0, 1, 8, 12, 0, 0, 2, 0, 0};
    record->pathMap.assign(12, DungeonPath::None);
    record->pathMap[4] = DungeonPath::Right;
    record->pathMap[5] = DungeonPath::Left;
    Data::SavedRoomInstance room;
    room.definitionName = RecordText("Fight");
    record->dungeonRoomsByIndex.insert_or_assign(5, std::make_shared<decltype(room)>(room));
    record->randomSeed = 42;
    record->entranceTileMask = 1;
    record->exitTileMask = 2;
    return record;
}

TEST(DungeonMapTest, TilesAreReadByIndexAndByClampedCoordinates)
{
    DungeonMap map(StoredMap());
    EXPECT_EQ(map.ToIndex(-1, 0), 0);
    // 3 × 4 + 4 = 16 lies beyond the last index, 11.
    EXPECT_EQ(map.ToIndex(4, 3), 11) << "past the grid clamps to the last tile";
    EXPECT_EQ(map.ToIndex(1, 1), 5);
    // 2^30 × 4 = 2^32 leaves 0 in 32 bits, and adding x gives 1. A wider multiplication would
    // clamp to 11 instead.
    EXPECT_EQ(map.ToIndex(1, 1 << 30), 1) << "y × width wraps in 32 bits before the clamp";
    EXPECT_EQ(map.GetTileType(5), "Room");
    EXPECT_EQ(map.GetTileType(1, 2), "Exit");
    EXPECT_EQ(map.GetTileType(6), std::nullopt) << "a tile with a room and a walkway has no single type";
    EXPECT_EQ(map.GetTileType(0), std::nullopt);
    EXPECT_TRUE(map.IsTile(1, 1, "Room"));
    EXPECT_FALSE(map.IsTile(5, "Lava")) << "an unknown type has no bit";
    EXPECT_TRUE(map.IsTile(6, std::uint8_t{4}));
    // The two overloads differ past the end: asking by type name throws, while asking by mask logs
    // and returns false.
    EXPECT_THROW(map.IsTile(12, "Room"), std::out_of_range);
    {
        const Testing::ExpectLog outside("Attempted to access index 12 when tilemap size is 12");
        EXPECT_FALSE(map.IsTile(12, std::uint8_t{8}));
    }
    // The 99 shows that GetTiles replaces what the vector held. Tile 6 is found as well, because
    // its 12 contains the bit 8.
    std::vector<std::int32_t> rooms{99};
    map.GetTiles(8, rooms);
    EXPECT_EQ(rooms, (std::vector<std::int32_t>{5, 6}));
    ASSERT_NE(map.TryGetDungeonRoom(5), nullptr);
    EXPECT_EQ(map.TryGetDungeonRoom(5)->definitionName.str(), "Fight");
    EXPECT_EQ(map.TryGetDungeonRoom(5)->level, 1);
    EXPECT_EQ(map.TryGetDungeonRoom(6), nullptr);
}

TEST(DungeonMapTest, DirectionsIgnoreRowEndsAndTestRightFirst)
{
    DungeonMap wide(StoredMap());
    EXPECT_EQ(wide.GetPathDirection(5, 6), DungeonPath::Right);
    EXPECT_EQ(wide.GetPathDirection(6, 5), DungeonPath::Left);
    // Up is a step of plus one width, 5 + 4 = 9, and Down is minus one width, so row numbers grow
    // upward.
    EXPECT_EQ(wide.GetPathDirection(5, 9), DungeonPath::Up);
    EXPECT_EQ(wide.GetPathDirection(5, 1), DungeonPath::Down);
    EXPECT_EQ(wide.GetPathDirection(3, 4), DungeonPath::Right) << "the next row's first tile is Right of a row's last";
    EXPECT_EQ(wide.GetPathDirection(5, 7), DungeonPath::None);

    // With a width of 1 the step from 3 to 4 is both +1 (Right) and +width (Up), so the order of
    // the checks decides the answer.
    auto column = StoredMap();
    column->width = 1;
    column->height = 12;
    EXPECT_EQ(DungeonMap(column).GetPathDirection(3, 4), DungeonPath::Right) << "one column wide, Right wins over Up";
}

TEST(DungeonMapTest, InitBindsTheMapToARunAndALoggingGeneratorDrawsTheSame)
{
    const auto definition = Testing::Dungeon("Cave", 4, 3);
    ContextContainer party;
    party.Set("Leader", 9);
    DungeonMap map(StoredMap());
    map.Init(42, *definition, 6, party);
    EXPECT_EQ(map.dungeonDefinitionName(), "Cave");
    EXPECT_EQ(map.level(), 6);
    // The party's context becomes the parent of the map's own, so "Leader", set on the party
    // alone, can be read through the map.
    EXPECT_EQ(map.context().GetParent(), &party);
    EXPECT_EQ(map.context().GetValueAs<std::int32_t>("Leader"), 9);
    EXPECT_EQ(map.context().GetValueAs<std::int32_t>(Keys::Level), 6);
    // Addresses are compared: the context must hold this very map and its generator, not copies.
    EXPECT_EQ(map.context().At(Keys::Dungeon).GetObject<DungeonMap>().get(), &map);
    EXPECT_EQ(map.context().At(Keys::Random).GetObject<CoreRandom>().get(), &map.random());

    auto logs = std::make_shared<ValueList>();
    // The key has to be in the party's context before Init, which is where the map first meets
    // that context and picks its kind of generator.
    party.Set(DungeonMap::DEBUG_RANDOM_LOGS_KEY, Value(logs));
    DungeonMap logged(StoredMap());
    logged.Init(42, *definition, 6, party);
    ASSERT_NE(dynamic_cast<DebugCoreRandom*>(&logged.random()), nullptr);
    // A plain generator with the same seed gives the reference sequence, so logging may neither
    // add nor skip a draw.
    CoreRandom plain(std::uint32_t{42});
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(logged.random().Range(0, 1000, "Test"), plain.Range(0, 1000, "Test"));
    }
    EXPECT_EQ(logs->size(), 5u);
}

TEST(DungeonMapTest, AnUnboundMapMakesItsGeneratorFromItsStoredSeed)
{
    DungeonMap map(StoredMap());
    CoreRandom expected(std::uint32_t{42});
    EXPECT_EQ(map.random().Seed(), expected.Seed());
    EXPECT_EQ(map.context().Count(), 0u);
}

TEST(DungeonMapTest, AStoredMapMustMatchItsSizeAndHoldItsRooms)
{
    using Change = std::function<void(Data::Dungeon&)>;
    // Each change breaks one rule of an otherwise matching record. A width of 5 asks for 15 tiles
    // where 12 are stored, and room index 12 is one past the last tile.
    const std::pair<const char*, Change> BROKEN[] = {
        {"too few tiles", [](Data::Dungeon& d) { d.map->pop_back(); }},
        {"no tiles", [](Data::Dungeon& d) { d.map.reset(); }},
        {"too many links", [](Data::Dungeon& d) { d.pathMap.push_back(DungeonPath::None); }},
        {"a wider size", [](Data::Dungeon& d) { d.width = 5; }},
        {"no rows", [](Data::Dungeon& d) { d.height = 0; }},
        {"a room past the end",
         [](Data::Dungeon& d) { d.dungeonRoomsByIndex.insert_or_assign(12, d.dungeonRoomsByIndex.at(5)); }},
        {"a room before the start",
         [](Data::Dungeon& d) { d.dungeonRoomsByIndex.insert_or_assign(-1, d.dungeonRoomsByIndex.at(5)); }},
    };
    EXPECT_EQ(DungeonMap::CheckStoredMap(*StoredMap()), std::nullopt);
    for (const auto& [name, change] : BROKEN)
    {
        SCOPED_TRACE(name);
        auto record = StoredMap();
        change(*record);
        EXPECT_NE(DungeonMap::CheckStoredMap(*record), std::nullopt);
    }
}

} // namespace
} // namespace Core
