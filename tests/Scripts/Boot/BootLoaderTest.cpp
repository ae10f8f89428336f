#include <gtest/gtest.h>

#include "Scripts/Boot/BootLoader.h"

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

} // namespace
