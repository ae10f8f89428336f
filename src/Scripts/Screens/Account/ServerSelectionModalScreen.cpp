/*
 * Lets the player pick a server by name and runs the callback belonging to that choice. Setup
 * keeps the options, fills the widgets and starts a routine that selects the remembered server a
 * frame later; starting the game matches the list's value against the kept options. The chosen
 * name and the player id live in the stored preferences, which are optional throughout: without
 * them the screen works but remembers nothing.
 */
#include "Scripts/Screens/Account/ServerSelectionModalScreen.h"

#include <charconv>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Preferences/IPreferences.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    ServerSelectionModalScreen, "Scripts.ServerSelectionModalScreen", UIScreen,
    QUARRIN_FIELDS(Field<&ServerSelectionModalScreen::serverSelectionList>("serverSelectionList", 0),
                   Field<&ServerSelectionModalScreen::playerIdInput>("playerIdInput", 0)),
    QUARRIN_OPERATIONS(Operation<&ServerSelectionModalScreen::OnStartGame>("OnStartGame"),
                       Operation<&ServerSelectionModalScreen::DeletePlayerData>("DeletePlayerData"),
                       Operation<&ServerSelectionModalScreen::OnPlayerIDChanged>("OnPlayerIDChanged")))

namespace
{
std::shared_ptr<Platform::IPreferences> Preferences()
{
    // Null both before the registry exists and when it has no preferences, so each caller tests
    // the result.
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    return systems != nullptr ? Actions::Optional<Platform::IPreferences>(*systems) : nullptr;
}
} // namespace

ServerSelectionModalScreen::SetupParameters&
ServerSelectionModalScreen::SetupParameters::AddOption(std::string name, ServerOptions options,
                                                       std::function<void(const ServerOptions&)> callback)
{
    serverOptions.push_back({std::move(name), std::move(options), std::move(callback)});
    // Returns the parameters themselves, so that calls can be chained.
    return *this;
}

void ServerSelectionModalScreen::Setup(const SetupParameters& parameters)
{
    // Kept as a copy, because the routine and OnStartGame read the options long after the caller's
    // object may be gone.
    m_setupParameters = parameters;
    const auto preferences = Preferences();
    const std::int32_t playerId = preferences != nullptr ? preferences->GetInt(PLAYER_ID_KEY, 0) : 0;
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("Title", Core::Value(parameters.headerLocId));
        model->SetValue("Content", Core::Value(parameters.contentLocId));
        model->SetValue("PlayerId", Core::Value(playerId));
    }
    if (Engine::UIInput* input = playerIdInput.Get())
    {
        input->SetValueWithoutNotify(std::to_string(playerId));
    }
    if (Engine::UIPopupList* list = serverSelectionList.Get())
    {
        // Cleared first, since the screen can be set up more than once and would otherwise list
        // the earlier options as well.
        list->items.clear();
        for (const auto& option : parameters.serverOptions)
        {
            list->items.push_back(option.name);
        }
    }
    StartRoutine(SelectRememberedChoice());
}

Engine::Routine ServerSelectionModalScreen::SelectRememberedChoice()
{
    co_yield Engine::Waits::NextFrame{};
    // Fetched after the wait, not before it: the list could be destroyed during that frame, and a
    // pointer taken earlier would dangle.
    Engine::UIPopupList* list = serverSelectionList.Get();
    const auto preferences = Preferences();
    if (list == nullptr)
    {
        co_return;
    }
    const std::string remembered = preferences != nullptr ? preferences->GetString(CHOSEN_SERVER_KEY) : std::string();
    if (!remembered.empty())
    {
        list->SetValue(remembered);
        co_return;
    }
    if (m_setupParameters.serverOptions.empty())
    {
        co_return;
    }
    const std::string& first = m_setupParameters.serverOptions.front().name;
    list->SetValue(first);
    if (preferences != nullptr)
    {
        // The default is stored as if the player had chosen it, so the next setup takes the branch
        // for a remembered name even if the order of the options changes.
        preferences->SetString(CHOSEN_SERVER_KEY, first);
        preferences->Save();
    }
}

void ServerSelectionModalScreen::OnStartGame()
{
    const Engine::UIPopupList* list = serverSelectionList.Get();
    if (list == nullptr)
    {
        return;
    }
    // A copy: a callback may set the screen up again.
    const std::string chosen = list->Value();
    const auto options = m_setupParameters.serverOptions;
    const auto preferences = Preferences();
    for (const auto& option : options)
    {
        // The name is the only link between list and options. A value that matches none starts
        // nothing and stores nothing, and options sharing a name are all run, as the loop does not
        // stop at the first.
        if (option.name != chosen)
        {
            continue;
        }
        if (option.callback)
        {
            option.callback(option.options);
        }
        if (preferences != nullptr)
        {
            // Stored after the callback has returned, from the local copy, which stays valid even
            // if the callback replaced the kept options.
            preferences->SetString(CHOSEN_SERVER_KEY, option.name);
            preferences->Save();
        }
    }
}

void ServerSelectionModalScreen::DeletePlayerData()
{
    // Nothing is deleted until CONFIRM is pressed. Its handler captures nothing from the screen,
    // so it does not depend on the screen still being there.
    Alerts::Show(ScreenManager::OVERLAY_LAYER_NAME, "DeleteAccountConfirmationTitle", "DeleteAccountConfirmationDesc",
                 {{"CANCEL", {}},
                  {"CONFIRM",
                   []
                   {
                       if (const auto preferences = Preferences())
                       {
                           // Takes everything in the preferences, including the remembered server,
                           // the player id and the language choice, not just this screen's keys.
                           preferences->DeleteAll();
                           preferences->Save();
                       }
                       // Runs with or without preferences; the prompt is popped only after the
                       // wipe has returned.
                       Platform::WipeClientData(GameLoader::Environment().dataFolder);
                       Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
                   },
                   false}});
}

void ServerSelectionModalScreen::OnPlayerIDChanged(std::string id)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole input has to be one number that fits 32 bits: "42" is stored, while "42a" stops
    // before its end, "3000000000" is out of range and an empty field has no digits. Rejected
    // input leaves the stored id as it was, so half-typed values do no harm.
    if (error != std::errc() || end != id.data() + id.size() || id.empty())
    {
        return;
    }
    if (const auto preferences = Preferences())
    {
        preferences->SetInt(PLAYER_ID_KEY, value);
        preferences->Save();
    }
}

} // namespace Scripts
