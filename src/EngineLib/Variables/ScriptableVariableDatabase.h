#pragma once
/// The registry of scriptable variables: every variable the game knows, by
/// name. Several variables may share a name; the typed look-ups pick by kind,
/// the setters set all of that kind. Installed once by the loader and indexed
/// once; without one every look-up finds nothing and variables work alone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Values/Object.h"

namespace EngineLib
{

class ScriptableVariableBase;

class ScriptableVariableDatabase
{
public:
    using Variables = std::vector<std::shared_ptr<ScriptableVariableBase>>;

    explicit ScriptableVariableDatabase(Variables variables = {}) : variables(std::move(variables)) {}

    Variables variables;

    /// The shared registry, or null when none is installed.
    static std::shared_ptr<ScriptableVariableDatabase> Instance();
    /// Makes `registry` the shared one (null: none) and indexes it.
    static void LoadInstance(std::shared_ptr<ScriptableVariableDatabase> registry);
    /// Indexes `variables` by name; once.
    void Init();

    /// The last variable of the name, of any kind.
    static bool TryGetVariableObject(std::string_view name, std::shared_ptr<ScriptableVariableBase>& variable);
    /// The last variable of the name that is a V.
    template <typename V>
    static bool TryGetVariableObject(std::string_view name, std::shared_ptr<V>& variable);
    /// The value of the first variable of the name that is a ScriptableVariable<T>.
    template <typename T>
    static bool TryGetVariable(std::string_view name, T& value);
    /// Writes every variable of the name that is a ScriptableVariable<T>; true when one was written.
    template <typename T>
    static bool TrySetVariable(std::string_view name, const T& value);

    /// For templates: shared variables by name.
    static std::function<std::shared_ptr<Core::Object>(std::string_view)> SharedLookup();

private:
    const Variables* Find(std::string_view name) const;

    tsl::ordered_map<std::string, Variables> m_variablesByKey;
    bool m_indexed = false;
};

} // namespace EngineLib

#include "EngineLib/Variables/ScriptableVariable.h"

namespace EngineLib
{

template <typename V>
bool ScriptableVariableDatabase::TryGetVariableObject(std::string_view name, std::shared_ptr<V>& variable)
{
    variable = nullptr;
    const auto registry = Instance();
    const Variables* list = registry != nullptr ? registry->Find(name) : nullptr;
    if (list == nullptr)
    {
        return false;
    }
    for (auto it = list->rbegin(); it != list->rend(); ++it)
    {
        if (auto typed = std::dynamic_pointer_cast<V>(*it))
        {
            variable = std::move(typed);
            return true;
        }
    }
    return false;
}

template <typename T>
bool ScriptableVariableDatabase::TryGetVariable(std::string_view name, T& value)
{
    value = T{};
    const auto registry = Instance();
    const Variables* list = registry != nullptr ? registry->Find(name) : nullptr;
    if (list == nullptr)
    {
        return false;
    }
    for (const auto& variable : *list)
    {
        if (auto* typed = dynamic_cast<ScriptableVariable<T>*>(variable.get()))
        {
            value = typed->value();
            return true;
        }
    }
    return false;
}

template <typename T>
bool ScriptableVariableDatabase::TrySetVariable(std::string_view name, const T& value)
{
    const auto registry = Instance();
    const Variables* list = registry != nullptr ? registry->Find(name) : nullptr;
    if (list == nullptr)
    {
        return false;
    }
    bool written = false;
    for (const auto& variable : *list)
    {
        if (auto* typed = dynamic_cast<ScriptableVariable<T>*>(variable.get()))
        {
            typed->SetValue(value);
            written = true;
        }
    }
    return written;
}

} // namespace EngineLib
