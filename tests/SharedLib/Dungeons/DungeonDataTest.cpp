/*
 * Checks how DungeonData reads a manifest, loads the maps it lists from the levels folder and
 * hands out copies of them by name. MemoryFiles stands behind the loader factory, holding the
 * manifest and the serialized maps and recording the paths requested. A test fills it, calls Load,
 * and then queries the repository or watches its published dictionary. Because the loaders refer
 * back to it, MemoryFiles has to outlive the loads made through its factory.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/DungeonWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

/// Files held in memory, shared by every loader the factory makes; it remembers every path asked for.
struct MemoryFiles
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::vector<std::string> asked;
    // Guards the recorded paths and the lookup, since loaders may run at the same time. Manifest
    // and Map write files without it, so call them only while no load is running.
    std::mutex lock;

    DungeonData::FileLoaderFactory Factory()
    {
        return [this] { return std::make_unique<Loader>(*this); };
    }

    struct Loader : IDungeonFileLoader
    {
        explicit Loader(MemoryFiles& owner) : owner(owner) {}
        std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) override
        {
            const std::lock_guard guard(owner.lock);
            owner.asked.push_back(filePath);
            const auto found = owner.files.find(filePath);
            if (found == owner.files.end())
            {
                // Tests below expect this exact text, so changing it here breaks them.
                Debug::LogError("Failed to load file at path : " + filePath);
                return std::nullopt;
            }
            return found->second;
        }
        MemoryFiles& owner;
    };

    void Manifest(const std::vector<std::string>& entries)
    {
        files["DungeonManifest.bytes"] = ProtobufSerializer::SerializeStrings(entries);
    }
    void Map(const std::string& path, const Data::Dungeon& map) { files[path] = *ProtobufSerializer::Serialize(map); }
};

/// A stored 3 × 2 map with its seed as a mark.
Data::Dungeon StoredMap(std::uint32_t seed)
{
    Data::Dungeon map;
    map.tileTypes = {Data::TileType(RecordText("Entrance"), 1), Data::TileType(RecordText("Room"), 8)};
    map.width = 3;
    map.height = 2;
    // The bytes are the tile type values from above: 1 at index 1 is the entrance and 8 at index 2
    // the room. The room's own record is stored under the same index 2.
    map.map = std::vector<std::uint8_t>{0, 1, 8, 0, 0, 0};
    map.pathMap = {Data::DungeonPath::None, Data::DungeonPath::Right, Data::DungeonPath::Left,
                   Data::DungeonPath::None, Data::DungeonPath::None,  Data::DungeonPath::None};
    Data::SavedRoomInstance room;
    room.definitionName = RecordText("Fight");
    room.level = 2;
    map.dungeonRoomsByIndex.insert_or_assign(2, std::make_shared<decltype(room)>(room));
    map.randomSeed = seed;
    map.entranceTileMask = 1;
    return map;
}

std::shared_ptr<DungeonData> Load(MemoryFiles& files)
{
    auto repository = std::make_shared<DungeonData>("", files.Factory());
    // Blocks until the load ends; a failed load throws from Get, so no repository is returned
    // then.
    repository->LoadDungeonData().Get();
    return repository;
}

// Eight entries give five names: the first and last share the bare name Deep, and the two Secret
// entries are refused. A map file that is missing, undecodable or invalid keeps its name, but with
// a null map.
TEST(DungeonDataTest, MapsLoadInManifestOrderUnderTheirBareFileNames)
{
    MemoryFiles files;
    files.Manifest({"Caves/Deep.bytes", "deep.bytes", "Missing.bytes", "Broken.bytes", "Oversized.bytes",
                    "../Secret.bytes", "/etc/Secret.bytes", "Deep.bytes"});
    // Seeds 1, 2 and 3 mark which file a map came from, so the lookups below can tell Deep, deep
    // and the later duplicate apart.
    files.Map("Levels/Caves/Deep.bytes", StoredMap(1));
    files.Map("Levels/deep.bytes", StoredMap(2));
    files.Map("Levels/Deep.bytes", StoredMap(3));
    files.files["Levels/Broken.bytes"] = {0xFF, 0xFF, 0xFF};
    Data::Dungeon oversized = StoredMap(4);
    // A map of 3 × 2 tiles has indexes 0 to 5, so 6 is the first one outside.
    oversized.dungeonRoomsByIndex.insert_or_assign(6, oversized.dungeonRoomsByIndex.at(2));
    files.Map("Levels/Oversized.bytes", oversized);

    const Testing::ExpectLog missing("Failed to load file at path : Levels/Missing.bytes");
    const Testing::ExpectLog broken("input ends inside a field");
    const Testing::ExpectLog refused("The dungeon map at Levels/Oversized.bytes is refused: the room Fight lies on "
                                     "tile 6, outside the map's 6 tiles");
    const Testing::ExpectLog climbing("[../Secret.bytes] does not name a file inside the levels folder");
    const Testing::ExpectLog absolute("[/etc/Secret.bytes] does not name a file inside the levels folder");
    const auto repository = Load(files);

    std::vector<std::string> names;
    for (const auto& [name, map] : *repository->dungeonDataByName().Value())
    {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Deep", "deep", "Missing", "Broken", "Oversized"}));
    EXPECT_EQ(repository->GetDungeonByName("Deep")->randomSeed(), 1u) << "of two entries with one name the first stays";
    EXPECT_EQ(repository->GetDungeonByName("deep")->randomSeed(), 2u) << "names keep their case";
    for (const char* unusable : {"Missing", "Broken", "Oversized"})
    {
        // Starts non-null, so the check proves that the call writes null into it. A true result
        // means only that the name is listed; the map itself still has to be tested.
        std::shared_ptr<DungeonMap> map = std::make_shared<DungeonMap>();
        EXPECT_TRUE(repository->TryGetDungeonByName(unusable, map)) << unusable;
        EXPECT_EQ(map, nullptr) << unusable;
    }
    std::shared_ptr<DungeonMap> none;
    // A refused entry leaves no name behind, unlike a listed file that could not be read.
    EXPECT_FALSE(repository->TryGetDungeonByName("Secret", none));
    EXPECT_EQ(repository->GetDungeonByName("Tower"), nullptr);
    for (const std::string& path : files.asked)
    {
        EXPECT_EQ(path.find("Secret"), std::string::npos) << "a refused entry is never read: " << path;
    }
}

TEST(DungeonDataTest, EveryLookupGivesAWalkItsOwnCopyWithAFreshContext)
{
    MemoryFiles files;
    files.Manifest({"Tower.bytes", "Generated.bytes"});
    files.Map("Levels/Tower.bytes", StoredMap(7));
    Testing::DungeonWorld world;
    const auto generated = world.Generate(*Testing::Dungeon("Caverns", 8, 8), 5);
    // Map takes the base type Data::Dungeon, so storing a generated map also tests that
    // serialization keeps the derived kind.
    files.Map("Levels/Generated.bytes", generated->Record());
    const auto repository = Load(files);

    const auto definition = Testing::Dungeon("Tower", 3, 2);
    ContextContainer party;
    const auto first = repository->GetDungeonByName("Tower");
    first->Init(first->randomSeed(), *definition, 4, party);
    // The first walk changes its context, its tiles and its generator; the second lookup must show
    // none of these changes.
    first->context().Set("LeftBehind", 1);
    first->Record().map->at(0) = 8;
    first->random().Range(0, 10, "Test");

    const auto second = repository->GetDungeonByName("Tower");
    ASSERT_NE(second, first);
    second->Init(second->randomSeed(), *definition, 4, party);
    EXPECT_FALSE(second->context().Contains(GetID("LeftBehind")));
    EXPECT_EQ(second->map()[0], 0);
    // Compared with a CoreRandom built from 7 rather than with 7 itself, so the check does not
    // depend on how the generator represents its seed.
    EXPECT_EQ(second->random().Seed(), CoreRandom(std::uint32_t{7}).Seed()) << "the walk starts from the stored seed";
    ASSERT_NE(second->TryGetDungeonRoom(2), nullptr);
    EXPECT_EQ(second->TryGetDungeonRoom(2)->level, 2);

    const auto stored = repository->GetDungeonByName("Generated");
    // The pointer form of dynamic_cast gives null if the record came back as a plain map, which
    // the assertion then reports.
    const auto* procedural = dynamic_cast<const Data::ProceduralDungeon*>(&stored->Record());
    ASSERT_NE(procedural, nullptr) << "a generated map keeps its kind and masks";
    EXPECT_EQ(procedural->specialTileMask, 3);
    EXPECT_EQ(procedural->commonTileMask, 12);
    // Comparing the serialized bytes covers the stored fields that are not checked one by one.
    EXPECT_EQ(ProtobufSerializer::Serialize(stored->Record()), ProtobufSerializer::Serialize(generated->Record()));
}

TEST(DungeonDataTest, ALoadReplacesTheWholeDictionaryAndResetEmptiesIt)
{
    MemoryFiles files;
    files.Manifest({"Tower.bytes"});
    files.Map("Levels/Tower.bytes", StoredMap(7));
    // Crypt is in the store from the start, but is not loaded until a manifest names it.
    files.Map("Levels/Crypt.bytes", StoredMap(8));
    auto repository = Load(files);
    int published = 0;
    // Registered after the first load, so the count of 1 below belongs to the second load;
    // registering does not call the delegate.
    repository->dungeonDataByName().Register(Delegate<void(const std::shared_ptr<const DungeonDictionary>&)>(
        &published, 1, [&published](const std::shared_ptr<const DungeonDictionary>&) { ++published; }));

    // Tower's file is still in the store. The name disappears because the new dictionary is built
    // from the new manifest instead of being merged into the old one.
    files.Manifest({"Crypt.bytes"});
    repository->LoadDungeonData().Get();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(repository->GetDungeonByName("Tower"), nullptr);
    EXPECT_NE(repository->GetDungeonByName("Crypt"), nullptr);

    repository->Reset();
    EXPECT_EQ(repository->GetDungeonByName("Crypt"), nullptr);
    EXPECT_TRUE(repository->dungeonDataByName().Value()->empty()) << "the observed dictionary is emptied as well";
    EXPECT_EQ(published, 1) << "without a new load to tell of";

    files.Manifest({});
    EXPECT_NO_THROW(repository->LoadDungeonData().Get()) << "an empty manifest is an empty repository";
    EXPECT_TRUE(repository->dungeonDataByName().Value()->empty());

    // A missing map costs only itself, but a missing manifest fails the whole load: Get throws,
    // and the dictionary stays empty.
    files.files.erase("DungeonManifest.bytes");
    const Testing::ExpectLog noManifest("Failed to load file at path : DungeonManifest.bytes");
    EXPECT_THROW(repository->LoadDungeonData().Get(), std::runtime_error);
    EXPECT_TRUE(repository->dungeonDataByName().Value()->empty());
}

} // namespace
} // namespace Core
