/*
 * Keeps a tree of objects in which a parent, or the scene for top objects, owns its children
 * through unique pointers, while m_parent and m_scene are plain back pointers. Changes to the tree
 * move ownership first, then refresh derived state (scene, world matrix, active flag), and run
 * component hooks last, so hooks meet a finished tree. Components arrive either through Attach,
 * which runs their hooks at once, or through AddComponentPending, which leaves them for
 * RunPendingCreates.
 */
#include "Engine/Scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/RoutineRunner.h"
#include "Engine/Scene/RunGuarded.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine
{

SceneObject::SceneObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this), m_life(std::make_shared<Liveness>())
{
}

SceneObject::~SceneObject()
{
    // The flag lives in shared memory that GetHandle passes to handles. This body runs before the
    // members are destroyed, so the object already counts as dead while its components and
    // children go.
    m_life->alive = false;
}

void SceneObject::SetLayer(int layer)
{
    // Both ends are valid: 31 passes, while -1 and 32 throw and leave the old layer in place.
    // Existing children keep their own layer.
    if (layer < 0 || layer > 31)
    {
        throw std::out_of_range("a layer lies between 0 and 31");
    }
    m_layer = layer;
}

SceneObject& SceneObject::Child(size_t index) const
{
    return *m_children.at(index);
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (const auto& child : m_children)
    {
        // An object already marked for destruction is passed over, so a new child with the same
        // name can be found while the old one still exists.
        if (child->m_name == name && !child->m_destroying)
        {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name)
{
    auto child = std::make_unique<SceneObject>(*m_scene, std::move(name));
    child->m_parent = this;
    child->m_layer = m_layer;
    // Copied directly, as the new child has no components to tell. Under an inactive parent the
    // child has m_activeSelf true but m_activeInHierarchy false.
    child->m_activeInHierarchy = m_activeInHierarchy;
    SceneObject& result = *child;
    m_children.push_back(std::move(child));
    NotifyChildrenChanged();
    return result;
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    // The reference stays valid after the move and when the vector grows, because only the pointer
    // changes place.
    Component& added = *component;
    added.m_object = this;
    m_components.push_back(std::move(component));
    m_scene->Manager().Register(added);
    // Set before the hook, so that a RunPendingCreates reached from inside OnCreate does not run
    // it a second time.
    added.m_created = true;
    RunGuarded([&] { added.OnCreate(); });
    // Comes after OnCreate, so that a component is created before it is enabled.
    added.RefreshEnabledState();
}

Component& SceneObject::AddComponentPending(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added.m_object = this;
    m_components.push_back(std::move(component));
    m_scene->Manager().Register(added);
    return added;
}

void SceneObject::RunPendingCreates()
{
    // A hook may add components or children; walk by index.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component& component = *m_components[i];
        // Components that a hook adds through AddComponent are already created by Attach and are
        // skipped here; those added as pending are picked up by the same loop.
        if (!component.m_created && !component.m_destroyed)
        {
            component.m_created = true;
            RunGuarded([&] { component.OnCreate(); });
            component.RefreshEnabledState();
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->RunPendingCreates();
    }
}

void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active)
    {
        return;
    }
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy()
{
    // Reads the parent's stored state, so the parent must be refreshed before its children.
    const bool state = m_activeSelf && (m_parent == nullptr || m_parent->m_activeInHierarchy);
    // Children depend on this object only through this value, so the walk can stop here.
    // SetActive(true) under an inactive parent ends this way: the own flag changes, the result
    // stays false and no component is told.
    if (state == m_activeInHierarchy)
    {
        return;
    }
    // Stored before the loops, since the children's refresh reads it.
    m_activeInHierarchy = state;
    // Components are told in their order, the object before its children; a hook
    // may add components, so walk by index.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component& component = *m_components[i];
        component.RefreshEnabledState();
        if (!state)
        {
            // Follows the refresh, so routines that a hook starts while being disabled are stopped
            // too.
            component.StopAllRoutines();
        }
    }
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        m_children[i]->RefreshActiveInHierarchy();
    }
}

size_t SceneObject::SiblingIndex() const
{
    const auto& siblings = m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
        {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index)
{
    auto& siblings = m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
    const size_t current = SiblingIndex();
    // The list holds at least this object, so the subtraction cannot wrap. With 4 siblings, index
    // 9 becomes 3.
    const size_t wanted = std::min(index, siblings.size() - 1);
    if (current == wanted)
    {
        return;
    }
    // Ownership is taken out first; erasing the filled slot would destroy this object.
    std::unique_ptr<SceneObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts in the list without this object, which gives the right final place: moving
    // A to 2 in A B C D leaves B C D, then B C A D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(wanted), std::move(self));
    if (m_parent != nullptr)
    {
        m_parent->NotifyChildrenChanged();
    }
}

// Hands over ownership without touching the child's m_parent or telling any component; SetParent
// does both afterwards.
std::unique_ptr<SceneObject> SceneObject::Detach(SceneObject& child)
{
    auto found = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (found == m_children.end())
    {
        throw std::logic_error("not a child of this object");
    }
    std::unique_ptr<SceneObject> owned = std::move(*found);
    m_children.erase(found);
    return owned;
}

void SceneObject::SetParent(SceneObject* parent)
{
    if (parent == m_parent)
    {
        return;
    }
    // Climbs from the new parent to the top before anything is changed, so a refused move leaves
    // the tree as it was.
    for (SceneObject* at = parent; at != nullptr; at = at->m_parent)
    {
        if (at == this)
        {
            throw std::invalid_argument("an object cannot be placed under itself or its own children");
        }
    }
    SceneObject* oldParent = m_parent;
    // From here until the push below, this local pointer is the sole owner of the object whose
    // method is running.
    std::unique_ptr<SceneObject> self = oldParent != nullptr ? oldParent->Detach(*this) : m_scene->DetachRoot(*this);
    m_parent = parent;
    Scene* scene = parent != nullptr ? parent->m_scene : m_scene;
    if (parent != nullptr)
    {
        parent->m_children.push_back(std::move(self));
    }
    else
    {
        scene->m_roots.push_back(std::move(self));
    }
    if (scene != m_scene)
    {
        // Every object below keeps its own scene pointer, so the whole subtree is rewritten before
        // any hook can ask for its scene.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty())
        {
            SceneObject* at = stack.back();
            stack.pop_back();
            at->m_scene = scene;
            for (const auto& child : at->m_children)
            {
                stack.push_back(child.get());
            }
        }
    }
    // Precedes the hooks, so that a world matrix read in one already includes the new parent.
    m_transform.MarkStale();
    RefreshActiveInHierarchy();
    NotifyParentChanged();
    if (oldParent != nullptr)
    {
        oldParent->NotifyChildrenChanged();
    }
    if (parent != nullptr)
    {
        parent->NotifyChildrenChanged();
    }
}

void SceneObject::NotifyParentChanged()
{
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component& component = *m_components[i];
        // Components still waiting for OnCreate are left out, so this hook cannot be the first one
        // they hear.
        if (component.m_created && !component.m_destroyed)
        {
            RunGuarded([&] { component.OnParentChanged(); });
        }
    }
}

void SceneObject::NotifyChildrenChanged()
{
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component& component = *m_components[i];
        if (component.m_created && !component.m_destroyed)
        {
            RunGuarded([&] { component.OnChildrenChanged(); });
        }
    }
}

} // namespace Engine
