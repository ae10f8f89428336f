/*
 * Gives view tests a small engine to run in. The constructor prepares the thread and the component
 * types, Make turns XML into live objects, and Frame advances them by one step. Tests write into
 * context between frames and find the widgets through Find. Make has to come first, as root and
 * context are null until then.
 */
#pragma once
/// A scene with the widget, model and view types registered, templates read
/// from XML and a frame step, for tests of views.

#include <string>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/WidgetTypes.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelTypes.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/ModelBindingTypes.h"

namespace Testing
{

class ViewScreen
{
public:
    ViewScreen()
    {
        Core::MainThreadContext::BindCurrentThread();
        EngineLib::PostLoad::MarkLoaded();
        registry.Add(Engine::WidgetTypes());
        registry.Add(Engine::RenderComponentTypes());
        registry.Add(EngineLib::ModelComponentTypes());
        registry.Add(ModelBinding::ModelBindingComponentTypes());
        library.SetSharedVariables(EngineLib::ScriptableVariableDatabase::SharedLookup());
        manager.Services().Provide(registry);
    }

    /// Makes the template; its root holds the context.
    Engine::SceneObject& Make(const std::string& xml)
    {
        // The counter gives each source a name of its own, so a second Make on one screen does not
        // reuse the first template. root and context then point to the newest one.
        library.AddSource("screens/test" + std::to_string(++m_count), xml);
        root = &library.Get("screens/test" + std::to_string(m_count))->Instantiate(manager.ActiveScene());
        context = root->GetComponent<EngineLib::ModelContext>();
        return *root;
    }

    template <typename T>
    T* Find(const std::string& child) const
    {
        // Gives null both when the child is missing and when it lacks the component.
        Engine::SceneObject* object = root->FindChild(child);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    void Frame(float seconds = 0.0F)
    {
        // Pending main-thread work runs before the scene's phases, so a task resolved between two
        // frames can reach the views at the start of the next.
        Core::MainThreadContext::RunPending();
        Engine::FrameClock& clock = manager.Clock();
        // The frame count rises even with the default of zero seconds, where the clock's times
        // stand still.
        ++clock.frameCount;
        clock.deltaTime = seconds;
        clock.unscaledDeltaTime = seconds;
        clock.time += seconds;
        clock.realTime += seconds;
        manager.RunStart();
        manager.RunUpdate();
        manager.RunRoutines();
        manager.RunLateUpdate();
        manager.RunEndOfFrame();
    }

    Engine::SceneManager manager;
    Engine::ComponentRegistry registry;
    // Built from registry, so it must be declared after it; members are constructed in the order
    // of declaration.
    Engine::TemplateLibrary library{registry};
    Engine::SceneObject* root = nullptr;
    EngineLib::ModelContext* context = nullptr;

private:
    int m_count = 0;
};

} // namespace Testing
