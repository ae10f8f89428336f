#pragma once
/// Pages that show the kit and the framework's screens as a player sees them,
/// filled with the starter game's texts: "kit" (every piece of the kit under
/// the title bar), "title", "alert", "loading", "light" (the light loading
/// screen) and "condition" (a locked menu's message); "screen:" and a screen's
/// name shows that screen as its template lays it out.

#include <string_view>
#include <vector>

namespace Scenes
{

class KitStage;

inline constexpr std::string_view SCREEN_PAGE = "screen:";

/// The names of the pages, in the order a tour shows them.
const std::vector<std::string_view>& KitPages();
/// The text ids the pages write into the screens' model contexts.
const std::vector<std::string_view>& KitPageTextIds();
/// Pushes the page's screens and runs the frames until they are shown; throws for an unknown page.
void ShowKitPage(KitStage& stage, std::string_view page);

} // namespace Scenes
