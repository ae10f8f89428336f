/*
 * Takes the social account manager through sign-in, binding, unbinding and logout, with scripted
 * sign-in services and a scripted server. A sign-in goes from the provider's code to a cloud user
 * and token, then reports to a callback that `Into` records in an `Outcome`. The manager's work
 * finishes over scheduler frames, so the tests step a few frames before they look at the outcome,
 * the session's accounts or the published platform states.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Social/ScriptedSignIn.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "Support/LogExpectations.h"
#include "Support/ManualScheduler.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using Core::SocialPlatform;

namespace
{

// The defaults look just like a failed sign-in, so `calls` is what tells a failure that was
// reported from a callback that never ran.
struct Outcome
{
    int calls = 0;
    bool success = false;
    Core::SocialAccountPtr account;
};

// Keeps a reference, so the `Outcome` has to live until the sign-in has answered.
Core::SocialLoginCallback Into(Outcome& outcome)
{
    return [&outcome](bool success, Core::SocialAccountPtr account)
    {
        ++outcome.calls;
        outcome.success = success;
        outcome.account = std::move(account);
    };
}

// Gives an empty list while no statuses are published. In the tests below Google Play Games comes
// first and Facebook second.
std::vector<std::string> States(const Core::InternalSocialAccountManagerSessionData& session)
{
    std::vector<std::string> states;
    const auto statuses = session.socialAccountStatuses.Value();
    if (statuses == nullptr || !statuses->contains("socialPlatformStatuses"))
    {
        return states;
    }
    for (const Core::Value& entry : **statuses->at("socialPlatformStatuses").GetList())
    {
        states.push_back(*(*entry.GetMap())->at("State").GetText());
    }
    return states;
}

} // namespace

TEST(SocialAccountManagerTest, SignedInAccountsBindUnbindAndLogInThroughTheServer)
{
    Testing::ManualScheduler scheduler;
    Testing::ScriptedSignIn signIn;
    signIn.providers["GooglePlayGames"].code = "auth-code";
    signIn.token = "cloud-token";
    Testing::AnsweringConnection connection;
    bool refuseBind = false;
    // Captures by reference, so setting `refuseBind` later changes the answers from then on. Only
    // bind requests are refused; all others succeed.
    connection.answer = [&](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
    {
        if (dynamic_cast<const Shared::NetMessages::BindSocialAccountRequest*>(&request) != nullptr && refuseBind)
        {
            return std::make_shared<Core::ErrorResponse>();
        }
        return std::make_shared<Core::SuccessResponse>();
    };
    Core::SocialAccountManager manager({.signIn = &signIn,
                                        .connection = &connection,
                                        .loadAesthetic = {},
                                        .retroactiveAchievements = {},
                                        .prompt = {}});
    Core::DataCenter dataCenter;
    manager.Setup(dataCenter);
    // Fetched before any sign-in, so the checks made through it later would fail on a mere
    // snapshot of the session.
    const auto published = dataCenter.RetrieveData<Core::ISocialAccountManagerSessionData>();
    ASSERT_NE(published, nullptr);
    manager.InitializePlatforms();
    EXPECT_EQ(States(manager.SessionData()), (std::vector<std::string>{"Login", "Login"}));

    Outcome first;
    manager.SignIn(SocialPlatform::GooglePlayGames, Into(first));
    scheduler.Frames(2);
    ASSERT_EQ(first.calls, 1);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.account->socialUserId.str(), "cloud-user-1");
    EXPECT_EQ(first.account->authToken.str(), "cloud-token");
    EXPECT_EQ(manager.SessionData().socialAccounts.size(), 1U);
    EXPECT_EQ(States(manager.SessionData()), (std::vector<std::string>{"LoggedIn", "Login"}));
    EXPECT_EQ(published->Ref()->SocialPlatforms(), SocialPlatform::GooglePlayGames)
        << "the data center publishes the session the service changes";
    EXPECT_EQ(published->Ref()->SocialAccounts(), manager.SessionData().socialAccounts);

    // Signed in already: answered from the record, no service asked.
    Outcome again;
    manager.SignIn(SocialPlatform::GooglePlayGames, Into(again));
    // No frame has run since the call: a known account is reported at once.
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.account, first.account);
    EXPECT_EQ(signIn.providers["GooglePlayGames"].signIns, 1);

    const auto login = manager.LoginToSocialAccount(SocialPlatform::GooglePlayGames);
    const auto bind = manager.BindSocialAccount(SocialPlatform::GooglePlayGames);
    scheduler.Frames(2);
    // Just the login and the bind, in the order they were called; the sign-in before them sent
    // nothing through this connection.
    ASSERT_EQ(connection.sent.size(), 2U);
    // Compares pointers: the request carries the very account the sign-in reported, not a copy.
    EXPECT_EQ(
        std::dynamic_pointer_cast<Shared::NetMessages::SocialAccountLoginRequest>(connection.sent[0])->socialAccountDTO,
        first.account);
    EXPECT_EQ(manager.SessionData().socialAccounts.size(), 1U) << "a successful bind keeps the sign-in";

    const auto unbind = manager.UnbindSocialAccount(SocialPlatform::GooglePlayGames);
    scheduler.Frames(2);
    EXPECT_TRUE(manager.SessionData().socialAccounts.empty()) << "a successful unbind drops it";
    EXPECT_EQ(States(manager.SessionData()), (std::vector<std::string>{"Login", "Login"}));

    Outcome facebook;
    signIn.providers["Facebook"].code = "access-token";
    manager.SignIn(SocialPlatform::Facebook, Into(facebook));
    scheduler.Frames(2);
    ASSERT_TRUE(facebook.success);
    refuseBind = true;
    // Facebook has just signed in, so the account that vanishes here is the one whose bind the
    // server refused.
    const auto refused = manager.BindSocialAccount(SocialPlatform::Facebook);
    scheduler.Frames(2);
    EXPECT_TRUE(manager.SessionData().socialAccounts.empty()) << "a refused bind drops the sign-in";
    // The refused bind has already removed the account, so there is nothing left to log out of.
    EXPECT_FALSE(manager.Logout(SocialPlatform::Facebook));
}

TEST(SocialAccountManagerTest, EveryFailedSignInAnswersOnceWithNoAccount)
{
    Testing::ManualScheduler scheduler;
    Testing::AnsweringConnection connection;
    // A null `logged` means that no message is awaited, and `times` is how often the message has
    // to appear.
    struct Case
    {
        const char* what;
        SocialPlatform platform;
        std::function<void(Testing::ScriptedSignIn&)> script;
        const char* logged;
        int times = 1;
    };
    // Each script changes only what its case needs. A new `ScriptedSignIn` has neither code nor
    // token, so "no auth code" sets nothing, while "no token" sets a code to get as far as the
    // token request. The value 16 has no name and is logged as a number; 10 combines two flags (8
    // + 2) and is logged with both names.
    const std::vector<Case> cases = {
        {"not authenticated", SocialPlatform::GooglePlayGames, [](auto& s)
         { s.providers["GooglePlayGames"].result.authenticated = false; }, "Google Play Games Sign In Failed"},
        {"no auth code", SocialPlatform::GooglePlayGames, [](auto&) {}, "ServerAuthCode", 2},
        {"no token", SocialPlatform::GooglePlayGames, [](auto& s) { s.providers["GooglePlayGames"].code = "c"; },
         "The cloud token request failed: no token"},
        {"no login result", SocialPlatform::Facebook, [](auto& s) { s.providers["Facebook"].result.answered = false; },
         "Facebook Login Failed"},
        {"game center", SocialPlatform::GameCenter, [](auto&) {}, nullptr},
        {"none", SocialPlatform::None, [](auto&) {}, "None platform not supported"},
        {"undefined value", static_cast<SocialPlatform>(16), [](auto&) {}, "16 platform not supported"},
        {"two platforms", static_cast<SocialPlatform>(10), [](auto&) {},
         "GooglePlayGames, Facebook platform not supported"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // New services and a new manager for each case, so that no script or account carries over
        // to the next.
        Testing::ScriptedSignIn signIn;
        c.script(signIn);
        Core::SocialAccountManager manager({.signIn = &signIn,
                                            .connection = &connection,
                                            .loadAesthetic = {},
                                            .retroactiveAchievements = {},
                                            .prompt = {}});
        Outcome outcome;
        {
            // Optional because one case logs nothing. The inner block keeps the expectation alive
            // through the sign-in and its frames, and ends it before the outcome is checked.
            std::optional<Testing::ExpectLog> expected;
            if (c.logged != nullptr)
            {
                expected.emplace(c.logged, c.times);
            }
            manager.SignIn(c.platform, Into(outcome));
            scheduler.Frames(2);
        }
        // Exactly one call matters most here, as the two checks after it would also pass if the
        // callback had never run.
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.account, nullptr);
        EXPECT_TRUE(manager.SessionData().socialAccounts.empty());
    }
}

TEST(SocialAccountManagerTest, AsTheConnectionsSignInItHandsOnItsAccountsAndItsPrompt)
{
    Testing::ManualScheduler scheduler;
    Testing::ScriptedSignIn signIn;
    signIn.providers["GooglePlayGames"].code = "auth-code";
    signIn.token = "cloud-token";
    Testing::AnsweringConnection connection;
    // Declared outside the loop because the prompt service writes to it by reference.
    std::function<void()> showing;
    for (const bool withPopup : {false, true})
    {
        SCOPED_TRACE(withPopup);
        Core::SocialAccountManager::Services services;
        services.signIn = &signIn;
        services.connection = &connection;
        if (withPopup)
        {
            services.prompt = [&showing](std::function<void()> onClosed) { showing = std::move(onClosed); };
        }
        Core::SocialAccountManager manager(services);
        // Reads the manager through the interface that a connection uses, to show that accounts
        // signed in on the manager appear there.
        Core::ISocialLogin& login = manager;
        // An empty callback is allowed; the account is still recorded.
        manager.SignIn(SocialPlatform::GooglePlayGames, {});
        scheduler.Frames(2);
        ASSERT_EQ(login.SocialAccounts().size(), 1U);
        EXPECT_EQ(login.SocialAccounts()[0]->authToken.str(), "cloud-token");

        int closed = 0;
        login.PromptSocialLogin([&closed] { ++closed; });
        // Without a popup the first run goes on at once; with one, once the popup has closed.
        EXPECT_EQ(closed, withPopup ? 0 : 1);
        if (withPopup)
        {
            // The prompt only stores the callback, so the test decides when the popup closes:
            // `closed` stays 0 until `showing` runs. It has to run within this pass of the loop,
            // since it leads to the local `closed`.
            ASSERT_TRUE(showing);
            showing();
            EXPECT_EQ(closed, 1);
        }
    }
}
