/*
 * Signs the player in to social platforms and keeps each platform's cloud user and account for the
 * session; the account is what the login, bind and unbind requests send. A sign-in goes from
 * SignIn to the platform's own method, which gets a code or token from its provider, makes a
 * credential of it and hands that to FinishCloudSignIn, where the session is extended. Answers
 * come through callbacks wrapped by Once, and sign-in continuations test m_alive through a weak
 * pointer before they use the manager. Sign-in, logout and binding changes rebuild the status list
 * through GenerateSocialAccountStates.
 */
#include "ClientLib/Social/SocialAccountManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

void SocialAccountManager::Describe(Systems::SystemDescription& description)
{
    description.Start("InitializePlatforms", &SocialAccountManager::InitializePlatforms);
    description.Start("LoginToMissingSocialPlatforms", &SocialAccountManager::LoginToMissingSocialPlatforms);
    description.Stop("StopSystem", &SocialAccountManager::StopSystem);
}

using Shared::NetMessages::BindSocialAccountRequest;
using Shared::NetMessages::SocialAccountLoginRequest;
using Shared::NetMessages::UnbindSocialAccountRequest;

namespace
{

/// Makes sure a sign-in's callback is answered exactly once, whatever path ends it.
SocialLoginCallback Once(SocialLoginCallback callback)
{
    // The flag sits behind a shared pointer because copying a std::function copies its captures:
    // this way the copies of one wrapped callback share one answer. With a plain bool, the copy
    // held by a provider and the one in SignIn's catch block could both call through.
    auto answered = std::make_shared<bool>(false);
    return [callback = std::move(callback), answered](bool success, SocialAccountPtr account)
    {
        if (*answered)
        {
            return;
        }
        *answered = true;
        // The flag is already set here, so a callback that leads back to this wrapper is ignored.
        // An empty callback is allowed, and a failure passes on no account.
        if (callback)
        {
            callback(success, success ? std::move(account) : nullptr);
        }
    };
}

/// The name of a platform value as a flag set: the names of its bits joined by ", ", or its number when a bit
/// has no name.
std::string FlagSetName(SocialPlatform platform)
{
    // A bit without a name leaves named short of bits, and then the whole number is written
    // instead of a partial list. If the flags were 1, 2 and 4, the value 9 would collect only the
    // name for 1, and 1 != 9 gives "9".
    const auto bits = static_cast<std::int32_t>(platform);
    std::string names;
    std::int32_t named = 0;
    for (const SocialPlatform flag :
         {SocialPlatform::GooglePlayGames, SocialPlatform::GameCenter, SocialPlatform::Facebook})
    {
        const auto bit = static_cast<std::int32_t>(flag);
        if ((bits & bit) != 0)
        {
            names += names.empty() ? "" : ", ";
            names += SocialPlatformName(flag);
            named |= bit;
        }
    }
    if (bits == 0)
    {
        return "None";
    }
    return named == bits ? names : std::to_string(bits);
}

} // namespace

// Updates three views of one sign-in: the user by platform name, the account list and the flag
// set. The user entry is replaced but the account is appended, so add a platform only when it has
// no login; both sign-in methods look in GetLoginData first. The account must not be null.
void InternalSocialAccountManagerSessionData::AddUserLoginData(const Platform::CloudUser& user,
                                                               const SocialAccountPtr& account)
{
    userByPlatform.insert_or_assign(std::string(SocialPlatformName(account->platform)), user);
    socialAccounts.push_back(account);
    socialPlatforms = static_cast<SocialPlatform>(static_cast<std::int32_t>(socialPlatforms) |
                                                  static_cast<std::int32_t>(account->platform));
}

// The user entry goes even if no account is found, but only a found account clears the platform's
// bit and returns true, which Logout uses to decide on a status rebuild. The bit is cleared by
// mask: 5 & ~4 leaves 1.
bool InternalSocialAccountManagerSessionData::RemoveUserLoginData(SocialPlatform platform)
{
    const auto user = userByPlatform.find(SocialPlatformName(platform));
    if (user != userByPlatform.end())
    {
        userByPlatform.erase(user);
    }
    const auto account = std::find_if(socialAccounts.begin(), socialAccounts.end(),
                                      [&](const SocialAccountPtr& entry) { return entry->platform == platform; });
    if (account == socialAccounts.end())
    {
        return false;
    }
    socialAccounts.erase(account);
    socialPlatforms =
        static_cast<SocialPlatform>(static_cast<std::int32_t>(socialPlatforms) & ~static_cast<std::int32_t>(platform));
    return true;
}

