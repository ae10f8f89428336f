/*
 * Runs component hooks, routines and frame systems phase by phase, and defers destruction to the
 * end of the frame. Destroy only flags and queues a target; RunEndOfFrame drains the queues, tears
 * targets down with their hooks, then drops emptied scenes. The phases walk m_components by index
 * while hooks may add or remove entries, so additions go to the end and removals leave a null slot
 * until the end of the frame. Frame systems follow the same scheme in their own list.
 */
#include "Engine/Scene/SceneManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/RoutineRunner.h"
#include "Engine/Scene/RunGuarded.h"

namespace Engine
{

SceneManager::SceneManager()
{
    // Made first, so it is at index 0 and the destructor's reverse walk reaches it last.
    m_scenes.push_back(std::make_unique<Scene>(*this, "Persistent"));
    m_persistent = m_scenes.back().get();
}

SceneManager::~SceneManager()
{
    // Objects are torn down with their hooks while every scene still exists,
    // the persistent scene last.
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it)
    {
        Scene& scene = **it;
        while (!scene.m_roots.empty())
        {
            // DestroyNow takes the object out of m_roots, which is what moves this loop forward.
            DestroyNow(*scene.m_roots.back());
        }
    }
}

Scene& SceneManager::CreateScene(std::string name, bool additive)
{
    if (!additive)
    {
        for (const auto& scene : m_scenes)
        {
            if (scene.get() != m_persistent)
            {
                // UnloadScene only marks and queues, so m_scenes does not change under this loop.
                // The new scene is added afterwards and so is not marked with the others.
                UnloadScene(*scene);
            }
        }
    }
    m_scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *m_scenes.back();
}

void SceneManager::UnloadScene(Scene& scene)
{
    if (&scene == m_persistent)
    {
        throw std::logic_error("the persistent scene stays loaded");
    }
    // The mark hides the scene from FindScene and ActiveScene at once, while the scene itself
    // stays until RunEndOfFrame finds it empty.
    scene.m_unloading = true;
    for (const auto& root : scene.m_roots)
    {
        Destroy(*root);
    }
}

