/*
 * Checks how GameData fills its registry from a list of addresses and answers lookups by type,
 * name and id. Definitions are built in memory, serialized by FileOf into MemoryFiles and read
 * back through the loaders its factory makes, so the real decoder takes part. Some tests load
 * directly with LoadFromAllProtoFiles().Get(); others go through StartSystem, whose completion
 * needs frames pumped on the test's thread. Loaders hold a reference to their MemoryFiles, so a
 * test declares it before the GameData and fills it before the load that reads it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Data/IndirectDataDefinition.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Data
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

template <typename T>
std::shared_ptr<T> Named(std::string name)
{
    auto definition = std::make_shared<T>();
    definition->SetName(std::move(name));
    return definition;
}

// Takes the common Record base, so one file can mix entities, rules and global data. The result is
// dereferenced straight away, so the definitions must be ones the serializer accepts.
Bytes FileOf(std::vector<std::shared_ptr<Core::Record>> definitions)
{
    return *Core::ProtobufSerializer::SerializeList(definitions);
}

// Game-data files held in memory; a file may be held back until another one has been read.
class MemoryFiles
{
public:
    // Looked up with at(), so an address given to GameData without an entry here makes the read
    // throw std::out_of_range.
    std::map<std::string, Bytes> files;
    // A path listed here is decoded only once its future is ready; taking the future from a
    // promise in readSignals chains one read behind another.
    std::map<std::string, std::shared_future<void>> heldUntil;
    // A promise can be fulfilled once, so a path listed here may be read only once per test; a
    // second set_value would throw std::future_error.
    std::map<std::string, std::promise<void>> readSignals;
    // Atomic because loaders may run at the same time. The maps above have no lock and rely on
    // tests not changing them during a load.
    std::atomic<int> reads = 0;
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;

    // Captures this. Each call makes a new Loader, while contents and counters stay shared between
    // them.
    GameData::FileLoaderFactory Factory()
    {
        return [this] { return std::make_unique<Loader>(*this); };
    }

private:
    struct Loader : IFileLoader
    {
        explicit Loader(MemoryFiles& owner) : m_owner(owner) {}

        std::optional<std::vector<std::shared_ptr<NamedResource>>> LoadFile(const std::string& path) override
        {
            ++m_owner.reads;
            const int now = ++m_owner.inFlight;
            // Raises the recorded peak without a lock. A failed exchange reloads most with the
            // current peak, so the loop goes on only while now is still higher: with a peak of 1
            // and two readers holding 2 and 3, the result is 3 whichever goes first.
            for (int most = m_owner.mostInFlight; now > most && !m_owner.mostInFlight.compare_exchange_weak(most, now);)
            {
            }
            if (const auto held = m_owner.heldUntil.find(path); held != m_owner.heldUntil.end())
            {
                // Bounded, so that reads that do not run side by side fail the test instead of hanging it.
                EXPECT_EQ(held->second.wait_for(std::chrono::seconds(20)), std::future_status::ready)
                    << path << " was read alone";
            }
            auto result = DecodeDataFile(m_owner.files.at(path));
            if (const auto signal = m_owner.readSignals.find(path); signal != m_owner.readSignals.end())
            {
                signal->second.set_value();
            }
            --m_owner.inFlight;
            return result;
        }

        MemoryFiles& m_owner;
    };
};

// Runs the start job as the job loader does, pumping frames until it completes on the main thread.
bool Started(GameData& data)
{
    Testing::FramePump pump;
    // The state is polled between frames instead of waited on, since blocking this thread would
    // hold back the frames that the completion needs.
    const auto state = data.StartSystem();
    return pump.RunUntil([&] { return state->IsComplete(); });
}

std::shared_ptr<GlobalData> Tuning(std::string name)
{
    auto tuning = Named<GlobalData>(std::move(name));
    tuning->globalVariables["MaxLevel"] = "30";
    return tuning;
}

TEST(GameDataTest, FilesLoadInParallelAndOneCorruptFileCostsOnlyItself)
{
    MemoryFiles files;
    auto goblin = Named<EntityDefinition>("Goblin");
    goblin->levelDataName = "GoblinLevels";
    files.files["Entities.bytes"] = FileOf({goblin, Named<EntityDefinition>("Troll"), Named<RuleDefinition>("Hit")});
    files.files["Broken.bytes"] = {0xCA, 0x07, 0x7F, 0x01};
    files.files["Global.bytes"] = FileOf({Tuning("Global")});
    GameData data(files.Factory(), {"Entities.bytes", "Broken.bytes", "Global.bytes"});

    {
        // Once by the decoder, once by the registry.
        const Testing::ExpectLog decodeFailure("exceeds the 1 bytes left");
        const Testing::ExpectLog fileFailure("No definitions were read from Broken.bytes");
        ASSERT_TRUE(Started(data));
    }

    const auto byName = data.GetData<EntityDefinition>("Goblin");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->levelDataName, "GoblinLevels");
    EXPECT_EQ(data.GetData<EntityDefinition>(Core::GetID("Goblin")), byName);
    EXPECT_EQ(data.GetNamedResource(Consts::Entity, Core::GetID("Troll")), data.GetData<EntityDefinition>("Troll"));
    EXPECT_NE(data.GetData<RuleDefinition>("Hit"), nullptr);
    EXPECT_EQ(data.GetGlobalTuning()->GetVariable<std::int32_t>("MaxLevel"), 30);

    // The list starts with Goblin, and GetAllOfType adds Goblin and Troll behind it: 1 + 2 = 3,
    // with Troll at index 2. The rule and the tuning are left out by type.
    std::vector<DefinitionPtr<EntityDefinition>> entities = {byName};
    data.GetAllOfType(entities);
    ASSERT_EQ(entities.size(), 3u) << "appended after what the list held";
    EXPECT_EQ(entities[2]->name, "Troll");
    EXPECT_EQ(data.GetAll().size(), 4u);
}

// Both files define the rule Shared, and the reads are forced to end in the reverse of address
// order. If merging followed completion, FromFirstFile would overwrite the second file's version.
TEST(GameDataTest, LaterAddressWinsEvenWhenItsReadEndsFirst)
{
    MemoryFiles files;
    auto early = Named<RuleDefinition>("Shared");
    early->function = "FromFirstFile";
    auto late = Named<RuleDefinition>("Shared");
    late->function = "FromSecondFile";
    files.files["First.bytes"] = FileOf({early, Tuning("Global")});
    files.files["Second.bytes"] = FileOf({late});
    // The first file's read ends only after the second one's.
    files.heldUntil["First.bytes"] = files.readSignals["Second.bytes"].get_future().share();
    GameData data(files.Factory(), {"First.bytes", "Second.bytes"});

    data.LoadFromAllProtoFiles().Get();

    EXPECT_EQ(data.GetData<RuleDefinition>("Shared")->function, "FromSecondFile");
    EXPECT_EQ(data.GetData<RuleDefinition>(Core::GetID("Shared"))->function, "FromSecondFile");
}

// Five files with a limit of two reads at once. Each holds its own version of Shared plus a
// definition found nowhere else, which shows both which file won and that the first one was merged
// too.
TEST(GameDataTest, SimultaneousLoadsAreBoundedAndStillMergeInAddressOrder)
{
    MemoryFiles files;
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
    {
        auto rule = Named<RuleDefinition>("Shared");
        rule->function = "File" + std::to_string(i);
        paths.push_back("Rules" + std::to_string(i) + ".bytes");
        files.files[paths.back()] = FileOf({rule, Named<RuleDefinition>("Only" + std::to_string(i))});
    }
    GameData data(files.Factory(), paths, 2);

    data.LoadFromAllProtoFiles().Get();

    // At most 2 rather than exactly 2, since scheduling may keep the reads from overlapping.
    EXPECT_LE(files.mostInFlight, 2);
    EXPECT_EQ(files.reads, 5);
    EXPECT_EQ(data.GetData<RuleDefinition>("Shared")->function, "File4");
    EXPECT_NE(data.GetData<RuleDefinition>("Only0"), nullptr);
}

// Definitions are taken in file order and the nameless third one ends the merge: B is already in,
// D is not reached.
TEST(GameDataTest, FileWithANamelessDefinitionKeepsTheOnesBeforeIt)
{
    MemoryFiles files;
    files.files["Rules.bytes"] = FileOf({Named<RuleDefinition>("A"), Named<RuleDefinition>("B"),
                                         std::make_shared<RuleDefinition>(), Named<RuleDefinition>("D")});
    GameData data(files.Factory(), {"Rules.bytes"});

    {
        const Testing::ExpectLog expected("without a name");
        data.LoadFromAllProtoFiles().Get();
    }

    EXPECT_NE(data.GetData<RuleDefinition>("B", false), nullptr);
    EXPECT_EQ(data.GetData<RuleDefinition>("D", false), nullptr);
}

// A miss has two messages: one for a type without any definitions, one for a type that has some
// but not this key. Only a ProbabilityBranch is loaded, so EntityDefinition and
// ProbabilityTreeData give the first and both lookups of Gold the second.
TEST(GameDataTest, MissesAreLoggedOnlyWhenAsked)
{
    MemoryFiles files;
    auto branch = Named<ProbabilityBranch>("Loot");
    files.files["Trees.bytes"] = FileOf({branch});
    GameData data(files.Factory(), {"Trees.bytes"});
    data.LoadFromAllProtoFiles().Get();

    const struct
    {
        const char* message;
        std::function<DefinitionPtr<NamedResource>()> lookup;
    } MISSES[] = {
        {"Could not find resources of type [EntityDefinition]",
         [&] { return data.GetData<EntityDefinition>(Core::GetID("Goblin")); }},
        {"Could not find resources of type [ProbabilityTreeData]",
         [&] { return data.GetData<ProbabilityTreeData>("Loot"); }},
        {"Could not find resource of type [ProbabilityBranch] and name [Gold]",
         [&] { return data.GetData<ProbabilityBranch>("Gold"); }},
        {"Could not find resource of type [ProbabilityBranch] and id [Gold]",
         [&] { return data.GetData<ProbabilityBranch>(Core::StringExtensions::GetID("Gold")); }},
    };
    for (const auto& miss : MISSES)
    {
        SCOPED_TRACE(miss.message);
        const Testing::ExpectLog expected(miss.message);
        EXPECT_EQ(miss.lookup(), nullptr);
    }
    EXPECT_EQ(data.GetData<EntityDefinition>("Goblin", false), nullptr);
    EXPECT_EQ(data.GetNamedResource(Core::GetID("Nothing"), 1), nullptr);
    EXPECT_NE(data.GetData<ProbabilityBranch>("Loot"), nullptr);
}

TEST(GameDataTest, StopForgetsEverythingAndTheNextStartLoadsAgain)
{
    MemoryFiles files;
    files.files["Global.bytes"] = FileOf({Tuning("Global")});
    GameData data(files.Factory(), {"Global.bytes"});

    ASSERT_TRUE(Started(data));
    // Complete at once, with no frame pumped, because the data is already loaded.
    EXPECT_TRUE(data.StartSystem()->IsComplete());
    EXPECT_EQ(files.reads, 1) << "a second start with data loaded reads nothing";
    const auto firstTuning = data.GetGlobalTuning();

    data.StopSystem(Core::ResetSettings::Default);
    EXPECT_FALSE(data.HasData());
    EXPECT_THROW(data.GetGlobalTuning(), std::out_of_range);

    // Changed between the runs so that the next start proves it read the file again; kept data
    // would still answer Global.
    files.files["Global.bytes"] = FileOf({Tuning("Updated")});
    ASSERT_TRUE(Started(data));
    EXPECT_EQ(files.reads, 2);
    EXPECT_EQ(data.GetGlobalTuning()->name, "Updated");
    EXPECT_NE(data.GetGlobalTuning(), firstTuning);
}

// Runs GameData inside GameSystems. The order matters: the system is registered, then the
// dependency map is built, which gives the loader its job, and only then is the loader started.
TEST(GameDataTest, StartsAndStopsAsASystemJob)
{
    MemoryFiles files;
    files.files["Global.bytes"] = FileOf({Tuning("Global")});
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    systems->RegisterSystem<IGameData>(
        std::make_shared<GameData>(files.Factory(), std::vector<std::string>{"Global.bytes"}));
    const Core::Dependency::SystemConfigData noDependencies;
    systems->BuildDependencyMap(&noDependencies);
    auto& loader = systems->dependencyLoader();
    ASSERT_NE(loader.GetJobData("GameData.StartSystem"), nullptr);

    Testing::FramePump pump;
    loader.Start();
    ASSERT_TRUE(pump.RunUntil([&] { return loader.State() == Core::Dependency::DependencyLoaderState::Finished; }));
    const auto data = Core::Systems::GameSystems::Get<IGameData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetGlobalTuning()->name, "Global");

    systems->EndSystems(Core::ResetSettings::Default);
    EXPECT_EQ(data->GetData<GlobalData>("Global", false), nullptr);
    // The instance is static and would otherwise carry over into later tests in the same process.
    Core::Systems::GameSystems::ClearStaticInstance();
}

TEST(GameDataTest, NoGlobalDataIsAnErrorThatSaysSo)
{
    MemoryFiles files;
    GameData data(files.Factory(), {});
    ASSERT_TRUE(Started(data));
    EXPECT_FALSE(data.HasData());
    try
    {
        // Caught by hand rather than with EXPECT_THROW because the exception's text is checked
        // too; FAIL reports the case in which nothing is thrown.
        data.GetGlobalTuning();
        FAIL() << "no tuning to answer";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_NE(std::string(error.what()).find("no GlobalData"), std::string::npos);
    }
}

TEST(GameDataTest, IndirectDefinitionFollowsASwappedRegistry)
{
    MemoryFiles oldFiles;
    auto oldRule = Named<RuleDefinition>("Hit");
    oldRule->function = "Old";
    oldFiles.files["Rules.bytes"] = FileOf({oldRule});
    MemoryFiles newFiles;
    auto newRule = Named<RuleDefinition>("Hit");
    newRule->function = "New";
    newFiles.files["Rules.bytes"] = FileOf({newRule});
    auto oldData = std::make_shared<GameData>(oldFiles.Factory(), std::vector<std::string>{"Rules.bytes"});
    auto newData = std::make_shared<GameData>(newFiles.Factory(), std::vector<std::string>{"Rules.bytes"});
    oldData->LoadFromAllProtoFiles().Get();
    newData->LoadFromAllProtoFiles().Get();
    const auto reference = std::make_shared<Core::DataRef<IGameData>>(oldData);
    // The lookup is stored and run against the registry the reference holds when asked, so a
    // definition found earlier does not outlast a swap.
    const IndirectDataDefinition<RuleDefinition> hit(reference, [](const IGameData& data)
                                                     { return data.GetData<RuleDefinition>("Hit"); });

    EXPECT_EQ(hit.data()->function, "Old");
    reference->SwapReference(newData);
    EXPECT_EQ(DefinitionPtr<RuleDefinition>(hit)->function, "New");
    reference->SwapReference(nullptr);
    EXPECT_EQ(hit.data(), nullptr);
}

} // namespace
} // namespace Core::Data
