/*
 * Drives a social account manager against an HTTP server on the loopback address: sign in, bind,
 * log in, unbind, then a bind that the server refuses. The server's handler runs off the test
 * thread and records each request's path and user id under a mutex. Meanwhile the test thread
 * pumps the main-thread queue, so that replies can complete the tasks it waits for. The records
 * are compared at the end, once the listener is gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>

#include <httplib.h>

#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "ClientLib/Social/ScriptedSignIn.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/SecretStore.h"
#include "Support/LogExpectations.h"
#include "Support/LoopbackListener.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;

namespace
{

struct NoAlerts final : IConnectionAlerts
{
    void Push(ConnectionAlert) override {}
    void PopTop() override {}
    bool HasTopScreen() const override { return false; }
    void OpenStorePageAndQuit() override {}
};

struct NoContent final : IContentUpdates
{
    std::int32_t GameDataVersion() const override { return 1; }
    void SetTrackedDataVersion(std::int32_t) override {}
    bool ClearDownloads() override { return true; }
    void ResetDungeonSession() override {}
    Task<bool> HasStoredDungeonSession() override { return Tasks::FromResult(false); }
    void QuitApplication() override {}
};

// The body of an httplib response is a string. Building it from the iterator pair keeps zero
// bytes, which a protobuf message may well contain.
std::string Bytes(const Record& record)
{
    const auto bytes = ProtobufSerializer::Serialize(record);
    return {bytes->begin(), bytes->end()};
}

// Call this on the thread bound as the main one: it runs that thread's queued work itself, since
// simply blocking here would keep the work that completes the task from running. The 5 ms wait
// bounds each round, so the 30 s deadline is checked even when no work arrives.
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

} // namespace

TEST(SocialLoopbackTest, ScriptedSignInBindsUnbindsAndLogsInOverTheLoopbackServer)
{
    MainThreadContext::BindCurrentThread();
    // The handler captures these by reference. They are declared before the server, so they are
    // destroyed after it.
    std::mutex mutex;
    std::vector<std::string> paths;
    std::vector<std::string> userIds;
    bool refuseBind = false;
    httplib::Server server;
    server.Get("/status_v2.json",
               [](const httplib::Request&, httplib::Response& response)
               {
                   response.set_content(
                       R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}}})",
                       "application/json");
               });
    // One route takes every account call, as \w+ matches a single path segment; the handler tells
    // the calls apart by the type of the message.
    server.Post(R"(/api/account/(\w+))",
                [&](const httplib::Request& request, httplib::Response& response)
                {
                    const auto message = ProtobufSerializer::Deserialize<BaseRequestMessage>(
                        std::span(reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size()));
                    const std::scoped_lock guard(mutex);
                    paths.push_back(request.path);
                    // Points at the account field of whichever request type arrived. It stays null
                    // for any other message, and a missing account is recorded as an empty id, so
                    // both lists get one entry per request and stay aligned.
                    const std::shared_ptr<SocialAccountDTO>* account = nullptr;
                    if (auto* bind = dynamic_cast<Shared::NetMessages::BindSocialAccountRequest*>(message.get()))
                    {
                        account = &bind->socialAccountDTO;
                    }
                    else if (auto* unbind =
                                 dynamic_cast<Shared::NetMessages::UnbindSocialAccountRequest*>(message.get()))
                    {
                        account = &unbind->socialAccountDTO;
                    }
                    else if (auto* login = dynamic_cast<Shared::NetMessages::SocialAccountLoginRequest*>(message.get()))
                    {
                        account = &login->socialAccountDTO;
                    }
                    userIds.push_back(account != nullptr && *account != nullptr ? (*account)->socialUserId.str() : "");
                    // The path and id are recorded before this point, so a refused bind still
                    // shows up in the final comparison.
                    if (refuseBind && request.path.ends_with("BindSocialAccount") &&
                        !request.path.ends_with("UnbindSocialAccount"))
                    {
                        response.set_content(Bytes(ErrorResponse(ErrorCodes::COULD_NOT_AFFORD, "refused", false)),
                                             "application/x-protobuf");
                        return;
                    }
                    response.set_content(Bytes(SuccessResponse()), "application/x-protobuf");
                });
    // The system picks a free port, so runs side by side do not collide. Binding comes before
    // listening, because the address below is built from the port.
    const int port = server.bind_to_any_port("127.0.0.1");
    // An optional, so that the listener can be ended by hand before the records are read.
    std::optional<Testing::LoopbackListener> listener(std::in_place, server);

    Platform::MemoryPreferences preferences;
    Platform::MemorySecretStore secrets;
    NoAlerts alerts;
    NoContent content;
    // Holds plain pointers to the locals above, which therefore have to outlive the connection.
    QuarrinClientConnectionManager::Services services;
    services.preferences = &preferences;
    services.secrets = &secrets;
    services.alerts = &alerts;
    services.content = &content;
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    {
        // This scope closes before the listener is reset, so the social manager, the sign-in and
        // the connection are destroyed, in that order, while the server still answers.
        QuarrinClientConnectionManager connection(services, ConnectionSetting{false, "prod", address},
                                                  address + "/status_v2.json");
        connection.StartSystem();
        connection.RegisterResponsePostProcessors();
        connection.StartSession(4242, "session");

        Testing::ScriptedSignIn signIn;
        signIn.providers["GooglePlayGames"].code = "code";
        signIn.token = "token";
        SocialAccountManager social({.signIn = &signIn,
                                     .connection = &connection,
                                     .loadAesthetic = {},
                                     .retroactiveAchievements = {},
                                     .prompt = {}});
        bool signedIn = false;
        social.SignIn(SocialPlatform::GooglePlayGames, [&](bool success, auto) { signedIn = success; });
        // The callback may need queued main-thread work to run first. The fixed number of rounds
        // turns a sign-in that does not finish into a failed assertion instead of a hang.
        for (int i = 0; i < 5 && !signedIn; ++i)
        {
            MainThreadContext::RunPending();
        }
        ASSERT_TRUE(signedIn);

        // The cast gives null for a reply of another type, so this checks the kind of reply and
        // not merely that one came.
        EXPECT_NE(std::dynamic_pointer_cast<SuccessResponse>(
                      Await(social.BindSocialAccount(SocialPlatform::GooglePlayGames))),
                  nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<SuccessResponse>(
                      Await(social.LoginToSocialAccount(SocialPlatform::GooglePlayGames))),
                  nullptr);
        // Bind and login concern the same account, so the login must not add a second entry.
        EXPECT_EQ(social.SessionData().socialAccounts.size(), 1U);
        Await(social.UnbindSocialAccount(SocialPlatform::GooglePlayGames));
        EXPECT_TRUE(social.SessionData().socialAccounts.empty());

        // The unbind left no account in the session. Signing in again gives the refused bind below
        // a local sign-in to drop.
        social.SignIn(SocialPlatform::GooglePlayGames, {});
        for (int i = 0; i < 5; ++i)
        {
            MainThreadContext::RunPending();
        }
        {
            // The handler reads the flag on another thread. The lock has to be released before the
            // bind is awaited, or the handler would block on it while this thread waits for the
            // reply.
            const std::scoped_lock guard(mutex);
            refuseBind = true;
        }
        {
            // The road reports the error reply as it reports any.
            Testing::ExpectLog reply("[ServerErrorResponse] refused");
            Testing::ExpectLog shown("Connection error occured");
            Await(social.BindSocialAccount(SocialPlatform::GooglePlayGames));
        }
        EXPECT_TRUE(social.SessionData().socialAccounts.empty()) << "a refused bind drops the local sign-in";
    }
    listener.reset();
    const std::scoped_lock guard(mutex);
    // Four entries for five steps that reach the server or the sign-in: neither sign-in goes
    // through the account route, and the refused bind is the last entry.
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/account/BindSocialAccount", "/api/account/SocialAccountLogin",
                                               "/api/account/UnbindSocialAccount", "/api/account/BindSocialAccount"}));
    // The unbind carries the id as well, so the request must be filled before the account is
    // dropped locally.
    EXPECT_EQ(userIds, (std::vector<std::string>(4, "cloud-user-1")));
}
