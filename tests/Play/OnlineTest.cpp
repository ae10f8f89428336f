#include <gtest/gtest.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::LoopbackGameServer;
using Testing::PlayClient;

// A loopback request takes real time while frames run as fast as they can.
constexpr int NETWORK_FRAME_LIMIT = 200000;

const char* const SERVER_MESSAGES = Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME;

TEST(OnlineTest, TheClientSignsInToTheGameServerFetchesItsInventoryAndOpensTheVillage)
{
    LoopbackGameServer server;
    Testing::TempFolder data;
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    EXPECT_FALSE(client.Client().Offline());
    // A first run asks the player to sign in with a platform; the cross goes on without.
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    EXPECT_EQ(server.Count("/api/account/login"), 1);
    EXPECT_EQ(server.Count("/api/main/GetInventory"), 1);
    EXPECT_GT(client.Amount("Currency", "Coins"), 0) << "the server's empty inventory makes a new player";
    EXPECT_EQ(server.BuildVersions(), std::set<std::int32_t>{Scripts::BuildVersion::Number()})
        << "every request carries this build's number";
}

TEST(OnlineTest, ASoftRestartSignsInAgainAndFetchesTheInventoryAgain)
{
    LoopbackGameServer server;
    Testing::TempFolder data;
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    const auto holdings = client.Holdings();

    ASSERT_TRUE(client.SoftRestart());
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }, NETWORK_FRAME_LIMIT)) << client.DescribeState();
    EXPECT_EQ(server.Count("/api/main/GetInventory"), 2);
    EXPECT_FALSE(client.ScreenOnTop("SocialLoginPopup", SERVER_MESSAGES)) << "a known player is not asked to sign in";
    EXPECT_EQ(client.Holdings(), holdings) << "the wiped rows come back from the server (empty: the same first grant)";
}

TEST(OnlineTest, ADeviceReportCutShortByASoftRestartIsSentAgainWithoutAFailure)
{
    const std::string report = "/api/main/SendDeviceStats";
    LoopbackGameServer server;
    Testing::TempFolder data;
    server.HoldReplies(report);
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return server.Count(report) == 1; }, NETWORK_FRAME_LIMIT))
        << "the device is reported once the player is signed in";

    // The restart ends the report whose answer is still on its way; the restarted start reports again.
    const auto connection = Core::Systems::GameSystems::Get<Core::IConnectionManager>();
    ASSERT_NE(connection, nullptr);
    connection->ResetGame(Core::ResetSettings::WipeClientData | Core::ResetSettings::KeepPlayerID);
    ASSERT_TRUE(client.RunUntil([&] { return server.Count(report) == 2; }, NETWORK_FRAME_LIMIT))
        << client.DescribeState();
    server.ReleaseReplies();
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT)) << client.DescribeState();
    EXPECT_TRUE(client.RunUntil([&] { return connection->pendingRequestCount.Value() == 0; }, NETWORK_FRAME_LIMIT))
        << "the second report is answered";
    EXPECT_EQ(server.Count(report), 2);
}

TEST(OnlineTest, ARestartAskedForFromAnAlertAtAnyMomentOfTheConnectionJobCompletes)
{
    struct Case
    {
        /// Frames between the alert coming up and the press: while the refused login's reply is still on its way
        /// through the routine, during its back-off, and once the routine waits for the alert to go.
        int waited;
        /// The server still refuses logins when the restart is asked for.
        bool stillRefusing;
    };
    for (const Case& press : {Case{0, false}, Case{18, false}, Case{60, false}, Case{150, false}, Case{0, true}})
    {
        SCOPED_TRACE(testing::Message() << press.waited << (press.stillRefusing ? " refusing" : ""));
        LoopbackGameServer server;
        Testing::TempFolder data;
        server.RefuseLogins(true);
        const Testing::ExpectLog refused("Connection error occured");
        const Testing::ExpectLog logged("start again");
        PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
        ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
        ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
        // The refused login shows the error alert while the connection job goes on with its back-off.
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
        EXPECT_FALSE(client.InVillage());

        server.RefuseLogins(press.stillRefusing);
        client.Frames(press.waited);
        const int restarts = Scripts::BootLoader::restartCount();
        ASSERT_TRUE(client.Tap("AlertScreen/Window/Buttons/Button"));
        EXPECT_EQ(Scripts::BootLoader::restartCount(), restarts + 1);
        // The ended session's job neither waits out its back-off nor logs in again, and signs nobody in: the
        // player, never signed in yet, is asked again well within the first back-off of two seconds.
        ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, 2000 / PlayClient::FRAME_MILLISECONDS))
            << client.DescribeState();
        EXPECT_EQ(server.Count("/api/account/login"), 1) << "no login after the restart was asked for";
        server.RefuseLogins(false);
        ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
        ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT)) << client.DescribeState();
        EXPECT_EQ(server.Count("/api/account/login"), 2);
        EXPECT_EQ(server.Count("/api/main/GetInventory"), 1) << "only the restarted start reached the inventory";
        EXPECT_EQ(Scripts::BootLoader::restartCount(), restarts + 1);
    }
}

TEST(OnlineTest, AnUnreadableLoginReplyIsTriedAgainEachSecondBehindTheLoadingScreenUntilTheServerAnswers)
{
    LoopbackGameServer server;
    Testing::TempFolder data;
    server.GarbleLogins(true);
    const std::string LOGIN = "/api/account/login";
    // The codec says why each reply does not read; on a busy machine the first reply may come back before the
    // sign-in popup has closed.
    const Testing::ExpectLog unreadable("invalid wire type", 2);
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    {
        ASSERT_TRUE(client.RunUntil([&] { return server.Count(LOGIN) == 2; }, NETWORK_FRAME_LIMIT));
        int frames = 0;
        while (server.Count(LOGIN) == 2 && frames < NETWORK_FRAME_LIMIT)
        {
            client.Frames(1);
            ++frames;
        }
        // The connect job's checks are not in yet: nothing but the loading screen shows, and a second passes.
        EXPECT_GE(frames * PlayClient::FRAME_MILLISECONDS, 1000);
        EXPECT_FALSE(client.ScreenOnTop("AlertScreen", SERVER_MESSAGES));
        EXPECT_FALSE(client.InVillage());
        server.GarbleLogins(false);
        ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT));
    }
    EXPECT_EQ(server.Count("/api/main/GetInventory"), 1);
}

} // namespace
