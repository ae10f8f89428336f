#pragma once
/// A recipe for a scene object: its name and a builder that adds its
/// components and children. Instantiating runs the builder on a new object, so
/// components hear OnCreate as they are added, exactly as for hand-made
/// objects. Templates read from files produce such a builder.

#include <functional>
#include <string>

namespace Engine
{

class SceneObject;
class Scene;

struct Template
{
    std::string name;
    std::function<void(SceneObject&)> build;

    /// A new object under `parent` built from this template.
    SceneObject& Instantiate(SceneObject& parent) const;
    /// A new top-level object of `scene` built from this template.
    SceneObject& Instantiate(Scene& scene) const;
};

} // namespace Engine
