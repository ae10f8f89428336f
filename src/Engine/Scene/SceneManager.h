#pragma once
/// The scenes of the running program and the frame order of their components.
///
/// The frame loop calls the phases in this order: Start, FixedUpdate (zero or
/// more), Update, Routines, LateUpdate, then, after drawing, EndOfFrame, which
/// also carries out the destructions asked during the frame. Frame systems
/// (tweens, animators) join the order through AddFrameSystem. Everything here
/// runs on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Frame/FrameClock.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/ServiceSet.h"

namespace Engine
{

/// Work the frame loop runs at one point of every frame, beside the components.
class IFrameSystem
{
public:
    virtual ~IFrameSystem() = default;
    virtual void Step(FramePhase phase) = 0;
};

class SceneManager
{
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    FrameClock& Clock() { return m_clock; }
    ServiceSet& Services() { return m_services; }
    const FrameClock& Clock() const { return m_clock; }

    /// Loads a new, empty scene; without `additive` every other scene but the
    /// persistent one is unloaded at the end of the frame.
    Scene& CreateScene(std::string name, bool additive = true);
    void UnloadScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;
    /// The first loaded scene other than the persistent one, or the persistent one.
    Scene& ActiveScene();
    /// The scene whose objects survive every unload.
    Scene& PersistentScene() { return *m_persistent; }
    /// Moves a top-level object into the persistent scene.
    void KeepAcrossScenes(SceneObject& object);
    size_t SceneCount() const { return m_scenes.size(); }
    /// The loaded scenes in load order, the persistent one first.
    Scene& SceneAt(size_t index) const { return *m_scenes.at(index); }

    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    /// Active objects with the tag, in scene order.
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindComponent() const
    {
        for (Component* component : m_components)
        {
            if (component != nullptr && !component->m_destroying && component->IsActiveAndEnabled())
            {
                if (T* match = dynamic_cast<T*>(component))
                {
                    return match;
                }
            }
        }
        return nullptr;
    }

    void AddFrameSystem(IFrameSystem& system);
    void RemoveFrameSystem(IFrameSystem& system);

    void RunStart();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunEndOfFrame();
    /// Frame systems that work between the update and late-update steps.
    void RunSystems(FramePhase phase);

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyLowMemory();
    void NotifyQuit();

    size_t ComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void TearDown(SceneObject& object);
    template <typename Hook>
    void ForEachLive(Hook hook);

    FrameClock m_clock;
    ServiceSet m_services;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_persistent = nullptr;
    std::vector<Component*> m_components;
    std::vector<Handle<SceneObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    std::vector<IFrameSystem*> m_systems;
    bool m_hasHoles = false;
};

} // namespace Engine
