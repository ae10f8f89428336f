/*
 * Drives the rename, account deletion and logout screens through the real connection and user
 * managers against an HTTP server on the loopback address. A tap on a screen sends a request,
 * Serve answers it on a server thread as the chosen Answer says, and the reply takes effect while
 * the test pumps frames. The recorded requests and the chosen answer are shared between those
 * threads and guarded by a mutex. A test sets the answer first, taps, waits with Until, and then
 * compares the requests sent, the alerts and the resets asked for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>

#include <httplib.h>

#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Widgets/UIInput.h"
#include "ModelBinding/Session/SessionData.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/SecretStore.h"
#include "Scripts/Boot/PackTextSource.h"
#include "Scripts/Screens/Account/SettingScreenAccount.h"
#include "Scripts/Screens/Account/UsernameInputScreen.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Support/LogExpectations.h"
#include "Support/LoopbackListener.h"
#include "Support/TempFolder.h"
#include "Support/TestPaths.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using Scripts::AlertScreen;
using Scripts::ScreenManager;

namespace
{

// Records the connection's own alerts instead of opening screens, which keeps them apart from the
// alerts that the account screens push on the default layer.
struct Alerts final : IConnectionAlerts
{
    void Push(ConnectionAlert alert) override { shown.push_back(std::move(alert)); }
    void PopTop() override {}
    // PopTop removes nothing, so this stays true from the first alert until a test clears the
    // list.
    bool HasTopScreen() const override { return !shown.empty(); }
    void OpenStorePageAndQuit() override {}
    std::vector<ConnectionAlert> shown;
};

// Fixed answers for the content side of the connection: data version 1, no stored dungeon session,
// and no effect from the other calls.
struct Content final : IContentUpdates
{
    std::int32_t GameDataVersion() const override { return 1; }
    void SetTrackedDataVersion(std::int32_t) override {}
    bool ClearDownloads() override { return true; }
    void ResetDungeonSession() override {}
    Task<bool> HasStoredDungeonSession() override { return Tasks::FromResult(false); }
    void QuitApplication() override {}
};

// Load completes at once with a null record and Save drops its data, so nothing about a user
// carries over from one test to the next.
struct NoStoredUsers final : IUserInformationStore
{
    Task<std::shared_ptr<InternalUserManagerStorageData>> Load(std::int64_t) override
    {
        return Tasks::FromResult(std::shared_ptr<InternalUserManagerStorageData>());
    }
    void Save(std::int64_t, const InternalUserManagerStorageData&) override {}
};

// The server library takes bodies as strings. The serialised buffer is held in a local so that
// both iterators refer to the same living bytes.
std::string Bytes(const Record& record)
{
    const auto bytes = ProtobufSerializer::Serialize(record);
    return {bytes->begin(), bytes->end()};
}

/// What the server answers to the account requests.
enum class Answer
{
    Success,
    // A well-formed reply whose body is an ErrorResponse.
    Refusal,
    // Status 500 with no body set.
    ServerFailure,
};

// Has to fit an int, because the logout test stores it as an integer preference.
constexpr std::int64_t PLAYER = 4242;

/// What the connection reports of a failed exchange.
std::vector<std::unique_ptr<Testing::ExpectLog>> ExpectedLogs(Answer answer)
{
    std::vector<std::unique_ptr<Testing::ExpectLog>> expected;
    if (answer == Answer::Refusal)
    {
        expected.push_back(std::make_unique<Testing::ExpectLog>("[ServerErrorResponse] refused"));
    }
    if (answer == Answer::ServerFailure)
    {
        expected.push_back(std::make_unique<Testing::ExpectLog>("HTTPError [500]"));
    }
    if (answer != Answer::Success)
    {
        // Both kinds of failure end in this general line, so a refusal or a 500 expects two
        // entries and a success none.
        expected.push_back(std::make_unique<Testing::ExpectLog>("Connection error occured"));
    }
    return expected;
}

} // namespace

/// The account screens over the real connection to a server on the loopback address.
class AccountLoopbackTest : public ::testing::Test
{
protected:
    AccountLoopbackTest()
    {
        Data::GameText::SetSource(std::make_shared<Scripts::PackTextSource>(Testing::PackDir(), preferences));
        // Waits for the texts to load, because the tests compare alert titles with what GameText
        // returns.
        Data::GameText::Init().Get();
        // The connection is given this path as its status address. The reply allows connections
        // and requests for "prod", the name used in the ConnectionSetting below.
        server.Get("/status_v2.json",
                   [](const httplib::Request&, httplib::Response& response)
                   {
                       response.set_content(
                           R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}}})",
                           "application/json");
                   });
        // One handler serves both the main and the account paths; it tells requests apart by the
        // type of the message in the body, not by the path.
        server.Post(R"(/api/(main|account)/(\w+))",
                    [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
        // Any free port will do, so runs side by side do not collide. The port must be known
        // before the addresses below are built, and the routes are in place before the listener
        // starts.
        const int port = server.bind_to_any_port("127.0.0.1");
        listener.emplace(server);

        Platform::MemorySecretStore* secretStore = &secrets;
        QuarrinClientConnectionManager::Services services;
        // The connection works on the fixture's own objects, so a test can prepare preferences
        // beforehand and read the alerts afterwards.
        services.preferences = preferences.get();
        services.secrets = secretStore;
        services.alerts = &alerts;
        services.content = &content;
        const std::string address = "http://127.0.0.1:" + std::to_string(port);
        connection = std::make_shared<QuarrinClientConnectionManager>(
            services, ConnectionSetting{false, "prod", address}, address + "/status_v2.json");
        connection->StartSystem();
        connection->RegisterResponsePostProcessors();
        // The session is opened directly, without a login request, so the recorded posts start out
        // empty.
        connection->StartSession(PLAYER, "session");
        // A reset is only recorded here, not carried out, so a test can compare the flags and go
        // on using the same screen and connection.
        connection->askedToResetGame.Add(
            Delegate<void(ResetSettings)>(this, 1, [this](ResetSettings flags) { restarts.push_back(flags); }));
        users = std::make_shared<UserManager>(*connection, stored);
        users->StartSystem();
        world.systems->RegisterSystem<IConnectionManager>(connection, false);
        world.systems->RegisterSystem<IUserManager>(users, false);
        world.systems->RegisterSystem<Platform::IPreferences>(preferences, false);
    }

    ~AccountLoopbackTest() override
    {
        // The user manager was built on the connection, so its reference is dropped first. The
        // listener goes after both, while the server it was given is still a living member.
        users.reset();
        connection.reset();
        listener.reset();
        Data::GameText::SetSource(nullptr);
    }

    // Runs on the server's threads. Requests for user info are answered whatever the chosen answer
    // is and are not recorded, so a screen can still load the name in the failure cases and the
    // counts cover only the other requests.
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        const auto message = ProtobufSerializer::Deserialize<BaseRequestMessage>(
            std::span(reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size()));
        // Guards the list of posts and the chosen answer, which the test thread reaches through
        // Posts and Answering.
        const std::scoped_lock guard(mutex);
        if (dynamic_cast<Shared::NetMessages::GetUserInfoRequest*>(message.get()) != nullptr)
        {
            Shared::NetMessages::GetUserInfoResponse info;
            // The reply holds this one player whoever was asked for, under the name the server
            // currently keeps.
            info.userInfoList.push_back(User(serverName));
            response.set_content(Bytes(info), "application/x-protobuf");
            return;
        }
        // Recorded before the answer is chosen, so a refused or failed request still counts as
        // sent.
        posts.push_back(message);
        switch (answer)
        {
        case Answer::ServerFailure:
            response.status = 500;
            return;
        case Answer::Refusal:
            response.set_content(Bytes(ErrorResponse(ErrorCodes::USERNAME_CHANGE_FAILED, "refused", false)),
                                 "application/x-protobuf");
            return;
        case Answer::Success:
            break;
        }
        // An accepted rename is remembered, so later user info replies carry the new name as well.
        if (auto* rename = dynamic_cast<Shared::NetMessages::SendUsernameChangeRequest*>(message.get()))
        {
            serverName = rename->userName.str();
            Shared::NetMessages::SendUsernameChangeResponse renamed;
            renamed.userDTO = User(serverName);
            response.set_content(Bytes(renamed), "application/x-protobuf");
            return;
        }
        // Other messages, such as the account deletion, need no data back.
        response.set_content(Bytes(SuccessResponse()), "application/x-protobuf");
    }

    // The id is PLAYER here; a test that wants somebody else's record changes it on the result.
    static std::shared_ptr<Shared::DTO::UserDTO> User(const std::string& name)
    {
        auto user = std::make_shared<Shared::DTO::UserDTO>();
        user->userId = PLAYER;
        user->userName = name;
        return user;
    }

    /// Frames until `done` holds; the server answers on its own threads meanwhile.
    bool Until(const std::function<bool()>& done)
    {
        // The deadline matters only when something fails. A steady clock keeps it right if the
        // system time is changed during the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < until)
        {
            world.Frames(1);
            MainThreadContext::WaitForWork(std::chrono::milliseconds(2));
        }
        // Extra frames let screens that are opening or closing settle. The condition is then
        // checked again, so one that held only for a moment gives false.
        world.Frames(3);
        return done();
    }

    // Pushes a screen on the default layer and pumps frames until the push is complete. A push
    // that fails to complete is recorded but does not stop the test, so callers check the pointer
    // before using it.
    template <typename T>
    T* Push()
    {
        auto token = world.Layer().PushScreen<T>();
        EXPECT_TRUE(Until([&] { return token.IsComplete(); }));
        return token.Result().Get();
    }

    /// The top alert of the default layer, or null.
    AlertScreen* TopAlert() { return dynamic_cast<AlertScreen*>(world.Layer().GetTop()); }
    // Gives an empty title when the top screen is no alert, so a missing alert shows up as a
    // failed comparison and not as a null access.
    std::string TopAlertTitle()
    {
        AlertScreen* alert = TopAlert();
        return alert != nullptr ? Testing::Text((*alert->modelContext())[AlertScreen::TITLE_KEY]) : std::string();
    }
    /// Taps button `index` of the top alert.
    void TapAlertButton(int index)
    {
        AlertScreen* alert = TopAlert();
        // An ASSERT here returns from this helper only; the calling test records the failure and
        // carries on.
        ASSERT_NE(alert, nullptr);
        ASSERT_GT(alert->m_collection->Length(), index);
        world.stage.Tap(*(*alert->m_collection)[index]);
        world.Frames(3);
    }
    // Hands out a copy made under the lock, because a server thread may append while the test is
    // reading. The messages themselves are shared.
    std::vector<std::shared_ptr<BaseRequestMessage>> Posts()
    {
        const std::scoped_lock guard(mutex);
        return posts;
    }
    // Holds for every recorded request from now on, until the next call.
    void Answering(Answer next)
    {
        const std::scoped_lock guard(mutex);
        answer = next;
    }

    Testing::ScreenWorld world;
    std::shared_ptr<Platform::MemoryPreferences> preferences = std::make_shared<Platform::MemoryPreferences>();
    Platform::MemorySecretStore secrets;
    Alerts alerts;
    Content content;
    NoStoredUsers stored;
    std::shared_ptr<QuarrinClientConnectionManager> connection;
    std::shared_ptr<UserManager> users;
    // The flags of each reset the connection asked for, in order.
    std::vector<ResetSettings> restarts;
    httplib::Server server;
    // Optional because it can be created only once the routes are set and the port is bound, and
    // so that the destructor can end it early.
    std::optional<Testing::LoopbackListener> listener;
    std::mutex mutex;
    std::vector<std::shared_ptr<BaseRequestMessage>> posts;
    Answer answer = Answer::Success;
    // The name the server keeps for the player. A successful rename replaces it for the rest of
    // the test.
    std::string serverName = "Wren";
};

TEST_F(AccountLoopbackTest, ARenameSendsOneRequestAndShowsTheOutcome)
{
    const struct
    {
        const char* name;
        Answer answer;
        const char* typed;
        /// The connection's own alert for the error, or empty.
        const char* connectionAlert;
        bool renamed;
    } CASES[] = {
        {"accepted", Answer::Success, "Bramble", "", true},
        {"refused", Answer::Refusal, "Thistle", "ErrorResponseTitle", false},
        {"server failure", Answer::ServerFailure, "Ossa", "UnknownConnectionErrorTitle", false},
    };
    // The cases share one server, so their order counts: the first turns "Wren" into "Bramble",
    // and the two failures leave that name in place for the next screen to load.
    for (const auto& outcome : CASES)
    {
        SCOPED_TRACE(outcome.name);
        Answering(outcome.answer);
        alerts.shown.clear();
        // Posts pile up over the cases, so each one compares with the count before its own tap.
        const auto before = Posts().size();
        auto* screen = Push<Scripts::UsernameInputScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(Until([&] { return screen->m_userNameLabel->Text() == serverName; }));

        screen->m_userNameInput->SetValue(outcome.typed);
        // The expectations must exist before the tap that can cause the log lines, and are cleared
        // once the exchange is over, so they cover this exchange alone.
        auto reported = ExpectedLogs(outcome.answer);
        // A tap that closed the last case's alert holds taps near it back for a moment.
        world.Frames(20);
        world.Tap(*screen, "Window/Confirm");
        ASSERT_TRUE(Until(
            [&]
            {
                // The count rises as soon as the request reaches the server, with the reply still
                // to come. The overlay layer being empty, with no push pending, marks the end of
                // the exchange on the client.
                return Posts().size() > before && !world.Layer("overlay").IsPendingScreenPush() &&
                       world.Layer("overlay").GetStackCount() == 0;
            }));
        reported.clear();

        const auto sent = Posts();
        ASSERT_EQ(sent.size(), before + 1);
        auto* rename = dynamic_cast<Shared::NetMessages::SendUsernameChangeRequest*>(sent.back().get());
        ASSERT_NE(rename, nullptr);
        EXPECT_EQ(rename->userName.str(), outcome.typed);
        if (outcome.renamed)
        {
            EXPECT_FALSE(world.Layer().ContainsScreen(*screen));
            EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("RenameSuccessfulTitleId"));
            // The alert's text has to contain the new name, not just announce a success.
            EXPECT_NE(Testing::Text((*TopAlert()->modelContext())[AlertScreen::CONTENT_KEY]).find(outcome.typed),
                      std::string::npos);
            EXPECT_TRUE(alerts.shown.empty());
            // The views bound to the player's data refresh while the alert is still up, and it closes after.
            auto session = std::make_shared<ModelBinding::SessionData>();
            // The session data is registered only now, so that the refresh recorded below is the
            // one that follows the tap on the alert.
            world.systems->RegisterSystem<ModelBinding::SessionData>(session, false);
            std::vector<int> stackWhenRefreshed;
            const Delegate<void(const ModelBinding::SessionData::List<Data::Obtainable>&)> refreshed(
                this, 7, [&](const auto&) { stackWhenRefreshed.push_back(world.Layer().GetStackCount()); });
            session->playerInventory.Register(refreshed);
            TapAlertButton(0);
            // The callback refers to locals of this block, so it is removed before they go out of
            // scope.
            session->playerInventory.Unregister(refreshed);
            // Exactly one refresh, seen with one screen on the stack, namely the alert. A refresh
            // after the alert had closed would have recorded 0.
            EXPECT_EQ(stackWhenRefreshed, std::vector<int>{1});
            EXPECT_EQ(world.Layer().GetStackCount(), 0);
        }
        else
        {
            EXPECT_EQ(world.Layer().GetTop(), screen) << "the rename screen stays with the typed name";
            EXPECT_EQ(screen->m_userNameLabel->Text(), outcome.typed);
            // The error is reported once, by the connection. The rename screen adds no alert of
            // its own, which is why it is still on top.
            ASSERT_EQ(alerts.shown.size(), 1U);
            EXPECT_EQ(alerts.shown[0].titleId, outcome.connectionAlert);
            // After a failure the screen stays open, so it is removed by hand to give the next
            // case an empty layer.
            world.Layer().PopScreen();
            world.Frames(3);
        }
    }
}

TEST_F(AccountLoopbackTest, ARenameThatChangesNothingOrNamesNoOneSendsNothing)
{
    auto* screen = Push<Scripts::UsernameInputScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return screen->m_userNameLabel->Text() == "Wren"; }));

    world.Tap(*screen, "Window/Confirm");
    // There is no event to wait for when nothing should happen, so a fixed number of frames is
    // given for a wrong alert to appear.
    world.Frames(10);
    EXPECT_EQ(world.Layer().GetTop(), screen) << "the current name asks nothing";

    screen->m_userNameInput->SetValue("");
    world.Tap(*screen, "Window/Confirm");
    ASSERT_TRUE(Until([&] { return TopAlert() != nullptr; }));
    EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("InvalidUserNameTitleId"));
    TapAlertButton(0);
    EXPECT_EQ(world.Layer().GetTop(), screen);

    screen->m_userNameInput->SetValue("wren");
    world.Frames(20);
    world.Tap(*screen, "Window/Confirm");
    ASSERT_TRUE(Until([&] { return TopAlert() != nullptr; }));
    // The count covers the whole test, so a single post also shows that the two earlier
    // confirmations sent nothing.
    EXPECT_EQ(Posts().size(), 1U) << "letter case alone is a change";
    EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("RenameSuccessfulTitleId"));
}

TEST_F(AccountLoopbackTest, DeletingTheAccountRestartsOnlyWhenTheServerAgrees)
{
    const struct
    {
        const char* name;
        Answer answer;
        bool restarted;
    } CASES[] = {
        {"accepted", Answer::Success, true},
        {"refused", Answer::Refusal, false},
        {"server failure", Answer::ServerFailure, false},
    };
    // One page serves all the cases, so each must end with its alerts closed and the page on top
    // again, ready for the next tap on Delete.
    auto* screen = Push<Scripts::SettingScreenAccount>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return Testing::Text((*screen->modelContext())["UserName"]) == "Wren"; }));
    EXPECT_EQ(Testing::Text((*screen->modelContext())["UserId"]), "4242");
    for (const auto& outcome : CASES)
    {
        SCOPED_TRACE(outcome.name);
        Answering(outcome.answer);
        restarts.clear();
        const auto before = Posts().size();
        world.Tap(*screen, "Page/Delete");
        ASSERT_TRUE(Until([&] { return TopAlert() != nullptr; }));
        EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("DeleteAccountConfirmationTitle"));
        // Set up after the confirmation has opened but before button 1 is tapped, since that tap
        // is what sends the request.
        auto reported = ExpectedLogs(outcome.answer);
        TapAlertButton(1);
        ASSERT_TRUE(Until(
            [&]
            {
                // A failure is complete only when the page's own alert has appeared, so that is
                // awaited too. After a success no alert follows, and the empty overlay is enough.
                return Posts().size() > before && world.Layer("overlay").GetStackCount() == 0 &&
                       (outcome.restarted || TopAlert() != nullptr);
            }));
        reported.clear();

        const auto sent = Posts();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_NE(dynamic_cast<Shared::NetMessages::DeleteAccountRequest*>(sent.back().get()), nullptr);
        if (outcome.restarted)
        {
            // One reset in all, with the flag for wiping the client's data. The page asks for it
            // only after the server has agreed.
            EXPECT_EQ(restarts, std::vector<ResetSettings>{ResetSettings::WipeClientData});
            EXPECT_EQ(world.Layer().GetTop(), screen) << "the confirmation closed";
        }
        else
        {
            EXPECT_TRUE(restarts.empty());
            // This alert comes from the account page and sits on the default layer; the
            // connection's own alert for the same failure goes to the recording list.
            EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("FailedToDeleteAccountTitle"));
            TapAlertButton(0);
            EXPECT_EQ(world.Layer().GetTop(), screen);
        }
    }
}

TEST_F(AccountLoopbackTest, LoggingOutSendsNothingAndTheRestartForgetsThePlayer)
{
    // Stored beforehand, so that the check at the end shows the key was removed and not that it
    // never existed.
    preferences->SetInt("playerId", static_cast<int>(PLAYER));
    auto* screen = Push<Scripts::SettingScreenAccount>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return Testing::Text((*screen->modelContext())["UserName"]) == "Wren"; }));
    const auto before = Posts().size();

    world.Tap(*screen, "Page/Logout");
    ASSERT_TRUE(Until([&] { return TopAlert() != nullptr; }));
    EXPECT_EQ(TopAlertTitle(), Data::GameText::Get("LogoutTitle"));
    // Button 0 cancels and button 1 confirms, as in the deletion alert.
    TapAlertButton(0);
    EXPECT_TRUE(restarts.empty()) << "cancel";
    world.Tap(*screen, "Page/Logout");
    ASSERT_TRUE(Until([&] { return TopAlert() != nullptr; }));
    TapAlertButton(1);
    world.Frames(10);

    // Logging out is a matter for the client alone: the count is unchanged after both the
    // cancelled and the confirmed attempt.
    EXPECT_EQ(Posts().size(), before);
    // The fixture's handler has only recorded the flags, so nothing is wiped yet. The test hands
    // them to StopSystem itself.
    ASSERT_EQ(restarts, std::vector<ResetSettings>{ResetSettings::WipeClientData});
    // What the restart does with those flags.
    connection->StopSystem(restarts.front());
    EXPECT_FALSE(connection->storageData().HasUserId());
    EXPECT_FALSE(preferences->HasKey("playerId"));
}

TEST_F(AccountLoopbackTest, TheAccountPageFollowsTheNameOfThePlayerOnly)
{
    auto* screen = Push<Scripts::SettingScreenAccount>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return Testing::Text((*screen->modelContext())["UserName"]) == "Wren"; }));
    auto other = User("Ossa");
    // The id becomes 4243, so the record differs from the player's in id as well as in name, and
    // the page must go by the id.
    other->userId = PLAYER + 1;
    // The record goes straight into the user manager, with no exchange with the server, whose
    // stored name stays "Wren".
    users->UpdateUser(other);
    world.Frames(2);
    EXPECT_EQ(Testing::Text((*screen->modelContext())["UserName"]), "Wren") << "another player's record is not ours";
    users->UpdateUser(User("Bramble"));
    EXPECT_TRUE(Until([&] { return Testing::Text((*screen->modelContext())["UserName"]) == "Bramble"; }));

    world.Layer().PopScreen();
    world.Frames(3);
    users->UpdateUser(User("Thistle"));
    EXPECT_NE(Testing::Text((*screen->modelContext())["UserName"]), "Thistle") << "no listening once popped";
}
