#pragma once
/// Where the player connects the game account to an outside sign-in platform.
/// One class serves three jobs, chosen by the button pressed: sign in (at a
/// first start, or to switch to the game account bound to that platform),
/// bind the platform to this account, or unbind it. Two templates use it:
/// "SocialLoginPopup" signs in, "SocialBindAccountPopup" binds and unbinds.
///
/// Each platform entry of a template holds the platform's status (its
/// "PlatformType" among them) and buttons wired to the three operations. Every
/// flow covers itself with the light loading screen on "overlay" and takes it
/// away before it shows anything; its alerts go on "overlay" too, or above the
/// popup when it stands on the server-message layer. The platforms' statuses are the social
/// account service's, shown in the popup's context while it is pushed.

#include <memory>

#include "ClientLib/Social/SocialAccountManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class IScreenManager;

class SocialLoginPopup final : public UIScreen
{
    QUARRIN_COMPONENT(SocialLoginPopup)

public:
    static inline const char* const LOGIN_TEMPLATE = "SocialLoginPopup";
    static inline const char* const BIND_TEMPLATE = "SocialBindAccountPopup";
    static inline const char* const PLATFORM_TYPE_KEY = "PlatformType";

    struct SetupParameters final : IScreenSetupParameters
    {
        /// Close after a successful sign-in (without a re-login) or unbind.
        bool popScreenOnSuccess = false;
        /// After the platform sign-in, switch to the game account bound to it.
        bool relogin = false;
        /// Kept for the callers; a confirmed re-login always restarts the client.
        bool resetClientOnLoginSuccess = false;
    };

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void Setup(const SetupParameters& parameters) { m_setupParameters = parameters; }
    const SetupParameters& setupParameters() const { return m_setupParameters; }

    /// Bound to a platform entry's buttons, with the entry's context.
    void LoginButtonPressed(EngineLib::ModelContext* context);
    void BindAccountButtonPressed(EngineLib::ModelContext* context);
    void UnbindAccountButtonPressed(EngineLib::ModelContext* context);

private:
    enum class Flow
    {
        Login,
        Bind,
        Unbind,
    };

    void FindServices();
    void ShowStatuses(const std::shared_ptr<Core::ValueMap>& statuses);
    /// The platform of the entry, when this flow may start for it; covers the screen with the loading screen,
    /// whose push `m_loadingPush` then holds.
    std::optional<Core::SocialPlatform> Open(EngineLib::ModelContext* context, Flow flow);
    /// Signs in with the platform of the tapped row, behind the light loading screen.
    void SignIn(Flow flow, EngineLib::ModelContext* context);
    void AfterSignIn(Flow flow, Core::SocialPlatform platform, bool success);
    static Core::Task<> Relogin(Engine::Handle<SocialLoginPopup> self, Core::SocialPlatform platform);
    static Core::Task<> Bind(std::shared_ptr<Core::ISocialAccountManager> social, Core::SocialPlatform platform);
    static Core::Task<> Unbind(Engine::Handle<SocialLoginPopup> self, Core::SocialPlatform platform,
                               ScreenToken loadingPush);

    std::shared_ptr<Core::IConnectionManager> m_connectionManager;
    std::shared_ptr<IScreenManager> m_screenManager;
    std::shared_ptr<Core::ISocialAccountManager> m_socialAccountManager;
    SetupParameters m_setupParameters;
    ScreenToken m_loadingPush;
    Core::Delegate<void(const std::shared_ptr<Core::ValueMap>&)> m_statusListener{this,
                                                                                  &SocialLoginPopup::ShowStatuses};
};

/// Signs in to one platform without any server step; a button of the templates.
class SocialLoginButton final : public Engine::Component
{
    QUARRIN_COMPONENT(SocialLoginButton)

public:
    Core::SocialPlatform socialPlatform = Core::SocialPlatform::None;

    void OnLoginPressed();

protected:
    void OnCreate() override;

private:
    std::shared_ptr<Core::SocialAccountManager> m_socialAccountManager;
};

/// The first start's sign-in prompt: "SocialLoginPopup" on the server-message layer, closing itself after a
/// sign-in; `onClosed` runs once its pop transition has ended, whatever closed it.
void PromptSocialLogin(std::function<void()> onClosed);

/// Asks the achievement manager, when one is registered, to report the achievements already completed to a
/// platform the player has just signed in to.
void GrantRetroactiveAchievements(Core::SocialPlatform platform);

} // namespace Scripts
