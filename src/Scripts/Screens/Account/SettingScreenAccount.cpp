/*
 * Fills the account page by reading services from the game systems and writing values into the
 * screen's model context. Initialize fetches the services once; OnPush then fills the model and
 * subscribes to user changes, and OnPop ends that subscription. The name reaches the model by two
 * paths: a lookup started on push, and the change event while the page is pushed. Logging out and
 * deleting the account each go through an alert whose callbacks hold no pointer to the screen, so
 * they do not depend on the page still existing.
 */
#include "Scripts/Screens/Account/SettingScreenAccount.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Platform/SignIn/ISignInServices.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/SignIn/SocialLoginPopup.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    SettingScreenAccount, "Scripts.SettingScreenAccount", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&SettingScreenAccount::OpenSocialLoginPopup>("OpenSocialLoginPopup"),
                       Operation<&SettingScreenAccount::OpenSocialBindingPopup>("OpenSocialBindingPopup"),
                       Operation<&SettingScreenAccount::OpenSocialUnbindPopup>("OpenSocialUnbindPopup"),
                       Operation<&SettingScreenAccount::DeleteAccount>("DeleteAccount"),
                       Operation<&SettingScreenAccount::Logout>("Logout"),
                       Operation<&SettingScreenAccount::ShowAchievements>("ShowAchievements")))

namespace
{
// Does nothing when the game systems are gone or hold no connection manager, so a late press on an
// alert button is simply ignored.
void Restart(Core::ResetSettings flags)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return;
    }
    if (const auto connection = Actions::Optional<Core::IConnectionManager>(*systems))
    {
        connection->ResetGame(flags);
    }
}
// The confirmation stays up under the loading screen until the reply, and both close before what follows.
Core::Task<> SendDeleteAccount(std::shared_ptr<Core::IConnectionManager> connection)
{
    if (connection == nullptr)
    {
        co_return;
    }
    if (IScreenStack* overlay = Alerts::Layer(ScreenManager::OVERLAY_LAYER_NAME))
    {
        // Awaited so that the push has finished before the request goes out; the overlay pop after
        // the reply relies on this screen being there.
        co_await overlay->PushScreen(ScreenRequest::Named(Alerts::LIGHT_LOADING_SCREEN));
    }
    // The coroutine holds its own shared pointer to the connection, so the connection outlives the
    // settings page while the reply is pending.
    const Core::ResponsePtr reply =
        co_await connection->SendRequest(std::make_shared<Shared::NetMessages::DeleteAccountRequest>());
    Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME);
    Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
    // A null reply and a reply of another type both fail this cast, so either one ends in the
    // failure alert and the client's data is not wiped.
    if (std::dynamic_pointer_cast<Core::SuccessResponse>(reply) != nullptr)
    {
        connection->ResetGame(Core::ResetSettings::WipeClientData);
        co_return;
    }
    Alerts::Show(ScreenManager::DEFAULT_LAYER_NAME, "FailedToDeleteAccountTitle", "FailedToDeleteAccountDesc",
                 {{"Okay", {}}});
}
} // namespace

void SettingScreenAccount::Initialize()
{
    UIScreen::Initialize();
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        m_connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
        m_socialAccountManager = Actions::Optional<Core::ISocialAccountManager>(*systems);
        m_screenManager = Actions::Optional<IScreenManager>(*systems);
        m_userManager = Actions::Optional<Core::IUserManager>(*systems);
    }
}

std::int64_t SettingScreenAccount::PlayerId() const
{
    // Read from the storage data on each call rather than cached, so a changed id is picked up; 0
    // means there is no connection manager.
    return m_connectionManager != nullptr ? m_connectionManager->storageData().userId.Value() : 0;
}

void SettingScreenAccount::OnPush()
{
    UIScreen::OnPush();
    // Not awaited: the rest of the push goes on, and the name appears once the lookup has
    // finished.
    static_cast<void>(ShowUserName());
    if (m_userManager != nullptr)
    {
        m_userManager->onUserDTOChanged.Add(m_userListener);
    }
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(USER_ID_KEY, Core::Value(PlayerId()));
        model->SetValue(SOCIAL_PLATFORM_KEY, Core::Value(std::string("GooglePlayGames")));
    }
}

