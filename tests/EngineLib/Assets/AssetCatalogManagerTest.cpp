/*
 * Exercises AssetCatalogManager on small content packs written to the temporary folder, with fakes
 * for the server's version, the downloader and the preferences. A typical test calls Initialize,
 * pumps frames until the content check is over, starts loads, pumps again and then reads the
 * results. Nothing moves between pumps, so a task that is complete without one was answered from a
 * cache or refused. The content's read count tells a cached answer from a fresh read. Settings
 * such as the downloader and the preload labels must be in place before Initialize.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/AssetSelections.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"

using namespace EngineLib;

namespace
{
// Writes a pack under a name that includes the process id, so test runs side by side do not share
// a folder. Leftovers are removed first, and the caller deletes the folder afterwards.
std::filesystem::path MakePack(const std::string& name, const std::string& roomsText)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarrin-catalog-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Four columns divided by tabs: project path, asset type, label and file in the pack. The
    // label may be empty, but its tab must stay or the file name would move into its place. Each
    // temporary stream closes at the end of its statement, so the files are complete on return.
    std::ofstream(folder / "catalog.tsv")
        << "Assets/Data/GameData/Rooms.bytes\tTextAsset\tDefault\trooms.bytes\n"
           "Assets/AssetCatalog/Aesthetic/Goblin Data.asset\tTextAsset\tPreload\t"
           "goblin.txt\n"
           "Assets/Data/GameData/Empty.bytes\tTextAsset\t\tempty.bytes\n"
           "Assets/AssetCatalog/Arenas.asset\tRandomizeAssetSelection\t\tarenas.xml\n"
           "Assets/AssetCatalog/Scenery.asset\tAssetCollection\t\tscenery.xml\n"
           "Assets/AssetCatalog/Resources/Arenas/Meadow.asset\tTextAsset\t\t"
           "meadow.txt\n"
           "Assets/AssetCatalog/Resources/Arenas/Marsh.asset\tTextAsset\t\tmarsh.txt\n";
    // The selection and the collection list the same two assets, so their different ways of
    // choosing can be compared on equal content.
    const std::string items = "<item file=\"Assets/AssetCatalog/Resources/Arenas/Meadow.asset\"/>"
                              "<item file=\"Assets/AssetCatalog/Resources/Arenas/Marsh.asset\"/>";
    std::ofstream(folder / "arenas.xml") << "<RandomizeAssetSelection>" << items << "</RandomizeAssetSelection>";
    std::ofstream(folder / "scenery.xml") << "<AssetCollection>" << items << "</AssetCollection>";
    std::ofstream(folder / "meadow.txt") << "meadow";
    std::ofstream(folder / "marsh.txt") << "marsh";
    // The one text that differs between packs; it shows which pack a load was answered from.
    std::ofstream(folder / "rooms.bytes") << roomsText;
    std::ofstream(folder / "goblin.txt") << "goblin";
    // Creates a file of zero bytes, needed to tell an empty file from a missing one.
    std::ofstream(folder / "empty.bytes");
    return folder;
}

// Stands in for the server. The version has no value until it is set, which the fixture does with
// 7.
struct FixedVersion : IContentVersionSource
{
    std::optional<int> version;
    std::optional<int> GetServerGameDataVersion() const override { return version; }
};

// The test moves the download by hand: `done` ends it and `ok` decides the outcome. The
// combination of done without ok is a failed download, and its error text is what the tests look
// for in the log.
struct FakeDownload : ContentDownload
{
    bool done = false;
    bool ok = false;
    bool IsDone() const override { return done; }
    float PercentComplete() const override { return done ? 1.0F : 0.5F; }
    bool Succeeded() const override { return ok; }
    std::string Error() const override { return ok ? "" : "hash mismatch"; }
};

// Hands out the same download object at each request, so a test can change its state while the
// manager is waiting on it.
struct FakeDownloader : IContentDownloader
{
    // With 0 there is nothing to fetch; tests that want a download set a positive size.
    int64_t size = 0;
    std::shared_ptr<FakeDownload> download = std::make_shared<FakeDownload>();
    std::filesystem::path installed;
    std::filesystem::path next;
    bool clearable = true;
    bool IsCacheReady() const override { return true; }
    int64_t GetDownloadSize(std::string_view) override { return size; }
    std::shared_ptr<ContentDownload> DownloadDependencies(std::string_view) override { return download; }
    // The installed pack changes as soon as the download is ok, as if it had been unpacked. After
    // a failed one the answer stays `installed`, which is empty in these tests.
    std::filesystem::path InstalledPack() const override { return download->ok ? next : installed; }
    bool ClearCache() override { return clearable; }
};
} // namespace

// Gives each test its own manager, scene, preferences and bundled pack. The order of the members
// matters: they are destroyed from last to first, so the version source and preferences, which the
// manager holds by plain pointer, outlive the scene it was created in.
class AssetCatalogManagerTest : public ::testing::Test
{
protected:
    AssetCatalogManagerTest()
    {
        // Pump runs the tasks queued for the main thread, so the test's thread has to be that
        // thread before any load starts.
        Core::MainThreadContext::BindCurrentThread();
        // The coroutine helpers used below take no manager as an argument, so they need one that
        // can be found through GameSystems.
        systems->RegisterSystem<IAssetCatalogManager>(manager.AsShared(), false);
        manager.bundledPack = bundled;
        manager.m_versionSource = &version;
        manager.m_preferences = &preferences;
        version.version = 7;
    }
    ~AssetCatalogManagerTest() override
    {
        // The instance is static and would otherwise carry this test's manager over into the next
        // test.
        Core::Systems::GameSystems::ClearStaticInstance();
        std::filesystem::remove_all(bundled);
    }

    void Pump(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The frame comes first, so tasks it queues for the main thread run within the same
            // pump.
            frames.Frame();
            Core::MainThreadContext::RunPending();
        }
    }

    // Turns a missing asset into visible text, which keeps it apart from an asset whose text is
    // empty.
    std::string Text(const std::shared_ptr<Engine::TextAsset>& asset) { return asset ? asset->Text() : "<none>"; }

    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    std::filesystem::path bundled = MakePack("bundled", "old rooms");
    FixedVersion version;
    Platform::MemoryPreferences preferences;
    Engine::SceneManager scenes;
    Testing::ManualFrames frames{scenes};
    AssetCatalogManager& manager = AssetCatalogManager::CreateInstance(scenes);
};

TEST_F(AssetCatalogManagerTest, LoadsBeforeTheContentCheckAreRefused)
{
    Testing::ExpectLog expected("hasn't been initialized yet before attempting to load [gamedata/rooms]");
    // Initialize has not been called. The load ends at once with null, without a pump, and the log
    // names the address in its normalised form.
    auto load = manager.LoadAssetAsync<Engine::TextAsset>("GameData/Rooms");
    EXPECT_EQ(load.Get(), nullptr);
}

TEST_F(AssetCatalogManagerTest, TheContentCheckPreloadsAndTracksTheServersVersion)
{
    // Goblin Data is the one entry of the pack that carries this label.
    manager._preloadLabels = std::vector<std::string>{"Preload"};
    // Recording a version also sets the request for a forced download, which a finished content
    // check must clear again.
    manager.SetTrackedDataVersion(12);
    EXPECT_EQ(preferences.GetInt("DataVersionDownloaded"), 12);
    EXPECT_EQ(preferences.GetInt("forceDownloadRequested"), 1);
    auto job = manager.Initialize();
    EXPECT_EQ(manager.GetPendingLoadCount(), 1);
    Pump(3);
    EXPECT_TRUE(job->IsComplete());
    EXPECT_EQ(manager.GetPendingLoadCount(), 0);
    // The server's 7 replaces the 12 recorded above, so the tracked number is not simply kept.
    EXPECT_EQ(manager.GameDataVersion(), 7);
    EXPECT_EQ(preferences.GetInt("forceDownloadRequested"), 0);

    // Taken after the preload: the load below must complete without a pump and leave this count
    // unchanged.
    const int reads = manager.Content().ReadCount();
    auto goblin = manager.LoadAssetAsync<Engine::TextAsset>("Aesthetic/Goblin Data");
    ASSERT_TRUE(goblin.IsCompleted());
    EXPECT_EQ(Text(goblin.Get()), "goblin");
    EXPECT_EQ(manager.Content().ReadCount(), reads);
}

TEST_F(AssetCatalogManagerTest, ConcurrentLoadsShareOneReadAndFailuresStayCached)
{
    manager.Initialize();
    Pump();
    std::vector<int> counts;
    auto subscription = manager.SubscribeAssetCountChanged([&](int count) { counts.push_back(count); });
    auto first = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/rooms");
    // Differs in case and slashes but normalises to the same address, so it joins the load in
    // progress instead of starting another.
    auto second = manager.LoadAssetAsync<Engine::TextAsset>("GAMEDATA\\ROOMS");
    EXPECT_EQ(manager.GetPendingLoadCount(), 1);
    Pump();
    EXPECT_EQ(Text(first.Get()), "old rooms");
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(manager.Content().ReadCount(), 1);
    // One rise and one fall for two requests: the second did not count as a load of its own.
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));

    {
        Testing::ExpectLog expected("Failed to load asset at [gamedata/missing]");
        auto missing = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/missing");
        Pump();
        EXPECT_EQ(missing.Get(), nullptr);
    }
    auto again = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/missing");
    // Complete without a pump and outside the block that expects the log line: the failure itself
    // was cached. The count stays at 1 because an address absent from the catalog leads to no
    // read.
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(manager.Content().ReadCount(), 1);
}

TEST_F(AssetCatalogManagerTest, ACorruptDownloadKeepsTheOldContentAndVersion)
{
    auto downloader = std::make_shared<FakeDownloader>();
    // A size above zero makes the manager start the download; the fake's `done` is still false, so
    // it stays in progress.
    downloader->size = 100;
    manager.downloader = downloader;
    // The content on the device is version 5; the version check already
    // recorded the server's 7 before the restart that brought us here.
    preferences.SetInt("DataVersionInstalled", 5);
    manager.SetTrackedDataVersion(7);
    auto job = manager.Initialize();
    Pump(12); // past the first second of real time
    EXPECT_TRUE(manager.IsDownloading());
    // With ok left false this ends the download as a failure, which the next pumps pick up.
    downloader->download->done = true;
    {
        Testing::ExpectLog expected("hash mismatch");
        Pump(2);
    }
    EXPECT_TRUE(job->IsComplete());
    EXPECT_FALSE(manager.IsDownloading());
    // The installed version 5 is reported although the server and the tracked value both say 7,
    // because the content for 7 did not arrive.
    EXPECT_EQ(manager.GameDataVersion(), 5);
    auto rooms = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/rooms");
    Pump();
    EXPECT_EQ(Text(rooms.Get()), "old rooms");
}

TEST_F(AssetCatalogManagerTest, AVerifiedDownloadReplacesTheContentThenRecordsTheVersion)
{
    auto downloader = std::make_shared<FakeDownloader>();
    const auto fresh = MakePack("fresh", "new rooms");
    downloader->size = 100;
    downloader->next = fresh;
    // The download is finished and good before it is asked for, so the pumps need no help from the
    // test halfway.
    downloader->download->done = true;
    downloader->download->ok = true;
    manager.downloader = downloader;
    manager.Initialize();
    Pump(12);
    EXPECT_EQ(manager.GameDataVersion(), 7);
    auto rooms = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/rooms");
    Pump();
    // The bundled pack is still there with "old rooms", so this text proves that the new pack took
    // over the address.
    EXPECT_EQ(Text(rooms.Get()), "new rooms");
    // The fixture removes the bundled pack alone, so this test cleans up its own.
    std::filesystem::remove_all(fresh);

    // When the cache cannot be cleared, the call answers false and leaves a request in the
    // preferences, where a later start can find it.
    downloader->clearable = false;
    Testing::ExpectLog expected("Cache is being used, failed to clean");
    EXPECT_FALSE(manager.ClearDownloads());
    EXPECT_EQ(preferences.GetInt("ClearCacheRequested"), 1);
}

TEST_F(AssetCatalogManagerTest, DataFilesLoadByPathAndAFailedFileStillCallsBack)
{
    manager.Initialize();
    Pump();
    // The optional keeps three outcomes apart: bytes, an empty file, and no file at all.
    std::vector<std::optional<std::vector<uint8_t>>> results;
    auto collect = [&](std::optional<std::vector<uint8_t>> bytes) { results.push_back(std::move(bytes)); };
    manager.StartRoutine(Coroutines::WaitForAssetCatalogStreamingAssetLoad("Build\\GameData\\Rooms.bytes", collect));
    // A bare file name is looked up below GameData, so this reads gamedata/empty.
    manager.StartRoutine(Coroutines::WaitForAssetCatalogStreamingAssetLoad("Empty.bytes", collect));
    {
        Testing::ExpectLog expected("gamedata/nothing");
        manager.StartRoutine(Coroutines::WaitForAssetCatalogStreamingAssetLoad("GameData/Nothing.bytes", collect));
        Pump(3);
    }
    // A missing file must still call back, or a waiting caller would hang. The index checks below
    // also rely on results arriving in the order the routines were started.
    ASSERT_EQ(results.size(), 3U);
    EXPECT_EQ(std::string(results[0]->begin(), results[0]->end()), "old rooms");
    ASSERT_TRUE(results[1].has_value());
    EXPECT_TRUE(results[1]->empty());
    EXPECT_FALSE(results[2].has_value());
}

TEST_F(AssetCatalogManagerTest, ResourcesLoadByNameBeforeTheContentCheck)
{
    // The client's packs are in the engine's catalog from the first frame; no content check has run.
    manager.Content().AddPack(bundled);
    std::vector<std::string> results;
    auto collect = [&](std::shared_ptr<Engine::TextAsset> asset) { results.push_back(Text(asset)); };
    manager.StartRoutine(Coroutines::WaitForResourceLoad<Engine::TextAsset>("GameData/Rooms", collect));
    manager.StartRoutine(Coroutines::WaitForResourceLoad<Engine::TextAsset>("GameData/Nothing", collect));
    bool otherKind = false;
    {
        // The entry exists but is a TextAsset. Asking for it as a template logs a failed cast and
        // skips the callback, unlike a missing resource, which calls back with null.
        Testing::ExpectLog expected("bad_cast");
        manager.StartRoutine(Coroutines::WaitForResourceLoad<Engine::TemplateAsset>(
            "GameData/Rooms", [&](std::shared_ptr<Engine::TemplateAsset>) { otherKind = true; }));
        // Starting the routines delivers nothing by itself; the callbacks wait for the pumps.
        EXPECT_TRUE(results.empty());
        Pump(2);
    }
    EXPECT_EQ(results, (std::vector<std::string>{"old rooms", "<none>"}));
    EXPECT_FALSE(otherKind);

    // An empty std::function throws bad_function_call when called, and the test expects this to
    // end up in the log and not escape from the pump.
    Testing::ExpectLog required("bad_function_call");
    manager.StartRoutine(Coroutines::WaitForResourceLoad<Engine::TextAsset>("GameData/Rooms", {}));
    Pump(2);
}

TEST_F(AssetCatalogManagerTest, DestroyingTheManagerMidLoadEndsEveryWait)
{
    manager.Initialize();
    Pump();
    auto load = manager.LoadAssetAsync<Engine::TextAsset>("gamedata/rooms");
    auto list = manager.LoadAssetsAsync("gamedata/rooms");
    // Destroy takes effect at the end of the frame. The qualified name picks Component's Object
    // explicitly.
    scenes.Destroy(manager.Engine::Component::Object());
    // Only the end of the frame runs: the loads are still waiting when the manager goes.
    scenes.RunEndOfFrame();
    // Lets continuations queued by the destruction run, so that both waits can finish.
    Core::MainThreadContext::RunPending();
    ASSERT_TRUE(load.IsCompleted());
    // An abandoned load ends with null and an abandoned list with no entries, so code waiting on
    // them goes on instead of hanging.
    EXPECT_EQ(load.Get(), nullptr);
    EXPECT_TRUE(list.Get().empty());
}

TEST_F(AssetCatalogManagerTest, ASelectionPicksOneOfItsReferencesAndACollectionFindsOneByItsPath)
{
    manager.Initialize();
    Pump();
    auto arenas = manager.LoadAssetAsync<RandomizeAssetSelection>("arenas");
    auto scenery = manager.LoadAssetAsync<AssetCollection>("scenery");
    Pump();
    ASSERT_NE(arenas.Get(), nullptr);
    ASSERT_NE(scenery.Get(), nullptr);
    ASSERT_EQ(arenas.Get()->assets().size(), 2U);
    // The order of the items in the XML is kept, and the path is the part below Resources without
    // the extension.
    EXPECT_EQ(arenas.Get()->assets()[1]->resourcePath(), "Arenas/Marsh");
    std::set<std::string> picked;
    // Picking is random. If both references are equally likely, 32 draws miss one of them with a
    // chance of 2 in 2^32, so the test is stable in practice.
    for (int draw = 0; draw < 32; ++draw)
    {
        // The cast makes a new pick each time it runs.
        picked.insert(static_cast<AssetReference>(*arenas.Get())->assetAddress());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"resources/arenas/meadow", "resources/arenas/marsh"}));
    EXPECT_EQ(RandomizeAssetSelection().Pick(), nullptr) << "an empty selection stands for nothing";

    // Neither arena has been loaded yet, as picking reads nothing, so LoadAll must add exactly two
    // reads.
    const int reads = manager.Content().ReadCount();
    scenery.Get()->LoadAll();
    Pump(4);
    EXPECT_EQ(manager.Content().ReadCount(), reads + 2) << "every reference of the collection loads";

    struct Lookup
    {
        const char* what;
        Core::Task<std::shared_ptr<Engine::TextAsset>> load;
        const char* text;
    };
    // Building the table starts the three loads, and one pump serves them together. LoadAtPath
    // wants the whole resource path, so "Marsh" finds nothing, while LoadAsync accepts the end of
    // one, so "Meadow" finds Arenas/Meadow.
    Lookup lookups[] = {
        {"by its whole path", scenery.Get()->LoadAtPath<Engine::TextAsset>("Arenas/Marsh"), "marsh"},
        {"by the end of its path", scenery.Get()->LoadAsync<Engine::TextAsset>("Meadow"), "meadow"},
        {"a path of none", scenery.Get()->LoadAtPath<Engine::TextAsset>("Marsh"), "<none>"},
    };
    Pump(3);
    for (Lookup& lookup : lookups)
    {
        SCOPED_TRACE(lookup.what);
        // Reading the result of an unfinished task would tell nothing about the lookup, so
        // completion is asserted first.
        ASSERT_TRUE(lookup.load.IsCompleted());
        EXPECT_EQ(Text(lookup.load.Get()), lookup.text);
    }
    // The address was loaded as text before, so the kind is checked even for an asset that is
    // already there.
    auto sound = scenery.Get()->LoadAtPath<Engine::AudioClipAsset>("Arenas/Marsh");
    Pump(3);
    ASSERT_TRUE(sound.IsCompleted());
    EXPECT_EQ(sound.Get(), nullptr) << "an asset of another kind is none";
}

TEST_F(AssetCatalogManagerTest, StaticEntriesHoldOnlyPresentationDataAndADownloadClearsTheCachesFirst)
{
    auto look = std::make_shared<AestheticData>();
    auto text = std::make_shared<Engine::TextAsset>();
    // The last field says whether an entry goes into the cache. The three entries cover
    // presentation data, flagged data of another type, and an entry that is not flagged.
    manager._staticAssets = {{look, "aesthetic/base", true}, {text, "aesthetic/other", true}, {text, "plain", false}};
    EXPECT_TRUE(manager.StaticAssetCache()->IsComplete());
    // Initialize has not run, yet the look is returned at once: the static cache is asked before
    // the check that refuses early loads.
    EXPECT_EQ(manager.LoadAssetAsync<AestheticData>("Aesthetic/BASE").Get(), look);
    // A flagged entry that is not presentation data is cached empty, so it answers none without a load.
    EXPECT_EQ(manager.LoadAnyAssetAsync("aesthetic/other", "").Get(), nullptr);
    {
        Testing::ExpectLog refused("hasn't been initialized yet before attempting to load [plain]");
        // The unflagged entry is not in the cache, so the request goes on to the content and is
        // refused.
        EXPECT_EQ(manager.LoadAnyAssetAsync("plain", "").Get(), nullptr);
    }

    auto downloader = std::make_shared<FakeDownloader>();
    downloader->size = 100;
    downloader->clearable = false;
    // Done without ok: the download fails, after the attempt to clear the cache was refused. Both
    // log lines are therefore expected during the same pumps.
    downloader->download->done = true;
    manager.downloader = downloader;
    {
        Testing::ExpectLog busy("Cache is being used, failed to clean");
        Testing::ExpectLog failed("hash mismatch");
        manager.Initialize();
        Pump(12);
    }
    EXPECT_EQ(preferences.GetInt("ClearCacheRequested"), 1);
    // The clear emptied the caches, so the static entry is gone and the address is asked of the content.
    Testing::ExpectLog missing("aesthetic/base");
    auto again = manager.LoadAssetAsync<AestheticData>("aesthetic/base");
    Pump();
    // The pack has no entry for this address, so null shows that the former static answer is no
    // longer used.
    EXPECT_EQ(again.Get(), nullptr);
}
