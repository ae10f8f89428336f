#pragma once
/// A screen that shows every widget of the toolkit at work, for looking at and
/// clicking through: buttons, labels, bars, toggles, fields, lists, a scroll
/// view, drag and drop, tweens, floating text and a tag that follows a walker.

namespace Engine
{
class Application;
}

namespace Scenes
{

/// Builds the gallery in the application's active scene.
void BuildWidgetGallery(Engine::Application& app);

} // namespace Scenes
