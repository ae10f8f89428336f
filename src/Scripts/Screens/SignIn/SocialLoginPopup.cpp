/*
 * Runs the platform flows as callbacks and coroutines that may outlive the popup. A button press
 * goes through Open, which checks the entry and pushes the loading screen, then to the social
 * account service; the answer passes through AfterLoadingScreen before an alert is shown or the
 * popup closes. Login and bind share SignIn and part in AfterSignIn, while unbind has its own
 * coroutine. A flow that needs the popup after a wait looks it up again through a handle, and
 * holds the services by shared pointer so that it can finish without it.
 */
#include "Scripts/Screens/SignIn/SocialLoginPopup.h"

#include <array>
#include <string>

#include "ClientLib/Connection/ConnectionAlerts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Quests/CoreQuestManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    SocialLoginPopup, "Scripts.SocialLoginPopup", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&SocialLoginPopup::LoginButtonPressed>("LoginButtonPressed"),
                       Operation<&SocialLoginPopup::BindAccountButtonPressed>("BindAccountButtonPressed"),
                       Operation<&SocialLoginPopup::UnbindAccountButtonPressed>("UnbindAccountButtonPressed")))

QUARRIN_DEFINE_COMPONENT(SocialLoginButton, "Scripts.SocialLoginButton", Engine::Component,
                         QUARRIN_FIELDS(Field<&SocialLoginButton::socialPlatform>("socialPlatform", 0)),
                         QUARRIN_OPERATIONS(Operation<&SocialLoginButton::OnLoginPressed>("OnLoginPressed")))

namespace
{

using Core::SocialPlatform;

constexpr const char* LIGHT_LOADING_SCREEN = "LightLoadingScreen";
constexpr const char* PLATFORM_NAME_KEY = "{PlatformName}";

/// The layer of the popup's alerts: "overlay", unless the popup stands on the server-message layer (the first
/// start's prompt). That layer is drawn above "overlay", so there an alert goes on top of the popup, where the
/// player sees it. The loading screen stays on "overlay" whatever the popup's layer.
const char* AlertLayerName()
{
    // The layer is worked out when an alert is raised, not when the flow starts, so a popup that
    // has left the server-message layer by then no longer counts. A missing manager or layer falls
    // back to "overlay".
    ScreenManager* manager = ScreenManager::Instance().Get();
    IScreenStack* messages = manager != nullptr ? manager->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME) : nullptr;
    return messages != nullptr && messages->ContainsScreen<SocialLoginPopup>()
               ? ScreenManager::SERVER_MESSAGE_LAYER_NAME
               : ScreenManager::OVERLAY_LAYER_NAME;
}

IScreenStack* Layer(const char* name)
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer(name) : nullptr;
}

// Pops whatever is on top of the layer, without checking which screen that is; callers must know
// that their own screen is there.
void PopTop(const char* layerName)
{
    if (IScreenStack* layer = Layer(layerName))
    {
        layer->PopScreen();
    }
}

/// Takes the loading screen away once its push has come through, then runs `then`: a platform may answer
/// before the push has, and a pop made then would leave the loading screen up for good.
void AfterLoadingScreen(ScreenToken push, std::function<void()> then)
{
    // The loading screen is popped only if it is still the top of "overlay", so a screen that has
    // since covered it is not popped by mistake. `then` runs in every case, also when the push
    // yielded no screen, because the rest of the flow hangs on it.
    push.RegisterOnComplete(
        [then = std::move(then)](const Engine::Handle<UIScreen>& screen)
        {
            IScreenStack* overlay = Layer(ScreenManager::OVERLAY_LAYER_NAME);
            if (overlay != nullptr && screen.Get() != nullptr && overlay->GetTop() == screen.Get())
            {
                overlay->PopScreen();
            }
            then();
        });
}

