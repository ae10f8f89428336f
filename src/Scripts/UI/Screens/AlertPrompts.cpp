/*
 * Builds alert screens from text ids and buttons and pushes them on a named layer. Show wraps each
 * button so that a press pops the layer first, if asked to, and then runs the button's callback.
 */
#include "Scripts/UI/Screens/AlertPrompts.h"

#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts::Alerts
{

IScreenStack* Layer(std::string_view layerName)
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer(layerName) : nullptr;
}

void PopTop(std::string_view layerName)
{
    if (IScreenStack* layer = Layer(layerName))
    {
        layer->PopScreen();
    }
}

ScreenToken Show(std::string_view layerName, std::string_view titleId, std::string_view textId,
                 std::vector<Button> buttons, std::string text)
{
    IScreenStack* layer = Layer(layerName);
    if (layer == nullptr)
    {
        // Completed at once with an empty handle, so a caller waiting on the token still gets an
        // answer.
        ScreenToken none;
        none.SetResult({});
        return none;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get(titleId),
                                       textId.empty() ? std::move(text) : Core::Data::GameText::Get(textId));
    // The buttons are pressed after Show has returned, when the view's characters may be gone, so
    // each keeps its own copy of the name.
    const std::string name(layerName);
    for (Button& button : buttons)
    {
        setup.AddButton(std::move(button.locId),
                        [name, pops = button.popsAlert, then = std::move(button.then)]
                        {
                            // Popping comes first: if `then` pushes a second alert on this layer,
                            // a later pop would remove that one instead.
                            if (pops)
                            {
                                PopTop(name);
                            }
                            if (then)
                            {
                                then();
                            }
                        });
    }
    ScreenRequest request;
    request.name = ScreenType<AlertScreen>::Name();
    request.find = &ScreenType<AlertScreen>::Find;
    request.setup = [setup](UIScreen& screen)
    {
        if (auto* alert = dynamic_cast<AlertScreen*>(&screen))
        {
            alert->Setup(setup);
        }
    };
    return layer->PushScreen(std::move(request));
}

} // namespace Scripts::Alerts
