/*
 * Checks dungeon generation by its visible results: tiles, links, rooms, the report, the log and,
 * where the order of random draws matters, the bounds of those draws. The tests build a
 * DungeonWorld, adjust a definition from Dungeon(), generate with fixed seeds and inspect the
 * returned map. Narrow two-column maps make the walk predictable enough to state tile numbers and
 * draw lists by hand. Trees handed to the world replace its own of the same name, which is how a
 * test chooses its room paths. Anything the run should see in the party context has to be set
 * before Generate, because the run works on a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Random/DebugCoreRandom.h"
#include "SharedLib/Dungeons/DungeonWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;
using Data::DungeonDefinition;
using Data::DungeonPath;
using Testing::Dungeon;
using Testing::DungeonWorld;
using Testing::Range;

// Tile values as GetTileMask returns them. The tests compare whole values, so a tile carrying two
// types at once would match none of these.
constexpr std::uint8_t ENTRANCE = 1;
constexpr std::uint8_t EXIT = 2;
constexpr std::uint8_t WALKWAY = 4;
constexpr std::uint8_t ROOM = 8;

std::int32_t CountTiles(const ProceduralDungeonMap& map, std::uint8_t type)
{
    std::int32_t count = 0;
    for (const std::uint8_t tile : map.map())
    {
        // Equality rather than a bit test, so that type 0 counts the empty tiles.
        count += tile == type ? 1 : 0;
    }
    return count;
}

/// The bounds of every draw the map's generator made, in order, from the list a logging generator wrote.
std::vector<std::pair<std::int32_t, std::int32_t>> Draws(const ValueList& logs)
{
    // The upper bound is exclusive, as the expected lists below show: a buffer range of 0 to 2 is
    // logged as {0, 3}, and a fixed 5 as {5, 6}.
    std::vector<std::pair<std::int32_t, std::int32_t>> draws;
    for (const Value& entry : logs)
    {
        const auto log = entry.GetObject<DebugRandomLog>();
        draws.emplace_back(static_cast<std::int32_t>(log->startRange), static_cast<std::int32_t>(log->endRange));
    }
    return draws;
}

TEST(ProceduralDungeonTest, TheEntranceSitsBelowTheMiddleAndOddHeightsPutItInColumnZero)
{
    struct Case
    {
        double width;
        double height;
        std::int32_t entrance;
    };
    // Even heights give width * height / 2 + width / 2: for 6 x 4 that is 12 + 3 = 15, column 3 of
    // row 2. Odd heights give the start of row (height + 1) / 2: for 5 x 5 that is 3 * 5 = 15,
    // column 0 of row 3.
    const Case CASES[] = {{5, 5, 15}, {6, 4, 15}, {4, 2, 6}, {7, 3, 14}, {1, 2, 1}};
    DungeonWorld world;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto empty = Dungeon("Empty", c.width, c.height);
        // A top tree that doesn't exist leaves the entrance as the one tile laid, so its position
        // can be checked without a walk around it.
        empty->generateRoomPathsTree = RecordText("Nowhere");
        const Testing::ExpectLog missingTree("a tree that doesn't exist: [Nowhere]");
        const Testing::ExpectLog missingBranch("Could not find resource of type [ProbabilityBranch] and name [Nowhere]",
                                               0);
        const auto map = world.Generate(*empty, 1);
        EXPECT_EQ(map->GetTileMask(c.entrance), ENTRANCE);
        EXPECT_EQ(CountTiles(*map, 0), map->width() * map->height() - 1)
            << "a missing top tree gives the entrance only";
        EXPECT_EQ(world.lastReport.pathCount, 0);
        EXPECT_EQ(world.lastReport.pathCreationAttempts, 0);
    }
}

TEST(ProceduralDungeonTest, GeneratedMapsKeepTheirShapeRulesOverManySeeds)
{
    DungeonWorld world;
    // Some of these layouts cannot hold every room path; giving up is logged and the map stays valid.
    const Testing::ExpectLog ranOut("ran out of viable start locations", 0);
    const Testing::ExpectLog tooMany("too many path creation attempts", 0);
    auto crossing = Dungeon("Crossing", 9, 8);
    crossing->walkwaysCrossRooms = true;
    crossing->newStartOrigin = DungeonDefinition::NewStartOrigin::Random;
    // Even and odd heights are both covered, as is a single column, since height parity decides
    // the entrance's column and width 1 has no horizontal neighbours.
    const std::shared_ptr<DungeonDefinition> definitions[] = {Dungeon("Square", 8, 8), Dungeon("Odd", 7, 5), crossing,
                                                              Dungeon("Column", 1, 9)};
    for (const auto& definition : definitions)
    {
        for (std::int64_t seed = 1; seed <= 150; ++seed)
        {
            SCOPED_TRACE(testing::Message() << definition->name.str() << " seed " << seed);
            const auto map = world.Generate(*definition, seed);
            const std::int32_t w = map->width();
            const std::int32_t h = map->height();
            EXPECT_EQ(map->GetTileMask(0), 0) << "tile 0 is never entered";
            EXPECT_EQ(CountTiles(*map, ENTRANCE), 1);
            // Not exactly one: Stairs comes at the end of the path Main, and a path that finds no
            // place is given up, leaving a map without an exit.
            EXPECT_LE(CountTiles(*map, EXIT), 1);
            for (std::int32_t i = 0; i < w * h; ++i)
            {
                const std::uint8_t tile = map->GetTileMask(i);
                ASSERT_TRUE(tile == 0 || tile == ENTRANCE || tile == EXIT || tile == WALKWAY || tile == ROOM);
                // Checked in both directions: a ROOM tile needs a room record, and a record on any
                // other tile, the exit included, is an error.
                EXPECT_EQ(tile == ROOM, map->TryGetDungeonRoom(i) != nullptr) << "tile " << i;
                if (h % 2 == 1)
                {
                    EXPECT_TRUE(tile == 0 || i % w == 0) << "an odd height keeps every tile in column 0";
                }
                const auto links = static_cast<std::uint8_t>(map->pathMap()[static_cast<std::size_t>(i)]);
                // With width 1, column 0 is also the last column, so the horizontal rules below
                // can't be told apart and are not asserted.
                if (w > 1)
                {
                    // Bit 2 is the link to the right and bit 8 the one to the left, so 10 covers
                    // both.
                    EXPECT_FALSE(i % w == 0 && (links & 10) != 0) << "column 0 is left only vertically, tile " << i;
                    EXPECT_FALSE(i % w == 1 && (links & 8) != 0) << "column 1 never links to column 0, tile " << i;
                    EXPECT_FALSE(i % w == w - 1 && (links & 2) != 0) << "no wrap to the next row, tile " << i;
                }
                EXPECT_TRUE(links == 0 || tile != 0) << "an empty tile has no links, tile " << i;
            }
            // The same world generates again, so this also shows that nothing kept in it from the
            // first run changes the second. Comparing the generators catches a run that ends in a
            // different state with the same map.
            const auto again = world.Generate(*definition, seed);
            EXPECT_EQ(ProtobufSerializer::Serialize(again->Record()), ProtobufSerializer::Serialize(map->Record()));
            EXPECT_EQ(again->random().Seed(), map->random().Seed());
        }
    }
}

TEST(ProceduralDungeonTest, AFirstSegmentTakesTheRawMaximumAndEveryStepDrawsOverTheLessCrowdedHalf)
{
    // Two columns: column 0 cannot be entered from column 1, so the walk runs straight up or down column 1.
    auto corridor = Dungeon("Corridor", 2, 12);
    corridor->distanceBetweenRooms = Range(1, 3.9);
    // The boost named here would raise the maximum by far if the first segment used it; the three
    // walkways counted below show that it takes the plain 3.9, cut to 3.
    corridor->distanceBetweenRooms->max = Data::BoostableNumber::Named(3.9, {"Longer"});
    DungeonWorld world(
        {Testing::FixedTree("Paths", "OrderedNames", {"Single"}), Testing::FixedTree("Lone", "Room", {"Fight"})});
    const auto boosts = Testing::FlatBoost("Longer", 10);
    auto logs = std::make_shared<ValueList>();
    // Handing the list over through the party makes the map's generator log its draws into it. It
    // has to happen before Generate copies the party's entries.
    world.party.Set(DungeonMap::DEBUG_RANDOM_LOGS_KEY, Value(logs));

    const auto map = world.Generate(*corridor, 5, boosts);

    EXPECT_EQ(CountTiles(*map, WALKWAY), 3) << "3.9 unboosted gives three walkways, then the room";
    EXPECT_EQ(CountTiles(*map, ROOM), 1);
    // Width 2 and height 12 give 12 + 1 = 13, column 1 of row 6.
    const std::int32_t entrance = 13;
    // One row is two tiles, so the walk moves by 2 or -2. The test reads which way it went instead
    // of fixing it: the walkways are 15, 17, 19 with the room on 21, or 11, 9, 7 with the room on
    // 5.
    const std::int32_t direction = map->GetTileMask(entrance + 2) == WALKWAY ? 2 : -2;
    for (std::int32_t step = 1; step <= 3; ++step)
    {
        EXPECT_EQ(map->GetTileMask(entrance + step * direction), WALKWAY);
    }
    EXPECT_EQ(map->GetTileMask(entrance + 4 * direction), ROOM);
    using Draw = std::pair<std::int32_t, std::int32_t>;
    // Four steps, three walkways and the room, draw {0, 1} each. Then come the new start distance
    // 1 to 3 as {1, 4}, the number 1 as {1, 2} and the buffer 0 to 2 as {0, 3}.
    const std::vector<Draw> expected = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 4}, {1, 2}, {0, 3}};
    EXPECT_EQ(Draws(*logs), expected) << "two candidates and then one: each step draws over one; then the new starts";
}

TEST(ProceduralDungeonTest, ANewStartPastItsBufferIsTakenWithoutADraw)
{
    // Up or down column 1: five walkways and a room, then an empty room path. A buffer below 5 leaves a walkway
    // as the one new start, which the next pass takes without drawing; a buffer of 5 sends every tile of the
    // path to the fallback list, from which the next pass draws among six.
    using Draw = std::pair<std::int32_t, std::int32_t>;
    // Six steps, five walkways and the room, each drawing over a single candidate.
    const std::vector<Draw> path = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
    struct Case
    {
        double buffer;
        std::vector<Draw> afterPath;
    };
    // After a path come three draws: distance, number and buffer. The second, empty room path
    // takes no steps but still makes these three, so they appear twice. Buffer 5 alone has {0, 6}
    // in between, the choice among the six tiles of the fallback list.
    const Case CASES[] = {
        {2, {{1, 4}, {1, 2}, {2, 3}, {1, 4}, {1, 2}, {2, 3}}},
        {4, {{1, 4}, {1, 2}, {4, 5}, {1, 4}, {1, 2}, {4, 5}}},
        {5, {{1, 4}, {1, 2}, {5, 6}, {0, 6}, {1, 4}, {1, 2}, {5, 6}}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.buffer);
        DungeonWorld world({Testing::FixedTree("Paths", "OrderedNames", {"Single", "Double"}),
                            Testing::FixedTree("Lone", "Room", {"Fight"}), Testing::FixedTree("Pair", "Room", {})});
        // The entrance is tile 31, in row 15 of 30, so six steps fit in either direction.
        auto corridor = Dungeon("Corridor", 2, 30);
        corridor->distanceBetweenRooms = Range(5, 5);
        corridor->newStartBuffer = Range(c.buffer, c.buffer);
        // A new list for each case, or the draws of the earlier cases would stand in front.
        auto logs = std::make_shared<ValueList>();
        world.party.Set(DungeonMap::DEBUG_RANDOM_LOGS_KEY, Value(logs));

        world.Generate(*corridor, 21);

        std::vector<Draw> expected = path;
        expected.insert(expected.end(), c.afterPath.begin(), c.afterPath.end());
        EXPECT_EQ(Draws(*logs), expected);
        EXPECT_EQ(world.lastReport.pathCreationAttempts, 2);
    }
}

TEST(ProceduralDungeonTest, AnExitRoomBecomesTheExitTileWithoutARoomAndANegativeDistanceSkipsItsRoom)
{
    DungeonWorld world({Testing::FixedTree("Paths", "OrderedNames", {"Single"}),
                        Testing::FixedTree("Lone", "Room", {"Stairs", "Fight", "Chest"})});
    auto shortWalks = Dungeon("Short", 8, 8);
    // The first segment takes the maximum, 1, so Stairs is reached for every seed. The later
    // segments can draw a negative distance, which skips Fight or Chest; hence exactly one exit
    // but at most two rooms below.
    shortWalks->distanceBetweenRooms = Range(-3, 1);

    for (std::int64_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        const auto map = world.Generate(*shortWalks, seed);
        EXPECT_EQ(CountTiles(*map, EXIT), 1);
        std::vector<std::int32_t> exits;
        map->GetTiles(EXIT, exits);
        // The count above doesn't stop the test when it fails, so at() is used to throw on an
        // empty list instead of reading past it.
        EXPECT_EQ(map->TryGetDungeonRoom(exits.at(0)), nullptr);
        EXPECT_LE(map->Record().dungeonRoomsByIndex.size(), 2u);
    }
}

TEST(ProceduralDungeonTest, TheLoopGivesUpARoomPathAfterThirteenFailuresInARow)
{
    DungeonWorld world({Testing::FixedTree("Paths", "OrderedNames", {"Single", "Double"}),
                        Testing::FixedTree("Lone", "Room", {"Fight"}),
                        Testing::FixedTree("Pair", "Room", {"Fight", "Chest"})});
    // Up or down column 1 only: the first path lays 14 walkways and its room, and all 15 of its tiles (origin
    // Beginning) may start the second path, whose 30 steps fit nowhere.
    auto corridor = Dungeon("Tall", 2, 40);
    corridor->distanceBetweenRooms = Range(14, 14);
    corridor->newStartOrigin = DungeonDefinition::NewStartOrigin::Beginning;

    const Testing::ExpectLog tooMany("Dungeon [Tall] had too many path creation attempts for seed 77\nwidth:2 "
                                     "height:40 new start origin:Beginning, newStartDistance min:1 newStartDistance "
                                     "max:3 newStartNumber min:1 newStartNumber max:1");
    const auto map = world.Generate(*corridor, 77);
    // One attempt lays the first path, and thirteen fail on the second.
    EXPECT_EQ(world.lastReport.pathCreationAttempts, 1 + 13);
    EXPECT_EQ(world.lastReport.pathCount, 2);
    // The report counts what the room paths asked for, one room and then two, not what was laid:
    // the map holds a single room.
    EXPECT_EQ(world.lastReport.roomCount, 3);
    EXPECT_EQ(CountTiles(*map, ROOM), 1) << "the first path stays; every try of the second was undone";
    EXPECT_EQ(CountTiles(*map, WALKWAY), 14);
}

TEST(ProceduralDungeonTest, AMapWithNoStartLeftKeepsWhatWasLaidAndUndoesTheFailedPath)
{
    DungeonWorld world(
        {Testing::FixedTree("Paths", "OrderedNames", {"Single"}), Testing::FixedTree("Lone", "Room", {"Fight"})});
    // The entrance is tile 5, in row 2 of 4, with one row above and two below, while five walkways
    // and a room need six steps.
    auto tooLong = Dungeon("Cramped", 2, 4);
    tooLong->distanceBetweenRooms = Range(5, 5);

    const Testing::ExpectLog ranOut("Cramped(9) ran out of viable start locations before finishing, attempts=2");
    const auto map = world.Generate(*tooLong, 9);
    // Eight tiles less the entrance: the walkways of the failed path are empty again, and the loop
    // below checks that their links went too.
    EXPECT_EQ(CountTiles(*map, 0), 7);
    for (const DungeonPath links : map->pathMap())
    {
        EXPECT_EQ(links, DungeonPath::None);
    }
    EXPECT_TRUE(map->Record().dungeonRoomsByIndex.empty());
}

TEST(ProceduralDungeonTest, UnusableInputFailsBeforeAnyPathIsLaid)
{
    using Change = std::function<void(DungeonDefinition&)>;
    const std::pair<const char*, Change> CASES[] = {
        {"no width", [](DungeonDefinition& d) { d.width.reset(); }},
        {"zero width", [](DungeonDefinition& d) { d.width->value = 0.9; }},
        {"one row", [](DungeonDefinition& d) { d.height->value = 1; }},
        {"no walkwaysCrossRooms", [](DungeonDefinition& d) { d.walkwaysCrossRooms.reset(); }},
        {"no distanceBetweenRooms", [](DungeonDefinition& d) { d.distanceBetweenRooms.reset(); }},
        {"no newStartDistance", [](DungeonDefinition& d) { d.newStartDistance.reset(); }},
        {"no newStartNumber", [](DungeonDefinition& d) { d.newStartNumber.reset(); }},
        {"no newStartBuffer", [](DungeonDefinition& d) { d.newStartBuffer.reset(); }},
        {"no newStartOrigin", [](DungeonDefinition& d) { d.newStartOrigin.reset(); }},
        {"reversed range", [](DungeonDefinition& d) { d.newStartBuffer = Range(3, 2); }},
    };
    DungeonWorld world;
    for (const auto& [name, change] : CASES)
    {
        SCOPED_TRACE(name);
        // Built anew for each case, so that a failure comes from this one change and not from a
        // field an earlier case reset.
        auto definition = Dungeon("Broken", 8, 8);
        change(*definition);
        EXPECT_THROW(world.Generate(*definition, 3), std::exception);
    }
    // Called on the map directly because DungeonWorld::Generate would replace the null boost map
    // with an empty one.
    auto map = std::make_shared<ProceduralDungeonMap>();
    EXPECT_THROW(map->Generate(*Dungeon("Unboosted", 8, 8), 3, nullptr, world.party, *world.data.systems, 1),
                 std::invalid_argument);

    auto noPaths = Dungeon("Pathless", 8, 8);
    noPaths->walkwaysCrossRooms.reset();
    noPaths->distanceBetweenRooms.reset();
    noPaths->generateRoomPathsTree = RecordText("Nothing");
    // The tree exists but gives no names, so no segment is laid and the two fields reset above are
    // not read.
    DungeonWorld pathless({Testing::FixedTree("Nothing", "OrderedNames", {})});
    EXPECT_NO_THROW(pathless.Generate(*noPaths, 3)) << "a field is needed only when it is first read";
}

TEST(ProceduralDungeonTest, TheSeedIsTheLowWordAndTheRunContextHoldsTheMapItsGeneratorAndBoosts)
{
    DungeonWorld world;
    world.party.Set("PartyEntry", 7);
    auto boosts = std::make_shared<BoostMap>();
    // The high word is 5 and the low word 1234. The map keeps 1234 as its seed, while the report
    // keeps all 64 bits.
    const std::int64_t seed = (std::int64_t{5} << 32) | 1234;
    const auto map = world.Generate(*Dungeon("Seeded", 8, 8), seed, boosts);

    EXPECT_EQ(map->randomSeed(), 1234u);
    EXPECT_EQ(world.lastReport.randomSeed, seed);
    EXPECT_EQ(map->dungeonDefinitionName(), "Seeded");
    ContextContainer& context = map->context();
    EXPECT_EQ(context.GetValueAs<std::int32_t>("PartyEntry"), 7) << "the run context starts as a copy of the party's";
    // The context points back to the party inside the world, so the world has to outlive the map,
    // as the order of declaration ensures here.
    EXPECT_EQ(context.GetParent(), &world.party);
    EXPECT_EQ(context.At(Keys::Dungeon).GetObject<DungeonMap>().get(), map.get());
    // The same generator object, not a copy: code that draws through the context advances the
    // map's own sequence.
    EXPECT_EQ(context.At(Keys::Random).GetObject<CoreRandom>().get(), &map->random());
    EXPECT_EQ(context.At(Keys::BoostMap).GetObject<BoostMap>(), boosts);
    EXPECT_EQ(context.GetValueAs<std::int32_t>(Keys::Level), 3);
}

} // namespace
} // namespace Core
