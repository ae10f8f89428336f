/*
 * Shows connection alerts by turning each one into an AlertScreen on the server message layer, and
 * answers questions about what is on screen. The screen manager is looked up anew on each call, so
 * the class holds no state and copes with a manager that is not there: pushing logs an error,
 * popping does nothing and the queries answer false.
 */
#include "Scripts/Connection/ScreenConnectionAlerts.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Platform/Browser/WebBrowser.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

namespace
{
IScreenStack* ServerMessages()
{
    auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    return screens != nullptr ? screens->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME) : nullptr;
}
} // namespace

void ScreenConnectionAlerts::Push(Core::ConnectionAlert alert)
{
    IScreenStack* layer = ServerMessages();
    if (layer == nullptr)
    {
        // With no layer the alert is dropped, and none of its button choices will ever run.
        Core::Debug::LogError("No screen shows the connection's alert " + alert.titleId);
        return;
    }
    tsl::ordered_map<std::string, std::string> replacements;
    for (const auto& [key, value] : alert.replacements)
    {
        replacements[key] = value;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get(alert.titleId),
                                       Core::Data::GameText::GetSubstitution(alert.textId, replacements));
    for (Core::ConnectionAlertButton& button : alert.buttons)
    {
        // The alert was taken by value, so its handlers can be moved out; the finished setup is
        // then copied into the callback that fills the screen.
        setup.AddButton(button.labelId, std::move(button.onPress));
    }
    layer->PushScreen<AlertScreen>("AlertScreen", [setup](AlertScreen& screen) { screen.Setup(setup); });
}

void ScreenConnectionAlerts::PopTop()
{
    if (IScreenStack* layer = ServerMessages())
    {
        layer->PopScreen();
    }
}

bool ScreenConnectionAlerts::HasTopScreen() const
{
    IScreenStack* layer = ServerMessages();
    return layer != nullptr && layer->GetTop() != nullptr;
}

bool ScreenConnectionAlerts::AnyScreenTransitioning() const
{
    auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    return screens != nullptr && screens->AnyScreenTransitioning();
}

void ScreenConnectionAlerts::OpenStorePageAndQuit()
{
    const ClientEnvironment& environment = GameLoader::Environment();
    const std::string& address = environment.settings.storePageAddress;
    auto browser = Core::Systems::GameSystems::Get<Platform::IWebBrowser>();
    // The tests run in this order so that the browser is asked for a page just when there is an
    // address and a browser. A failure is logged and the program still goes on to quit.
    if (address.empty() || browser == nullptr || !browser->Open(address))
    {
        Core::Debug::LogWarning("The store page could not be opened: " + (address.empty() ? "no address" : address));
    }
    if (environment.quitApplication)
    {
        environment.quitApplication();
    }
}

} // namespace Scripts
