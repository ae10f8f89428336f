#pragma once
/// One loaded scene: a name and the objects at its top.
///
/// Several scenes can be loaded side by side; the scene manager keeps one more,
/// the persistent scene, for objects that must outlive every other scene.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/SceneObject.h"

namespace Engine
{

class SceneManager;

class Scene
{
public:
    Scene(SceneManager& manager, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    SceneManager& Manager() const { return m_manager; }

    SceneObject& CreateObject(std::string name);
    size_t RootCount() const { return m_roots.size(); }
    SceneObject& Root(size_t index) const { return *m_roots.at(index); }
    /// The first top-level object with the name, or null.
    SceneObject* FindRoot(std::string_view name) const;
    bool IsUnloading() const { return m_unloading; }

private:
    friend class SceneObject;
    friend class SceneManager;

    std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);

    SceneManager& m_manager;
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    bool m_unloading = false;
};

} // namespace Engine
