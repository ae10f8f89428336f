/*
 * Checks how the client decides at boot which server to connect to, and which caption a boot job
 * shows. ChooseConnection combines the configured addresses, the build number held in a scriptable
 * variable and the redirect table of a status file, and goes to production when the last two give
 * no answer. The variable database is one shared instance, so the tests that install one clear it
 * again at their end.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <httplib.h>

#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Support/LogExpectations.h"
#include "Support/LoopbackListener.h"

namespace
{
using Scripts::BootLoader;

TEST(BootLoaderTest, TheRedirectIsTheLastServerWhoseThresholdAndEveryEarlierOneTheBuildReaches)
{
    // Servers count in the order prod, dev, staging, and the first threshold out of reach ends the
    // search. In Gap, build 250 reaches staging's 100 but not dev's 300 before it, so the answer
    // stays prod.
    const auto status = Core::ServerConnection::Parse(R"({"serverStatus": {}, "serverRedirect": {
        "Linux": {"prod": 0, "staging": 150},
        "Late": {"staging": 200},
        "Gap": {"prod": 0, "dev": 300, "staging": 100}}})");
    const struct
    {
        const char* platform;
        std::int64_t build;
        // Nullopt covers both a platform the table lacks and a build below its first threshold,
        // such as 150 against Late's 200.
        std::optional<std::string> server;
    } cases[] = {
        {"Linux", 149, "prod"},         {"Linux", 150, "staging"}, {"Linux", 151, "staging"},
        {"Late", 150, std::nullopt},    {"Late", 200, "staging"},  {"Gap", 250, "prod"},
        {"Missing", 500, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.build));
        EXPECT_EQ(BootLoader::RedirectOf(status, c.platform, c.build), c.server);
    }
}

TEST(BootLoaderTest, OnlyTheJobsThePlayerWaitsOnChangeTheCaption)
{
    const struct
    {
        const char* job;
        // Nullopt means the job has no caption of its own. The job name has to match in case as
        // well: CONNECT has a caption, connect has none.
        std::optional<std::string> caption;
    } cases[] = {
        {"PROMPT_SOCIAL_LOGIN", "ASKING_TO_LOGIN"},     {"CONNECT", "ConnectingToGameServer"},
        {"CHECK_CLIENT_VERSION", "VALIDATING_VERSION"}, {"DungeonManager.StartSystem", "READYING_DUNGEONS"},
        {"InventoryManager.StartSystem", std::nullopt}, {"connect", std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(BootLoader::CaptionOfJob(c.job), c.caption) << c.job;
    }
}

TEST(BootLoaderTest, WithoutAServerAddressTheClientPlaysOfflineAndAsksNoStatusFile)
{
    Scripts::ClientEnvironment environment;
    // A status file is configured on purpose, so that the lack of server addresses alone leads to
    // offline play.
    environment.settings.statusFileAddress = "http://127.0.0.1:9/status.json";
    const auto offline = BootLoader::ChooseConnection(environment);
    // Asked before Get, which waits for the result and would hide that the task had been pending.
    ASSERT_TRUE(offline.IsComplete()) << "nothing is fetched";
    EXPECT_TRUE(offline.Get().debugOffline);
    EXPECT_TRUE(offline.Get().serverAddress.empty());
}

TEST(BootLoaderTest, TheEvaluationServerIsAlwaysTheStagingServer)
{
    // The eval entry differs from staging's, which lets the test tell that its own address is
    // ignored.
    Platform::Settings settings;
    settings.serverAddresses = {{"prod", "http://prod.test:5000"},
                                {"staging", "http://staging.test:5000"},
                                {"eval", "http://elsewhere.test:5000"}};
    const auto servers = BootLoader::SERVERS(settings);
    EXPECT_EQ(servers.at("eval"), "http://staging.test:5000");
    EXPECT_EQ(servers.at("prod"), "http://prod.test:5000");
    EXPECT_FALSE(servers.contains("dev")) << "a server without an address is left out";
}

TEST(BootLoaderTest, TheBuildNumberIsReadFromItsVariableAndWithoutItTheClientGoesToProduction)
{
    using EngineLib::ScriptableVariableDatabase;
    Scripts::ClientEnvironment environment;
    environment.settings.serverAddresses = {{"prod", "http://127.0.0.1:9"}, {"staging", "http://127.0.0.1:8"}};
    environment.settings.statusFileAddress = "http://127.0.0.1:9/status_v2.json";

    // An empty database makes the build number unreadable while the servers and the status file
    // are configured.
    ScriptableVariableDatabase::LoadInstance(std::make_shared<ScriptableVariableDatabase>());
    {
        const Testing::ExpectLog missing("Could not get build version number");
        const auto chosen = BootLoader::ChooseConnection(environment);
        ASSERT_TRUE(chosen.IsComplete()) << "no status file is asked for without a build number";
        EXPECT_FALSE(chosen.Get().debugOffline);
        EXPECT_EQ(chosen.Get().serverID, "prod");
        EXPECT_EQ(chosen.Get().serverAddress, "http://127.0.0.1:9");
    }
    EXPECT_EQ(Scripts::BuildVersion::Read(), std::nullopt);

    // The variable has to be in the database under this name before Publish, which stores the
    // build number as both its value and its default.
    auto variable = std::make_shared<EngineLib::IntScriptableVariable>(Scripts::BuildVersion::VARIABLE_NAME);
    ScriptableVariableDatabase::LoadInstance(
        std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{variable}));
    Scripts::BuildVersion::Publish();
    EXPECT_GT(Scripts::BuildVersion::Number(), 0);
    EXPECT_EQ(Scripts::BuildVersion::Read(), Scripts::BuildVersion::Number());
    EXPECT_EQ(variable->GetDefaultValue(), Scripts::BuildVersion::Number()) << "a reset keeps the number";
    ScriptableVariableDatabase::LoadInstance(nullptr);
}

TEST(BootLoaderTest, TheStatusFileIsAskedFourTimesBeforeTheClientGoesToProduction)
{
    using EngineLib::ScriptableVariableDatabase;
    auto variable = std::make_shared<EngineLib::IntScriptableVariable>(Scripts::BuildVersion::VARIABLE_NAME);
    ScriptableVariableDatabase::LoadInstance(
        std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{variable}));
    // Build 150 exactly meets the staging threshold of the second body below and misses the 200 of
    // the third.
    variable->SetValue(150);

    // Atomic because the handler runs on the listener's thread while the test reads and resets the
    // count. The body is a plain string, replaced only between calls whose Get has returned.
    std::atomic<int> fetches = 0;
    std::string body = R"({"serverStatus": {}, "serverRedirect": {"Elsewhere": {"prod": 0}}})";
    httplib::Server server;
    server.Get("/status_v2.json",
               [&](const httplib::Request&, httplib::Response& response)
               {
                   ++fetches;
                   response.set_content(body, "application/json");
               });
    const int port = server.bind_to_any_port("127.0.0.1");
    // Declared after the server, so it is destroyed first, while the server it refers to still
    // exists.
    const Testing::LoopbackListener listener(server);

    Scripts::ClientEnvironment environment;
    environment.platform = "Linux";
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    // These addresses are only compared as text; the server has no route but the status file.
    environment.settings.serverAddresses = {{"prod", address + "/prod"}, {"staging", address + "/staging"}};
    environment.settings.statusFileAddress = address + "/status_v2.json";

    // A file without this platform fails each attempt without a word.
    EXPECT_EQ(BootLoader::ChooseConnection(environment).Get().serverID, "prod");
    EXPECT_EQ(fetches.load(), 4);

    fetches = 0;
    body = R"({"serverStatus": {}, "serverRedirect": {"Linux": {"prod": 0, "staging": 150}}})";
    const auto staging = BootLoader::ChooseConnection(environment).Get();
    // A usable answer ends the attempts at once, where the unusable one above used up all four.
    EXPECT_EQ(fetches.load(), 1);
    EXPECT_EQ(staging.serverID, "staging");
    EXPECT_EQ(staging.serverAddress, address + "/staging");

    body = R"({"serverStatus": {}, "serverRedirect": {"Linux": {"staging": 200}}})";
    {
        // Here the platform is listed but 150 is below its only threshold, which is logged, unlike
        // a missing platform, before production is chosen.
        const Testing::ExpectLog low("Could not redirect to server");
        EXPECT_EQ(BootLoader::ChooseConnection(environment).Get().serverID, "prod");
    }
    ScriptableVariableDatabase::LoadInstance(nullptr);
}

} // namespace
