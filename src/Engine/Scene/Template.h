#pragma once
/// A recipe for a scene object: its name and a builder that adds its
/// components and children. Instantiating runs the builder on a new object, so
/// components hear OnCreate as they are added, exactly as for hand-made
/// objects. Templates read from XML produce such a builder (see
/// Engine/Templates/TemplateLibrary.h), whose components hear their hooks
/// only once the whole object is made.

#include <functional>
#include <memory>
#include <string>

namespace Engine
{

class SceneObject;
class Scene;
class TemplateDefinition;

struct Template
{
    std::string name;
    std::function<void(SceneObject&)> build;
    /// For templates read from XML: the definition the builder makes, which includes and template
    /// references read.
    std::shared_ptr<const TemplateDefinition> definition = nullptr;

    /// A new object under `parent` built from this template.
    SceneObject& Instantiate(SceneObject& parent) const;
    /// A new top-level object of `scene` built from this template.
    SceneObject& Instantiate(Scene& scene) const;
};

} // namespace Engine
