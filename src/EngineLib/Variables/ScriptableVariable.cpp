#include "EngineLib/Variables/ScriptableVariable.h"

namespace EngineLib
{

ScriptableVariableBase& ScriptableVariableBase::ListenerOwner()
{
    std::shared_ptr<ScriptableVariableBase> registered;
    if (ScriptableVariableDatabase::TryGetVariableObject(m_name, registered))
    {
        return *registered;
    }
    return *this;
}

void ScriptableVariableBase::InvokeChangeEvent()
{
    // Listeners are kept by the registry's variable of the name, so that is where a notice of any copy goes.
    ScriptableVariableBase& owner = ListenerOwner();
    owner.m_variableChangedEvent.Invoke();
    owner.m_targetedVariableChangedEvent.Invoke(&owner);
}

void ScriptableVariableBase::OnMainThread(std::function<void()> raise)
{
    if (Core::MainThreadContext::IsMainThread())
    {
        raise();
        return;
    }
    // Kept alive until the main thread has raised; a variable outside any owner is raised at once.
    std::weak_ptr<ScriptableVariableBase> weak = weak_from_this();
    std::shared_ptr<ScriptableVariableBase> keep = weak.lock();
    if (keep == nullptr)
    {
        raise();
        return;
    }
    Core::MainThreadContext::Post([keep, raise = std::move(raise)] { raise(); });
}

void ScriptableVariableBase::RegisterVariableChangeListener(const Core::ActionSet<>::Callback& listener)
{
    ListenerOwner().m_variableChangedEvent.Add(listener);
}

void ScriptableVariableBase::UnregisterVariableChangeListener(const Core::ActionSet<>::Callback& listener)
{
    ListenerOwner().m_variableChangedEvent.Remove(listener);
}

void ScriptableVariableBase::RegisterVariableChangeListener(
    const Core::ActionSet<ScriptableVariableBase*>::Callback& listener)
{
    ListenerOwner().m_targetedVariableChangedEvent.Add(listener);
}

void ScriptableVariableBase::UnregisterVariableChangeListener(
    const Core::ActionSet<ScriptableVariableBase*>::Callback& listener)
{
    ListenerOwner().m_targetedVariableChangedEvent.Remove(listener);
}

} // namespace EngineLib
