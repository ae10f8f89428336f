#pragma once
/// The modal message of every user-facing failure and confirmation: a title, a
/// text and any number of buttons, each calling back with its own value.
///
/// Kept: a click only calls the button's callback, and the alert never closes
/// itself. Connection alerts pop their layer in the callback and then go on
/// (often to a restart); an alert that closed itself first would pop whatever
/// screen lay under it.

#include <functional>
#include <string>
#include <vector>

#include "CoreLib/Values/Value.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class AlertScreen final : public UIScreen
{
    QUARRIN_COMPONENT(AlertScreen)

public:
    struct ButtonData
    {
        ButtonData() = default;
        ButtonData(std::string locId, std::function<void()> callback);
        ButtonData(std::string locId, std::function<void(const Core::Value& data)> callback);
        ButtonData(std::string locId, Core::Value data, std::function<void(const Core::Value& data)> callback);

        /// The caption's text id; the caption's view localises it.
        std::string locId;
        Core::Value data;
        std::function<void(const Core::Value& data)> callback;
    };

    struct SetupParameters : IScreenSetupParameters
    {
        SetupParameters() = default;
        /// Texts shown as they are: callers localise them.
        SetupParameters(std::string titleText, std::string descriptionText);

        SetupParameters& AddButton(std::string locId, Core::Value dataPassThrough,
                                   std::function<void(const Core::Value& data)> buttonPressedCallback);
        SetupParameters& AddButton(std::string locId, std::function<void()> buttonPressedCallback);

        std::string titleText;
        std::string descriptionText;
        std::vector<ButtonData> buttons;
    };

    static inline const char* const TITLE_KEY = "Title";
    static inline const char* const CONTENT_KEY = "Content";
    static inline const char* const BUTTON_TEXT_KEY = "Text";

    /// Makes one button item per button, in order.
    Engine::Handle<UICollection> m_collection;

    void Setup(const SetupParameters& setupParameters);
    using UIScreen::SetupWithDebugParameter;
    void SetupWithDebugParameter(const IScreenSetupParameters& parameters) override
    {
        if (const auto* alert = dynamic_cast<const SetupParameters*>(&parameters))
        {
            Setup(*alert);
        }
    }
};

} // namespace Scripts
