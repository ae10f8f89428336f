/*
 * Turns a failed save into an alert for the player. The registered listener claims a shared flag,
 * logs what was lost and posts ShowSaveFailure to the main thread, which builds the alert and
 * pushes it. Nothing in the listener touches a screen, so a store may report from a thread of its
 * own.
 */
#include "Scripts/Boot/SaveFailureAlert.h"

#include <atomic>
#include <memory>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Platform/Folders/SaveFailures.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

namespace
{
void ShowSaveFailure()
{
    auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters alert(Core::Data::GameText::Get("SaveFailedTitle"),
                                       Core::Data::GameText::Get("SaveFailedDesc"));
    alert.AddButton("Okay",
                    []
                    {
                        // The layer is looked up again when the button is pressed, so the callback
                        // keeps no pointer to a layer that may be gone by then.
                        auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
                        if (IScreenStack* messages = screens != nullptr
                                                         ? screens->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME)
                                                         : nullptr)
                        {
                            messages->PopScreen();
                        }
                    });
    layer->PushScreen<AlertScreen>("AlertScreen", [alert](AlertScreen& screen) { screen.Setup(alert); });
}
} // namespace

void ListenForFailedSaves()
{
    auto told = std::make_shared<std::atomic<bool>>(false);
    Platform::SaveFailures::SetListener(
        [told](const std::string& what)
        {
            // exchange returns the old value: the first failure reads false and goes on, later
            // ones read true and stop. Two failures at the same moment still give one alert, which
            // a separate test and set would not ensure.
            if (told->exchange(true))
            {
                return;
            }
            Core::Debug::LogWarning("The player is told that " + what + " could not be saved");
            Core::MainThreadContext::Post(ShowSaveFailure);
        });
}

} // namespace Scripts
