#pragma once
/// A screen that shows every widget of the toolkit at work, for looking at and
/// clicking through: buttons, labels, bars, toggles, fields, lists, a scroll
/// view, drag and drop, tweens, floating text and a tag that follows a walker.

#include <string>

namespace Engine
{
class Application;
}

namespace Scenes
{

/// Builds the gallery in the application's active scene from the templates of
/// the content folder (the repository's, when run from its top folder).
void BuildWidgetGallery(Engine::Application& app, const std::string& contentFolder = "content");

} // namespace Scenes
