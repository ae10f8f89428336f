/*
 * Links one observed session value to the variables registered under an id: a typed variable is
 * bound directly and, unless T is Core::Value itself, an untyped one is fed through ToBoundValue.
 * The untyped path stores the present value first and then registers a callback, so later changes
 * take the same route. ToBoundValue picks its conversion at compile time from T, and a type
 * without a display form becomes an empty value.
 */
#pragma once
/// How the session data's observed values reach the scriptable variables: a
/// variable of the value's own type takes it as it is; an untyped variable
/// takes it as a display value (objects by reference, lists as lists of their
/// items).

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CoreLib/Values/Value.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "EngineLib/Variables/ScriptableVariableExtensions.h"

namespace ModelBinding
{

namespace Detail
{
// Declared ahead so that the list overload can call it for its items, plain types such as
// std::string included.
template <typename T>
Core::Value ToBoundValue(const T& value);

template <typename T>
Core::Value ToBoundValue(const std::shared_ptr<std::vector<T>>& list)
{
    // No list gives an empty value, while a list without items gives an empty list.
    if (list == nullptr)
    {
        return {};
    }
    auto items = std::make_shared<Core::ValueList>();
    items->reserve(list->size());
    for (const T& item : *list)
    {
        items->push_back(ToBoundValue(item));
    }
    return Core::Value(std::move(items));
}

template <typename T>
Core::Value ToBoundValue(const T& value)
{
    if constexpr (requires { typename T::element_type; })
    {
        using Element = std::remove_const_t<typename T::element_type>;
        if constexpr (std::is_base_of_v<Core::Object, Element>)
        {
            // Shares the object instead of copying it; const is cast away so that pointers to
            // const objects fit too.
            return Core::Value(std::const_pointer_cast<Element>(value));
        }
        else
        {
            // Maps and other plain shared values have no display form.
            return {};
        }
    }
    else if constexpr (std::is_base_of_v<Core::Object, T>)
    {
        return Core::Value(std::make_shared<T>(value));
    }
    else if constexpr (std::is_constructible_v<Core::Value, T>)
    {
        return Core::Value(value);
    }
    else
    {
        return {};
    }
}
} // namespace Detail

template <typename T>
void SessionData::BindScriptableVariable(std::string_view variableId, Core::ObservedVariable<T>& observed)
{
    std::shared_ptr<EngineLib::ScriptableVariable<T>> typed;
    if (EngineLib::ScriptableVariableDatabase::TryGetVariableObject(variableId, typed))
    {
        EngineLib::ScriptableVariableExtensions::Bind(typed, observed);
    }
    if constexpr (!std::is_same_v<T, Core::Value>)
    {
        std::shared_ptr<EngineLib::ObjectScriptableVariable> untyped;
        if (!EngineLib::ScriptableVariableDatabase::TryGetVariableObject(variableId, untyped))
        {
            return;
        }
        // Holds the variable weakly, so the callback does not keep it alive; once it is gone, a
        // change is dropped.
        auto store = [weak = std::weak_ptr<EngineLib::ObjectScriptableVariable>(untyped)](const T& value)
        {
            if (auto target = weak.lock())
            {
                target->SetValue(Detail::ToBoundValue(value));
            }
        };
        store(observed.Value());
        observed.Register(typename Core::ObservedVariable<T>::Callback(
            untyped.get(), reinterpret_cast<std::uintptr_t>(&observed),
            [store](const T& value)
            {
                if (Core::MainThreadContext::IsMainThread())
                {
                    store(value);
                    return;
                }
                // Captures a copy of the value, as the reference may be gone by the time the
                // posted call runs.
                Core::MainThreadContext::Post([store, value] { store(value); });
            }));
    }
}

} // namespace ModelBinding