/// One alert with a single button on the alert layer; the button runs `then` and pops the alert.
void Alert(const std::string& titleId, const std::string& textId, const std::vector<std::string>& keys,
           const std::vector<std::string>& values, const std::string& buttonId, std::function<void()> then = {})
{
    // The name is kept for the button as well, so the pop goes to the layer the alert was pushed
    // on even if the popup has closed in the meantime and AlertLayerName would now answer
    // differently.
    const char* layerName = AlertLayerName();
    IScreenStack* layer = Layer(layerName);
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get(titleId),
                                       Core::Data::GameText::GetSubstitution(textId, keys, values));
    // `then` runs before the pop, and the pop takes the top screen, so `then` must not put a
    // screen of its own on this layer: that one would be popped and the alert left. An empty
    // `then` is skipped, as calling an empty std::function throws.
    setup.AddButton(buttonId,
                    [then = std::move(then), layerName]
                    {
                        if (then)
                        {
                            then();
                        }
                        PopTop(layerName);
                    });
    // The setup is captured by value because the alert may be created after this function has
    // returned.
    layer->PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
}

/// The platform goes into the text by its enumerator name ("GooglePlayGames", "Facebook").
void PlatformAlert(const std::string& titleId, const std::string& textId, SocialPlatform platform)
{
    // Keys and values pair up by position: for Facebook, "{PlatformName}" goes with "Facebook".
    Alert(titleId, textId, {PLATFORM_NAME_KEY}, {std::string(Core::SocialPlatformName(platform))}, "Okay");
}

// Treats the platforms as bits of one mask. With a mask of 5, platform 4 gives 4 and is set, while
// platform 2 gives 0 and is not. A platform value of 0 is never set.
bool IsSet(SocialPlatform platforms, SocialPlatform platform)
{
    return (static_cast<std::int32_t>(platforms) & static_cast<std::int32_t>(platform)) != 0;
}

} // namespace

void SocialLoginPopup::Initialize()
{
    UIScreen::Initialize();
    FindServices();
}

// Called from Initialize and, if the social service was not found then, once more from OnPush.
// Without a systems instance the members keep what they had.
void SocialLoginPopup::FindServices()
{
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        m_connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
        m_screenManager = Actions::Optional<IScreenManager>(*systems);
        m_socialAccountManager = Actions::Optional<Core::ISocialAccountManager>(*systems);
    }
}

void SocialLoginPopup::OnPush()
{
    UIScreen::OnPush();
    // The popup may have been made before the services were registered; without them it would list no platform.
    if (m_socialAccountManager == nullptr)
    {
        FindServices();
    }
    if (m_socialAccountManager != nullptr)
    {
        // Registering also invokes the listener at once, so the entries show the current statuses
        // without waiting for the next change. OnPop must unregister from the same service, which
        // holds because OnPush looks the services up again only while this one is null.
        m_socialAccountManager->SessionData().socialAccountStatuses.RegisterAndInvoke(m_statusListener);
    }
}

void SocialLoginPopup::OnPop()
{
    if (m_socialAccountManager != nullptr)
    {
        m_socialAccountManager->SessionData().socialAccountStatuses.Unregister(m_statusListener);
    }
    UIScreen::OnPop();
}

void SocialLoginPopup::ShowStatuses(const std::shared_ptr<Core::ValueMap>& statuses)
{
    EngineLib::ModelContext* model = modelContext();
    // The first statuses can arrive as null, and the model context may be absent; either way the
    // entries are left as they are.
    if (model != nullptr && statuses != nullptr)
    {
        model->SetValues(*statuses);
    }
}

// Returns nothing when the flow must not start, and the caller then simply stops. The checks come
// before the loading screen is pushed, so a refused press leaves no loading screen behind that
// nobody would take away.
std::optional<SocialPlatform> SocialLoginPopup::Open(EngineLib::ModelContext* context, Flow flow)
{
    std::int32_t platformValue = 0;
    if (context == nullptr || !context->SearchWithKey(PLATFORM_TYPE_KEY, platformValue) ||
        m_socialAccountManager == nullptr)
    {
        return std::nullopt;
    }
    const auto platform = static_cast<SocialPlatform>(platformValue);
    // Login and bind need the platform signed out, unbind needs it signed in. With Facebook
    // already in the mask, a login or bind press is logged and refused, and an unbind press goes
    // on.
    const bool signedIn = IsSet(m_socialAccountManager->SessionData().socialPlatforms, platform);
    const std::string name(Core::SocialPlatformName(platform));
    if (flow == Flow::Login && signedIn)
    {
        Core::Debug::LogError("Attempted to log into a " + name + " account that we're already logged into");
        return std::nullopt;
    }
    if (flow == Flow::Bind && signedIn)
    {
        Core::Debug::LogError("Attempted to bind a " + name + " account that we're already logged into");
        return std::nullopt;
    }
    if (flow == Flow::Unbind && !signedIn)
    {
        Core::Debug::LogError("Attempted to unbind a " + name + " account that we're not logged into");
        return std::nullopt;
    }
    if (IScreenStack* overlay = Layer(ScreenManager::OVERLAY_LAYER_NAME))
    {
        // The token is kept so that the flow can wait for this very push before popping it. The
        // callers copy it into their own callback or coroutine, since the member belongs to the
        // popup and is replaced by the next flow.
        m_loadingPush = overlay->PushScreen(ScreenRequest::Named(LIGHT_LOADING_SCREEN));
    }
    return platform;
}

