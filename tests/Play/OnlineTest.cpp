#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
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

/// The checks of one request's header: the class it names, the time that is always written, the build and content
/// versions the road stamps, and the player's id and token once the server has handed them out.
void ExpectStamped(const Testing::ReceivedRequest& request, bool signedIn)
{
    SCOPED_TRACE(request.path);
    const bool login = request.path == "/api/account/login";
    EXPECT_FALSE(request.className.empty()) << "the body reads as a request";
    EXPECT_EQ(request.messageType, request.className) << "field 1 names the request's own class";
    std::vector<int> expected = {1, 2};
    if (signedIn)
    {
        expected.insert(expected.end(), {3, 4});
        EXPECT_EQ(request.userId, LoopbackGameServer::PLAYER_ID);
        EXPECT_EQ(request.sessionToken, LoopbackGameServer::SESSION_TOKEN);
    }
    expected.push_back(5);
    EXPECT_EQ(request.gameBuildVersion, Scripts::BuildVersion::Number());
    if (!login)
    {
        expected.push_back(6);
        EXPECT_EQ(request.gameDataVersion, LoopbackGameServer::CONTENT_VERSION);
    }
    EXPECT_EQ(request.headerFields, expected) << "the header fields the wire carried, in their order";
}

TEST(OnlineTest, AFirstRunSignsInWalksAndBuysAndEveryRequestCarriesItsStampedHeader)
{
    ASSERT_GT(Scripts::BuildVersion::Number(), 0) << "a build number the server can tell from none";
    LoopbackGameServer server;
    Testing::TempFolder data;
    PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
    ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", SERVER_MESSAGES, NETWORK_FRAME_LIMIT));
    // Each row names its platform as the player reads it, from the first run on.
    const auto names = [&]
    {
        std::vector<std::string> shown;
        for (Engine::SceneObject* row : client.FindAll("SocialLoginPopup/Window/Platforms/Platform/Name"))
        {
            const auto* label = row->GetComponent<Engine::UILabel>();
            shown.push_back(label != nullptr ? label->Text() : std::string());
        }
        return shown;
    };
    const std::vector<std::string> platforms = {"Google Play Games", "Facebook"};
    EXPECT_TRUE(client.RunUntil([&] { return names() == platforms; })) << testing::PrintToString(names());
    client.Shot("online-first-run-sign-in");
    ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
    // A new player walks the first-session walk before the village opens.
    ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT)) << client.DescribeState();
    client.CloseCelebrations();
    client.Shot("online-village");

    // The market's portal keeper sells the first walk's scroll again.
    const std::int64_t scrolls = client.Amount("Scroll", "MossyHollow");
    ASSERT_TRUE(client.BuyScroll(0)) << client.DescribeState();
    EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), scrolls + 1);

    ASSERT_TRUE(client.UseScroll("Mossy Hollow")) << client.DescribeState();
    client.Shot("online-walk");
    ASSERT_TRUE(client.StepTowards(client.ExitTile())) << client.DescribeState();
    ASSERT_FALSE(client.ChoiceOnTop() && !client.AnswerChoice(0));
    ASSERT_TRUE(client.Withdraw(PlayClient::Withdrawal::RunAway)) << client.DescribeState();
    // The walk's end goes to the server after the status check, while the village comes back.
    const auto connection = client.Systems()->GetSystem<Core::IConnectionManager>();
    ASSERT_TRUE(client.RunUntil(
        [&] { return server.Count("/api/main/ExecuteDungeon") == 2 && connection->pendingRequestCount.Value() == 0; },
        NETWORK_FRAME_LIMIT));

    EXPECT_EQ(server.Count("/api/account/login"), 1);
    EXPECT_EQ(server.Count("/api/main/GetInventory"), 1);
    EXPECT_EQ(server.Count("/api/main/StoreStaticPurchase"), 1);
    EXPECT_EQ(server.Count("/api/main/StartDungeon"), 2) << "the first walk and the bought one";
    EXPECT_EQ(server.Count("/api/main/ExecuteDungeon"), 2);
    const std::vector<Testing::ReceivedRequest> received = server.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().path, "/api/account/login") << "the login is the first request of a first run";
    bool signedIn = false;
    for (const Testing::ReceivedRequest& request : received)
    {
        ExpectStamped(request, signedIn);
        signedIn = true;
    }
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
