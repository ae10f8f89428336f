/*
 * Runs the real connection manager against an HTTP server on the loopback interface and follows
 * requests all the way: the status download that gates them, the post, the decoding of the reply,
 * the alerts and the restarts those ask for. The server's handlers run on its own threads and
 * choose their answers from fixture members, which are shared under one mutex or through an
 * atomic. The tests pump the main-thread context by hand, because tasks complete on the thread
 * bound to it. The connect job's tests add a fake clock, so its waits pass without real time, and
 * the version tests hand replies straight to the post processors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <httplib.h>
#include <unistd.h>

#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/ResumeContext.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/LoopbackListener.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using Shared::NetMessages::GetUserInfoRequest;

namespace
{
// Records what the manager shows without behaving like a screen stack: PopTop only counts, so an
// alert stays in the list after its button is pressed and HasTopScreen stays true until the test
// clears the list.
struct Alerts final : IConnectionAlerts
{
    void Push(ConnectionAlert alert) override { shown.push_back(std::move(alert)); }
    void PopTop() override { ++pops; }
    bool HasTopScreen() const override { return !shown.empty(); }
    void OpenStorePageAndQuit() override { ++quits; }
    std::vector<ConnectionAlert> shown;
    int pops = 0;
    int quits = 0;
};

// Plays the installed content at version 12 and records what the manager asks of it. The
// stored-run question is answered with a finished task, so code awaiting it can go on at once and
// a test can look at the result right after a press.
struct Content final : IContentUpdates
{
    std::int32_t GameDataVersion() const override { return 12; }
    void SetTrackedDataVersion(std::int32_t version) override { tracked = version; }
    bool ClearDownloads() override { return true; }
    void ResetDungeonSession() override { ++runsReset; }
    Task<bool> HasStoredDungeonSession() override { return Tasks::FromResult(runStored); }
    void QuitApplication() override {}
    std::int32_t tracked = 0;
    bool runStored = false;
    int runsReset = 0;
};

/// Keeps the console's lines, for the data objects that the entries' texts leave out.
struct ConsoleLines final : Debug::IConsoleOutputRouter
{
    std::string_view ThreadIdFormat() const override { return "[{0}]"; }
    std::string_view HeaderFormat() const override { return "[{0}]"; }
    // Error lines are kept and not printed. Lines that arrive through the method below are printed
    // but not kept, so the list counts errors alone.
    void Error(std::string_view line) override { lines.emplace_back(line); }
    void SetColorAndOutput(std::string_view line, std::string_view, const Output& output) override { output(line); }
    std::vector<std::string> lines;
};

std::string Bytes(const Record& record)
{
    const auto bytes = ProtobufSerializer::Serialize(record);
    return {bytes->begin(), bytes->end()};
}

/// What the fixture server answers to the game's own endpoint.
enum class Reply
{
    Success,
    Error618,
    ErrorResync,
    Http500,
    Garbage,
    Reset,
    Slow,
    ConfirmLoginRequired,
    Json,
    JsonNamingARequest,
};
} // namespace

class ConnectionRoadTest : public ::testing::Test
{
protected:
    // The order matters: the thread is bound before anything can queue work for it, the folder is
    // emptied before the log points into it, the routes exist before the listener gets the server,
    // and the port is known before Make builds addresses from it.
    ConnectionRoadTest()
    {
        MainThreadContext::BindCurrentThread();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "LocalData");
        Debug::SetOutputTextFileLocation((folder / "LocalData").string(), "Core_debuglog_1.txt");
        server.Get("/status_v2.json",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       const std::scoped_lock guard(mutex);
                       // Kept for each download, also the ones that fail below, so the list serves
                       // both to compare the values and to count the attempts.
                       stamps.push_back(request.get_param_value("p"));
                       if (statusCut)
                       {
                           // Promises more than it sends, then closes the connection.
                           response.set_header("Content-Length", "1000");
                           response.set_content_provider(1000, "application/json",
                                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                           return;
                       }
                       // An empty text plays a server that has no status file to give.
                       if (statusText.empty())
                       {
                           response.status = 503;
                           return;
                       }
                       response.set_content(statusText, "application/json");
                   });
        server.Post("/api/account/login",
                    [this](const httplib::Request& request, httplib::Response& response)
                    {
                        Record(request.body);
                        const std::scoped_lock guard(mutex);
                        // Unreadable replies are used up first, then the queued ones in order, and
                        // after that each login succeeds as player 4242. A test that sets nothing
                        // therefore gets a working login.
                        if (garbageLogins > 0)
                        {
                            --garbageLogins;
                            // The length is passed explicitly: four bytes and the eight characters
                            // of the text after them make 12.
                            response.set_content(std::string("\xff\xff\xff\x0f garbage", 12), "application/x-protobuf");
                            return;
                        }
                        if (!logins.empty())
                        {
                            response.set_content(Bytes(*logins.front()), "application/x-protobuf");
                            logins.pop_front();
                            return;
                        }
                        LoginResponse login;
                        login.assignedUserId = 4242;
                        login.sessionToken = std::string(MARKER);
                        response.set_content(Bytes(login), "application/x-protobuf");
                    });
        server.Get("/probe",
                   [this](const httplib::Request&, httplib::Response& response)
                   {
                       const std::scoped_lock guard(mutex);
                       // Error statuses come before the cut transfers, and once both counters
                       // reach zero the probe is answered normally.
                       if (probeStatuses > 0)
                       {
                           --probeStatuses;
                           response.status = 404;
                           response.set_content("not here", "text/plain");
                           return;
                       }
                       if (probeFailures > 0)
                       {
                           --probeFailures;
                           response.set_header("Content-Length", "1000");
                           response.set_content_provider(1000, "text/plain",
                                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                           return;
                       }
                       response.set_content("ok", "text/plain");
                   });
        server.Post(
            "/api/main/GetUserInfo",
            [this](const httplib::Request& request, httplib::Response& response)
            {
                // A JSON body is kept as raw text in a list of its own, because Record decodes
                // protobuf. Such requests therefore do not show up in Posts.
                if (request.get_header_value("Content-Type") == "application/json")
                {
                    const std::scoped_lock guard(mutex);
                    jsonBodies.push_back(request.body);
                }
                else
                {
                    Record(request.body);
                }
                switch (reply.load())
                {
                case Reply::Json:
                {
                    Shared::NetMessages::GetUserInfoResponse info;
                    info.userInfoList.push_back(std::make_shared<Shared::DTO::UserDTO>());
                    info.userInfoList[0]->userName = "Wren";
                    response.set_content(Fields::WriteJson(info), "application/json");
                    break;
                }
                // Well-formed JSON that names a request class, so the reading gets as far as the
                // check that the class is a reply.
                case Reply::JsonNamingARequest:
                    response.set_content(Fields::WriteJson(Shared::NetMessages::GetUserInfoRequest()),
                                         "application/json");
                    break;
                case Reply::Success:
                    response.set_content(Bytes(Shared::NetMessages::GetUserInfoResponse()), "application/x-protobuf");
                    break;
                case Reply::Error618:
                case Reply::ErrorResync:
                    // Both cases send the same code and text and differ in the last argument
                    // alone. When it is true, the failure table expects the alert's button to ask
                    // for a restart.
                    response.set_content(
                        Bytes(ErrorResponse(ErrorCodes::COULD_NOT_AFFORD, "too poor", reply == Reply::ErrorResync)),
                        "application/x-protobuf");
                    break;
                case Reply::Http500:
                    response.status = 500;
                    break;
                case Reply::Garbage:
                    response.set_content(std::string("\xff\xff\xff\x0f garbage", 12), "application/x-protobuf");
                    break;
                case Reply::Reset:
                    // Promises more than it sends, then closes the connection.
                    response.set_header("Content-Length", "1000");
                    response.set_content_provider(1000, "application/x-protobuf",
                                                  [](size_t, size_t, httplib::DataSink&) { return false; });
                    break;
                case Reply::Slow:
                    // Leaves the test time to stop the session while the request is still in
                    // flight. The mutex is not held during the sleep, so the test can meanwhile
                    // see through Posts that the request has arrived.
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    response.set_content(Bytes(Shared::NetMessages::GetUserInfoResponse()), "application/x-protobuf");
                    break;
                case Reply::ConfirmLoginRequired:
                {
                    ConfirmSessionTokenResponse confirm;
                    confirm.loginRequired = true;
                    response.set_content(Bytes(confirm), "application/x-protobuf");
                    break;
                }
                }
            });
        // The system picks a free port, so test processes running side by side do not compete for
        // a fixed one.
        port = server.bind_to_any_port("127.0.0.1");
        listener.emplace(server);
        Status(R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}}})");
        Make();
    }
    // The manager goes first, while the server it talks to still exists. The log location is
    // cleared before the folder it points into is deleted.
    ~ConnectionRoadTest() override
    {
        manager.reset();
        listener.reset();
        Debug::SetOutputTextFileLocation({}, {});
        std::filesystem::remove_all(folder);
    }

    // Fills in the services that the managers built here have in common. Network, social login,
    // timers and the probe address stay unset, and a test that needs them adds them to the
    // returned value. The pointers refer to fixture members, which have to outlive the manager.
    QuarrinClientConnectionManager::Services Basic(IConnectionAlerts& shownOn)
    {
        QuarrinClientConnectionManager::Services services;
        services.preferences = &preferences;
        services.secrets = &secrets;
        services.alerts = &shownOn;
        services.content = &content;
        return services;
    }

    // Replaces the manager with a new one on the same preferences and secrets, so what was stored
    // survives while session data starts afresh. The build number 77 set here and the content
    // version 12 are what the version tests compare their demands with.
    void Make()
    {
        ConnectionSetting setting{false, "prod", "http://127.0.0.1:" + std::to_string(port)};
        manager = std::make_unique<QuarrinClientConnectionManager>(
            Basic(alerts), setting, "http://127.0.0.1:" + std::to_string(port) + "/status_v2.json");
        manager->sessionData().buildVersion = 77;
        manager->StartSystem();
        manager->RegisterResponsePostProcessors();
        // A restart is only recorded, not carried out. A test that wants the session to end has to
        // call StopSystem itself.
        manager->askedToResetGame.Add(
            Delegate<void(ResetSettings)>(this, 1, [this](ResetSettings flags) { restarts.push_back(flags); }));
    }

    // Takes the mutex itself, so a handler must call it before taking its own guard: std::mutex is
    // not recursive, and locking it again on the same thread would be undefined.
    void Record(const std::string& body)
    {
        const std::scoped_lock guard(mutex);
        posts.push_back(ProtobufSerializer::Deserialize<BaseRequestMessage>(
            std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size())));
    }

    // Pumps the main-thread context until the task is done. Simply blocking would not work, since
    // the continuations that complete the task run on this very thread. The limit is 30 seconds of
    // real time, whatever a fake clock says, and running into it fails the expectation below.
    template <typename T>
    T Await(const Task<T>& task)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < until)
        {
            MainThreadContext::RunPending();
            MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.Get();
    }

    /// The server's threads write these; the test reads and sets them under the same lock.
    std::vector<std::shared_ptr<BaseRequestMessage>> Posts()
    {
        const std::scoped_lock guard(mutex);
        // Returns a copy of the list, so callers can index it without the lock while a handler
        // appends. The messages themselves are shared, not copied.
        return posts;
    }
    std::vector<std::string> Stamps()
    {
        const std::scoped_lock guard(mutex);
        return stamps;
    }
    // Also forgets the downloads seen so far, so the size of Stamps counts the attempts made since
    // the last change of the file.
    void Status(std::string text)
    {
        const std::scoped_lock guard(mutex);
        statusText = std::move(text);
        stamps.clear();
    }

    // One request through the whole road. A null result means that no reply came out of it, while
    // an error reply from the server is still a reply.
    ResponsePtr Ask() { return Await(manager->SendRequest(std::make_shared<GetUserInfoRequest>())); }

    // The session token the fixture's login hands out. Its text is unlikely to occur by chance, so
    // finding it in a snapshot or a file means the token got there.
    static constexpr std::string_view MARKER = "MARKER-token-5f1c2";
    // The process id keeps the folders of parallel runs apart. This member must stay above the
    // preferences and the secrets, whose initializers use it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrin-road-" + std::to_string(::getpid()));
    Platform::FilePreferences preferences{folder / "preferences.json"};
    Platform::FileSecretStore secrets{folder / "Secrets"};
    Alerts alerts;
    Content content;
    // The flags of each restart asked for since the list was last cleared, oldest first.
    std::vector<ResetSettings> restarts;
    httplib::Server server;
    int port = 0;
    // Optional so that it can begin after the routes are set and be ended in the destructor ahead
    // of the other members.
    std::optional<Testing::LoopbackListener> listener;
    // Guards the members that the handlers and the test both touch, apart from `reply`, which is
    // atomic.
    std::mutex mutex;
    std::string statusText;
    std::vector<std::string> stamps;
    std::vector<std::shared_ptr<BaseRequestMessage>> posts;
    std::atomic<Reply> reply{Reply::Success};
    /// Replies the login endpoint gives, in order, before it logs the player in.
    std::deque<std::shared_ptr<BaseResponseMessage>> logins;
    // Probes whose transfer is cut short before the probe is answered. Those counted in
    // `probeStatuses` are served ahead of them.
    int probeFailures = 0;
    /// While set, the status file is cut short.
    bool statusCut = false;
    /// Probes answered with an error status before the probe is answered.
    int probeStatuses = 0;
    /// Logins answered with bytes that are no reply before the login endpoint answers as above.
    int garbageLogins = 0;
    std::vector<std::string> jsonBodies;
    std::unique_ptr<QuarrinClientConnectionManager> manager;
};

// Follows one player from the first login through a normal request, a debug snapshot and two
// restarts. Posts()[0] is the login and Posts()[1] the request after it, so comparing them shows
// what the login added.
TEST_F(ConnectionRoadTest, AFirstLoginStoresThePlayerAndTheNextRequestCarriesTokenAndVersions)
{
    const ResponsePtr login = Await(manager->Login());
    ASSERT_NE(std::dynamic_pointer_cast<LoginResponse>(login), nullptr);
    EXPECT_EQ(manager->storageData().userId.Value(), 4242);
    EXPECT_EQ(preferences.GetInt("playerId"), 4242);
    EXPECT_NE(manager->sessionData().loginResponse, nullptr);

    ASSERT_NE(std::dynamic_pointer_cast<Shared::NetMessages::GetUserInfoResponse>(Ask()), nullptr);
    ASSERT_EQ(Posts().size(), 2U);
    EXPECT_EQ(Posts()[0]->gameDataVersion, 0) << "a login carries no content version";
    EXPECT_EQ(Posts()[0]->userId, 0) << "a player the server has not met yet";
    EXPECT_TRUE(Posts()[0]->sessionToken.IsAbsent()) << "no token yet, so no token field, not an empty one";
    EXPECT_EQ(Posts()[1]->userId, 4242);
    EXPECT_EQ(Posts()[1]->sessionToken, MARKER);
    EXPECT_EQ(Posts()[1]->gameBuildVersion, 77);
    EXPECT_EQ(Posts()[1]->gameDataVersion, 12);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(manager->pendingRequestCount.Value(), 0);
    // The login and the request each downloaded the status file, with different values of `p`. A
    // cache that goes by address therefore cannot answer the second download with the first one's
    // copy.
    EXPECT_NE(Stamps().at(0), Stamps().at(1));

    // The snapshot for crash reports knows there is a token, and nothing more of it.
    const ValueMap snapshot = manager->ToDebugObject();
    const ValueMap& stored = **snapshot.at("ConnectionStorageData").GetMap();
    EXPECT_EQ(stored.at("hasSessionToken"), Value(true));
    EXPECT_EQ(stored.at("userId"), Value(std::int64_t{4242}));
    for (const auto& [section, content] : snapshot)
    {
        for (const auto& [key, value] : **content.GetMap())
        {
            // GetText gives null for a value that is not text, and such a value passes.
            EXPECT_TRUE(value.GetText() == nullptr || value.GetText()->find(MARKER) == std::string::npos) << key;
        }
    }

    // A soft restart that keeps the player reads it back; a session started without a token keeps the old one.
    manager->StopSystem(ResetSettings::WipeClientData | ResetSettings::KeepPlayerID);
    EXPECT_FALSE(manager->storageData().HasUserId());
    manager->StartSystem();
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1. That is the id expected after the next
    // stop and start read it back from the preferences.
    manager->StartSession(4294967297, "");
    EXPECT_EQ(manager->storageData().sessionToken.Value(), MARKER);
    manager->StopSystem(ResetSettings::KeepPlayerID);
    manager->StartSystem();
    EXPECT_EQ(manager->storageData().userId.Value(), 1) << "the id is stored in 32 bits";
}

// Takes the gate through four states of the status file: one that refuses requests, one that is
// missing, one that is cut short and one that cannot be parsed. The first three send no post, the
// last lets the request out, so failing to download and failing to read have opposite results.
TEST_F(ConnectionRoadTest, AClosedGateSendsNoPost)
{
    Status(R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": false,
                                          "messageLocId": "MAINTENANCE"}}})");
    const auto console = std::make_shared<ConsoleLines>();
    Debug::SetOutputRouter(console);
    Debug::SetConsoleOutput(true);
    {
        Testing::ExpectLog refused("Attempting to send GetUserInfoRequest request although the server is dissallowing");
        EXPECT_EQ(Ask(), nullptr);
    }
    // The router and the console switch belong to the whole process, so both are put back before
    // the next step. Otherwise later output would still end up in this test's list.
    Debug::SetConsoleOutput(false);
    Debug::SetOutputRouter(std::make_shared<Debug::DefaultOutput>());
    // The status record rides along as the entry's data object.
    ASSERT_EQ(console->lines.size(), 1U);
    EXPECT_NE(
        console->lines[0].find("Attempting to send GetUserInfoRequest request although the server is dissallowing "
                               "it\nServerStatusDTO\n{\n  \"allowConnection\": true,\n  \"allowRequests\": "
                               "false,\n  \"messageLocId\": \"MAINTENANCE\"\n}"),
        std::string::npos)
        << console->lines[0];
    EXPECT_TRUE(Posts().empty());
    ASSERT_EQ(alerts.shown.size(), 1U);
    EXPECT_EQ(alerts.shown[0].textId, "MAINTENANCE");
    alerts.shown[0].buttons.at(0).onPress();
    ASSERT_EQ(restarts.size(), 1U);
    EXPECT_EQ(static_cast<int>(restarts[0]), 6);

    // No status file at all: four downloads, then the gate stays shut with the internal-error message.
    Status("");
    {
        // Each of the four attempts logs two lines, the failed download and the network error
        // behind it. The refusal comes once, after the last attempt.
        Testing::ExpectLog failed("Failed to download server status json with serverID prod", 4);
        Testing::ExpectLog network("NetworkError [503]", 4);
        Testing::ExpectLog refused("although the server is dissallowing it");
        EXPECT_EQ(Ask(), nullptr);
    }
    EXPECT_EQ(Stamps().size(), 4U);
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(alerts.shown.back().textId, "INTERNAL_ERROR");

    // A status file cut short did not download either.
    {
        const std::scoped_lock guard(mutex);
        statusCut = true;
    }
    // The text would allow the request, but the handler checks `statusCut` first and does not send
    // it. If the manager took the broken download for an open gate, a post would appear below.
    Status(R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}}})");
    {
        Testing::ExpectLog failed("Failed to download server status json with serverID prod", 4);
        Testing::ExpectLog network("NetworkError", 4);
        Testing::ExpectLog refused("although the server is dissallowing it");
        EXPECT_EQ(Ask(), nullptr);
    }
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(alerts.shown.back().textId, "INTERNAL_ERROR");
    {
        const std::scoped_lock guard(mutex);
        statusCut = false;
    }

    // A status file that downloads but cannot be read lets requests through.
    Status("{ this is not json");
    {
        // The file is tried four times here as well. The single post counted below is the first in
        // this test, since the earlier requests were all stopped at the gate.
        Testing::ExpectLog broken("parse_error", 4);
        EXPECT_NE(Ask(), nullptr);
    }
    EXPECT_EQ(Posts().size(), 1U);
}

TEST_F(ConnectionRoadTest, FailuresGiveTheirAlertOrResultAndThePendingCountReturnsToZero)
{
    // One row for each behaviour of the server, with what the player and the caller get from it.
    // Reset logs status 200 because the headers arrive whole before the body breaks off, and it
    // still counts as a network failure without a reply.
    const struct
    {
        Reply reply;
        const char* log;
        // Whether Ask returns a reply. The rows with an error response count as answered, since
        // the server did reply.
        bool answered;
        const char* alertText;
        // Whether pressing the alert's first button asks for a restart.
        bool restartOnOkay;
    } cases[] = {
        {Reply::Success, nullptr, true, nullptr, false},
        {Reply::Error618, "[ServerErrorResponse] too poor", true, "ErrorResponseCode_COULD_NOT_AFFORD", false},
        {Reply::ErrorResync, "[ServerErrorResponse] too poor", true, "ErrorResponseCode_COULD_NOT_AFFORD", true},
        {Reply::Http500, "HTTPError [500]", false, "UnknownConnectionErrorDesc", true},
        {Reply::Reset, "NetworkError [200]", false, "UnknownConnectionErrorDesc", true},
        {Reply::Garbage, "both client and server returned null responses", false, "UnknownConnectionErrorDesc", true},
        {Reply::ConfirmLoginRequired, nullptr, true, "InvalidSessionTokenDescId", true},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(static_cast<int>(entry.reply));
        reply = entry.reply;
        alerts.shown.clear();
        restarts.clear();
        int responses = 0;
        // Counts through a local of this pass, so the handler has to be removed again before the
        // pass ends.
        manager->onServerResponse.Add(Delegate<void(ResponsePtr)>(this, 2, [&](const ResponsePtr&) { ++responses; }));
        ResponsePtr result;
        {
            // The optionals let a row open just the expectations it needs, while all of them last
            // until the end of this block, after the reply has come back.
            std::optional<Testing::ExpectLog> expected;
            std::optional<Testing::ExpectLog> connection;
            std::optional<Testing::ExpectLog> missing;
            if (entry.log != nullptr)
            {
                expected.emplace(entry.log);
            }
            if (entry.reply == Reply::Error618 || entry.reply == Reply::ErrorResync)
            {
                connection.emplace("Connection error occured");
            }
            if (!entry.answered)
            {
                // Whatever the failure, a missing reply ends in the unknown-connection-error check.
                missing.emplace("");
            }
            result = Ask();
        }
        // The handler is found by its owner and its number 2, not by the function in it, so an
        // empty one is enough to remove the counter. If it stayed, the next pass would call a
        // function whose `responses` no longer exists.
        manager->onServerResponse.Remove(Delegate<void(ResponsePtr)>(this, 2, [](const ResponsePtr&) {}));
        EXPECT_EQ(result != nullptr, entry.answered);
        EXPECT_EQ(manager->pendingRequestCount.Value(), 0);
        // Network and HTTP failures raise no response event; everything after an exchange does.
        const bool exchanged = entry.reply != Reply::Http500 && entry.reply != Reply::Reset;
        EXPECT_EQ(responses, exchanged ? 1 : 0);
        if (entry.alertText == nullptr)
        {
            EXPECT_TRUE(alerts.shown.empty());
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1U);
        EXPECT_EQ(alerts.shown[0].textId, entry.alertText);
        alerts.shown[0].buttons.at(0).onPress();
        EXPECT_EQ(restarts.size(), entry.restartOnOkay ? 1U : 0U);
    }
}

// Stops the session while the server is still holding its reply, and checks both halves: the
// caller is released at once with null, and the reply that arrives afterwards changes nothing.
TEST_F(ConnectionRoadTest, ASoftRestartEndsRequestsInFlightWithNoneAndTheLateReplyRaisesNothing)
{
    reply = Reply::Slow;
    int responses = 0;
    manager->onServerResponse.Add(Delegate<void(ResponsePtr)>(this, 3, [&](const ResponsePtr&) { ++responses; }));
    Task<ResponsePtr> flying = manager->SendRequest(std::make_shared<GetUserInfoRequest>());
    // Stopping has to wait until the server has the post. Stopped earlier, the request might never
    // have left, and there would be no late reply to test.
    while (Posts().empty())
    {
        MainThreadContext::RunPending();
        MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
    }
    manager->StopSystem(ResetSettings::WipeClientData | ResetSettings::KeepPlayerID);
    // Checked without pumping in between, so it is StopSystem itself that completes the task.
    ASSERT_TRUE(flying.IsCompleted());
    EXPECT_EQ(flying.Get(), nullptr);
    EXPECT_EQ(manager->pendingRequestCount.Value(), 0);
    // The late reply comes and goes without a trace.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // The server answers after 400 milliseconds and the sleep above lasts 600, so the reply is due
    // by now. These passes give its continuation the chance to run; without them the zero count
    // would prove nothing.
    for (int i = 0; i < 20; ++i)
    {
        MainThreadContext::RunPending();
        MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(responses, 0);
    EXPECT_EQ(manager->pendingRequestCount.Value(), 0);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ConnectionRoadTest, AfterFailedRequestsTheTokenIsInNoFileButItsOwn)
{
    // Puts an older token into the preferences before the start. It begins with the marker, so the
    // search below would find it too if the manager left it there.
    preferences.SetString("sessionToken", std::string(MARKER) + "-old");
    preferences.Save();
    manager->StartSystem();
    Await(manager->Login());
    for (const Reply failure : {Reply::Http500, Reply::Reset, Reply::Garbage, Reply::Error618})
    {
        reply = failure;
        Testing::ExpectLog any("", 0);
        Ask();
    }
    // Both the log history and the preferences are written out before the search, so that what
    // they hold in memory is covered as well.
    Debug::WriteLogHistoryToFile();
    preferences.Save();
    std::vector<std::filesystem::path> holders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        std::ifstream stream(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        if (text.str().find(MARKER) != std::string::npos)
        {
            holders.push_back(entry.path());
        }
    }
    ASSERT_EQ(holders.size(), 1U);
    EXPECT_EQ(holders[0], folder / "Secrets" / "sessionToken");
    EXPECT_EQ(std::filesystem::status(holders[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Another server forgets the player, token included.
    manager.reset();
    // Constructing a manager for a different server address is enough. StartSystem is not called
    // on it, yet the stored player and the token file are gone.
    ConnectionSetting other{false, "prod", "http://127.0.0.2:1"};
    QuarrinClientConnectionManager moved(Basic(alerts), other, "");
    EXPECT_FALSE(preferences.HasKey("playerId"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Secrets" / "sessionToken"));
}

namespace
{
struct Network final : INetworkReachability
{
    bool IsNetworkReachable() const override { return reachable; }
    // Starts out unreachable, so the connect job meets the missing network before anything else.
    bool reachable = false;
};

struct Social final : ISocialLogin
{
    std::vector<std::shared_ptr<SocialAccountDTO>> SocialAccounts() const override { return {}; }
    // Keeps the callback instead of calling it, so the test decides when the sign-in closes and
    // can first check that the job is still waiting.
    void PromptSocialLogin(std::function<void()> onClosed) override { closers.push_back(std::move(onClosed)); }
    std::vector<std::function<void()>> closers;
};

/// The alerts as a layer: pressed buttons pop them.
struct Layer final : IConnectionAlerts
{
    void Push(ConnectionAlert alert) override { shown.push_back(std::move(alert)); }
    void PopTop() override { shown.pop_back(); }
    bool HasTopScreen() const override { return !shown.empty(); }
    void OpenStorePageAndQuit() override {}
    // Set by a test to keep the connect job waiting after its alerts are gone.
    bool AnyScreenTransitioning() const override { return transitioning; }
    /// A copy runs: the press pops the alert that holds the button.
    void Press()
    {
        const std::function<void()> press = shown.back().buttons.at(0).onPress;
        press();
    }
    std::vector<ConnectionAlert> shown;
    bool transitioning = false;
};
} // namespace

// Takes the connect job through each obstacle in turn: no network, a failed probe, a rejected
// login, an error reply, and a login with two failed social accounts. Traffic with the server
// needs real time while the job's waits follow the fake clock, so the test pumps until something
// has happened and advances the clock by hand.
TEST_F(ConnectionRoadTest, TheConnectJobWaitsForTheNetworkBacksOffAndEndsOnceTheAlertsAreDismissed)
{
    Testing::FakeClock clock;
    Timers timers(clock);
    Network network;
    Social social;
    Layer layer;
    QuarrinClientConnectionManager::Services services = Basic(layer);
    services.network = &network;
    services.social = &social;
    services.timers = &timers;
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    services.probeAddress = base + "/probe";
    // Takes the place of the fixture's manager, which has no timers, network or probe address.
    manager = std::make_unique<QuarrinClientConnectionManager>(services, ConnectionSetting{false, "prod", base},
                                                               base + "/status_v2.json");
    manager->StartSystem();
    {
        const std::scoped_lock guard(mutex);
        // The script for the server: one broken probe, then a rejection, an error and a success
        // for three logins. The queue is emptied from the front, so the order of these lines is
        // the order the job meets them.
        probeFailures = 1;
        logins.push_back(std::make_shared<LoginRejectedResponse>());
        logins.push_back(std::make_shared<ErrorResponse>(ErrorCodes::BAD_REQUEST, "no", false));
        auto login = std::make_shared<LoginResponse>();
        login->assignedUserId = 77;
        for (const SocialPlatform platform : {SocialPlatform::GooglePlayGames, SocialPlatform::Facebook})
        {
            login->failedSocialAccounts.push_back(std::make_shared<SocialAccountDTO>());
            login->failedSocialAccounts.back()->platform = platform;
        }
        logins.push_back(login);
    }
    // Runs main-thread work first and due timers second on each pass. It gives up after 30 real
    // seconds and returns the condition's final state, so a timeout shows up as false.
    const auto until = [&](const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            MainThreadContext::RunPending();
            timers.RunDue();
            MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
        }
        return done();
    };
    // Long enough for a login the job should not yet send to reach the fixture.
    const auto settle = [&]
    {
        // Measured on the real clock. The fake one stands still meanwhile, so settling brings none
        // of the job's waits closer to their end.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end)
        {
            MainThreadContext::RunPending();
            timers.RunDue();
            MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
        }
    };
    // Counts all recorded posts, which works because this test sends nothing but the job's logins.
    // It hides the fixture's queue of the same name, so the queue has to be filled before this
    // line.
    const auto logins = [&] { return Posts().size(); };

    const auto job = manager->StartConnection();
    ASSERT_TRUE(until([&] { return !layer.shown.empty(); }));
    EXPECT_EQ(layer.shown.back().textId, "CHECK_YOUR_INTERNET_SETTINGS");
    layer.Press();
    ASSERT_TRUE(until([&] { return !layer.shown.empty(); })) << "the alert returns while the network is away";
    network.reachable = true;
    layer.Press();

    // The probe fails once: the alert's only button names the failure.
    ASSERT_TRUE(until([&] { return !layer.shown.empty(); }));
    ASSERT_EQ(layer.shown.back().buttons.size(), 1U);
    EXPECT_FALSE(layer.shown.back().buttons[0].labelId.empty());
    EXPECT_NE(layer.shown.back().buttons[0].labelId, "Okay");
    layer.Press();

    // A rejected login: the suspension alert, then 2 seconds; an error reply: its alert, then 4 seconds.
    const Testing::ExpectLog errors("Connection error occured");
    const Testing::ExpectLog serverError("[ServerErrorResponse] no");
    ASSERT_TRUE(until([&] { return logins() == 1 && !layer.shown.empty(); }));
    EXPECT_EQ(layer.shown.back().titleId, "ACCOUNT_SUSPENDED_TITLE");
    layer.Press();
    // In the first pass 1999 milliseconds go by without a login and the next one brings the second
    // login, which gets the error reply. In the second pass 3999 go by and one more brings the
    // third login, which succeeds.
    for (const std::int64_t wait : {2000, 4000})
    {
        SCOPED_TRACE(wait);
        // The wait begins once the reply has come back to the job, which may be a pass after its alert.
        settle();
        const std::size_t before = logins();
        clock.Advance(wait - 1);
        settle();
        EXPECT_EQ(logins(), before) << "logged in again too soon";
        clock.Advance(1);
        ASSERT_TRUE(until([&] { return logins() == before + 1 && !layer.shown.empty(); }));
        // The second pass ends with the alerts of the successful login, which have to stay up for
        // the checks after the loop.
        if (wait == 2000)
        {
            EXPECT_EQ(layer.shown.back().titleId, "ErrorResponseTitle");
            layer.Press();
        }
    }

    // The two failed platforms, each named; the job ends only when both are dismissed.
    ASSERT_TRUE(until([&] { return layer.shown.size() == 2; }));
    EXPECT_EQ(manager->storageData().userId.Value(), 77);
    EXPECT_EQ(layer.shown[0].replacements.at(0).second, "GooglePlayGames");
    EXPECT_EQ(layer.shown[1].replacements.at(0).second, "Facebook");
    // Press takes the topmost alert, so Facebook's goes first. The job must still wait for the one
    // below it.
    layer.Press();
    settle();
    EXPECT_FALSE(job->IsComplete());
    layer.Press();
    ASSERT_TRUE(until([&] { return job->IsComplete(); }));
    EXPECT_EQ(preferences.GetInt("HasLoggedInAtleastOnce"), 1);

    // A device that has a player shows no sign-in; one without shows it until it closes.
    EXPECT_TRUE(manager->PromptSocialLogin()->IsComplete());
    // The session still has user 77 in its storage data, so what brings up the sign-in is the
    // missing key in the preferences.
    preferences.DeleteKey("playerId");
    const auto prompt = manager->PromptSocialLogin();
    ASSERT_EQ(social.closers.size(), 1U);
    EXPECT_FALSE(prompt->IsComplete());
    social.closers[0]();
    EXPECT_TRUE(prompt->IsComplete());
}

/// The connect job on its own timers, as the game pumps them once per frame.
class ConnectJobTest : public ConnectionRoadTest
{
protected:
    // Runs after the base constructor and replaces the manager made there, so the restart handler
    // has to be added again. The response post processors are deliberately left out: a test that
    // wants their alerts registers them at the point where they should begin.
    ConnectJobTest()
    {
        QuarrinClientConnectionManager::Services services = Basic(layer);
        services.timers = &timers;
        services.probeAddress = Base() + "/probe";
        manager = std::make_unique<QuarrinClientConnectionManager>(services, ConnectionSetting{false, "prod", Base()},
                                                                   Base() + "/status_v2.json");
        manager->StartSystem();
        manager->askedToResetGame.Add(
            Delegate<void(ResetSettings)>(this, 1, [this](ResetSettings flags) { restarts.push_back(flags); }));
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    bool Until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            Pump();
        }
        // Asks once more after the loop, so running out of time gives false and fails the caller's
        // assertion.
        return done();
    }

    /// Long enough for a login the job should not send yet to reach the fixture.
    void Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
        }
    }

    // One frame: work queued for the main thread, then the timers that are due by the fake clock.
    // The short wait at the end keeps the calling loops from spinning while the server's reply is
    // on its way.
    void Pump()
    {
        MainThreadContext::RunPending();
        timers.RunDue();
        MainThreadContext::WaitForWork(std::chrono::milliseconds(5));
    }

    Testing::FakeClock clock;
    // Built on `clock`, which therefore has to be declared before it.
    Timers timers{clock};
    Layer layer;
};

TEST_F(ConnectJobTest, AnUnreadableLoginIsTriedAgainEachSecondAndAlertsOnceTheChecksAreIn)
{
    {
        const std::scoped_lock guard(mutex);
        probeStatuses = 1;
        // Covers the logins of the whole test: two before the post processors are registered and
        // one after.
        garbageLogins = 3;
    }
    const auto job = manager->StartConnection();

    // A probe answered with an error status is no internet: its alert's button names the status.
    ASSERT_TRUE(Until([&] { return !layer.shown.empty(); }));
    ASSERT_EQ(layer.shown.back().buttons.size(), 1U);
    EXPECT_EQ(layer.shown.back().buttons[0].labelId, "HTTP/1.1 404");
    layer.Press();

    // Before the checks are registered an unreadable login shows nothing and is sent again a second later.
    const Testing::ExpectLog undecodable("invalid wire type", 3);
    ASSERT_TRUE(Until([&] { return Posts().size() == 1; }));
    Settle();
    EXPECT_TRUE(layer.shown.empty());
    // The wait is one second: at 999 milliseconds the count is still 1, and the millisecond after
    // that sends the second login.
    clock.Advance(999);
    Settle();
    EXPECT_EQ(Posts().size(), 1U) << "logged in again too soon";
    clock.Advance(1);
    ASSERT_TRUE(Until([&] { return Posts().size() == 2; }));
    Settle();
    EXPECT_TRUE(layer.shown.empty());

    // Once they are, the next one brings the unknown-connection-error alert, whose button restarts.
    manager->RegisterResponsePostProcessors();
    const Testing::ExpectLog missing("both client and server returned null responses");
    clock.Advance(1000);
    ASSERT_TRUE(Until([&] { return Posts().size() == 3 && !layer.shown.empty(); }));
    EXPECT_EQ(layer.shown.back().textId, "UnknownConnectionErrorDesc");
    layer.Press();
    EXPECT_EQ(restarts, std::vector<ResetSettings>{ResetSettings::WipeClientData | ResetSettings::KeepPlayerID});

    // The restart stops the session and cancels every wait: the job of the session that ended ends with it, so
    // the paused job loader is never left waiting for it.
    EXPECT_FALSE(job->IsComplete());
    // Pressing the button only recorded the restart, so the test carries out its two steps itself.
    // The job does not finish within these calls but on a later pass, which is why the completion
    // is pumped for.
    manager->StopSystem(ResetSettings::WipeClientData | ResetSettings::KeepPlayerID);
    PendingWait::CancelAll();
    EXPECT_TRUE(Until([&] { return job->IsComplete(); }));
}

// Unlike the test above, this one lets the job's wait run out by itself after the session has
// stopped. The job then has to notice that its session is over and end without another login.
TEST_F(ConnectJobTest, ARestartDuringALoginWaitEndsTheJobAndTheNextSessionConnectsAgain)
{
    {
        const std::scoped_lock guard(mutex);
        logins.push_back(std::make_shared<LoginRejectedResponse>());
    }
    const auto first = manager->StartConnection();
    ASSERT_TRUE(Until([&] { return !layer.shown.empty(); }));
    EXPECT_EQ(layer.shown.back().titleId, "ACCOUNT_SUSPENDED_TITLE");
    layer.Press();
    // Lets the job take in the dismissed alert and begin its wait. The clock must not move before
    // that, or the two seconds below would be counted from the wrong moment.
    Settle();

    // The routine now waits two seconds; a soft restart stops the session without cancelling that wait.
    manager->StopSystem(ResetSettings::WipeClientData | ResetSettings::KeepPlayerID);
    clock.Advance(2000);
    ASSERT_TRUE(Until([&] { return first->IsComplete(); }));
    EXPECT_EQ(Posts().size(), 1U) << "the ended session sent no login";

    manager->StartSystem();
    // The queued rejection is used up, so this login gets the endpoint's standing answer, player
    // 4242. With the rejected one that makes two posts.
    const auto second = manager->StartConnection();
    ASSERT_TRUE(Until([&] { return second->IsComplete(); }));
    EXPECT_EQ(Posts().size(), 2U);
    EXPECT_EQ(manager->storageData().userId.Value(), 4242);
}

TEST_F(ConnectJobTest, AfterTheLoginTheJobWaitsUntilNoScreenMoves)
{
    {
        const std::scoped_lock guard(mutex);
        auto login = std::make_shared<LoginResponse>();
        login->assignedUserId = 77;
        login->failedSocialAccounts.push_back(std::make_shared<SocialAccountDTO>());
        login->failedSocialAccounts.back()->platform = SocialPlatform::Facebook;
        logins.push_back(login);
    }
    const auto job = manager->StartConnection();
    ASSERT_TRUE(Until([&] { return !layer.shown.empty(); }));
    // Set before the press, so the job already finds a moving screen when the alert goes away. In
    // the other order it might finish before the flag is seen.
    layer.transitioning = true;
    layer.Press();
    Settle();
    EXPECT_FALSE(job->IsComplete()) << "the alert's closing transition still runs";
    layer.transitioning = false;
    EXPECT_TRUE(Until([&] { return job->IsComplete(); }));
}

// Feeds version demands to the post processors without a server, then runs the version job on what
// they kept. Demands on the content let the client go on once the player has pressed the button,
// while a demand for a newer build does not.
TEST_F(ConnectionRoadTest, VersionDemandsGiveTheirAlertAndTheVersionJobWaitsForTheChoice)
{
    struct Case
    {
        const char* name;
        // In these three numbers 0 means that the reply demands nothing of that kind.
        std::int32_t required;
        std::int32_t recommended;
        std::int32_t build;
        // Null when the installed versions are good enough, in which case the job shows nothing
        // and is complete at once.
        const char* text;
        std::vector<ResetSettings> restarts;
        int quits;
        // The content version handed to SetTrackedDataVersion, or 0 when it was not called.
        std::int32_t tracked;
    };
    const ResetSettings restart = ResetSettings::WipeClientData | ResetSettings::KeepPlayerID;
    // The installed content is 12 and the build 77.
    const std::vector<Case> cases = {
        {"the installed content is required", 12, 0, 0, nullptr, {}, 0, 0},
        // Without a saved run the recommended update only restarts; the catalog finds the new version itself.
        {"newer content recommended", 0, 15, 0, "UpdateGameDataRecommendedDesc", {restart}, 0, 0},
        {"newer content required", 13, 0, 0, "UpdateGameDataRequiredDesc", {restart}, 0, 13},
        {"the build is required", 0, 0, 77, nullptr, {}, 0, 0},
        {"a newer build required", 0, 0, 78, "UpdateClientRequiredDesc", {}, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case, because a demand stays with the session: as the end of this
        // test shows, a later reply without demands does not remove it.
        Make();
        alerts = Alerts();
        content.tracked = 0;
        restarts.clear();
        auto reply = std::make_shared<SuccessResponse>();
        reply->requiredGameDataVersion = c.required;
        reply->recommendedGameDataVersion = c.recommended;
        reply->requiredAndroidBuildVersion = c.build;
        manager->RunResponsePostProcessors(nullptr, reply);

        // At the next start the version job holds the loading screen while an alert waits for the player.
        alerts = Alerts();
        const auto job = manager->CheckClientVersion();
        if (c.text == nullptr)
        {
            EXPECT_TRUE(alerts.shown.empty());
            EXPECT_TRUE(job->IsComplete());
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1U);
        EXPECT_EQ(alerts.shown[0].textId, c.text);
        EXPECT_FALSE(job->IsComplete());
        alerts.shown[0].buttons.at(0).onPress();
        EXPECT_EQ(restarts, c.restarts);
        EXPECT_EQ(alerts.quits, c.quits);
        EXPECT_EQ(content.tracked, c.tracked);
        // With build 78 required against the installed 77, the press leads to the store and the
        // job stays open. In the content rows the required build is 0 and the same press completes
        // it.
        EXPECT_EQ(job->IsComplete(), c.build == 0) << "only an outdated build keeps the client from going on";
    }

    // A reply that demands nothing keeps the demand kept before it.
    auto demand = std::make_shared<SuccessResponse>();
    // The two numbers differ so that the result tells which one is given back: the recommended 7,
    // not the required 5.
    demand->recommendedGameDataVersion = 7;
    demand->requiredGameDataVersion = 5;
    manager->RunResponsePostProcessors(nullptr, demand);
    manager->RunResponsePostProcessors(nullptr, std::make_shared<SuccessResponse>());
    std::int32_t version = 0;
    EXPECT_TRUE(manager->sessionData().GetServerGameDataVersion(version));
    EXPECT_EQ(version, 7);
}

// The update would cost the player a saved run, so a second alert asks first. Both choices let the
// version job finish, and only Restart changes anything.
TEST_F(ConnectionRoadTest, ARecommendedUpdateWithASavedRunAsksBeforeItGivesTheRunUp)
{
    const ResetSettings restart = ResetSettings::WipeClientData | ResetSettings::KeepPlayerID;
    struct Case
    {
        const char* choice;
        // Position of the choice in the second alert. It picks the button to press, and the label
        // is compared with `choice` so that a swapped order is noticed.
        std::size_t button;
        std::vector<ResetSettings> restarts;
        std::int32_t tracked;
        int runsReset;
    };
    const std::vector<Case> cases = {
        {"Cancel", 0, {}, 0, 0},
        {"Restart", 1, {restart}, 15, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        Make();
        // Starts each case without a tracked version or a run reset left over from the one before.
        content = Content();
        content.runStored = true;
        restarts.clear();
        auto reply = std::make_shared<SuccessResponse>();
        reply->recommendedGameDataVersion = 15;
        manager->RunResponsePostProcessors(nullptr, reply);
        alerts = Alerts();
        const auto job = manager->CheckClientVersion();
        ASSERT_EQ(alerts.shown.size(), 1U);
        // This press alone decides nothing. It leads to the question about the run, and the checks
        // below confirm that no restart was asked for and the job still waits.
        alerts.shown[0].buttons.at(0).onPress();

        // The stored run is read before the player is asked; this store answers at once.
        ASSERT_EQ(alerts.shown.size(), 2U);
        // Refers into the vector of alerts, so it is valid only until another alert is pushed.
        const ConnectionAlert& asked = alerts.shown[1];
        EXPECT_EQ(asked.titleId, "DungeonSessionDetectedTitle");
        EXPECT_EQ(asked.textId, "DungeonSessionDetectedDesc");
        ASSERT_EQ(asked.buttons.size(), 2U);
        EXPECT_EQ(asked.buttons[c.button].labelId, c.choice);
        EXPECT_TRUE(restarts.empty());
        EXPECT_FALSE(job->IsComplete());

        asked.buttons[c.button].onPress();
        EXPECT_EQ(restarts, c.restarts);
        // Cancel leaves both at 0. Restart tracks version 15 and gives up the run once, whereas
        // the same recommendation without a saved run restarts and tracks nothing.
        EXPECT_EQ(content.tracked, c.tracked);
        EXPECT_EQ(content.runsReset, c.runsReset);
        EXPECT_TRUE(job->IsComplete());
    }
}

TEST_F(ConnectionRoadTest, InJsonTheRequestGoesAsJsonAndOnlyAReplyClassIsReadBack)
{
    manager->SetProtocolFormat(ProtocolFormat::JSON);
    reply = Reply::Json;
    const auto info = std::dynamic_pointer_cast<Shared::NetMessages::GetUserInfoResponse>(Ask());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->userInfoList.size(), 1U);
    EXPECT_EQ(info->userInfoList[0]->userName.str(), "Wren");
    {
        const std::scoped_lock guard(mutex);
        ASSERT_EQ(jsonBodies.size(), 1U);
        Shared::NetMessages::GetUserInfoRequest sent;
        // Reads the body back into a request instead of comparing text, so the check does not
        // depend on the layout of the JSON.
        Fields::ReadJson(sent, jsonBodies[0]);
        EXPECT_EQ(sent.gameBuildVersion, 77);
    }

    // A reply that names a class of another kind is no reply: the unknown-error alert follows.
    reply = Reply::JsonNamingARequest;
    const Testing::ExpectLog named("A reply named no reply class: Shared.NetMessages.GetUserInfoRequest");
    const Testing::ExpectLog unknown("both client and server returned null responses");
    EXPECT_EQ(Ask(), nullptr);
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(alerts.shown.back().titleId, "UnknownConnectionErrorTitle");
    EXPECT_EQ(manager->pendingRequestCount.Value(), 0);
}

namespace
{
TEST_F(ConnectionRoadTest, ARequestClassWithoutADeclarationGoesToTheMainPathAndIsLoggedOnce)
{
    // The server knows no "api/main", so each send ends in its not-found status.
    const Testing::ExpectLog undeclared("No NetworkRequestAttribute found for request BaseRequestMessage");
    const Testing::ExpectLog notFound("HTTPError [404]", 2);
    const Testing::ExpectLog noReply("both client and server returned null responses", 2);
    EXPECT_EQ(Await(manager->SendRequest(std::make_shared<BaseRequestMessage>())), nullptr);
    EXPECT_EQ(Await(manager->SendRequest(std::make_shared<BaseRequestMessage>())), nullptr);
    EXPECT_EQ(undeclared.Count(), 1);
}
} // namespace