void SocialLoginPopup::LoginButtonPressed(EngineLib::ModelContext* context)
{
    SignIn(Flow::Login, context);
}

void SocialLoginPopup::BindAccountButtonPressed(EngineLib::ModelContext* context)
{
    SignIn(Flow::Bind, context);
}

void SocialLoginPopup::SignIn(Flow flow, EngineLib::ModelContext* context)
{
    const std::optional<SocialPlatform> platform = Open(context, flow);
    if (!platform.has_value())
    {
        return;
    }
    Engine::Handle<SocialLoginPopup> self = HandleAs<SocialLoginPopup>();
    const std::shared_ptr<Core::ISocialAccountManager> social = m_socialAccountManager;
    // The callback holds a handle to the popup, not a pointer, because the player may close the
    // popup while the platform's own sign-in is open. The service is captured separately so that a
    // bind can still be sent then. With the popup gone, a successful login ends here, as its
    // remaining steps belong to the popup.
    m_socialAccountManager->SignIn(*platform,
                                   [self, social, flow, platform = *platform,
                                    loadingPush = m_loadingPush](bool success, const Core::SocialAccountPtr&)
                                   {
                                       AfterLoadingScreen(loadingPush,
                                                          [self, social, flow, platform, success]
                                                          {
                                                              if (SocialLoginPopup* popup = self.Get())
                                                              {
                                                                  popup->AfterSignIn(flow, platform, success);
                                                              }
                                                              else if (!success)
                                                              {
                                                                  // The popup went while the sign-in ran; the failure
                                                                  // still needs saying.
                                                                  PlatformAlert("SocialLoginFailedTitle",
                                                                                "SocialLoginFailedDesc", platform);
                                                              }
                                                              else if (flow == Flow::Bind)
                                                              {
                                                                  // The player signed in to bind; the binding goes on
                                                                  // without the popup.
                                                                  static_cast<void>(Bind(social, platform));
                                                              }
                                                          });
                                   });
}

void SocialLoginPopup::UnbindAccountButtonPressed(EngineLib::ModelContext* context)
{
    const std::optional<SocialPlatform> platform = Open(context, Flow::Unbind);
    if (platform.has_value())
    {
        // The task is started and not awaited; the coroutine carries on by itself, so it gets a
        // handle and its own copy of the token instead of relying on `this`.
        static_cast<void>(Unbind(HandleAs<SocialLoginPopup>(), *platform, m_loadingPush));
    }
}

// Runs after the loading screen has been dealt with. The order of the checks decides the outcome:
// a bind never closes the popup, and a re-login takes over the closing itself once the server has
// answered. So with relogin false and popScreenOnSuccess true, as PromptSocialLogin sets them, a
// login just closes the popup.
void SocialLoginPopup::AfterSignIn(Flow flow, SocialPlatform platform, bool success)
{
    if (!success)
    {
        // Binding fails the same way as signing in: the platform said no.
        PlatformAlert("SocialLoginFailedTitle", "SocialLoginFailedDesc", platform);
        return;
    }
    if (flow == Flow::Bind)
    {
        static_cast<void>(Bind(m_socialAccountManager, platform));
        return;
    }
    if (m_setupParameters.relogin)
    {
        static_cast<void>(Relogin(HandleAs<SocialLoginPopup>(), platform));
        return;
    }
    if (m_setupParameters.popScreenOnSuccess)
    {
        PopScreenWithLayer();
    }
}

