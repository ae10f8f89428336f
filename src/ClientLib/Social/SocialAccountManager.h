#pragma once
/// Signs the player in to the social platforms the game supports and turns
/// each platform sign-in into a cloud user with a token: the account record
/// that the game server binds, unbinds and logs in with. Per platform a status
/// map tells the screens whether it is signed in. Nothing is stored: after a
/// restart the platforms the server reports as bound are signed in again.
///
/// Platform codes and tokens are credentials: none is ever logged.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClientLib/Connection/ConnectionAlerts.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "Platform/SignIn/ISignInServices.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

using SocialAccountPtr = std::shared_ptr<SocialAccountDTO>;
/// Called exactly once per sign-in; the account is null whenever success is false.
using SocialLoginCallback = std::function<void(bool success, SocialAccountPtr account)>;

/// What the screens read of the sign-ins of this session.
class ISocialAccountManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(ISocialAccountManagerSessionData, "ISocialAccountManagerSessionData")

    virtual ~ISocialAccountManagerSessionData() = default;
    virtual SocialPlatform SocialPlatforms() const = 0;
    virtual const std::vector<std::shared_ptr<SocialAccountDTO>>& SocialAccounts() const = 0;
    virtual ObservedVariable<std::shared_ptr<ValueMap>>& SocialAccountStatuses() = 0;
};

/// The service stores nothing itself: its storage data is empty.
class ISocialAccountManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(ISocialAccountManagerStorageData, "ISocialAccountManagerStorageData")

    virtual ~ISocialAccountManagerStorageData() = default;
};

class InternalSocialAccountManagerStorageData final : public ISocialAccountManagerStorageData
{
};

class InternalSocialAccountManagerSessionData final : public ISocialAccountManagerSessionData
{
public:
    SocialPlatform socialPlatforms = SocialPlatform::None;
    std::vector<SocialAccountPtr> socialAccounts;
    std::map<std::string, Platform::CloudUser, std::less<>> userByPlatform;
    /// One map: "socialPlatformStatuses" holds a list with one status map per available platform: "Aesthetic" (the
    /// platform's look, whose "locNameId" is the name the player reads) when the pack has one, "PlatformName",
    /// "PlatformType" and "State".
    ObservedVariable<std::shared_ptr<ValueMap>> socialAccountStatuses{std::make_shared<ValueMap>()};

    void AddUserLoginData(const Platform::CloudUser& user, const SocialAccountPtr& account);
    bool RemoveUserLoginData(SocialPlatform platform);
    std::optional<std::pair<Platform::CloudUser, SocialAccountPtr>> GetLoginData(SocialPlatform platform) const;
    void Reset();

    SocialPlatform SocialPlatforms() const override { return socialPlatforms; }
    const std::vector<std::shared_ptr<SocialAccountDTO>>& SocialAccounts() const override { return socialAccounts; }
    ObservedVariable<std::shared_ptr<ValueMap>>& SocialAccountStatuses() override { return socialAccountStatuses; }
};

class ISocialAccountManager
{
    QUARRIN_SYSTEM_NAME(ISocialAccountManager, "Core.ISocialAccountManager")

public:
    virtual ~ISocialAccountManager() = default;
    virtual void SignIn(SocialPlatform platform, SocialLoginCallback callback) = 0;
    virtual bool Logout(SocialPlatform platform) = 0;
    virtual Task<ResponsePtr> LoginToSocialAccount(SocialPlatform platform) = 0;
    virtual Task<ResponsePtr> BindSocialAccount(SocialPlatform platform) = 0;
    virtual Task<ResponsePtr> UnbindSocialAccount(SocialPlatform platform) = 0;
    virtual InternalSocialAccountManagerSessionData& SessionData() = 0;
};

/// Also the connect job's `ISocialLogin`: its accounts go along with every login, and the first-run prompt is
/// the screens' sign-in popup when one is given.
class SocialAccountManager final : public ISocialAccountManager, public ISocialLogin, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(SocialAccountManager, "Core.SocialAccountManager")

    static constexpr std::array<SocialPlatform, 2> AVAILABLE_PLATFORMS = {SocialPlatform::GooglePlayGames,
                                                                          SocialPlatform::Facebook};
    static constexpr std::string_view STATUSES_KEY = "socialPlatformStatuses";

    struct Services
    {
        Platform::ISignInServices* signIn = nullptr;
        IConnectionManager* connection = nullptr;
        /// The aesthetic map at an address, or null when there is none; may be empty.
        std::function<Task<std::shared_ptr<ValueMap>>(std::string address)> loadAesthetic;
        /// Reports the completed achievements to a platform after it was signed in again; may be empty.
        std::function<void(SocialPlatform)> retroactiveAchievements;
        /// Shows the first-run sign-in popup and calls its argument once the popup has closed; without one the
        /// first run goes on at once, signed in to nothing.
        std::function<void(std::function<void()> onClosed)> prompt;
    };

    explicit SocialAccountManager(Services services);

    /// Publishes the session and storage data in the data center; the loader calls it when it makes the service.
    void Setup(IDataCenter& dataCenter);

    std::shared_ptr<Dependency::JobExecutionState> InitializePlatforms();
    std::shared_ptr<Dependency::JobExecutionState> LoginToMissingSocialPlatforms();
    void StopSystem(ResetSettings reset);

    void SignIn(SocialPlatform platform, SocialLoginCallback callback) override;
    bool Logout(SocialPlatform platform) override;
    Task<ResponsePtr> LoginToSocialAccount(SocialPlatform platform) override;
    Task<ResponsePtr> BindSocialAccount(SocialPlatform platform) override;
    Task<ResponsePtr> UnbindSocialAccount(SocialPlatform platform) override;
    InternalSocialAccountManagerSessionData& SessionData() override { return m_session; }

    std::vector<SocialAccountPtr> SocialAccounts() const override { return m_session.socialAccounts; }
    void PromptSocialLogin(std::function<void()> onClosed) override;

    void GooglePlayGamesSignIn(SocialLoginCallback callback);
    void FacebookLogin(SocialLoginCallback callback);
    Task<> GenerateSocialAccountStates();

private:
    Task<> FinishCloudSignIn(Platform::CloudCredential credential, SocialPlatform platform,
                             SocialLoginCallback callback);
    Task<> ContinueGooglePlayGames(SocialLoginCallback callback);
    SocialAccountPtr FirstAccount(SocialPlatform platform) const;

    Services m_services;
    /// Reset in place, never replaced, so the reference below stays the published object.
    std::shared_ptr<InternalSocialAccountManagerSessionData> m_sessionObject =
        std::make_shared<InternalSocialAccountManagerSessionData>();
    InternalSocialAccountManagerSessionData& m_session = *m_sessionObject;
    std::shared_ptr<DataRef<InternalSocialAccountManagerSessionData>> m_sessionData;
    std::shared_ptr<DataRef<InternalSocialAccountManagerStorageData>> m_storageData;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Core
