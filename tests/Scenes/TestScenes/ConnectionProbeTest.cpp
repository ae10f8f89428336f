/*
 * Runs the connection probe against an HTTPS server on this machine and judges it by the lines it
 * logs and the requests the server receives. The fixture starts the server on a thread of its own
 * and writes its address, certificate and pin into the game loader's shared settings, where tests
 * change single values. Press then calls one of the probe's buttons, pumps frames until the
 * exchange ends and returns what was logged meanwhile. The server's handlers run on other threads,
 * so what they record is guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Platform/Http/HttpGet.h"
#include "Scenes/TestScenes/ConnectionProbe.h"
#include "Scripts/Boot/GameLoader.h"
#include "Support/LogExpectations.h"
#include "Support/OffscreenSettings.h"
#include "Support/TempFolder.h"
#include "Support/TestCertificate.h"

namespace
{

using Scenes::ConnectionTest;

/// The developers' test server on the loopback address, and the probe's settings pointing at it.
class ConnectionProbeTest : public ::testing::Test
{
protected:
    ConnectionProbeTest()
        : identity(Testing::MakeTestIdentity()), certificateFile(identity.WriteTo(folder.Path())),
          server(certificateFile.c_str(), (folder.Path() / "server.key").c_str())
    {
        server.Get("/api/test/json",
                   [this](const httplib::Request& request, httplib::Response& response)
                   {
                       const std::lock_guard guard(mutex);
                       askedType = request.get_header_value("Content-Type");
                       response.set_content(R"({"Id":3})", "application/json");
                   });
        server.Post("/api/test/json",
                    [this](const httplib::Request& request, httplib::Response& response)
                    {
                        const std::lock_guard guard(mutex);
                        posted = request.body;
                        response.set_content("{}", "application/json");
                    });
        // The system picks a free port, so test runs side by side do not collide. Binding comes
        // before the thread starts because the address setting below needs the port.
        const int port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        // A test must not send before the server accepts, and the destructor's stop has to meet a
        // running server, or its join could wait for a loop that has not ended.
        while (!server.is_running())
        {
            std::this_thread::yield();
        }
        auto& keys = Scripts::GameLoader::Environment().settings.serviceKeys;
        keys[ConnectionTest::ADDRESS_SETTING] = "https://127.0.0.1:" + std::to_string(port) + "/api/test/json";
        keys[ConnectionTest::AUTHORITY_SETTING] = certificateFile.string();
        keys[ConnectionTest::NAME_SETTING] = "probe";
        // The pin is taken from the certificate the server presents, so the pinned request
        // succeeds until a test changes the setting.
        keys[ConnectionTest::PIN_SETTING] = Platform::PublicKeyPin(identity.certificate);
        probe = &app.Scenes().ActiveScene().CreateObject("Probe").AddComponent<ConnectionTest>();
    }
    ~ConnectionProbeTest() override
    {
        // The settings outlive the fixture; without clearing them the next test would inherit this
        // server's address and pin.
        Scripts::GameLoader::Environment().settings.serviceKeys.clear();
        server.stop();
        listener.join();
    }

    /// Runs one of the probe's buttons and pumps frames until its exchange has ended; the lines it logged.
    std::vector<std::string> Press(void (ConnectionTest::*button)())
    {
        // The answer may come back before the button returns, so the count starts before it.
        const size_t before = Testing::LoggedEntries().size();
        (probe->*button)();
        // The exchange runs on the pool over real sockets, so a busy machine may take many frames.
        for (int frame = 0; frame < 200000 && !probe->lastExchange.IsCompleted(); ++frame)
        {
            app.Frame(1.0F / 60.0F);
        }
        // One more frame runs before the log is read, so that lines written in that frame still
        // belong to this press.
        app.Frame(1.0F / 60.0F);
        // The loop also ends at its frame limit, and this tells a finished exchange from one that
        // ran out of frames.
        EXPECT_TRUE(probe->lastExchange.IsCompleted());
        std::vector<std::string> lines;
        const auto entries = Testing::LoggedEntries();
        // Entries from before the press are skipped: with 4 logged before and 5 now, only the one
        // at index 4 is returned.
        for (size_t i = before; i < entries.size(); ++i)
        {
            lines.push_back(entries[i].text);
        }
        return lines;
    }

    // The whole line has to match; a part of one does not count.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The order of these members matters, since they are initialised from the top down: the
    // identity is written into the folder, and the server then reads the certificate and key from
    // there.
    Testing::TempFolder folder;
    Testing::TestIdentity identity;
    std::filesystem::path certificateFile;
    httplib::SSLServer server;
    std::thread listener;
    // Guards the two strings below, which the handlers write on the server's threads and a test
    // reads on its own.
    std::mutex mutex;
    std::string posted;
    std::string askedType;
    Engine::Application app{Testing::OffscreenSettings()};
    // Owned by the scene of the application above; the constructor sets it last.
    ConnectionTest* probe = nullptr;
};

TEST_F(ConnectionProbeTest, ThePinnedGetAndThePostReachTheTestServer)
{
    EXPECT_TRUE(Has(Press(&ConnectionTest::Get), "Form upload complete! Status Code: 200"));
    EXPECT_TRUE(Has(Press(&ConnectionTest::Post), "Form upload complete! Status Code: 200"));
    const std::lock_guard guard(mutex);
    // The name in the body is the one the fixture wrote into the settings.
    EXPECT_EQ(posted, R"({"Id":3,"Name":"probe"})");
    EXPECT_EQ(askedType, "application/json") << "the GET names its content type too";
}

TEST_F(ConnectionProbeTest, AGetWithoutTheServersPinIsRefused)
{
    auto& keys = Scripts::GameLoader::Environment().settings.serviceKeys;
    const struct
    {
        const char* reason;
        std::string pin;
    } CASES[] = {
        {"no pin", ""},
        {"another key", Platform::PublicKeyPin(Testing::MakeTestIdentity().certificate)},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.reason);
        // The probe already exists when the pin changes, so the refusal also depends on the
        // setting being read at the press. Address and certificate stay right, which leaves the
        // pin as the only cause.
        keys[ConnectionTest::PIN_SETTING] = c.pin;
        const std::vector<std::string> lines = Press(&ConnectionTest::Get);
        EXPECT_FALSE(Has(lines, "Form upload complete! Status Code: 200"));
        // A refusal logs one line and nothing more.
        EXPECT_EQ(lines.size(), 1U);
    }
}

TEST_F(ConnectionProbeTest, AnHttpErrorWritesTheAnswersStatusLine)
{
    auto& keys = Scripts::GameLoader::Environment().settings.serviceKeys;
    std::string& address = keys[ConnectionTest::ADDRESS_SETTING];
    // Replaces the last part of the path, from its slash on: /api/test/json becomes
    // /api/test/missing, for which the server has no handler. The reference changes the setting in
    // place.
    address.replace(address.rfind('/'), std::string::npos, "/missing");
    for (void (ConnectionTest::*button)() : {&ConnectionTest::Get, &ConnectionTest::Post})
    {
        const std::vector<std::string> lines = Press(button);
        EXPECT_EQ(lines, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    }
}

} // namespace