// Needs both halves, user and account; with either one absent the platform counts as not signed
// in.
std::optional<std::pair<Platform::CloudUser, SocialAccountPtr>>
InternalSocialAccountManagerSessionData::GetLoginData(SocialPlatform platform) const
{
    const auto user = userByPlatform.find(SocialPlatformName(platform));
    if (user == userByPlatform.end())
    {
        return std::nullopt;
    }
    for (const SocialAccountPtr& account : socialAccounts)
    {
        if (account->platform == platform)
        {
            return std::make_pair(user->second, account);
        }
    }
    return std::nullopt;
}

void InternalSocialAccountManagerSessionData::Reset()
{
    socialPlatforms = SocialPlatform::None;
    socialAccounts.clear();
    userByPlatform.clear();
    const std::shared_ptr<ValueMap> statuses = socialAccountStatuses.Value();
    if (statuses != nullptr)
    {
        statuses->clear();
    }
    socialAccountStatuses.SetValue(statuses);
}

SocialAccountManager::SocialAccountManager(Services services) : m_services(std::move(services))
{
    m_session.socialAccounts.reserve(8);
}

void SocialAccountManager::Setup(IDataCenter& dataCenter)
{
    m_sessionData = dataCenter.CreateData<ISocialAccountManagerSessionData>(m_sessionObject);
    m_storageData = dataCenter.CreateData<ISocialAccountManagerStorageData>(
        std::make_shared<InternalSocialAccountManagerStorageData>());
}

std::shared_ptr<Dependency::JobExecutionState> SocialAccountManager::InitializePlatforms()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    for (const SocialPlatform platform : AVAILABLE_PLATFORMS)
    {
        Platform::ISignInProvider* provider = m_services.signIn->Provider(SocialPlatformName(platform));
        // Only providers that exist and are not yet initialized are waited for. The task is
        // counted before Initialize is called, because the provider may call back at once; the
        // callback holds the job and so keeps it alive until then.
        if (provider != nullptr && !provider->IsInitialized())
        {
            job->AddPendingTask();
            provider->Initialize([job] { job->RemovePendingTask(); });
        }
    }
    job->AddPendingTask(GenerateSocialAccountStates());
    job->Finish();
    return job;
}

std::shared_ptr<Dependency::JobExecutionState> SocialAccountManager::LoginToMissingSocialPlatforms()
{
    const std::shared_ptr<LoginResponse> reply = m_services.connection->sessionData().loginResponse;
    // Both sides are bit sets: a platform is signed in to when its bit is in bound but not in
    // have. With bound 5 and have 1, only bit 4 is left to do. No login reply counts as nothing
    // bound.
    const auto bound = reply != nullptr ? static_cast<std::int32_t>(reply->boundSocialAccounts) : 0;
    if (bound == 0)
    {
        return Dependency::JobExecutionState::Completed();
    }
    std::int32_t have = 0;
    for (const SocialAccountPtr& account : m_session.socialAccounts)
    {
        have |= static_cast<std::int32_t>(account->platform);
    }
    auto job = std::make_shared<Dependency::JobExecutionState>();
    for (const SocialPlatform platform : AVAILABLE_PLATFORMS)
    {
        const auto bit = static_cast<std::int32_t>(platform);
        if ((bound & bit) != 0 && (have & bit) == 0)
        {
            job->AddPendingTask();
            // The job does not look at the outcome: a sign-in that answers with a failure removes
            // its pending task as well. The weak pointer guards the use of this object, while the
            // job is held by the callback itself.
            SignIn(platform,
                   [this, job, platform, alive = std::weak_ptr<bool>(m_alive)](bool, const SocialAccountPtr&)
                   {
                       if (!alive.expired() && m_services.retroactiveAchievements)
                       {
                           m_services.retroactiveAchievements(platform);
                       }
                       job->RemovePendingTask();
                   });
        }
    }
    // A sign-in may answer before SignIn returns, for example when the provider is absent, so the
    // count can be zero even after tasks were added.
    if (job->PendingTaskCount() == 0)
    {
        return Dependency::JobExecutionState::Completed();
    }
    return job;
}

