#pragma once
/// Named shared values: a service publishes a value under a name, screens and
/// components read it, listen to it or copy it into model contexts.
///
/// Every instance forwards its value and its typed listeners to the registry's
/// variable of the same name and value type, so copies of one variable act as
/// one value; an instance the registry does not know works on its own. A name
/// may be used by variables of different kinds; each kind is its own value.
///
/// Any thread may write a variable (the value is under the world lock); the
/// change listeners always run on the main thread: at once for a write made
/// there, else in the main thread's next pump, once per write and in order.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "EngineLib/Variables/ScriptableVariableMetaData.h"

namespace EngineLib
{

class ScriptableVariableBase : public Core::Object, public std::enable_shared_from_this<ScriptableVariableBase>
{
public:
    static constexpr int RECOMMENDED_MAX_LISTENERS = 512;

    /// Who set a value, for whom, and anything else the setter wants known; a setter may pass it with a value.
    using MetaData = ScriptableVariableMetaData;

    explicit ScriptableVariableBase(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    /// Puts the value back to its default; nothing to put back for a variable without a value.
    virtual void Reset() {}

    /// The untyped listeners, then the targeted ones with the variable that keeps them (the registry's of the
    /// name, else this one).
    virtual void InvokeChangeEvent();

    /// Listeners are kept by the registry's variable of this name (of any kind), else by this one.
    void RegisterVariableChangeListener(const Core::ActionSet<>::Callback& listener);
    void UnregisterVariableChangeListener(const Core::ActionSet<>::Callback& listener);
    void RegisterVariableChangeListener(const Core::ActionSet<ScriptableVariableBase*>::Callback& listener);
    void UnregisterVariableChangeListener(const Core::ActionSet<ScriptableVariableBase*>::Callback& listener);

    /// The value for a model context: the value itself, or display data made from it.
    virtual Core::Task<Core::Value> GetVariableValue() = 0;
    /// The variable's values by name, for saving; none in the base.
    virtual std::shared_ptr<Core::ValueMap> GetSerializedValue() { return std::make_shared<Core::ValueMap>(); }

protected:
    /// Runs `raise` on the main thread: at once there, else posted with this variable kept alive.
    void OnMainThread(std::function<void()> raise);

    Core::ActionSet<> m_variableChangedEvent{RECOMMENDED_MAX_LISTENERS};
    Core::ActionSet<ScriptableVariableBase*> m_targetedVariableChangedEvent{RECOMMENDED_MAX_LISTENERS};

private:
    ScriptableVariableBase& ListenerOwner();

    std::string m_name;
};

template <typename T>
struct IsSharedPointer : std::false_type
{
};
template <typename U>
struct IsSharedPointer<std::shared_ptr<U>> : std::true_type
{
};

template <typename T>
struct IsConstObjectPointer : std::false_type
{
};
template <typename U>
    requires std::is_base_of_v<Core::Object, U>
struct IsConstObjectPointer<std::shared_ptr<const U>> : std::true_type
{
};

/// T in a Value: scalars and texts as themselves, objects shared. References into the scene (components and
/// scene objects) have no place in a context's values and give none; their variables say what they hand on.
template <typename T>
Core::Value ToValue(const T& value)
{
    if constexpr (std::is_same_v<T, Core::Value>)
    {
        return value;
    }
    else if constexpr (IsConstObjectPointer<T>::value)
    {
        if (value == nullptr)
        {
            return {};
        }
        // Definitions are shared read-only; a context only reads them.
        return Core::Value(std::const_pointer_cast<std::remove_const_t<typename T::element_type>>(value));
    }
    else if constexpr (std::is_constructible_v<Core::Value, const T&>)
    {
        if constexpr (IsSharedPointer<T>::value)
        {
            // No object reads as no value, not as an object that is missing.
            if (value == nullptr)
            {
                return {};
            }
        }
        return Core::Value(value);
    }
    else
    {
        return {};
    }
}

template <typename T>
class ScriptableVariable : public ScriptableVariableBase
{
public:
    using Listener = typename Core::ActionSet<T>::Callback;

    explicit ScriptableVariable(std::string name, T value = T{}, T defaultValue = T{})
        : ScriptableVariableBase(std::move(name)), m_value(std::move(value)), m_default(std::move(defaultValue))
    {
    }

    /// The registry variable's value, else this one's.
    virtual T value() const
    {
        const Core::WorldLock::Guard world;
        return Target().m_value;
    }

    /// Stores into the registry variable and raises its events, also when the value is unchanged.
    virtual void SetValue(T value)
    {
        ScriptableVariable* target = nullptr;
        {
            const Core::WorldLock::Guard world;
            target = &Target();
            target->m_value = std::move(value);
        }
        target->InvokeChangeEvent();
    }

    void InvokeChangeEvent() override
    {
        OnMainThread(
            [this]
            {
                ScriptableVariableBase::InvokeChangeEvent();
                Target().m_variableValueChangedEvent.Invoke(value());
            });
    }

    virtual void RegisterVariableChangeListener(const Listener& listener)
    {
        Target().m_variableValueChangedEvent.Add(listener);
    }
    virtual void UnregisterVariableChangeListener(const Listener& listener)
    {
        Target().m_variableValueChangedEvent.Remove(listener);
    }
    using ScriptableVariableBase::RegisterVariableChangeListener;
    using ScriptableVariableBase::UnregisterVariableChangeListener;

    /// The registry variable takes this variable's default, and its events are raised.
    void Reset() override
    {
        ScriptableVariableBase::Reset();
        SetValue(m_default);
    }
    void SetDefaultValue(T value) { m_default = std::move(value); }
    const T& GetDefaultValue() const { return m_default; }

    operator T() const { return value(); }

    /// Already complete; a value that cannot be read fails the task rather than the call.
    Core::Task<Core::Value> GetVariableValue() override { co_return ToValue(value()); }

protected:
    static Core::Task<Core::Value> FromValue(Core::Value value) { co_return value; }

private:
    ScriptableVariable& Target() const;

    T m_value;
    T m_default;
    Core::ActionSet<T> m_variableValueChangedEvent{RECOMMENDED_MAX_LISTENERS};
};

using BoolScriptableVariable = ScriptableVariable<bool>;
using IntScriptableVariable = ScriptableVariable<std::int32_t>;
using LongScriptableVariable = ScriptableVariable<std::int64_t>;
using FloatScriptableVariable = ScriptableVariable<float>;
using StringScriptableVariable = ScriptableVariable<std::string>;
using ObjectScriptableVariable = ScriptableVariable<Core::Value>;
/// A variable whose value is a list of T.
template <typename T>
using ScriptableVariableList = ScriptableVariable<std::vector<T>>;

} // namespace EngineLib

#include "EngineLib/Variables/ScriptableVariableDatabase.h"

namespace EngineLib
{

template <typename T>
ScriptableVariable<T>& ScriptableVariable<T>::Target() const
{
    auto* self = const_cast<ScriptableVariable*>(this);
    std::shared_ptr<ScriptableVariable> registered;
    if (ScriptableVariableDatabase::TryGetVariableObject<ScriptableVariable>(Name(), registered))
    {
        // The registry holds it, so the reference stays good after `registered` goes.
        return *registered;
    }
    return *self;
}

} // namespace EngineLib
