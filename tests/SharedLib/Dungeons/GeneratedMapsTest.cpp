/*
 * Pins the generator's output by drawing maps for fixed definitions, seeds and boosts and
 * comparing the text line by line with files under SharedLib/Dungeons/Maps. A case passes from its
 * definition through DungeonWorld::Generate to DrawMap, which also prints the report that the same
 * Generate call left in the world, so the two calls must stay paired.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "SharedLib/Dungeons/DungeonWorld.h"
#include "SharedLib/Dungeons/MapText.h"
#include "Support/LogExpectations.h"
#include "Support/TestPaths.h"

namespace Core
{
namespace
{

using Data::DungeonDefinition;
using Testing::Dungeon;
using Testing::DungeonWorld;
using Testing::Range;

// The definition and the boosts are functions, so a case gets fresh objects when the loop reaches
// it.
struct MapCase
{
    const char* file;
    std::function<std::shared_ptr<DungeonDefinition>()> definition;
    std::int64_t seed;
    std::function<std::shared_ptr<BoostMap>()> boosts;
};

std::shared_ptr<BoostMap> NoBoosts()
{
    return std::make_shared<BoostMap>();
}

const MapCase CASES[] = {
    {"Meadow.txt", [] { return Dungeon("Meadow", 12, 10); }, 1, NoBoosts},
    {"Crossing.txt",
     []
     {
         auto crossing = Dungeon("Crossing", 16, 12);
         crossing->walkwaysCrossRooms = true;
         crossing->newStartOrigin = DungeonDefinition::NewStartOrigin::Random;
         crossing->newStartNumber = Range(0, 2);
         crossing->distanceBetweenRooms = Range(1, 5);
         return crossing;
     },
     99, NoBoosts},
    {"Narrow.txt",
     []
     {
         // With an odd height the entrance lies in column 0 and the walk stays there, so this map
         // is one vertical line.
         auto narrow = Dungeon("Narrow", 3, 31);
         narrow->distanceBetweenRooms = Range(1, 2);
         return narrow;
     },
     7, NoBoosts},
    {"Boosted.txt",
     []
     {
         // This seed is wider than 32 bits: the map draws from its low word, 3197704724, while the
         // drawing's header shows it whole.
         auto boosted = Dungeon("Boosted", 10, 8);
         boosted->width = Data::BoostableNumber::Named(10, {"Wider"});
         boosted->distanceBetweenRooms->max = Data::BoostableNumber::Named(3.9, {"Wider"});
         boosted->newStartOrigin = DungeonDefinition::NewStartOrigin::Beginning;
         return boosted;
     },
     123456789012, [] { return Testing::FlatBoost("Wider", 4); }},
};

std::string ReadFile(const std::string& path)
{
    // A file that can't be opened yields an empty string, which Lines turns into no lines and the
    // ASSERT_FALSE below reports.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Generates each kept definition and seed and compares the drawing with the kept one, reporting the first line
// that differs. QUARRIN_WRITE_DUNGEON_MAPS=1 writes the drawings instead, for a deliberate change of layout.
TEST(GeneratedMapsTest, KeptDefinitionsAndSeedsGiveTheKeptMaps)
{
    // Being set is enough, whatever the value: "0" also selects writing.
    const bool write = std::getenv("QUARRIN_WRITE_DUNGEON_MAPS") != nullptr;
    const Testing::ExpectLog ranOut("ran out of viable start locations", 0);
    for (const MapCase& c : CASES)
    {
        SCOPED_TRACE(c.file);
        DungeonWorld world;
        const auto map = world.Generate(*c.definition(), c.seed, c.boosts());
        const std::string drawn = Testing::DrawMap(*map, world.lastReport);
        const std::string path = (Testing::TestsDir() / "SharedLib/Dungeons/Maps" / c.file).string();
        if (write)
        {
            std::ofstream(path, std::ios::binary) << drawn;
            continue;
        }
        const std::vector<std::string> expected = Testing::Lines(ReadFile(path));
        const std::vector<std::string> actual = Testing::Lines(drawn);
        ASSERT_FALSE(expected.empty()) << "no kept map at " << path;
        // Running to the longer length makes a surplus line on either side a difference against
        // "<end>".
        for (std::size_t line = 0; line < std::max(expected.size(), actual.size()); ++line)
        {
            const std::string want = line < expected.size() ? expected[line] : "<end>";
            const std::string got = line < actual.size() ? actual[line] : "<end>";
            ASSERT_EQ(got, want) << "first difference at line " << line + 1 << " of " << c.file << "; whole map:\n"
                                 << drawn;
        }
    }
}

} // namespace
} // namespace Core
