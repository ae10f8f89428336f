#pragma once
/// A small village corner that shows every kind of drawing at once: a tile
/// map with a pond, three monsters cut from one index sheet in three palettes,
/// walking and bobbing, a campfire of sparks and smoke over a glowing mesh, a
/// firefly with a trail, a fence line, and a portrait window that masks a
/// large monster. The camera pans and zooms by mouse, touch and wheel.

namespace Engine
{
class Application;
}

namespace Scenes
{

/// Builds the probe into the application's active scene.
void BuildDrawingProbe(Engine::Application& app);

} // namespace Scenes
