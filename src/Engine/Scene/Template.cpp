/*
 * Creates an object with the template's name, then lets the builder, if there is one, fill it; a
 * parent's components hear OnChildrenChanged before the builder runs.
 */
#include "Engine/Scene/Template.h"

#include "Engine/Scene/Scene.h"

namespace Engine
{

SceneObject& Template::Instantiate(SceneObject& parent) const
{
    SceneObject& object = parent.CreateChild(name);
    if (build)
    {
        build(object);
    }
    return object;
}

SceneObject& Template::Instantiate(Scene& scene) const
{
    SceneObject& object = scene.CreateObject(name);
    if (build)
    {
        build(object);
    }
    return object;
}

} // namespace Engine