Core::Task<> SocialLoginPopup::Relogin(Engine::Handle<SocialLoginPopup> self, SocialPlatform platform)
{
    // Both services are copied out before the first wait, because the popup may be destroyed
    // during it. The coroutine is static for the same reason: its parameters live in its own
    // frame.
    const auto social = self.Get() != nullptr ? self.Get()->m_socialAccountManager : nullptr;
    const auto connection = self.Get() != nullptr ? self.Get()->m_connectionManager : nullptr;
    if (social == nullptr)
    {
        co_return;
    }
    const Core::ResponsePtr reply = co_await social->LoginToSocialAccount(platform);
    if (const auto* switched = dynamic_cast<const Shared::NetMessages::SocialAccountLoginResponse*>(reply.get()))
    {
        SocialLoginPopup* popup = self.Get();
        // The popup is looked up afresh after the wait. It is closed before the alert is raised,
        // so that the alert, not the popup, is what the player is left with.
        if (popup != nullptr && popup->m_setupParameters.popScreenOnSuccess)
        {
            popup->PopScreenWithLayer();
        }
        GrantRetroactiveAchievements(platform);
        const std::string fromName = switched->from != nullptr ? switched->from->userName.str() : std::string();
        const std::string toName = switched->to != nullptr ? switched->to->userName.str() : std::string();
        const std::int64_t toId = switched->to != nullptr ? switched->to->userId : 0;
        // Despite the key names, the values are user names: "{userId1}" takes the account being
        // left and "{userId2}" the one being switched to. The numeric id is used only for the
        // session.
        Alert("SocialAccountLoginConfirmationTitle", "SocialAccountLoginConfirmationDesc", {"{userId1}", "{userId2}"},
              {fromName, toName}, "Confirm",
              [connection, toId]
              {
                  if (connection == nullptr)
                  {
                      return;
                  }
                  // Nothing is switched until the player presses the button. The session for the
                  // new account is started before the reset is requested. The connection was
                  // captured on its own, since the popup may be long gone by now.
                  connection->StartSession(toId, std::string());
                  connection->ResetGame(Core::ResetSettings::WipeClientData | Core::ResetSettings::KeepPlayerID);
              });
        co_return;
    }
    if (dynamic_cast<const Core::IErrorResponse*>(reply.get()) != nullptr)
    {
        // The connection's checks show the error; the platform sign-in is not kept.
        social->Logout(platform);
        co_return;
    }
    if (reply != nullptr)
    {
        // typeid on a reference to a polymorphic object gives its run-time type, so the log names
        // the response that really came. A null reply is skipped without a log.
        const Core::BaseResponseMessage& unexpected = *reply;
        Core::Debug::LogError("Unhandled response type " + Core::ShortTypeName(typeid(unexpected)));
    }
}

// Takes the service instead of a popup handle, so it works the same whether the popup is still
// there or not. Any reply other than a success, null included, ends it without an alert or
// achievements.
Core::Task<> SocialLoginPopup::Bind(std::shared_ptr<Core::ISocialAccountManager> social, SocialPlatform platform)
{
    if (social == nullptr)
    {
        co_return;
    }
    const Core::ResponsePtr reply = co_await social->BindSocialAccount(platform);
    if (dynamic_cast<const Core::SuccessResponse*>(reply.get()) == nullptr)
    {
        co_return;
    }
    GrantRetroactiveAchievements(platform);
    PlatformAlert("SocialAccountBindingSuccessfulTitle", "SocialAccountBindingSuccessfulDesc", platform);
}

