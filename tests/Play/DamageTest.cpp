/*
 * Damages or blocks the files the client reads and writes, then checks how the start or the save
 * responds and that damaged bytes are kept. Failures that must stop the start run the whole
 * program and look at its exit code and standard error; the others drive a client through its
 * alerts. Files are compared byte for byte with what the helpers wrote or read earlier. Where a
 * client is started on a damaged file, the log expectation is declared before it, so it is in
 * place from the first message and outlives the client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Platform/Preferences/IPreferences.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"

namespace
{

using Testing::PlayClient;

// A loopback request takes real time while frames run as fast as they can.
constexpr int NETWORK_FRAME_LIMIT = 200000;
// The layer on which these tests look for both the alerts and the login popup.
const char* const SERVER_MESSAGES = Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME;

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string, the same as an empty file, so a caller that needs content has to check for it.
std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes over the start of a store, as a crash of the disk or a stray program would, and gives the damaged bytes.
std::string Damage(const std::filesystem::path& store)
{
    // The store must not be open in a client when this runs; the callers end the first client's
    // scope before they call it.
    std::string bytes = Read(store);
    EXPECT_GT(bytes.size(), 100U) << store;
    // Exactly 100 bytes are swapped for 100 others, so a store of 4096 bytes keeps its length and
    // everything from offset 100 on.
    bytes.replace(0, 100, std::string(100, '#'));
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the next client opens it.
    std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}

/// A pack in `folder` made of links to the built pack's files, except `damaged`, which holds `bytes`.
std::filesystem::path PackWith(const std::filesystem::path& folder, const std::filesystem::path& damaged,
                               const std::string& bytes)
{
    const std::filesystem::path pack = folder / "pack";
    const std::filesystem::path built = Testing::PackDir();
    std::filesystem::create_directories(pack);
    // The walk gives a directory before its contents, so the folder for a link exists by the time
    // the link is made.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(built))
    {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), built);
        if (entry.is_directory())
        {
            std::filesystem::create_directories(pack / relative);
        }
        else if (relative != damaged)
        {
            std::filesystem::create_symlink(entry.path(), pack / relative);
        }
    }
    // The damaged file was left out of the links on purpose: writing through a link would
    // overwrite the built pack that the other tests read.
    std::ofstream(pack / damaged, std::ios::binary | std::ios::trunc) << bytes;
    return pack;
}

// What one run of the program leaves to check: its exit code and everything it wrote to standard
// error.
struct Outcome
{
    int exitCode = 0;
    std::string standardError;
};

/// Runs the program as its `main` does, on `pack` and the data folder `data`.
Outcome RunProgram(const std::filesystem::path& pack, const std::filesystem::path& data,
                   const std::filesystem::path& settings)
{
    // Written and closed within this statement, so the file is complete when the program reads it.
    std::ofstream(settings) << R"({"tutorials": false})";
    Scripts::ClientOptions options;
    options.pack = pack;
    options.uiPack = Testing::UiPackDir();
    options.dataFolder = data;
    options.settingsFile = settings;
    options.window = false;
    // GoogleTest allows one capture of standard error at a time, so each start here needs the
    // matching fetch below before the next run.
    testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.exitCode = Scripts::RunClient(options);
    outcome.standardError = testing::internal::GetCapturedStderr();
    return outcome;
}

// Each case runs the program on one broken input and expects a non-zero exit, a single line that
// names the cause, and no store or preferences file.
TEST(DamageTest, UnreadableGameDataOrAFullDataFolderStopsTheStartWithOneLineBeforeAnythingIsWritten)
{
    // The real files are read for their sizes: the zeroed cases keep the length and lose only the
    // content. The checks for emptiness make sure that these cases differ from the emptied map.
    const std::string entities = Read(Testing::PackDir() / "Entities.bytes");
    ASSERT_FALSE(entities.empty());
    const std::string quarry = Read(Testing::PackDir() / "Levels" / "OldQuarry.bytes");
    ASSERT_FALSE(quarry.empty());
    // `damaged` is a path relative to the pack, and `named` is the text the error line must hold.
    // The full-disk case leaves `damaged` empty, which selects the built pack itself and skips the
    // last check on the damaged file.
    const struct
    {
        const char* name;
        std::filesystem::path damaged;
        std::string bytes;
        bool fullDisk;
        const char* named;
    } cases[] = {
        {"zeroed game data", "Entities.bytes", std::string(entities.size(), '\0'), false, "Entities.bytes"},
        {"damaged language file", "Text_FR.bytes", "\x0a\xff\xff\xff\x7f", false, "Text_FR.bytes"},
        {"cut job file", "Config/SystemConfigOffline.xml", "<SystemConfigData><function name=", false,
         "SystemConfigOffline.xml"},
        {"damaged dungeon manifest", "DungeonManifest.bytes", "\x0a\xff\xff\xff\x7f", false, "DungeonManifest.bytes"},
        {"zeroed map", "Levels/OldQuarry.bytes", std::string(quarry.size(), '\0'), false, "OldQuarry.bytes"},
        {"emptied map, which no walk could use", "Levels/ScrollVillageIntro.bytes", "", false,
         "ScrollVillageIntro.bytes"},
        {"full data folder", {}, {}, true, "data folder cannot be written"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // A new folder for each case, so that the checks for missing files cannot be met or
        // spoiled by an earlier run.
        Testing::TempFolder folder;
        const std::filesystem::path data = folder / "data";
        const std::filesystem::path pack =
            entry.damaged.empty() ? Testing::PackDir() : PackWith(folder.Path(), entry.damaged, entry.bytes);
        if (entry.fullDisk)
        {
            // The system's always-full device stands for a full disk: the probe's bytes fail only at its close.
            ASSERT_TRUE(std::filesystem::exists("/dev/full"));
            // The folder has to exist before the link can be placed in it.
            std::filesystem::create_directories(data / "offline");
            std::filesystem::create_symlink("/dev/full", data / "offline" / ".write-check");
        }
        const Outcome outcome = RunProgram(pack, data, folder / "settings.json");
        EXPECT_NE(outcome.exitCode, 0);
        // Lines are counted by their newlines, so a message without a closing newline would count
        // as 0 and fail.
        EXPECT_EQ(std::count(outcome.standardError.begin(), outcome.standardError.end(), '\n'), 1)
            << outcome.standardError;
        EXPECT_NE(outcome.standardError.find(entry.named), std::string::npos) << outcome.standardError;
        EXPECT_FALSE(std::filesystem::exists(data / "offline" / "LocalData"));
        EXPECT_FALSE(std::filesystem::exists(data / "offline" / "preferences.json"));
        if (!entry.damaged.empty())
        {
            EXPECT_EQ(Read(pack / entry.damaged), entry.bytes) << "the damaged file is left as it was";
        }
    }
}

TEST(DamageTest, OfflineAnUnreadableSaveIsToldAndKeptWhicheverWayThePlayerChooses)
{
    for (const char* answer : {"SaveUnreadableQuit", "SaveUnreadableStartAgain"})
    {
        SCOPED_TRACE(answer);
        Testing::TempFolder data;
        {
            // The inner scope ends this client before its store is damaged, and leaves a real save
            // behind for the second start.
            PlayClient client(data.Path());
            ASSERT_TRUE(client.BootToVillage());
        }
        const std::filesystem::path stores = data / "offline" / "LocalData";
        const std::string damaged = Damage(stores / "local.db");
        // Taken before the second start, to compare with the copy that starting again puts under
        // another name.
        const std::string blobs = Read(stores / "blob.db");

        const Testing::ExpectLog unreadable("The stored inventory cannot be opened");
        PlayClient client(data.Path());
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen", SERVER_MESSAGES));
        EXPECT_FALSE(client.InVillage()) << "no new game starts over the save on its own";
        const bool quit = std::string_view(answer) == "SaveUnreadableQuit";
        // Only starting again sets the save aside, so the expectation is made for that answer
        // alone, and before the tap that leads to it.
        std::optional<Testing::ExpectLog> setAside;
        if (!quit)
        {
            setAside.emplace("was set aside as");
        }
        ASSERT_TRUE(client.TapAlertButton(answer));
        if (quit)
        {
            EXPECT_TRUE(client.App().QuitRequested());
            EXPECT_EQ(Read(stores / "local.db"), damaged) << "the next start asks again";
            continue;
        }
        // The same client goes on from the alert to the village; no third start is needed.
        ASSERT_TRUE(client.BootToVillage());
        EXPECT_GT(client.Amount("Currency", "Coins"), 0) << "a new player is granted the starting coins";
        EXPECT_EQ(Read(stores / "local.damaged.db"), damaged);
        EXPECT_EQ(Read(stores / "blob.of-damaged-save.db"), blobs) << "the old save's walk stays with it";
    }
}

// Online the start is expected to go on without a question, since the rows can be fetched again
// from the server.
TEST(DamageTest, OnlineADamagedStoreIsSetAsideAndTheServersRowsFillANewOne)
{
    Testing::LoopbackGameServer server;
    Testing::TempFolder data;
    {
        PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
        // Only the first start waits for the login popup; the second, on the same data folder, is
        // expected to go straight to the village.
        ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
        ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
        ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    }
    // Online the stores lie directly in the data folder, not under `offline` as in the offline
    // tests.
    const std::filesystem::path stores = data / "LocalData";
    const std::string damaged = Damage(stores / "local.db");

    const Testing::ExpectLog unreadable("The stored inventory cannot be opened");
    const Testing::ExpectLog setAside("was set aside as");
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    // The server outlives both clients and counts across them, so 2 stands for one request in each
    // start.
    EXPECT_EQ(server.Count("/api/main/GetInventory"), 2) << "the second start asked the server for the rows";
    EXPECT_EQ(Read(stores / "local.damaged.db"), damaged);
    EXPECT_TRUE(std::filesystem::exists(stores / "local.db"));

    // A log-out wipes the player's store and forgets the player; the save set aside is not the store and stays.
    const auto connection = Core::Systems::GameSystems::Get<Core::IConnectionManager>();
    ASSERT_NE(connection, nullptr);
    // The reset is asked for without `KeepPlayerID`, so the login popup has to come back before
    // the village does.
    connection->ResetGame(Core::ResetSettings::WipeClientData);
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    EXPECT_EQ(Read(stores / "local.damaged.db"), damaged);
}

TEST(DamageTest, DamagedPreferencesAreKeptBesideTheNewFile)
{
    Testing::TempFolder data;
    std::filesystem::create_directories(data / "offline");
    // JSON cut off in the middle of a string, so it cannot be parsed as a whole document.
    const std::string damaged = "{\"Language\": {\"kind\": \"str";
    std::ofstream(data / "offline" / "preferences.json") << damaged;
    const Testing::ExpectLog expected("is damaged");
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_EQ(Read(data / "offline" / "preferences.damaged.json"), damaged);
    EXPECT_NE(Read(data / "offline" / "preferences.json"), damaged);
}

TEST(DamageTest, ASaveThatFailsAtPlayIsToldOnceAndTriedAgainAtTheNextSave)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    auto preferences = client.Systems()->GetSystem<Platform::IPreferences>();
    ASSERT_NE(preferences, nullptr);

    // The new file is written where the disk is full.
    const std::filesystem::path file = data / "offline" / "preferences.json";
    const std::filesystem::path temporary = file.string() + ".tmp";
    // The link sits at the temporary name, so opening that name for writing reaches the full
    // device while `preferences.json` itself is left alone.
    std::filesystem::create_symlink("/dev/full", temporary);
    {
        // Two failures are expected, one for each `Save` in this scope.
        const Testing::ExpectLog failed("Cannot write preferences", 2);
        preferences->SetString("Language", "fr");
        preferences->Save();
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen", SERVER_MESSAGES));
        // The failed save took its file away; the disk is still full for the next one.
        std::filesystem::create_symlink("/dev/full", temporary);
        preferences->Save();
        client.Frames(10);
    }
    ASSERT_TRUE(client.TapAlertButton("Okay"));
    EXPECT_TRUE(client.RunUntil([&] { return !client.ScreenOnTop("AlertScreen", SERVER_MESSAGES); }));
    client.Frames(10);
    // The second save failed while the first alert was still up; an alert queued for it would
    // appear in these frames.
    EXPECT_FALSE(client.ScreenOnTop("AlertScreen", SERVER_MESSAGES)) << "the player is told once";

    // No link is planted this time, so the write reaches the disk. The language was set once,
    // before the first failure, so finding it in the file shows that the failed saves did not lose
    // it.
    preferences->Save();
    EXPECT_NE(Read(file).find("\"fr\""), std::string::npos) << "the next save writes what the failed one could not";
}

} // namespace