void SocialAccountManager::PromptSocialLogin(std::function<void()> onClosed)
{
    if (m_services.prompt)
    {
        m_services.prompt(std::move(onClosed));
        return;
    }
    // With no prompt service the close is reported at once, so a caller that waits for it can go
    // on.
    if (onClosed)
    {
        onClosed();
    }
}

void SocialAccountManager::StopSystem(ResetSettings reset)
{
    // Quitting keeps the sign-ins; a soft restart that wipes the client's data forgets them.
    if (HasFlag(reset, ResetSettings::KeepPlayerID) && !HasFlag(reset, ResetSettings::WipeClientData))
    {
        return;
    }
    // Reached unless KeepPlayerID is set and WipeClientData is not; without KeepPlayerID the
    // session is cleared whatever the other flag says.
    m_session.Reset();
}

void SocialAccountManager::SignIn(SocialPlatform platform, SocialLoginCallback callback)
{
    // The platform methods get copies that share this flag, so a method that answers and then
    // throws does not cause a second answer from the catch block. That block covers what is thrown
    // before those methods return, not callbacks that run later.
    SocialLoginCallback answer = Once(std::move(callback));
    try
    {
        switch (platform)
        {
        case SocialPlatform::Facebook:
            FacebookLogin(answer);
            return;
        case SocialPlatform::GooglePlayGames:
            GooglePlayGamesSignIn(answer);
            return;
        case SocialPlatform::GameCenter:
            answer(false, nullptr);
            return;
        case SocialPlatform::None:
            break;
        }
        // Reached by None and by values that match no case, such as two flags together, which is
        // why the name is built as a set.
        Debug::LogError(FlagSetName(platform) + " platform not supported");
        answer(false, nullptr);
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
        answer(false, nullptr);
    }
}

void SocialAccountManager::GooglePlayGamesSignIn(SocialLoginCallback callback)
{
    callback = Once(std::move(callback));
    if (const auto login = m_session.GetLoginData(SocialPlatform::GooglePlayGames))
    {
        callback(true, login->second);
        return;
    }
    Platform::ISignInProvider* provider = m_services.signIn->Provider("GooglePlayGames");
    if (provider == nullptr)
    {
        Debug::LogError("GooglePlayGames platform not supported");
        callback(false, nullptr);
        return;
    }
    provider->SignIn(
        {},
        [this, callback, alive = std::weak_ptr<bool>(m_alive)](const Platform::ProviderSignInResult& result)
        {
            // The provider may answer after the manager is gone, so members are used only past
            // this check, and a late answer is dropped without calling back.
            if (alive.expired())
            {
                return;
            }
            if (!result.authenticated)
            {
                Debug::LogError("Google Play Games Sign In Failed");
                callback(false, nullptr);
                return;
            }
            const Task<> rest = ContinueGooglePlayGames(callback);
        });
}

Task<> SocialAccountManager::ContinueGooglePlayGames(SocialLoginCallback callback)
{
    Platform::ISignInProvider* provider = m_services.signIn->Provider("GooglePlayGames");
    // GooglePlayGamesSignIn has already ruled out a null provider. A code the provider still holds
    // is used first, and a new one is requested only when there is none.
    std::string code = provider->CurrentCode();
    if (code.empty())
    {
        // A code that arrives later does not resume this attempt; the next sign-in finds it.
        provider->RequestNewCode(
            [](const std::string& next)
            {
                if (next.empty())
                {
                    Debug::LogError(
                        "Failed To Acquire PlayGamesPlatform ServerAuthCode. Cannot validate login with Firebase!");
                }
            });
        // Read again at once, so a new code is used only if the provider obtained it before
        // RequestNewCode returned.
        code = provider->CurrentCode();
    }
    if (code.empty())
    {
        Debug::LogError("ERROR: Cannot proceed with Firebase login authentication because the PlayGamesPlatform "
                        "failed to retrieve the ServerAuthCode");
        callback(false, nullptr);
        co_return;
    }
    std::optional<Platform::CloudCredential> credential =
        m_services.signIn->Authentication().MakeCredential("GooglePlayGames", code);
    if (!credential.has_value())
    {
        // The code is a credential of the player's account: it stays out of the log.
        Debug::LogError("ERROR: Cannot proceed with Firebase login authentication because the PlayGamesPlatform "
                        "failed to create Credentials with the given authCode");
        callback(false, nullptr);
        co_return;
    }
    co_await FinishCloudSignIn(std::move(*credential), SocialPlatform::GooglePlayGames, callback);
}

