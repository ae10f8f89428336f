/*
 * Fills an alert's title, text and buttons from one set of parameters. Callers collect buttons
 * through AddButton, and Setup generates an item for each and wires its click to the stored
 * callback and data. The title and text go into the screen's own context, while each caption goes
 * into its item's context.
 */
#include "Scripts/UI/Screens/AlertScreen.h"

#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"
#include "EngineLib/Model/ModelContext.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(AlertScreen, "Scripts.AlertScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&AlertScreen::m_collection>("m_collection", 0)), QUARRIN_OPERATIONS())

AlertScreen::ButtonData::ButtonData(std::string locId, std::function<void()> callback)
    : locId(std::move(locId)), callback(
                                   [callback = std::move(callback)](const Core::Value&)
                                   {
                                       // The wrapper itself is never empty, so the check in Setup
                                       // cannot see a missing inner callback; it has to be tested
                                       // here.
                                       if (callback)
                                       {
                                           callback();
                                       }
                                   })
{
}

AlertScreen::ButtonData::ButtonData(std::string locId, std::function<void(const Core::Value& data)> callback)
    : locId(std::move(locId)), callback(std::move(callback))
{
}

AlertScreen::ButtonData::ButtonData(std::string locId, Core::Value data,
                                    std::function<void(const Core::Value& data)> callback)
    : locId(std::move(locId)), data(std::move(data)), callback(std::move(callback))
{
}

AlertScreen::SetupParameters::SetupParameters(std::string titleText, std::string descriptionText)
    : titleText(std::move(titleText)), descriptionText(std::move(descriptionText))
{
}

AlertScreen::SetupParameters&
AlertScreen::SetupParameters::AddButton(std::string locId, Core::Value dataPassThrough,
                                        std::function<void(const Core::Value& data)> buttonPressedCallback)
{
    // Reserves on the first button only. Up to four buttons fit without moving the earlier ones; a
    // fifth simply makes the vector grow.
    if (buttons.empty())
    {
        buttons.reserve(4);
    }
    buttons.emplace_back(std::move(locId), std::move(dataPassThrough), std::move(buttonPressedCallback));
    return *this;
}

AlertScreen::SetupParameters& AlertScreen::SetupParameters::AddButton(std::string locId,
                                                                      std::function<void()> buttonPressedCallback)
{
    if (buttons.empty())
    {
        buttons.reserve(4);
    }
    buttons.emplace_back(std::move(locId), std::move(buttonPressedCallback));
    return *this;
}

// Buttons and texts are handled separately: without a collection the texts are still set, and
// without a context the buttons still work.
void AlertScreen::Setup(const SetupParameters& setupParameters)
{
    if (UICollection* collection = m_collection.Get())
    {
        collection->Generate<ButtonData>(
            setupParameters.buttons,
            [](const ButtonData& button, Engine::SceneObject& item, int /*index*/)
            {
                if (auto* context = item.GetComponentInChildren<EngineLib::ModelContext>(true))
                {
                    context->SetValue(BUTTON_TEXT_KEY, Core::Value(button.locId));
                }
                if (auto* widget = item.GetComponentInChildren<Engine::UIButton>(true))
                {
                    // Clearing first leaves one listener per item, so an item that was wired
                    // before does not also run its old callback.
                    widget->onClick.Clear();
                    // Copies the callback and data, because `button` refers into the caller's
                    // parameters, which need not live until the click.
                    widget->onClick.AddListener(
                        [callback = button.callback, data = button.data](const Core::Value&)
                        {
                            // The constructors that take a data callback store it as given, so it
                            // may be empty, and calling an empty std::function throws.
                            if (callback)
                            {
                                callback(data);
                            }
                        });
                }
            });
    }

    EngineLib::ModelContext* context = modelContext();
    if (context == nullptr)
    {
        return;
    }
    // An empty title removes the key instead of being skipped, so a screen instance that is set up
    // again does not keep the title of its previous alert.
    if (setupParameters.titleText.empty())
    {
        context->ClearValue(TITLE_KEY);
    }
    else
    {
        context->SetValue(TITLE_KEY, Core::Value(setupParameters.titleText));
    }
    // The same holds for the text: setting up with "Error" and no description leaves a title
    // alone, whatever was shown before.
    if (setupParameters.descriptionText.empty())
    {
        context->ClearValue(CONTENT_KEY);
    }
    else
    {
        context->SetValue(CONTENT_KEY, Core::Value(setupParameters.descriptionText));
    }
}

} // namespace Scripts
