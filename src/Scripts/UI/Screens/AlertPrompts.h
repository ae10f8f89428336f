#pragma once
/// The alerts that screens show for confirmations and results: the title and
/// text are text ids shown in the player's language, and every button pops
/// the top of the alert's own layer before it does anything else, unless it
/// closes the alert itself once its work is done.
///
/// Layers are found by name when a button is pressed, so a callback never
/// holds a layer that a restart has taken away.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/IScreenStack.h"

namespace Scripts::Alerts
{

/// The small loading card pushed on the overlay layer while a request runs.
inline constexpr const char* LIGHT_LOADING_SCREEN = "LightLoadingScreen";

struct Button
{
    /// The caption's text id.
    std::string locId;
    /// Runs after the pop; may be empty.
    std::function<void()> then;
    /// Off for a button whose callback closes the alert itself, later.
    bool popsAlert = true;
};

/// The named layer of the screen manager ("" is the default layer), or null without one.
IScreenStack* Layer(std::string_view layerName);

/// Pops the top of the named layer, when there is one.
void PopTop(std::string_view layerName);

/// Pushes an alert on `layerName` whose title and text are the texts of `titleId` and `textId`. A text that
/// is already localised (a substitution) goes in through `text` with an empty `textId`.
ScreenToken Show(std::string_view layerName, std::string_view titleId, std::string_view textId,
                 std::vector<Button> buttons, std::string text = {});

} // namespace Scripts::Alerts
