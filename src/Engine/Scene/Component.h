#pragma once
/// The base of everything that lives on a scene object: behaviour, drawing,
/// sound, widgets.
///
/// Hooks run on the main thread in the frame order of the scene manager:
/// OnCreate once when added; OnEnable and OnDisable at once whenever the
/// component becomes active and enabled or stops being so; OnStart once before
/// its first update; OnUpdate, OnLateUpdate and OnFixedUpdate each frame while
/// active and enabled; OnDestroy once, at the end of the frame in which it was
/// destroyed. Routines started on a component belong to it: deactivating or
/// destroying it stops them.
///
/// A component has a field table: a type that templates may build declares its
/// field table and its operations once (see Engine/Templates/ComponentType.h),
/// and `Type()` is the table of its most derived registered class.

#include <memory>
#include <string>

#include "CoreLib/Fields/Record.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"

namespace Engine
{

class SceneObject;
class SceneManager;
class RoutineRunner;

class Component : public Core::FieldOwner
{
    QUARRIN_COMPONENT(Component)

public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    Component(Component&&) = delete;
    Component& operator=(Component&&) = delete;

    SceneObject& Object() const { return *m_object; }
    SceneManager& Manager() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return m_destroying; }

    Handle<Component> GetHandle() { return Handle<Component>(m_life, this); }
    template <typename T>
    Handle<T> HandleAs()
    {
        return Handle<T>(m_life, dynamic_cast<T*>(this));
    }

    /// Starts a routine owned by this component. On an inactive object nothing
    /// starts: the error is logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    size_t RoutineCount() const;

    /// The component's type name for logs and object names.
    virtual std::string TypeName() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnLowMemory() {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class SceneManager;

    void RefreshEnabledState();

    SceneObject* m_object = nullptr;
    std::shared_ptr<Liveness> m_life;
    std::unique_ptr<RoutineRunner> m_routines;
    bool m_enabled = true;
    bool m_enabledState = false;
    bool m_started = false;
    bool m_destroying = false;
    bool m_destroyed = false;
    bool m_created = false;
};

} // namespace Engine