void SettingScreenAccount::OnPop()
{
    if (m_userManager != nullptr)
    {
        // Mirrors the Add in OnPush and must pass the same delegate; otherwise the user manager
        // would go on notifying a page that is no longer shown.
        m_userManager->onUserDTOChanged.Remove(m_userListener);
    }
    UIScreen::OnPop();
}

Core::Task<> SettingScreenAccount::ShowUserName()
{
    if (m_userManager == nullptr)
    {
        co_return;
    }
    // Taken before the wait because the screen may be destroyed during it. After the wait, members
    // are reached only through the pointer this handle gives back.
    const auto self = HandleAs<SettingScreenAccount>();
    const Core::UserPtr user = co_await m_userManager->GetUser(PlayerId(), true);
    SettingScreenAccount* alive = self.Get();
    if (alive == nullptr || user == nullptr)
    {
        co_return;
    }
    if (EngineLib::ModelContext* model = alive->modelContext())
    {
        model->SetValue(USER_NAME_KEY, Core::Value(user->userName.str()));
    }
}

void SettingScreenAccount::OnUserDTOChanged(Core::IUserManager::UserChange change)
{
    EngineLib::ModelContext* model = modelContext();
    // The event also carries changes of other users: with player id 42, a change for user 57 is
    // dropped here and the shown name stays.
    if (change.userId != PlayerId() || change.user == nullptr || model == nullptr)
    {
        return;
    }
    model->SetValue(USER_NAME_KEY, Core::Value(change.user->userName.str()));
}

void SettingScreenAccount::OpenSocialLoginPopup()
{
    if (IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME))
    {
        SocialLoginPopup::SetupParameters parameters;
        parameters.popScreenOnSuccess = true;
        parameters.relogin = true;
        parameters.resetClientOnLoginSuccess = true;
        // The parameters are captured by copy, so the callback does not depend on this function's
        // local variable.
        layer->PushScreen<SocialLoginPopup>(SOCIAL_LOGIN_POPUP,
                                            [parameters](SocialLoginPopup& popup) { popup.Setup(parameters); });
    }
}

void SettingScreenAccount::OpenSocialBindingPopup()
{
    if (IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME))
    {
        layer->PushScreen<SocialLoginPopup>(SOCIAL_BIND_POPUP, [](SocialLoginPopup& popup)
                                            { popup.Setup(SocialLoginPopup::SetupParameters{}); });
    }
}

void SettingScreenAccount::DeleteAccount()
{
    // The trailing false on "Confirm" keeps the alert open when pressed; SendDeleteAccount closes
    // it after the reply. The callback captures the connection instead of the screen.
    Alerts::Show(
        ScreenManager::DEFAULT_LAYER_NAME, "DeleteAccountConfirmationTitle", "DeleteAccountConfirmationDesc",
        {{"Cancel", {}},
         {"Confirm", [connection = m_connectionManager] { static_cast<void>(SendDeleteAccount(connection)); }, false}});
}

void SettingScreenAccount::Logout()
{
    Alerts::Show(ScreenManager::DEFAULT_LAYER_NAME, "LogoutTitle", "LogoutDesc",
                 {{"Cancel", {}}, {"Confirm", [] { Restart(Core::ResetSettings::WipeClientData); }}});
}

void SettingScreenAccount::ShowAchievements()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto signIn = systems != nullptr ? Actions::Optional<Platform::ISignInServices>(*systems) : nullptr;
    Platform::ISignInProvider* provider = signIn != nullptr ? signIn->Provider("GooglePlayGames") : nullptr;
    // Missing systems, a missing service, an unknown provider and a provider without a session all
    // fall through to the same alert asking for a login.
    if (provider != nullptr && provider->HasSession())
    {
        provider->ShowAchievements();
        return;
    }
    Alerts::Show(ScreenManager::DEFAULT_LAYER_NAME, "LogIntoGoogleplayGamesTitle", "LogIntoGoogleplayGamesDesc",
                 {{"Okay", {}}});
}

} // namespace Scripts
