/*
 * Turns a held context into its blackboard for readers, and publishes handles through variables.
 * The two publishing components write at their start and write an empty handle at their
 * destruction. Both writes go through SetValue, so they raise the change events and reach the
 * variable the registry keeps under that name and type, if it has one.
 */
#include "EngineLib/Variables/ContextVariables.h"

namespace EngineLib
{

Core::Task<Core::Value> ModelContextVariable::GetVariableValue()
{
    // Context() reads through the registry's variable of this name, while the flag tested below is
    // this instance's own. The look-up happens during the call; FromValue only wraps its result in
    // a task.
    ModelContext* context = Context();
    if (!m_modelContextFriendly || context == nullptr)
    {
        return ScriptableVariable::GetVariableValue();
    }
    // The context's own blackboard, not a copy: a reader sees what the context holds when it reads.
    return FromValue(Core::Value(context->Blackboard()));
}

void SetScriptableComponent::OnStart()
{
    if (m_scriptableVariable)
    {
        m_scriptableVariable->SetValue(m_component);
    }
}

void SetScriptableComponent::OnDestroy()
{
    if (m_scriptableVariable)
    {
        // Clears without comparing, so a value another writer stored since the start goes too.
        m_scriptableVariable->SetValue({});
    }
}

void SetScriptableSceneObject::OnStart()
{
    if (m_scriptableVariable)
    {
        m_scriptableVariable->SetValue(Object().GetHandle());
    }
}

void SetScriptableSceneObject::OnDestroy()
{
    if (m_scriptableVariable)
    {
        m_scriptableVariable->SetValue({});
    }
}

QUARRIN_DEFINE_COMPONENT(SetScriptableComponent, "EngineLib.SetScriptableComponent", Engine::Component,
                         QUARRIN_FIELDS(Field<&SetScriptableComponent::m_component>("m_component", 0),
                                        Field<&SetScriptableComponent::m_scriptableVariable>("m_scriptableVariable",
                                                                                             0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(SetScriptableSceneObject, "EngineLib.SetScriptableSceneObject", Engine::Component,
                         QUARRIN_FIELDS(Field<&SetScriptableSceneObject::m_scriptableVariable>("m_scriptableVariable",
                                                                                               0)),
                         QUARRIN_OPERATIONS())

} // namespace EngineLib
