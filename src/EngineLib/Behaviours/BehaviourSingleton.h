#pragma once
/// The base of a scene component of which the program has exactly one.
///
/// The first instance to be created stays and runs BehaviourConstructor once;
/// every later one destroys its own scene object (with whatever else that
/// object carries) without running the hook. `Instance` never creates; it reads
/// as null once the instance's object has been destroyed, where a stale
/// reference would dangle.

#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Template.h"

namespace EngineLib
{

class BehaviourSingletonBase : public Engine::Component
{
public:
    /// Reported only; nothing reads it.
    virtual bool warnWhenGloballAccessedEnabled() const { return false; }
    virtual void BehaviourConstructor() = 0;
};

template <typename T>
class BehaviourSingleton : public BehaviourSingletonBase
{
public:
    static Engine::Handle<T> Instance() { return s_instance; }
    static bool Exists() { return static_cast<bool>(s_instance); }

    /// The living instance, or a new one: from `source` when given (which must
    /// make a T), else on a new object named after T, in the manager's active scene.
    static T& CreateInstance(Engine::SceneManager& manager, const Engine::Template* source = nullptr)
    {
        if (T* alive = s_instance.Get())
        {
            return *alive;
        }
        if (source != nullptr)
        {
            Engine::SceneObject& copy = source->Instantiate(manager.ActiveScene());
            T* made = copy.GetComponent<T>();
            if (made == nullptr)
            {
                manager.Destroy(copy);
                throw std::logic_error("a single-instance template must carry its component");
            }
            s_instance = made->template HandleAs<T>();
            copy.SetName(made->TypeName());
            return *made;
        }
        Engine::SceneObject& object = manager.ActiveScene().CreateObject("");
        T& made = object.AddComponent<T>();
        object.SetName(made.TypeName());
        s_instance = made.template HandleAs<T>();
        return made;
    }

    bool warnWhenGloballAccessedEnabled() const override { return m_warnWhenGloballyAccessed; }
    bool m_warnWhenGloballyAccessed = false;

protected:
    /// The creation step; a subclass that replaces it takes over removing duplicates.
    virtual void SingletonCreated()
    {
        if (!s_instance)
        {
            if (T* own = Object().template GetComponent<T>())
            {
                s_instance = own->template HandleAs<T>();
                BehaviourConstructor();
            }
        }
        if (s_instance.Get() != static_cast<Engine::Component*>(this))
        {
            Manager().Destroy(Object());
        }
    }

    void OnCreate() override { SingletonCreated(); }

private:
    static inline Engine::Handle<T> s_instance;
};

} // namespace EngineLib
