/*
 * Loads the built starter pack into a fresh registry in each test and checks that the data is
 * complete and agrees with itself. The tests share no state: each builds its own GameData from
 * PackDataFiles and waits on the load with Get before it looks anything up. What is checked runs
 * from a silent load, through the text ids that display packages name and the packages that shown
 * things need, to the pre-made maps in the manifest. The joins between definitions go by name, so
 * renaming one side alone makes a lookup come back null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Content/StarterWorld.h"
#include "SharedLib/Data/GameData.h"
#include "Support/TestPaths.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Localisation/TextData.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core
{
namespace
{

using Testing::PackDataFiles;

// PackDataFiles yields filesystem paths while GameData is built here from strings, so this
// converts them and keeps their sorted order.
std::vector<std::string> Paths(const std::vector<std::filesystem::path>& files)
{
    std::vector<std::string> paths;
    for (const auto& file : files)
    {
        paths.push_back(file.string());
    }
    return paths;
}

TEST(StarterPackTest, ThePackLoadsWithNothingLogged)
{
    // The listener may be called from whichever thread logs, so the lock guards the vector while
    // the load runs.
    std::mutex mutex;
    std::vector<std::string> logged;
    const int listener = Debug::AddListener(
        [&](const Debug::LogEntry& entry)
        {
            const std::lock_guard lock(mutex);
            logged.push_back(entry.text);
        });
    {
        // The inner scope destroys the registry while the listener is still attached, so an entry
        // logged during teardown counts as well.
        Data::GameData data({}, Paths(PackDataFiles()));
        data.LoadFromAllProtoFiles().Get();
        ASSERT_NE(data.GetGlobalTuning(), nullptr);
        EXPECT_EQ(data.GetGlobalTuning()->name.str(), "Global");
        EXPECT_GT(data.GetAll().size(), 100u) << "the whole starter game, not a stub";
    }
    // The listener holds references to the local mutex and vector, so it has to go before they do.
    Debug::RemoveListener(listener);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST(StarterPackTest, EveryTextIdTheDataNamesExistsInBothLanguages)
{
    Data::GameData data({}, Paths(PackDataFiles()));
    data.LoadFromAllProtoFiles().Get();
    std::vector<Data::DefinitionPtr<Data::DisplayPackageData>> packages;
    data.GetAllOfType(packages);
    ASSERT_FALSE(packages.empty());

    for (const char* language : {"EN", "FR"})
    {
        SCOPED_TRACE(language);
        const auto file = std::filesystem::path(Testing::PackDir()) / (std::string("Text_") + language + ".bytes");
        // Each language gets a registry of its own, so a text missing in one cannot be covered by
        // the other.
        Data::GameData texts({}, {file.string()});
        texts.LoadFromAllProtoFiles().Get();
        std::size_t named = 0;
        for (const auto& package : packages)
        {
            ASSERT_TRUE(package->contents.has_value()) << package->name.str();
            package->contents->ForEach(
                [&](std::string_view key, const std::string& id)
                {
                    // Only keys beginning with "loc" hold text ids; the other contents of a
                    // package are passed over.
                    if (!key.starts_with("loc"))
                    {
                        return;
                    }
                    ++named;
                    const auto text = std::dynamic_pointer_cast<const Data::TextData>(
                        texts.FindByName(Data::TextData::StaticType(), id, false));
                    EXPECT_TRUE(text != nullptr && !text->Text.str().empty())
                        << package->name.str() << " names the text " << id << " as its " << key;
                });
        }
        // More than 2n - 1 means at least 2n: ten packages must name twenty texts or more between
        // them. The earlier assertion that there are packages keeps the unsigned subtraction from
        // wrapping.
        EXPECT_GT(named, 2 * packages.size() - 1) << "every package names its texts";
    }
}

// The screens show a scroll, a building, a merchant, a box, a goal or an offer through the display package of
// its name.
TEST(StarterPackTest, EveryThingTheScreensShowHasItsDisplayPackage)
{
    Data::GameData data({}, Paths(PackDataFiles()));
    data.LoadFromAllProtoFiles().Get();
    const Fields::TypeInfo* KINDS[] = {
        &Data::DungeonDefinition::StaticType(),     &Data::BuildingDefinition::StaticType(),
        &Data::StoreDefinition::StaticType(),       &Data::SalvagerDefinition::StaticType(),
        &Data::ChoiceBoxDefinition::StaticType(),   &Data::QuestDefinition::StaticType(),
        &Data::AchievementDefinition::StaticType(), &Data::LeaderboardDefinition::StaticType(),
        &Data::RealMoneyDefinition::StaticType(),
    };
    for (const Fields::TypeInfo* kind : KINDS)
    {
        SCOPED_TRACE(kind->name);
        // Declared inside the loop because AppendAllOfType adds to what the vector already holds.
        std::vector<Data::DefinitionPtr<Data::NamedResource>> all;
        data.AppendAllOfType(*kind, all);
        // Without this, a kind with no definitions would pass, as the loop below would have
        // nothing to check.
        EXPECT_FALSE(all.empty()) << "the starter game has none of these";
        for (const auto& definition : all)
        {
            // The dungeon every other copies its generator settings from is never shown.
            if (definition->name.str() != "default")
            {
                EXPECT_NE(data.FindByName(Data::DisplayPackageData::StaticType(), definition->name.str(), false),
                          nullptr)
                    << definition->name.str();
            }
        }
    }
}

// A walk takes the pre-made map named like its dungeon's display package; the manifest lists every map the pack
// holds, and the client reads it even when it lists none.
TEST(StarterPackTest, ThePreMadeMapsAreListedAndEachBelongsToADungeonShownUnderItsName)
{
    const std::filesystem::path pack = Testing::PackDir();
    std::ifstream stream(pack / "DungeonManifest.bytes", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const auto manifest = ProtobufSerializer::DeserializeStrings(bytes);
    ASSERT_TRUE(manifest.has_value());
    // Compares contents and order exactly, so adding a pre-made map to the pack means extending
    // this list too.
    ASSERT_EQ(*manifest, (std::vector<std::string>{"OldQuarry.bytes", "ScrollVillageIntro.bytes"}));

    Data::GameData data({}, Paths(PackDataFiles()));
    data.LoadFromAllProtoFiles().Get();
    for (const std::string& file : *manifest)
    {
        SCOPED_TRACE(file);
        // "OldQuarry.bytes" gives "OldQuarry", the one name under which both the dungeon and its
        // display package are looked up.
        const std::string name = std::filesystem::path(file).stem().string();
        EXPECT_TRUE(std::filesystem::exists(pack / "Levels" / file));
        EXPECT_NE(data.FindByName(Data::DungeonDefinition::StaticType(), name, false), nullptr);
        EXPECT_NE(data.FindByName(Data::DisplayPackageData::StaticType(), name, false), nullptr);
    }
}

} // namespace
} // namespace Core
