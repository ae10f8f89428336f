#include <gtest/gtest.h>

#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Support/LogExpectations.h"

namespace
{
using Scripts::BootLoader;

TEST(BootLoaderTest, TheRedirectIsTheLastServerWhoseThresholdAndEveryEarlierOneTheBuildReaches)
{
    const auto status = Core::ServerConnection::Parse(R"({"serverStatus": {}, "serverRedirect": {
        "Linux": {"prod": 0, "staging": 150},
        "Late": {"staging": 200},
        "Gap": {"prod": 0, "dev": 300, "staging": 100}}})");
    const struct
    {
        const char* platform;
        std::int64_t build;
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
    environment.settings.statusFileAddress = "http://127.0.0.1:9/status.json";
    const auto offline = BootLoader::ChooseConnection(environment);
    ASSERT_TRUE(offline.IsComplete()) << "nothing is fetched";
    EXPECT_TRUE(offline.Get().debugOffline);
    EXPECT_TRUE(offline.Get().serverAddress.empty());
}

TEST(BootLoaderTest, TheEvaluationServerIsAlwaysTheStagingServer)
{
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

    auto variable = std::make_shared<EngineLib::IntScriptableVariable>(Scripts::BuildVersion::VARIABLE_NAME);
    ScriptableVariableDatabase::LoadInstance(
        std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{variable}));
    Scripts::BuildVersion::Publish();
    EXPECT_GT(Scripts::BuildVersion::Number(), 0);
    EXPECT_EQ(Scripts::BuildVersion::Read(), Scripts::BuildVersion::Number());
    EXPECT_EQ(variable->GetDefaultValue(), Scripts::BuildVersion::Number()) << "a reset keeps the number";
    ScriptableVariableDatabase::LoadInstance(nullptr);
}

} // namespace