void SocialAccountManager::FacebookLogin(SocialLoginCallback callback)
{
    callback = Once(std::move(callback));
    if (const auto login = m_session.GetLoginData(SocialPlatform::Facebook))
    {
        callback(true, login->second);
        return;
    }
    Platform::ISignInProvider* provider = m_services.signIn->Provider("Facebook");
    if (provider == nullptr)
    {
        Debug::LogError("Facebook platform not supported");
        callback(false, nullptr);
        return;
    }
    // Shared by both ways in: a session the provider already has, and a fresh sign-in. It has no
    // guard of its own for this object, so the fresh sign-in tests alive before calling it.
    auto withToken = [this, provider, callback]
    {
        const std::string token = provider->CurrentCode();
        if (token.empty())
        {
            callback(false, nullptr);
            return;
        }
        std::optional<Platform::CloudCredential> credential =
            m_services.signIn->Authentication().MakeCredential("Facebook", token);
        if (!credential.has_value())
        {
            Debug::LogError("ERROR: Cannot proceed with Firebase login authentication because no credential could be "
                            "made from the Facebook access token");
            callback(false, nullptr);
            return;
        }
        const Task<> rest = FinishCloudSignIn(std::move(*credential), SocialPlatform::Facebook, callback);
    };
    if (provider->HasSession())
    {
        withToken();
        return;
    }
    provider->SignIn(
        {"public_profile", "email", "user_friends"},
        [callback, withToken, alive = std::weak_ptr<bool>(m_alive)](const Platform::ProviderSignInResult& result)
        {
            if (alive.expired())
            {
                return;
            }
            if (!result.answered)
            {
                Debug::LogError("Facebook Login Failed");
                callback(false, nullptr);
                return;
            }
            if (result.rawText.empty())
            {
                callback(false, nullptr);
                return;
            }
            withToken();
        });
}

// Last stage for both platforms: credential to cloud user, user to token, then the account is
// stored and reported. The parameters are taken by value because the coroutine can outlive the
// calls that start it.
Task<> SocialAccountManager::FinishCloudSignIn(Platform::CloudCredential credential, SocialPlatform platform,
                                               SocialLoginCallback callback)
{
    Platform::ICloudAuthentication& authentication = m_services.signIn->Authentication();
    // Taken before the first suspension, since m_alive itself cannot be read once the manager is
    // gone. It is tested after each await, before a member or the callback is used.
    std::weak_ptr<bool> alive = m_alive;
    Platform::CloudUser user;
    std::string failure;
    bool canceled = false;
    try
    {
        user = co_await authentication.SignInWithCredential(std::move(credential));
    }
    catch (const TaskCanceled&)
    {
        canceled = true;
    }
    catch (const std::exception& error)
    {
        // The text also serves as the flag for an error, so an exception with an empty message is
        // given one; otherwise it would pass for a success.
        failure = error.what();
        if (failure.empty())
        {
            failure = "unknown failure";
        }
    }
    if (alive.expired())
    {
        co_return;
    }
    if (canceled)
    {
        Debug::LogError("SignInWithCredentialAsync was canceled.");
        callback(false, nullptr);
        co_return;
    }
    if (!failure.empty())
    {
        Debug::LogError("SignInWithCredentialAsync encountered an error: " + failure);
        callback(false, nullptr);
        co_return;
    }

    std::string token;
    try
    {
        token = co_await authentication.GetToken(user, false);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
        if (failure.empty())
        {
            failure = "unknown failure";
        }
    }
    if (alive.expired())
    {
        co_return;
    }
    if (!failure.empty())
    {
        // Without a token there is no account to offer the server: the sign-in failed.
        Debug::LogError("The cloud token request failed: " + failure);
        callback(false, nullptr);
        co_return;
    }
    auto account = std::make_shared<SocialAccountDTO>();
    account->socialUserId = RecordText(user.userId);
    account->authToken = RecordText(token);
    account->platform = platform;
    // Stored before the callback runs, so the callback can already send the account with
    // BindSocialAccount or LoginToSocialAccount. The status rebuild is not awaited and may finish
    // after the callback.
    m_session.AddUserLoginData(user, account);
    const Task<> statuses = GenerateSocialAccountStates();
    callback(true, account);
}

