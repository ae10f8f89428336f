/*
 * Owns a scene's top-level objects through unique pointers, and gives that ownership up when an
 * object is moved or destroyed.
 */
#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Scene/SceneManager.h"

namespace Engine
{

Scene::Scene(SceneManager& manager, std::string name) : m_manager(manager), m_name(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name)
{
    // Growing the vector moves pointers, not objects, so the returned reference stays valid while
    // the object lives.
    m_roots.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *m_roots.back();
}

SceneObject* Scene::FindRoot(std::string_view name) const
{
    for (const auto& root : m_roots)
    {
        if (root->Name() == name && !root->IsDestroying())
        {
            return root.get();
        }
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object)
{
    auto found = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == &object; });
    if (found == m_roots.end())
    {
        throw std::logic_error("not a top-level object of this scene");
    }
    // The owner is moved out before its slot is erased, or the erase would free the object.
    std::unique_ptr<SceneObject> owned = std::move(*found);
    m_roots.erase(found);
    return owned;
}

} // namespace Engine
