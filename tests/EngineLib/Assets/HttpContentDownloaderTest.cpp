/*
 * Serves a remote content pack over a loopback HTTP server and checks whether the catalog installs
 * it or stays with the bundled one. The two packs differ only in the text of the rooms file, so
 * the text that is loaded tells which pack is in use. A test first writes the remote manifest with
 * a hash of its choice, then runs the catalog's check and reads the rooms asset. The manifest
 * parser is tested on its own, without a server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <httplib.h>
#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/HttpContentDownloader.h"
#include "Platform/Http/HttpGet.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"
#include "Support/LoopbackListener.h"

using namespace EngineLib;

namespace
{
// Clears whatever an earlier run with the same process id left behind, so each test starts with an
// empty folder.
std::filesystem::path Folder(const std::string& name)
{
    auto folder = std::filesystem::temp_directory_path() / ("quarrin-dl-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// Reports server version 9 against the 4 stored in the preferences, which is what makes the
// bundled content out of date.
struct Version : IContentVersionSource
{
    std::optional<int> GetServerGameDataVersion() const override { return 9; }
};
} // namespace

class HttpContentDownloaderTest : public ::testing::Test
{
protected:
    HttpContentDownloaderTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        Write(bundled / "catalog.tsv", "Assets/Data/GameData/Rooms.bytes\tTextAsset\tDefault\trooms.bytes\n");
        Write(bundled / "rooms.bytes", "old rooms");
        Write(remote / "catalog.tsv", "Assets/Data/GameData/Rooms.bytes\tTextAsset\tDefault\trooms.bytes\n");
        Write(remote / "rooms.bytes", "new rooms");
        server.set_mount_point("/", remote.string());
        // The system picks a free port, so it has to be bound before the downloader's address can
        // be put together below.
        port = server.bind_to_any_port("127.0.0.1");
        listener.emplace(server);
        systems->RegisterSystem<IAssetCatalogManager>(catalog.AsShared(), false);
        catalog.bundledPack = bundled;
        catalog.m_versionSource = &version;
        catalog.m_preferences = &preferences;
        preferences.SetInt("DataVersionDownloaded", 4);
        catalog.downloader =
            std::make_shared<HttpContentDownloader>("http://127.0.0.1:" + std::to_string(port) + "/", cache);
    }
    ~HttpContentDownloaderTest() override
    {
        // Ends the listener first, while the server and the folder it serves still exist.
        listener.reset();
        Core::Systems::GameSystems::ClearStaticInstance();
        for (const auto& folder : {bundled, remote, cache})
        {
            std::filesystem::remove_all(folder);
        }
    }

    // Writes one row of path, size and SHA-256 for each remote file. The catalog's row is always
    // correct; only the hash of the rooms file is up to the test. Its size is fixed at 9, the
    // length of "new rooms". "old rooms" is just as long, so size alone could not tell the two
    // apart.
    void Manifest(const std::string& roomsHash)
    {
        auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
        // Must equal the remote catalog written in the constructor byte for byte, or its own row
        // would fail the check.
        const std::string catalogText = "Assets/Data/GameData/Rooms.bytes\tTextAsset\tDefault\trooms.bytes\n";
        Write(remote / "manifest.tsv", "catalog.tsv\t" + std::to_string(catalogText.size()) + "\t" +
                                           Platform::Sha256Hex(bytes(catalogText)) + "\nrooms.bytes\t9\t" + roomsHash +
                                           "\n");
    }

    std::string RoomsAfterTheCheck()
    {
        auto job = catalog.Initialize();
        // The download uses real sockets and needs real time, hence the sleep of a millisecond per
        // round. After 2000 rounds the loop gives up and the expectation below reports it.
        for (int i = 0; i < 2000 && !job->IsComplete(); ++i)
        {
            frames.Frame();
            Core::MainThreadContext::RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(job->IsComplete());
        auto rooms = catalog.LoadAssetAsync<Engine::TextAsset>("gamedata/rooms");
        for (int i = 0; i < 5 && !rooms.IsCompleted(); ++i)
        {
            frames.Frame();
            Core::MainThreadContext::RunPending();
        }
        // A missing asset becomes a marker text, so a failed load shows up as a plain mismatch in
        // the caller.
        return rooms.Get() != nullptr ? rooms.Get()->Text() : "<none>";
    }

    std::filesystem::path bundled = Folder("bundled");
    std::filesystem::path remote = Folder("remote");
    std::filesystem::path cache = Folder("cache");
    // Declared before the listener that runs it, so it is destroyed after it.
    httplib::Server server;
    int port = 0;
    std::optional<Testing::LoopbackListener> listener;
    Version version;
    Platform::MemoryPreferences preferences;
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    Engine::SceneManager scenes;
    Testing::ManualFrames frames{scenes, 0.1F};
    AssetCatalogManager& catalog = AssetCatalogManager::CreateInstance(scenes);
};

TEST_F(HttpContentDownloaderTest, ACorruptDownloadLeavesTheOldContentWorking)
{
    // 64 digits is the length of a SHA-256 in hex, so the row is well formed and the download
    // fails only when its content is compared.
    Manifest(std::string(64, '0'));
    {
        Testing::ExpectLog expected("hash or size mismatch in rooms.bytes");
        EXPECT_EQ(RoomsAfterTheCheck(), "old rooms");
    }
    // Nothing was installed, so the recorded version stays at 4 and the staging folder in the
    // cache is gone.
    EXPECT_EQ(catalog.GameDataVersion(), 4);
    EXPECT_FALSE(std::filesystem::exists(cache / "staging"));
}

TEST_F(HttpContentDownloaderTest, AVerifiedDownloadIsInstalledAndItsVersionRecorded)
{
    Manifest(Platform::Sha256Hex({'n', 'e', 'w', ' ', 'r', 'o', 'o', 'm', 's'}));
    EXPECT_EQ(RoomsAfterTheCheck(), "new rooms");
    EXPECT_EQ(catalog.GameDataVersion(), 9);
    // Once installed, the content labelled Default, the third field of the catalog row, has
    // nothing left to fetch.
    EXPECT_EQ(catalog.downloader->GetDownloadSize("Default"), 0);
}

TEST(ContentManifestTest, PathsOutsideThePackAreRefused)
{
    // Rows that climb out of the folder, name an absolute path or lack a field are refused. An
    // absolute path matters because joining it to a folder with the filesystem library drops the
    // folder. A subfolder, as in the last case, is fine.
    EXPECT_THROW(HttpContentDownloader::ParseManifest("../escape.txt\t1\tab\n"), std::runtime_error);
    EXPECT_THROW(HttpContentDownloader::ParseManifest("/etc/passwd\t1\tab\n"), std::runtime_error);
    EXPECT_THROW(HttpContentDownloader::ParseManifest("a.txt\t1\n"), std::runtime_error);
    EXPECT_EQ(HttpContentDownloader::ParseManifest("sub/a.txt\t3\tab\n").front().size, 3);
}
