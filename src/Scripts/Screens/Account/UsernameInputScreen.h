#pragma once
/// The screen on which the player picks a new name.
///
/// The client refuses only an empty name, the field's placeholder and the
/// current name; every other rule on names is the server's, which refuses a
/// name with an error reply that the connection shows. Offline the name is
/// accepted and nothing else changes.

#include <memory>
#include <string>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Core
{
class IConnectionManager;
class IUserManager;
} // namespace Core

namespace Scripts
{

class IScreenManager;

class UsernameInputScreen final : public UIScreen
{
    QUARRIN_COMPONENT(UsernameInputScreen)

public:
    // Set on the template: the label that shows the name, and the field that types into it (optional).
    Engine::Handle<Engine::UILabel> m_userNameLabel;
    Engine::Handle<Engine::UIInput> m_userNameInput;

    void Initialize() override;
    void OnPush() override;
    /// The confirm button.
    void ConfirmRename();

    const std::string& DefaultText() const { return _defaultText; }

private:
    Core::Task<> FillCurrentName();
    Core::Task<> Rename();
    std::int64_t PlayerId() const;
    std::string Candidate() const;

    std::string _defaultText;
    std::shared_ptr<IScreenManager> _screenManager;
    std::shared_ptr<Core::IConnectionManager> _connectionManager;
    std::shared_ptr<Core::IUserManager> _userManager;
};

} // namespace Scripts
