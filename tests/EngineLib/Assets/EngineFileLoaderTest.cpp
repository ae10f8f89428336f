/*
 * Runs the file loader against a catalog pack holding one asset, written to a temporary folder,
 * with frames stepped by hand. The fixture writes the pack, registers the behaviour utility and
 * the catalog with the static game systems, and then initializes the catalog. A load only moves on
 * while the test runs frames and the main thread's pending work, so each test starts its load
 * first and pumps afterwards. The blocking variant is called from a second thread while the test
 * thread keeps pumping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/EngineFileLoader.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Support/LogExpectations.h"

using namespace EngineLib;

class EngineFileLoaderTest : public ::testing::Test
{
protected:
    EngineFileLoaderTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        std::filesystem::create_directories(pack);
        // A catalog row has four tab-separated fields, the last being the file's name in the pack;
        // the third is left empty here.
        std::ofstream(pack / "catalog.tsv") << "Assets/GameData/Entities.bytes\tTextAsset\t\tentities.bytes\n";
        // Opening the stream is enough to create a file of zero bytes, so a successful load gives
        // a present but empty result.
        std::ofstream(pack / "entities.bytes");
        utility.StartSystem();
        systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
        systems->RegisterSystem<IAssetCatalogManager>(catalog.AsShared(), false);
        catalog.bundledPack = pack;
        // Must be in scope before Initialize runs, since the fixture gives the catalog no version
        // source and the message is logged during that call.
        Testing::ExpectLog noVersion("Could not extract server's expected game data version");
        catalog.Initialize();
    }
    ~EngineFileLoaderTest() override
    {
        Core::Systems::GameSystems::ClearStaticInstance();
        std::filesystem::remove_all(pack);
    }

    template <typename T>
    void PumpUntil(const Core::AwaitToken<T>& token)
    {
        // The limit of ten frames turns a load that never ends into a failed assertion in the
        // caller instead of a hang.
        for (int i = 0; i < 10 && !token.IsComplete(); ++i)
        {
            frames.Frame();
            Core::MainThreadContext::RunPending();
        }
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path pack =
        std::filesystem::temp_directory_path() / ("quarrin-loader-" + std::to_string(::getpid()));
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    // Declared before frames, utility and catalog, which all take it while they are being
    // constructed.
    Engine::SceneManager scenes;
    Testing::ManualFrames frames{scenes};
    BehaviourUtility& utility = BehaviourUtility::CreateInstance(scenes);
    AssetCatalogManager& catalog = AssetCatalogManager::CreateInstance(scenes);
};

TEST_F(EngineFileLoaderTest, APathWithBackslashesAndExtensionLoadsItsAddress)
{
    EngineFileLoader loader;
    auto first = loader.LoadFileAsync("Build\\GameData\\Entities.bytes");
    auto second = loader.LoadFileAsync("Entities.bytes");
    // Both spellings lead to the same catalog entry, yet each call hands out its own token.
    EXPECT_FALSE(first == second);
    PumpUntil(first);
    PumpUntil(second);
    ASSERT_TRUE(first.IsComplete());
    ASSERT_TRUE(first.Result().has_value());
    // Present but empty means that the file was read and had no bytes; a failed load has no value
    // at all.
    EXPECT_TRUE(first.Result()->empty());
    ASSERT_TRUE(second.Result().has_value());
}

TEST_F(EngineFileLoaderTest, AMissingFileCompletesWithNothing)
{
    EngineFileLoader loader;
    // A failure still completes the token. The loader logs the path as it was passed, while the
    // second message has it in lower case and without extension.
    Testing::ExpectLog failed("Failed to load file at path : GameData/Missing.bytes");
    Testing::ExpectLog missing("gamedata/missing");
    auto token = loader.LoadFileAsync("GameData/Missing.bytes");
    PumpUntil(token);
    ASSERT_TRUE(token.IsComplete());
    EXPECT_FALSE(token.Result().has_value());
}

TEST_F(EngineFileLoaderTest, AWorkerWaitsWhileTheMainThreadRunsFrames)
{
    EngineFileLoader loader;
    // Two layers: the outer optional says that the worker stored an answer, the inner one that the
    // load succeeded.
    std::optional<EngineFileLoader::Definitions> result;
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            result = loader.LoadFile("GameData/Entities.bytes");
            // Set after result is written, so the pumping loop can't end before the answer is
            // there.
            done = true;
        });
    // The worker's read finishes only in a frame of ours, so pump until it has: a fixed count of frames
    // could run out first on a loaded machine and leave the join waiting for ever.
    while (!done)
    {
        frames.Frame();
        Core::MainThreadContext::RunPending();
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->has_value());

    // On the main thread the blocking call is refused with a log and an empty result; a wait there
    // would hold up the very frames that finish the load.
    Testing::ExpectLog refused("cannot run on the main thread");
    EXPECT_FALSE(loader.LoadFile("GameData/Entities.bytes").has_value());
}

TEST_F(EngineFileLoaderTest, AFailedCatalogLoadLogsTheAddressAsPassedAndCallsNothingBack)
{
    constexpr std::string_view ADDRESS = "Scenes/Missing";
    Testing::ExpectLog failed("Failed to load asset from address.");
    Testing::ExpectLog missing("scenes/missing", 0);
    bool called = false;
    utility.StartRoutine(Coroutines::WaitForAssetCatalogLoad<Engine::TemplateAsset>(
        std::string(ADDRESS), [&](std::shared_ptr<Engine::TemplateAsset>) { called = true; }));
    // Stops at the first failure message or after ten frames, whichever comes first.
    for (int i = 0; i < 10 && failed.Count() == 0; ++i)
    {
        frames.Frame();
        Core::MainThreadContext::RunPending();
    }
    EXPECT_FALSE(called);
    // The data object goes on the line after the text; the text itself, which the crash reports get, is exact.
    bool exact = false;
    for (const Core::Debug::LogEntry& entry : Testing::LoggedEntries())
    {
        // Compares the whole text, so the address must keep its capitals: "scenes/missing" would
        // not match.
        exact = exact || entry.text == "AssetCatalog Asset Load Operation Failed to load asset from address. " +
                                           std::string(ADDRESS);
    }
    EXPECT_TRUE(exact);
}
