/*
 * Runs a failed and a successful sign-in, a crash report and an upload with recognisable markers
 * in place of the secrets, then searches the files for them. The log folder, the crash reports and
 * the upload bucket all lie under one temporary folder, so a single recursive search covers them.
 * The test first proves that the report and the uploaded log have content, because empty output
 * would hold no marker either.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ClientLib/Cloud/FirebaseManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/CrashReports/CrashlyticsManager.h"
#include "ClientLib/Social/ScriptedSignIn.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"
#include "Support/TempFolder.h"

namespace
{

// Each marker has its own text, so a failure tells which of the three secrets got out.
constexpr std::string_view SESSION_MARKER = "MARKER-session-7f3a";
constexpr std::string_view CODE_MARKER = "MARKER-code-91c2";
constexpr std::string_view TOKEN_MARKER = "MARKER-cloud-5d08";

/// A system whose debug snapshot carries the session token, as a careless snapshot would.
class LeakySnapshot final : public Core::Object, public Core::IDebuggable
{
public:
    Core::ValueMap ToDebugObject() const override
    {
        Core::ValueMap snapshot;
        // The fixed prefix lets the test look for "token=***" later, which shows that the entry
        // was sent and only its secret part replaced.
        snapshot["Connection"] = Core::Value("token=" + std::string(SESSION_MARKER));
        return snapshot;
    }
};

// Returns the paths and not just a yes or no, so a failing comparison can name the files.
// Directories are skipped, a file that cannot be opened counts as not holding the marker, and a
// missing root folder makes the iterator throw.
std::vector<std::filesystem::path> FilesHolding(const std::filesystem::path& root, std::string_view marker)
{
    std::vector<std::filesystem::path> holding;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find(marker) != std::string::npos)
        {
            holding.push_back(entry.path());
        }
    }
    return holding;
}

} // namespace

TEST(SecretsStayOutTest, NoSignInCodeTokenOrSessionTokenReachesTheLogCrashReportsOrUpload)
{
    const Testing::TempFolder data;
    // Must point below the temporary folder, or the search at the end would not see the log.
    Core::Debug::SetOutputTextFileLocation((data.Path() / "Logs").string(), "debuglog.txt");
    Testing::FakeClock clock;
    Testing::ManualScheduler scheduler{&clock};
    Testing::AnsweringConnection connection;
    connection.storage.userId.SetValue(42);
    connection.storage.sessionToken.SetValue(std::string(SESSION_MARKER));
    Platform::MemoryPreferences preferences;
    Platform::LocalCrashReports reports(data.Path());
    Core::Systems::GameSystems systems;
    systems.RegisterSystem(std::make_shared<LeakySnapshot>(), "Leaky", false);
    Core::CrashlyticsManager crashes({.service = &reports,
                                      .connection = &connection,
                                      .preferences = &preferences,
                                      .scheduler = &scheduler,
                                      .systems = &systems,
                                      .clientVersion = "1.0.0",
                                      .playerLevel = {},
                                      .restartCount = {},
                                      .runTime = {},
                                      .cloudBackend = nullptr,
                                      .subscribeScreenPushed = {},
                                      .dataCenter = nullptr});
    crashes.StartSystem();

    // A sign-in whose cloud step fails and one that succeeds, with marked code and token.
    Testing::ScriptedSignIn signIn;
    // The code is set but no cloud token yet, so the first sign-in gets as far as the token
    // request and fails there. Setting the token afterwards lets the second one succeed.
    signIn.providers["GooglePlayGames"].code = std::string(CODE_MARKER);
    Core::SocialAccountManager social({.signIn = &signIn,
                                       .connection = &connection,
                                       .loadAesthetic = {},
                                       .retroactiveAchievements = {},
                                       .prompt = {}});
    {
        Testing::ExpectLog failedToken("The cloud token request failed");
        social.SignIn(Core::SocialPlatform::GooglePlayGames, {});
        scheduler.Frames(2);
    }
    signIn.token = std::string(TOKEN_MARKER);
    bool signedIn = false;
    // The callback writes to a local by reference, so the frames that complete the sign-in have to
    // run while the test is still in scope.
    social.SignIn(Core::SocialPlatform::GooglePlayGames, [&](bool success, auto) { signedIn = success; });
    scheduler.Frames(2);
    ASSERT_TRUE(signedIn);

    // A crash report made with every key set, and the developer upload of the local data and logs.
    {
        Testing::ExpectLog reported("Something broke");
        Core::Debug::LogError("Something broke");
        scheduler.Frames(2);
    }
    // Guards the next check, since taking the last line of an empty list is undefined.
    ASSERT_FALSE(reports.File().ReadLines().empty());
    EXPECT_NE(reports.File().ReadLines().back().find("token=***"), std::string::npos)
        << "the snapshot key is sent, cleared";
    std::filesystem::create_directories(data.Path() / "LocalData");
    // The temporary stream closes at the end of this statement, so the row text is on disk before
    // the upload starts.
    std::ofstream(data.Path() / "LocalData" / "local.db") << "rows";
    // The bucket sits inside the searched folder, so the uploaded copies are checked along with
    // the originals.
    Platform::LocalCloudStorage storage(data.Path() / "bucket");
    Core::FirebaseManager cloud({.backend = &storage,
                                 .clock = &clock,
                                 .dataFolder = data.Path(),
                                 .showLoading = {},
                                 .hideLoading = {},
                                 .showAlert = {}});
    const Core::Task<> upload = cloud.UploadPlayerData();
    scheduler.Frames(2);
    ASSERT_TRUE(upload.IsCompletedSuccessfully());
    // Writes the history out before the location changes, so that lines logged up to here are part
    // of the search. The location is static state, which would otherwise still name this test's
    // folder in later tests.
    Core::Debug::WriteLogHistoryToFile();
    Core::Debug::SetOutputTextFileLocation("", "");
    ASSERT_FALSE(FilesHolding(data.Path() / "bucket", "Something broke").empty()) << "the log was uploaded";

    for (const std::string_view marker : {SESSION_MARKER, CODE_MARKER, TOKEN_MARKER})
    {
        // Compares with an empty list instead of asking for emptiness, so that the paths are
        // printed on failure.
        EXPECT_EQ(FilesHolding(data.Path(), marker), std::vector<std::filesystem::path>{}) << marker;
    }
}