Scene* SceneManager::FindScene(std::string_view name) const
{
    for (const auto& scene : m_scenes)
    {
        if (scene->Name() == name && !scene->m_unloading)
        {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& SceneManager::ActiveScene()
{
    for (const auto& scene : m_scenes)
    {
        if (scene.get() != m_persistent && !scene->m_unloading)
        {
            return *scene;
        }
    }
    return *m_persistent;
}

void SceneManager::KeepAcrossScenes(SceneObject& object)
{
    if (object.Parent() != nullptr)
    {
        throw std::logic_error("only a top-level object can be kept across scenes");
    }
    if (&object.GetScene() == m_persistent)
    {
        return;
    }
    // Only ownership moves; the object keeps its address, so handles and pointers to it still
    // hold.
    std::unique_ptr<SceneObject> owned = object.GetScene().DetachRoot(object);
    m_persistent->m_roots.push_back(std::move(owned));
    // Every object stores its scene, so the whole subtree must be pointed at the persistent one,
    // not just the root.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty())
    {
        SceneObject* at = stack.back();
        stack.pop_back();
        at->m_scene = m_persistent;
        for (const auto& child : at->m_children)
        {
            stack.push_back(child.get());
        }
    }
}

void SceneManager::Destroy(SceneObject& object)
{
    if (object.m_destroying)
    {
        return;
    }
    object.m_destroying = true;
    // A handle is queued, not a pointer: if an ancestor's destruction frees the object first, the
    // handle reads as null and the entry is skipped.
    m_destroyObjects.push_back(object.GetHandle());
}

void SceneManager::Destroy(Component& component)
{
    if (component.m_destroying)
    {
        return;
    }
    component.m_destroying = true;
    m_destroyComponents.push_back(component.GetHandle());
}

std::vector<SceneObject*> SceneManager::FindObjectsWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> found;
    for (const auto& scene : m_scenes)
    {
        std::vector<SceneObject*> stack;
        for (auto it = scene->m_roots.rbegin(); it != scene->m_roots.rend(); ++it)
        {
            // Pushed in reverse so that they pop in order: with roots A and B, A and all its
            // descendants are visited before B.
            stack.push_back(it->get());
        }
        while (!stack.empty())
        {
            SceneObject* at = stack.back();
            stack.pop_back();
            // Skipping here leaves out the whole subtree, as the children are not pushed.
            if (!at->ActiveInHierarchy() || at->m_destroying)
            {
                continue;
            }
            if (at->Tag() == tag)
            {
                found.push_back(at);
            }
            for (auto it = at->m_children.rbegin(); it != at->m_children.rend(); ++it)
            {
                stack.push_back(it->get());
            }
        }
    }
    return found;
}

void SceneManager::AddFrameSystem(IFrameSystem& system)
{
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end())
    {
        m_systems.push_back(&system);
    }
}

void SceneManager::RemoveFrameSystem(IFrameSystem& system)
{
    // The slot is nulled, not erased, so a RunSystems loop in progress keeps its index.
    std::replace(m_systems.begin(), m_systems.end(), &system, static_cast<IFrameSystem*>(nullptr));
}

void SceneManager::RunSystems(FramePhase phase)
{
    // The size is read on every turn, so a system added by another system's step runs in the same
    // pass.
    for (size_t i = 0; i < m_systems.size(); ++i)
    {
        if (IFrameSystem* system = m_systems[i])
        {
            RunGuarded([&] { system->Step(phase); });
        }
    }
    std::erase(m_systems, nullptr);
}

void SceneManager::Register(Component& component)
{
    m_components.push_back(&component);
}

// Leaves a hole because hooks can trigger this while a phase is walking the list by index; erasing
// would make that walk skip a component.
void SceneManager::Unregister(Component& component)
{
    auto found = std::find(m_components.begin(), m_components.end(), &component);
    if (found != m_components.end())
    {
        *found = nullptr;
        m_hasHoles = true;
    }
}

template <typename Hook>
void SceneManager::ForEachLive(Hook hook)
{
    // Components added by a hook are appended and take part from the next frame.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        // Tested just before each hook, so a component disabled by an earlier hook in the same
        // pass is already left out.
        if (component != nullptr && component->m_enabledState && component->m_started)
        {
            RunGuarded([&] { hook(*component); });
        }
    }
}

void SceneManager::RunStart()
{
    m_clock.phase = FramePhase::Start;
    // Unlike ForEachLive, this reads the size on every turn, so a component registered by an
    // OnStart can start in the same pass.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component* component = m_components[i];
        if (component != nullptr && !component->m_started && component->m_enabledState)
        {
            // Set before the hook, so an OnStart that throws is not tried again.
            component->m_started = true;
            RunGuarded([&] { component->OnStart(); });
        }
    }
}

void SceneManager::RunFixedUpdate()
{
    m_clock.phase = FramePhase::FixedUpdate;
    ForEachLive([](Component& c) { c.OnFixedUpdate(); });
}

void SceneManager::RunUpdate()
{
    m_clock.phase = FramePhase::Update;
    ForEachLive([](Component& c) { c.OnUpdate(); });
    RunSystems(FramePhase::Update);
}

void SceneManager::RunRoutines()
{
    m_clock.phase = FramePhase::Routines;
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        // The enabled state is not tested: disabling a component does not by itself hold back its
        // routines.
        if (component != nullptr && component->m_routines != nullptr && !component->m_routines->IsEmpty())
        {
            component->m_routines->Step(false);
        }
    }
    RunSystems(FramePhase::Routines);
}

void SceneManager::RunLateUpdate()
{
    m_clock.phase = FramePhase::LateUpdate;
    ForEachLive([](Component& c) { c.OnLateUpdate(); });
    RunSystems(FramePhase::LateUpdate);
}