Task<> SocialAccountManager::GenerateSocialAccountStates()
{
    std::weak_ptr<bool> alive = m_alive;
    // Filled separately and set in the session in one step at the end, so the former list stays in
    // place while aesthetics load.
    auto blackboard = std::make_shared<ValueMap>();
    auto list = std::make_shared<ValueList>();
    for (const SocialPlatform platform : AVAILABLE_PLATFORMS)
    {
        auto status = std::make_shared<ValueMap>();
        status->reserve(8);
        list->push_back(Value(status));
        const std::string name(SocialPlatformName(platform));
        if (m_services.loadAesthetic)
        {
            std::shared_ptr<ValueMap> aesthetic = co_await m_services.loadAesthetic("Aesthetic/Social/" + name);
            if (alive.expired())
            {
                co_return;
            }
            // Without an aesthetic the key is left out; name, type and state are still written.
            if (aesthetic != nullptr)
            {
                (*status)["Aesthetic"] = Value(aesthetic);
            }
        }
        (*status)["PlatformName"] = Value(name);
        (*status)["PlatformType"] = Value(static_cast<std::int32_t>(platform));
        (*status)["State"] = Value(m_session.userByPlatform.contains(name) ? "LoggedIn" : "Login");
    }
    (*blackboard)[std::string(STATUSES_KEY)] = Value(list);
    m_session.socialAccountStatuses.SetValue(blackboard);
}

// Works on the session alone: neither the server nor the provider is told, so a Facebook session
// the provider still has can serve the next sign-in.
bool SocialAccountManager::Logout(SocialPlatform platform)
{
    if (!m_session.RemoveUserLoginData(platform))
    {
        return false;
    }
    const Task<> statuses = GenerateSocialAccountStates();
    return true;
}

SocialAccountPtr SocialAccountManager::FirstAccount(SocialPlatform platform) const
{
    for (const SocialAccountPtr& account : m_session.socialAccounts)
    {
        if (account->platform == platform)
        {
            return account;
        }
    }
    return nullptr;
}

Task<ResponsePtr> SocialAccountManager::LoginToSocialAccount(SocialPlatform platform)
{
    auto request = std::make_shared<SocialAccountLoginRequest>();
    request->socialAccountDTO = FirstAccount(platform);
    // The reply is only passed on: unlike binding, a refusal leaves the local sign-in in place.
    co_return co_await m_services.connection->SendRequest(request);
}

Task<ResponsePtr> SocialAccountManager::BindSocialAccount(SocialPlatform platform)
{
    auto request = std::make_shared<BindSocialAccountRequest>();
    request->socialAccountDTO = FirstAccount(platform);
    ResponsePtr reply = co_await m_services.connection->SendRequest(request);
    // Anything but a success, a null reply included, forgets the local sign-in, so the rebuilt
    // status shows "Login" again and the next SignIn does not answer from the session.
    if (std::dynamic_pointer_cast<SuccessResponse>(reply) == nullptr)
    {
        m_session.RemoveUserLoginData(platform);
        const Task<> statuses = GenerateSocialAccountStates();
    }
    co_return reply;
}

Task<ResponsePtr> SocialAccountManager::UnbindSocialAccount(SocialPlatform platform)
{
    auto request = std::make_shared<UnbindSocialAccountRequest>();
    request->socialAccountDTO = FirstAccount(platform);
    ResponsePtr reply = co_await m_services.connection->SendRequest(request);
    // The reverse of binding: the sign-in is forgotten only once the server confirms, so after a
    // refusal the platform still counts as signed in.
    if (std::dynamic_pointer_cast<SuccessResponse>(reply) != nullptr)
    {
        m_session.RemoveUserLoginData(platform);
        const Task<> statuses = GenerateSocialAccountStates();
    }
    co_return reply;
}

} // namespace Core
