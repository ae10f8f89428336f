#pragma once
/// Collects the cameras and drawables that are active and builds each frame's
/// draw list from them.
///
/// Cameras and drawables enter the registry when enabled and leave it when
/// disabled, so building a frame visits only what can be seen.

#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/DrawList.h"

namespace Engine
{

class Camera;
class Drawable;
class Renderer;

class DrawSystem
{
public:
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);

    /// Fills `list` for a screen of `screen` pixels, finished and ready to submit.
    void Build(DrawList& list, glm::ivec2 screen, Renderer* renderer = nullptr);
    /// The background of the lowest camera that clears, black without one.
    Color ClearColor() const;
    size_t DrawableCount() const { return m_drawables.size(); }
    const std::vector<Camera*>& Cameras() const { return m_cameras; }

private:
    std::vector<Camera*> m_cameras;
    std::vector<Drawable*> m_drawables;
    std::vector<Camera*> m_sortedCameras;
};

} // namespace Engine