void SceneManager::RunEndOfFrame()
{
    m_clock.phase = FramePhase::EndOfFrame;
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        if (component != nullptr && component->m_routines != nullptr && !component->m_routines->IsEmpty())
        {
            component->m_routines->Step(true);
        }
    }
    RunSystems(FramePhase::EndOfFrame);

    // A destruction hook may ask for more; run until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty())
    {
        // The queue is moved to a local so that hooks can append new requests without disturbing
        // this loop; the outer loop picks those up.
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const auto& handle : components)
        {
            if (Component* component = handle.Get())
            {
                DestroyComponentNow(*component);
            }
        }
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const auto& handle : objects)
        {
            if (SceneObject* object = handle.Get())
            {
                DestroyNow(*object);
            }
        }
    }
    // Runs after the queues are drained, since a scene can only go once its last root has been
    // detached.
    std::erase_if(m_scenes, [&](const auto& scene) { return scene->m_unloading && scene->m_roots.empty(); });
    if (m_hasHoles)
    {
        std::erase(m_components, nullptr);
        m_hasHoles = false;
    }
    m_clock.phase = FramePhase::Idle;
}

void SceneManager::TearDown(SceneObject& object)
{
    // Children go before their parent's components, and nothing is freed until the whole subtree
    // has had its hooks.
    for (auto& child : object.m_children)
    {
        TearDown(*child);
    }
    for (auto& component : object.m_components)
    {
        if (!component->m_destroyed)
        {
            // Setting this first makes RefreshEnabledState compute false, so an enabled component
            // hears OnDisable before OnDestroy. The liveness flag is cleared only after OnDestroy,
            // so handles to the component still work inside that hook.
            component->m_destroyed = true;
            component->RefreshEnabledState();
            component->StopAllRoutines();
            Component& c = *component;
            // A component of a template that failed half-way never heard OnCreate, nor hears OnDestroy.
            if (c.m_created)
            {
                RunGuarded([&] { c.OnDestroy(); });
            }
            component->m_life->alive = false;
            Unregister(*component);
        }
    }
    object.m_life->alive = false;
}

void SceneManager::DestroyNow(SceneObject& object)
{
    object.m_destroying = true;
    TearDown(object);
    SceneObject* parent = object.m_parent;
    // Ownership comes from the parent, or from the scene for a top-level object, and is held here
    // so the object outlives the parent's notification.
    std::unique_ptr<SceneObject> owned =
        parent != nullptr ? parent->Detach(object) : object.GetScene().DetachRoot(object);
    // A parent that is itself being destroyed is not told about its children leaving.
    if (parent != nullptr && !parent->m_destroying)
    {
        parent->NotifyChildrenChanged();
    }
    owned.reset();
}

void SceneManager::DestroyComponentNow(Component& component)
{
    SceneObject& object = component.Object();
    if (!component.m_destroyed)
    {
        component.m_destroyed = true;
        component.RefreshEnabledState();
        component.StopAllRoutines();
        if (component.m_created)
        {
            RunGuarded([&] { component.OnDestroy(); });
        }
        component.m_life->alive = false;
        Unregister(component);
    }
    // Erasing the owner frees the component, so the reference must not be used after this.
    std::erase_if(object.m_components, [&](const auto& c) { return c.get() == &component; });
}

void SceneManager::NotifyPause(bool paused)
{
    // Goes through ForEachLive, so components that are inactive or not yet started do not hear it.
    ForEachLive([&](Component& c) { c.OnApplicationPause(paused); });
}

void SceneManager::NotifyFocus(bool focused)
{
    ForEachLive([&](Component& c) { c.OnApplicationFocus(focused); });
}

void SceneManager::NotifyLowMemory()
{
    ForEachLive([](Component& c) { c.OnLowMemory(); });
}

void SceneManager::NotifyQuit()
{
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

size_t SceneManager::ComponentCount() const
{
    // Null slots remain until the end of the frame, so the vector's size could be too high.
    return static_cast<size_t>(
        std::count_if(m_components.begin(), m_components.end(), [](const Component* c) { return c != nullptr; }));
}

} // namespace Engine
