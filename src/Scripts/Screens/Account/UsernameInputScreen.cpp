/*
 * Lets the player type a name, checks it locally and sends it to the user manager. Initialize
 * resolves the placeholder text that Rename later compares against, and OnPush starts a lookup
 * that puts the current name into the field and label. ConfirmRename starts Rename, which waits
 * several times and therefore works on local copies and a handle instead of on the screen itself.
 * A successful change ends in an alert whose button makes the inventory's listeners refresh.
 */
#include "Scripts/Screens/Account/UsernameInputScreen.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UsernameInputScreen, "Scripts.UsernameInputScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&UsernameInputScreen::m_userNameLabel>("m_userNameLabel", 0),
                                        Field<&UsernameInputScreen::m_userNameInput>("m_userNameInput", 0)),
                         QUARRIN_OPERATIONS(Operation<&UsernameInputScreen::ConfirmRename>("ConfirmRename")))

void UsernameInputScreen::Initialize()
{
    UIScreen::Initialize();
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        _screenManager = Actions::Optional<IScreenManager>(*systems);
        _connectionManager = Actions::Optional<Core::IConnectionManager>(*systems);
        _userManager = Actions::Optional<Core::IUserManager>(*systems);
    }
    // The field's placeholder is a text id in the template; shown, it is the label's text.
    if (Engine::UIInput* input = m_userNameInput.Get())
    {
        // Text that is not a known id is left as it is, so a template may also carry the
        // placeholder as plain words.
        if (Core::Data::GameText::HasID(input->defaultText))
        {
            input->defaultText = Core::Data::GameText::Get(input->defaultText);
        }
        _defaultText = input->defaultText;
    }
    else if (const Engine::UILabel* label = m_userNameLabel.Get())
    {
        // Without an input field, the label's initial text serves as the placeholder that Rename
        // refuses.
        _defaultText = label->Text();
    }
}

std::int64_t UsernameInputScreen::PlayerId() const
{
    return _connectionManager != nullptr ? _connectionManager->storageData().userId.Value() : 0;
}

std::string UsernameInputScreen::Candidate() const
{
    const Engine::UILabel* label = m_userNameLabel.Get();
    // The name is taken from the label, not from the input. An untouched label still shows the
    // placeholder, which is why Rename compares against it.
    return label != nullptr ? label->Text() : std::string();
}

void UsernameInputScreen::OnPush()
{
    UIScreen::OnPush();
    static_cast<void>(FillCurrentName());
}

Core::Task<> UsernameInputScreen::FillCurrentName()
{
    if (_userManager == nullptr)
    {
        co_return;
    }
    const auto self = HandleAs<UsernameInputScreen>();
    const Core::UserPtr user = co_await _userManager->GetUser(PlayerId(), true);
    UsernameInputScreen* alive = self.Get();
    if (alive == nullptr || user == nullptr)
    {
        co_return;
    }
    if (Engine::UIInput* input = alive->m_userNameInput.Get())
    {
        // Set without raising the input's change notification, so the label is written separately
        // below.
        input->SetValueWithoutNotify(user->userName.str());
    }
    if (Engine::UILabel* label = alive->m_userNameLabel.Get())
    {
        label->SetText(user->userName.str());
    }
}

void UsernameInputScreen::ConfirmRename()
{
    static_cast<void>(Rename());
}

Core::Task<> UsernameInputScreen::Rename()
{
    // Copied before the first wait, so what is compared, sent and shown in the final alert stays
    // the same even if the player types on meanwhile.
    const std::string candidate = Candidate();
    if (candidate.empty() || candidate == _defaultText)
    {
        Alerts::Show(ScreenManager::DEFAULT_LAYER_NAME, "InvalidUserNameTitleId", "InvalidUserNameDescId",
                     {{"Okay", {}}});
        co_return;
    }
    // A local shared pointer keeps the user manager alive across the waits, when the screen and
    // its member may already be gone.
    const auto users = _userManager;
    if (users == nullptr)
    {
        co_return;
    }
    const auto self = HandleAs<UsernameInputScreen>();
    const Core::UserPtr user = co_await users->GetUser(PlayerId(), true);
    if (user == nullptr)
    {
        Core::Debug::LogError("Our UserDTO is missing somehow");
        co_return;
    }
    // An unchanged name ends quietly, with no request and no alert.
    if (candidate == user->userName.str())
    {
        co_return;
    }
    if (IScreenStack* overlay = Alerts::Layer(ScreenManager::OVERLAY_LAYER_NAME))
    {
        co_await overlay->PushScreen(ScreenRequest::Named(Alerts::LIGHT_LOADING_SCREEN));
    }
    const Core::ResponsePtr reply = co_await users->ChangeUsername(candidate);
    // Success is recognised by the reply's type alone; a null reply counts as a refusal too.
    if (std::dynamic_pointer_cast<Shared::NetMessages::SendUsernameChangeResponse>(reply) == nullptr)
    {
        // The connection has shown the server's refusal; the typed name stays for another try.
        Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
        co_return;
    }
    // The player may have left or covered the screen while the reply was pending, so it closes
    // itself only if it still exists, is pushed and is the top of its own layer.
    if (UsernameInputScreen* alive = self.Get(); alive != nullptr && alive->isPushed())
    {
        IScreenStack* layer = Alerts::Layer(alive->currentLayer);
        if (layer != nullptr && layer->GetTop() == alive)
        {
            alive->PopScreenWithLayer();
        }
    }
    Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
    // Puts the new name into the localised sentence: for the candidate "Mira", "{UserName}"
    // becomes "Mira". The finished text is passed to the alert as its last argument, in place of a
    // description id.
    const std::string text = Core::Data::GameText::GetSubstitution(
        "RenameSuccessfulDescId", tsl::ordered_map<std::string, std::string>{{"{UserName}", candidate}});
    Alerts::Show(ScreenManager::DEFAULT_LAYER_NAME, "RenameSuccessfulTitleId", {},
                 {{"Okay",
                   []
                   {
                       const auto systems = Core::Systems::GameSystems::StaticInstance();
                       const auto session =
                           systems != nullptr ? Actions::Optional<ModelBinding::SessionData>(*systems) : nullptr;
                       // Raises the inventory's change event without changing its value, so that
                       // whatever listens to it reads the session again.
                       if (session != nullptr)
                       {
                           session->playerInventory.InvokeOnValueChanged();
                       }
                       // The views refresh under the alert, which goes last.
                       Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME);
                   },
                   false}},
                 text);
}

} // namespace Scripts
