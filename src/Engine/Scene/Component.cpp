/*
 * Folds the enabled flag, the object's activity and the component's lifetime into one state, and
 * calls OnEnable or OnDisable when that state flips. SceneManager goes through the same
 * RefreshEnabledState when it destroys a component. Routines live in a runner made on first use.
 */
#include "Engine/Scene/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "CoreLib/Log/Debug.h"
#include "Engine/Frame/RoutineRunner.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(Component, "Engine.Component", void,
                         QUARRIN_FIELDS(Field<&Component::m_enabled>("enabled", 0)),
                         QUARRIN_OPERATIONS(Operation<&Component::SetEnabled>("SetEnabled")))

Component::Component() : m_life(std::make_shared<Liveness>()) {}

Component::~Component()
{
    // Cleared here too, so handles read as null even when a component is freed without the
    // manager's teardown.
    m_life->alive = false;
}

SceneManager& Component::Manager() const
{
    return m_object->GetScene().Manager();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabledState;
}

void Component::RefreshEnabledState()
{
    const bool state = m_created && !m_destroyed && m_enabled && m_object->ActiveInHierarchy();
    if (state == m_enabledState)
    {
        return;
    }
    // Stored before the hook runs, so a hook that calls SetEnabled is compared with the new state,
    // and a hook that throws is not repeated for the same change.
    m_enabledState = state;
    try
    {
        if (state)
        {
            OnEnable();
        }
        else
        {
            OnDisable();
        }
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // The component's own enabled flag is not tested, so a disabled one on an active object can
    // start routines. OnDestroy cannot, as m_destroyed is set by then.
    if (m_destroyed || !m_object->ActiveInHierarchy())
    {
        Core::Debug::LogErrorF("Routine could not be started on {} because its object {} is inactive", TypeName(),
                               m_object->Name());
        return {};
    }
    if (m_routines == nullptr)
    {
        m_routines = std::make_unique<RoutineRunner>(Manager().Clock());
    }
    return m_routines->Start(std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    if (m_routines != nullptr)
    {
        m_routines->Stop(handle);
    }
}

void Component::StopAllRoutines()
{
    if (m_routines != nullptr)
    {
        m_routines->StopAll();
    }
}

size_t Component::RoutineCount() const
{
    return m_routines != nullptr ? m_routines->Count() : 0;
}

std::string Component::TypeName() const
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : typeid(*this).name();
    // The short name: no namespace, no template arguments.
    if (const size_t angle = name.find('<'); angle != std::string::npos)
    {
        // Arguments go first, or the search for :: could land inside them: Engine::Box<Game::Item>
        // becomes Engine::Box, then Box.
        name.erase(angle);
    }
    if (const size_t colon = name.rfind("::"); colon != std::string::npos)
    {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace Engine
