#pragma once
/// The account page: the player's name and id, sign-in with another account,
/// binding and unbinding a sign-in platform, deleting the account, logging
/// out and the platform's achievements.
///
/// Deleting asks the server and restarts only when it agreed. Logging out
/// asks nothing of the server: it restarts the client without its stored
/// player, which offline erases the only save there is.

#include <memory>

#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Tasks/Task.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Core
{
class IConnectionManager;
class ISocialAccountManager;
} // namespace Core

namespace Scripts
{

class IScreenManager;

class SettingScreenAccount final : public UIScreen
{
    QUARRIN_COMPONENT(SettingScreenAccount)

public:
    static inline const char* const USER_NAME_KEY = "UserName";
    static inline const char* const USER_ID_KEY = "UserId";
    static inline const char* const SOCIAL_PLATFORM_KEY = "SocialPlatform";
    static inline const char* const SOCIAL_LOGIN_POPUP = "SocialLoginPopup";
    static inline const char* const SOCIAL_BIND_POPUP = "SocialBindAccountPopup";

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    void OnUserDTOChanged(Core::IUserManager::UserChange change);
    void OpenSocialLoginPopup();
    void OpenSocialBindingPopup();
    void OpenSocialUnbindPopup() { OpenSocialBindingPopup(); }
    void DeleteAccount();
    void Logout();
    void ShowAchievements();

private:
    Core::Task<> ShowUserName();
    std::int64_t PlayerId() const;

    std::shared_ptr<Core::IConnectionManager> m_connectionManager;
    std::shared_ptr<Core::ISocialAccountManager> m_socialAccountManager;
    std::shared_ptr<IScreenManager> m_screenManager;
    std::shared_ptr<Core::IUserManager> m_userManager;
    Core::Delegate<void(Core::IUserManager::UserChange)> m_userListener{this, &SettingScreenAccount::OnUserDTOChanged};
};

} // namespace Scripts
