#pragma once
/// The outside sign-in services: the social platforms' own sign-in (one
/// provider per platform, named like the platform) with their achievements,
/// and the cloud authentication that turns a platform's code into a cloud user
/// and that user's token.
///
/// `LocalSignInServices` is the local stand-in: it reaches no service. Its
/// providers are ready at once and answer "not authenticated"; it never makes a
/// credential or a token, and keeps no achievements.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"

namespace Platform
{

/// How a platform's sign-in ended: `answered` false when it reported no result at all, `rawText` the platform's
/// own text of its result (empty for none).
struct ProviderSignInResult
{
    bool answered = false;
    bool authenticated = false;
    std::string rawText;
};

/// One achievement as a platform lists it.
struct PlatformAchievement
{
    std::string id;
    bool completed = false;
};

class ISignInProvider
{
public:
    virtual ~ISignInProvider() = default;
    virtual bool IsInitialized() const = 0;
    /// Calls `onInitialized` once, when the platform is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// Whether the platform already holds a signed-in session of its own.
    virtual bool HasSession() const = 0;
    /// Signs the local player in (asking for `permissions` where the platform has them); answers once.
    virtual void SignIn(std::vector<std::string> permissions, std::function<void(ProviderSignInResult)> onDone) = 0;
    /// The code the cloud authentication takes (a server auth code or an access token); empty when there is none.
    /// It is a credential: never log it.
    virtual std::string CurrentCode() const = 0;
    /// Asks for a new code without signing in again; answers once, with an empty text when none came.
    virtual void RequestNewCode(std::function<void(std::string)> onCode) = 0;
    /// Reports an achievement as unlocked; answers once with whether the platform took it. A platform that keeps
    /// no achievements never answers, as it never lists them.
    virtual void UnlockAchievement(std::string_view achievementId, std::function<void(bool)> onDone) = 0;
    /// Opens the platform's own view of the player's achievements; a platform without one shows nothing.
    virtual void ShowAchievements() {}
    /// Tells the platform that the achievement id `from` stands for `to`; a platform without such a table
    /// keeps nothing.
    virtual void AddIdMapping(std::string_view from, std::string_view to)
    {
        static_cast<void>(from);
        static_cast<void>(to);
    }
    /// Lists the player's achievements as the platform knows them. A platform that keeps none never answers.
    virtual void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> onLoaded)
    {
        static_cast<void>(onLoaded);
    }
};

/// A credential of the cloud authentication, made from a platform's code. The code is a secret.
struct CloudCredential
{
    std::string provider;
    std::string code;
};

struct CloudUser
{
    std::string userId;
};

class ICloudAuthentication
{
public:
    virtual ~ICloudAuthentication() = default;
    /// None when no credential can be made from the code.
    virtual std::optional<CloudCredential> MakeCredential(std::string_view provider, std::string_view code) = 0;
    /// Faults with the failure's text, or is cancelled.
    virtual Core::Task<CloudUser> SignInWithCredential(CloudCredential credential) = 0;
    /// The user's authentication token; faults when none can be had.
    virtual Core::Task<std::string> GetToken(CloudUser user, bool forceRefresh) = 0;
};

class ISignInServices
{
    QUARRIN_SYSTEM_NAME(ISignInServices, "Platform.ISignInServices")

public:
    virtual ~ISignInServices() = default;
    /// The provider of the platform named `platform`, or null when this device has none.
    virtual ISignInProvider* Provider(std::string_view platform) = 0;
    virtual ICloudAuthentication& Authentication() = 0;
};

class LocalSignInProvider final : public ISignInProvider
{
public:
    bool IsInitialized() const override { return true; }
    void Initialize(std::function<void()> onInitialized) override;
    bool HasSession() const override { return false; }
    void SignIn(std::vector<std::string> permissions, std::function<void(ProviderSignInResult)> onDone) override;
    std::string CurrentCode() const override { return {}; }
    void RequestNewCode(std::function<void(std::string)> onCode) override;
    void UnlockAchievement(std::string_view achievementId, std::function<void(bool)> onDone) override;
};

class LocalCloudAuthentication final : public ICloudAuthentication
{
public:
    std::optional<CloudCredential> MakeCredential(std::string_view, std::string_view) override { return std::nullopt; }
    Core::Task<CloudUser> SignInWithCredential(CloudCredential credential) override;
    Core::Task<std::string> GetToken(CloudUser user, bool forceRefresh) override;
};

class LocalSignInServices final : public ISignInServices, public Core::Object
{
public:
    /// One provider per name in `platforms`.
    explicit LocalSignInServices(const std::vector<std::string>& platforms);

    ISignInProvider* Provider(std::string_view platform) override;
    ICloudAuthentication& Authentication() override { return m_authentication; }

private:
    std::map<std::string, std::unique_ptr<LocalSignInProvider>, std::less<>> m_providers;
    LocalCloudAuthentication m_authentication;
};

} // namespace Platform
