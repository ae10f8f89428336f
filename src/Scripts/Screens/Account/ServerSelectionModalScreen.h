#pragma once
/// The developer's choice of game server before start-up: the environments
/// in a drop-down, the last choice remembered on the device, a player id to
/// play as, and a wipe of everything the client stored on the device.
///
/// The wipe removes the preferences and only the client's own entries of its
/// data folder, and follows no link; the client is not restarted.

#include <functional>
#include <string>
#include <vector>

#include "Engine/Frame/Routine.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UIPopupList.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class ServerSelectionModalScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ServerSelectionModalScreen)

public:
    static inline const char* const CHOSEN_SERVER_KEY = "DEBUG_CHOSEN_SERVER";
    static inline const char* const PLAYER_ID_KEY = "playerId";

    /// One server environment: empty address for offline play.
    struct ServerOptions
    {
        std::string name;
        std::string address;
        std::string serverID;
    };

    struct SetupParameters : IScreenSetupParameters
    {
        struct Option
        {
            std::string name;
            ServerOptions options;
            std::function<void(const ServerOptions&)> callback;
        };

        std::string headerLocId;
        std::string contentLocId;
        std::vector<Option> serverOptions;

        SetupParameters& AddOption(std::string name, ServerOptions options,
                                   std::function<void(const ServerOptions&)> callback);
    };

    // Set on the template.
    Engine::Handle<Engine::UIPopupList> serverSelectionList;
    /// Shows the stored player id; its changes come back through OnPlayerIDChanged.
    Engine::Handle<Engine::UIInput> playerIdInput;

    void Setup(const SetupParameters& parameters);
    /// Calls back every option named like the drop-down's value, and remembers the choice.
    void OnStartGame();
    /// Asks first; the confirmation wipes the preferences and the client's data.
    void DeletePlayerData();
    /// The typed player id, stored at once when it is a whole number.
    void OnPlayerIDChanged(std::string id);

private:
    Engine::Routine SelectRememberedChoice();

    SetupParameters m_setupParameters;
};

} // namespace Scripts
