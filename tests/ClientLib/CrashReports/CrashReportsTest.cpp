/*
 * Runs the crash report manager against doubles that record what reaches the report service and
 * the cloud backend. The fixture starts the manager in its constructor, which also hands over the
 * screen callback kept in `pushed`; the tests feed screens through it. A logged error is looked
 * for among the reports only after the manual scheduler has run some frames.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/CrashReports/CrashlyticsManager.h"
#include "CoreLib/Log/Debug.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"

namespace
{

// Keeps what the manager sends, in order of arrival. A key that is set again holds only its latest
// value, so the tests see the keys as they stood last.
struct RecordingReports final : Platform::ICrashReportService
{
    void SetUserId(std::string_view) override {}
    void SetCustomKey(std::string_view key, std::string_view value) override { keys[std::string(key)] = value; }
    void Log(std::string_view text) override { log.emplace_back(text); }
    // Only the message is kept; the first argument is dropped, so no test here can check it.
    void RecordNonFatal(std::string_view, std::string_view message) override { reports.emplace_back(message); }
    void SetDebugLogging(bool enabled) override { debugLogging = enabled; }

    std::map<std::string, std::string> keys;
    std::vector<std::string> log;
    std::vector<std::string> reports;
    bool debugLogging = false;
};

// Answers at once that its dependencies are available and completes uploads without doing
// anything, so only the logging switch can be observed.
struct Backend final : Platform::ICloudBackend
{
    Core::Task<Platform::DependencyStatus> CheckAndFixDependencies() override
    {
        return Core::Tasks::FromResult(Platform::DependencyStatus::Available);
    }
    Core::Task<> Upload(std::filesystem::path, std::string) override { return Core::Tasks::Completed(); }
    void SetDebugLogging(bool enabled) override { debugLogging = enabled; }

    bool debugLogging = false;
};

class CrashReportsTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the start already finds the service, the
    // scheduler and the subscription function in place.
    CrashReportsTest() { crashes.StartSystem(); }

    Testing::FakeClock clock;
    Testing::ManualScheduler scheduler{&clock};
    Testing::AnsweringConnection connection;
    Platform::MemoryPreferences preferences;
    RecordingReports reports;
    Backend backend;
    Core::DataCenter dataCenter;
    std::function<void(std::string)> pushed;
    // Holds raw pointers to the members above. It must stay declared after them, so that it is
    // built last and destroyed first.
    Core::CrashlyticsManager crashes{{.service = &reports,
                                      .connection = &connection,
                                      .preferences = &preferences,
                                      .scheduler = &scheduler,
                                      .systems = nullptr,
                                      .clientVersion = "0.1.0",
                                      .playerLevel = {},
                                      .restartCount = {},
                                      .runTime = {},
                                      .cloudBackend = &backend,
                                      .subscribeScreenPushed =
                                          [this](std::function<void(std::string)> onPushed)
                                      {
                                          pushed = std::move(onPushed);
                                          // This returned function ends the subscription. Emptying
                                          // `pushed` makes that visible to a test as a false
                                          // value.
                                          return std::function<void()>([this] { pushed = nullptr; });
                                      },
                                      .dataCenter = &dataCenter}};
};

TEST_F(CrashReportsTest, ReportsCarryTheLastFifteenScreensPushedWhileTheServiceRuns)
{
    ASSERT_TRUE(pushed) << "the start subscribes to the screen pushes";
    // Twenty pushes against a history of fifteen: screens 1 to 5 drop out, and 6 to 20 remain,
    // oldest first.
    for (int i = 1; i <= 20; ++i)
    {
        pushed("Screen" + std::to_string(i));
    }
    {
        const Testing::ExpectLog reported("Something broke");
        Core::Debug::LogError("Something broke");
        scheduler.Frames(2);
    }
    ASSERT_EQ(reports.reports, std::vector<std::string>{"Something broke"});
    std::string expected = "[";
    for (int i = 6; i <= 20; ++i)
    {
        // Builds the list as compact text without spaces, from ["Screen6","Screen7", on to
        // "Screen20"], where the last round adds the bracket in place of a comma.
        expected += "\"Screen" + std::to_string(i) + "\"" + (i < 20 ? "," : "]");
    }
    EXPECT_EQ(reports.keys.at("ScreensEnteredHistory"), expected);
    EXPECT_EQ(reports.keys.at("ClientVersion"), "0.1.0");
    const auto session = dataCenter.RetrieveData<Core::ICrashlyticsManagerSessionData>();
    ASSERT_NE(session, nullptr) << "the history is the session data that the data center publishes";
    EXPECT_EQ(session->Ref()->ScreenHistory(), crashes.ScreenHistory());

    crashes.StopSystem(Core::ResetSettings::Default);
    EXPECT_FALSE(pushed) << "the stop ends the subscription";
}

TEST_F(CrashReportsTest, OnlyErrorsAreReportedAndOnlyGivenLinesReachTheReportsLog)
{
    // The token must be known to the connection before the line is logged: the same text inside
    // the given line then comes out as ***.
    connection.storage.sessionToken.SetValue(std::string("secret-token"));
    Core::Debug::Log("an information line");
    Core::Debug::LogWarning("a warning line");
    crashes.Log("given line with secret-token");
    scheduler.Frames(2);
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(reports.log, std::vector<std::string>{"given line with ***"});

    // The call leaves by exception, so the backend's logging can only have been switched on before
    // the throw.
    EXPECT_THROW(crashes.CreateTestException(), std::runtime_error);
    EXPECT_TRUE(backend.debugLogging) << "the test exception turns the cloud backend's logging on";
    EXPECT_FALSE(reports.debugLogging);
}

} // namespace
