#pragma once
/// Keeps a variable equal to a service's observed value: written now, then
/// again on the main thread after every write of the observed value, in the
/// order written. A binding lasts as long as both; nothing removes it.

#include <memory>

#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace EngineLib::ScriptableVariableExtensions
{

/// `variable` is a ScriptableVariable<T>, or an ObjectScriptableVariable that takes the value boxed.
template <typename Variable, typename T>
void Bind(const std::shared_ptr<Variable>& variable, Core::ObservedVariable<T>& observed)
{
    auto store = [weak = std::weak_ptr<Variable>(variable)](const T& value)
    {
        if (auto target = weak.lock())
        {
            if constexpr (std::is_same_v<Variable, ObjectScriptableVariable>)
            {
                target->SetValue(ToValue(value));
            }
            else
            {
                target->SetValue(value);
            }
        }
    };
    store(observed.Value());
    observed.Register(typename Core::ObservedVariable<T>::Callback(
        variable.get(), reinterpret_cast<std::uintptr_t>(&observed),
        [store](const T& value)
        {
            if (Core::MainThreadContext::IsMainThread())
            {
                store(value);
                return;
            }
            Core::MainThreadContext::Post([store, value] { store(value); });
        }));
}

/// Null-safe forms: each does nothing for an absent variable.
inline void ForceNotify(const std::shared_ptr<ScriptableVariableBase>& variable)
{
    if (variable != nullptr)
    {
        variable->InvokeChangeEvent();
    }
}

template <typename T, typename V>
void SafeSetValue(const std::shared_ptr<ScriptableVariable<T>>& variable, V&& value)
{
    if (variable != nullptr)
    {
        variable->SetValue(T(std::forward<V>(value)));
    }
}

template <typename T>
void SafeRegisterVariableChangeListener(const std::shared_ptr<ScriptableVariable<T>>& variable,
                                        const typename ScriptableVariable<T>::Listener& listener)
{
    if (variable != nullptr)
    {
        variable->RegisterVariableChangeListener(listener);
    }
}

template <typename T>
void SafeUnregisterVariableChangeListener(const std::shared_ptr<ScriptableVariable<T>>& variable,
                                          const typename ScriptableVariable<T>::Listener& listener)
{
    if (variable != nullptr)
    {
        variable->UnregisterVariableChangeListener(listener);
    }
}

} // namespace EngineLib::ScriptableVariableExtensions
