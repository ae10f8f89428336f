#pragma once
/// A named object of a scene: a transform, components, children.
///
/// An object owns its components and its children; the scene owns the objects
/// at its top. Its own active flag and those of all its parents decide whether
/// it is active in the hierarchy; components hear the change at once. Reach an
/// object that may be destroyed through its Handle.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/Transform.h"

namespace Engine
{

class Scene;

class SceneObject
{
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    /// The drawing layer, 0 to 31, that cameras select by mask.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    Scene& GetScene() const { return *m_scene; }
    SceneObject* Parent() const { return m_parent; }
    size_t ChildCount() const { return m_children.size(); }
    SceneObject& Child(size_t index) const;
    /// The first direct child with the name, or null.
    SceneObject* FindChild(std::string_view name) const;
    /// Creates a child at the end of this object's children.
    SceneObject& CreateChild(std::string name);
    /// Moves this object under `parent` (null: the top of its scene), keeping its local transform.
    void SetParent(SceneObject* parent);
    /// Index among its siblings.
    size_t SiblingIndex() const;
    /// Moves the object to this place among its siblings (past the end: last).
    void SetSiblingIndex(size_t index);

    bool IsDestroying() const { return m_destroying; }
    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(m_life, this); }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    /// Adds a component whose hooks wait for RunPendingCreates: templates and clones set its fields and
    /// references first, so that no hook sees a half-made object.
    Component& AddComponentPending(std::unique_ptr<Component> component);
    /// Runs OnCreate, then OnEnable where due, on every component of this object and its children that is
    /// still waiting, the object before its children and components in their order.
    void RunPendingCreates();

    /// The first component that is a T (a class or an interface), or null.
    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : m_components)
        {
            if (!component->m_destroyed)
            {
                if (auto* match = dynamic_cast<T*>(component.get()))
                {
                    return match;
                }
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& component : m_components)
        {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->m_destroyed)
            {
                out.push_back(match);
            }
        }
    }

    /// Depth first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return nullptr;
        }
        if (T* own = GetComponent<T>())
        {
            return own;
        }
        for (const auto& child : m_children)
        {
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
            {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
        {
            return;
        }
        GetComponents<T>(out);
        for (const auto& child : m_children)
        {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    /// This object first, then each parent up to the top.
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const SceneObject* at = this; at != nullptr; at = at->m_parent)
        {
            if (T* found = at->GetComponent<T>())
            {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void NotifyParentChanged();
    void NotifyChildrenChanged();
    std::unique_ptr<SceneObject> Detach(SceneObject& child);

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    SceneObject* m_parent = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::shared_ptr<Liveness> m_life;
};

} // namespace Engine