Core::Task<> SocialLoginPopup::Unbind(Engine::Handle<SocialLoginPopup> self, SocialPlatform platform,
                                      ScreenToken loadingPush)
{
    const auto social = self.Get() != nullptr ? self.Get()->m_socialAccountManager : nullptr;
    if (social == nullptr)
    {
        co_return;
    }
    const Core::ResponsePtr reply = co_await social->UnbindSocialAccount(platform);
    // The reply may come before the loading screen's push has: it goes first, then the alert comes.
    Core::AwaitToken<> shown;
    // Turns the callback into something the coroutine can wait for: the lambda finishes its copy
    // of the token, which resumes the wait below. This relies on copies of the token sharing one
    // completion.
    AfterLoadingScreen(std::move(loadingPush), [shown]() mutable { shown.Finish(); });
    co_await shown;
    // The cast also gives null for a null reply, so a missing answer is reported as a failed
    // unbind. On failure the popup stays open and the player can try again.
    if (dynamic_cast<const Core::SuccessResponse*>(reply.get()) == nullptr)
    {
        PlatformAlert("SocialAccountUnbindingFailedTitle", "SocialAccountUnbindingFailedDesc", platform);
        co_return;
    }
    SocialLoginPopup* popup = self.Get();
    if (popup != nullptr && popup->m_setupParameters.popScreenOnSuccess)
    {
        popup->PopScreenWithLayer();
    }
    PlatformAlert("SocialAccountUnbindingSuccessfulTitle", "SocialAccountUnbindingSuccessfulDesc", platform);
}

void SocialLoginButton::OnCreate()
{
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        // The platform-specific sign-in calls used below are made on the concrete manager, not on
        // its interface. If the registered service is of another class, the cast gives null and a
        // press does nothing.
        m_socialAccountManager = std::dynamic_pointer_cast<Core::SocialAccountManager>(
            Actions::Optional<Core::ISocialAccountManager>(*systems));
    }
}

void SocialLoginButton::OnLoginPressed()
{
    // None, the field's initial value, ends in the default branch, so a button whose platform was
    // not set in its template shows up in the log.
    switch (socialPlatform)
    {
    case SocialPlatform::GooglePlayGames:
        if (m_socialAccountManager != nullptr)
        {
            m_socialAccountManager->GooglePlayGamesSignIn(nullptr);
        }
        return;
    case SocialPlatform::GameCenter:
        return;
    case SocialPlatform::Facebook:
        if (m_socialAccountManager != nullptr)
        {
            m_socialAccountManager->FacebookLogin(nullptr);
        }
        return;
    default:
        Core::Debug::LogError("Social Platform Not Set");
        return;
    }
}

// Relogin and Bind call this once their reply has been accepted; a plain login does not. Without a
// registered achievement manager it does nothing.
void GrantRetroactiveAchievements(SocialPlatform platform)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const std::string name(Core::AchievementObjectiveManager::REGISTERED_NAME);
    if (systems == nullptr || !systems->HasSystem(name))
    {
        return;
    }
    if (const auto achievements =
            Core::Systems::IGameSystems::Cast<Core::AchievementObjectiveManager>(systems->GetSystemObject(name)))
    {
        // Its own enumeration of the platforms takes the same values.
        achievements->RetroactiveAchievementGranting(
            static_cast<Core::AchievementObjectiveManager::SocialPlatform>(static_cast<std::int32_t>(platform)));
    }
}

// Each path leads to `onClosed`, so a start sequence waiting on it is not held up: at once when
// the layer is missing, on completion when the push yields no popup, otherwise after the pop
// transition. An empty `onClosed` is allowed.
void PromptSocialLogin(std::function<void()> onClosed)
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    IScreenStack* layer = manager != nullptr ? manager->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME) : nullptr;
    if (layer == nullptr)
    {
        if (onClosed)
        {
            onClosed();
        }
        return;
    }
    SocialLoginPopup::SetupParameters parameters;
    parameters.popScreenOnSuccess = true;
    auto token = layer->PushScreen<SocialLoginPopup>(
        SocialLoginPopup::LOGIN_TEMPLATE, [parameters](SocialLoginPopup& popup) { popup.Setup(parameters); });
    token.RegisterOnComplete(
        [onClosed](const Engine::Handle<SocialLoginPopup>& shown)
        {
            SocialLoginPopup* popup = shown.Get();
            if (popup == nullptr)
            {
                if (onClosed)
                {
                    onClosed();
                }
                return;
            }
            // The listener can be added only here, because the popup and its transitioner do not
            // exist for the caller until the push has completed.
            popup->transitioner().popTransitionFinishedEvent().Add(
                [onClosed]
                {
                    if (onClosed)
                    {
                        onClosed();
                    }
                });
        });
}

} // namespace Scripts
