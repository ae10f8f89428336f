#pragma once
/// The registry of scriptable variables: every variable the game knows, by
/// name. Several variables may share a name; the typed look-ups pick by kind,
/// the setters set all of that kind. Read on first use from the resource
/// named `RESOURCE_PATH` and indexed once; without one every look-up finds
/// nothing and variables work alone.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Values/Object.h"
#include "EngineLib/Variables/ScriptableVariableMetaData.h"

namespace EngineLib
{

class ScriptableVariableBase;

class ScriptableVariableDatabase
{
public:
    using Variables = std::vector<std::shared_ptr<ScriptableVariableBase>>;

    /// Reads a registry resource by name; null when there is none. It may throw.
    using ResourceLoader = std::function<std::shared_ptr<ScriptableVariableDatabase>(std::string_view)>;

    static constexpr std::string_view RESOURCE_PATH = "ScriptableVariableDatabase";

    explicit ScriptableVariableDatabase(Variables variables = {}) : variables(std::move(variables)) {}

    Variables variables;

    /// The shared registry. While there is none it is read from the resource `RESOURCE_PATH` and indexed; a
    /// failure is logged and leaves it null, to be tried again at the next use.
    static std::shared_ptr<ScriptableVariableDatabase> Instance();
    /// How `Instance` reads resources; null (the default) reads none.
    static void SetResourceLoader(ResourceLoader loader);
    /// Makes `registry` the shared one (null: none) and indexes it.
    static void LoadInstance(std::shared_ptr<ScriptableVariableDatabase> registry);
    /// Indexes `variables` by name; once, so a registry whose index holds a name is never indexed again.
    void Init();
    /// The variables as installed, in their order.
    const Variables& GetVariables() const { return variables; }
    /// Gathering the variables is the content build's work; at run time the list is already whole.
    void CollectAllScriptableVariables() {}

    /// The last variable of the name, of any kind.
    static bool TryGetVariableObject(std::string_view name, std::shared_ptr<ScriptableVariableBase>& variable);
    /// The last variable of the name that is a V.
    template <typename V>
    static bool TryGetVariableObject(std::string_view name, std::shared_ptr<V>& variable);
    /// The value of the first variable of the name that is a ScriptableVariable<T>.
    template <typename T>
    static bool TryGetVariable(std::string_view name, T& value);
    /// The same as `TryGetVariableObject<V>`.
    template <typename V>
    static bool TryGetVariables(std::string_view name, std::shared_ptr<V>& variable)
    {
        return TryGetVariableObject<V>(name, variable);
    }
    /// The default of the first variable of the name that is a ScriptableVariable<T>.
    template <typename T>
    static bool TryGetDefaultVariable(std::string_view name, T& value);
    /// Writes every variable of the name that is a ScriptableVariable<T>; true when one was written. The meta
    /// data says who set it; the variables keep only the value.
    template <typename T>
    static bool TrySetVariable(std::string_view name, const T& value,
                               const ScriptableVariableMetaData* metaData = nullptr);
    /// Sets the default of every variable of the name that is a ScriptableVariable<T>; no events.
    template <typename T>
    static bool TrySetDefaultVariable(std::string_view name, const T& value);

    /// For templates: shared variables by name.
    static std::function<std::shared_ptr<Core::Object>(std::string_view)> SharedLookup();

private:
    const Variables* Find(std::string_view name) const;
    /// Calls `visit` with the name's variables that are ScriptableVariable<T>, in list order (only the first
    /// unless `all`); false when there is none.
    template <typename T, typename Visit>
    static bool VisitTyped(std::string_view name, bool all, const Visit& visit);

    tsl::ordered_map<std::string, Variables> m_variablesByKey;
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

template <typename T, typename Visit>
bool ScriptableVariableDatabase::VisitTyped(std::string_view name, bool all, const Visit& visit)
{
    const auto registry = Instance();
    const Variables* list = registry != nullptr ? registry->Find(name) : nullptr;
    if (list == nullptr)
    {
        return false;
    }
    bool found = false;
    for (const auto& variable : *list)
    {
        if (auto* typed = dynamic_cast<ScriptableVariable<T>*>(variable.get()))
        {
            visit(*typed);
            found = true;
            if (!all)
            {
                break;
            }
        }
    }
    return found;
}

template <typename T>
bool ScriptableVariableDatabase::TryGetVariable(std::string_view name, T& value)
{
    value = T{};
    return VisitTyped<T>(name, false, [&value](ScriptableVariable<T>& variable) { value = variable.value(); });
}

template <typename T>
bool ScriptableVariableDatabase::TryGetDefaultVariable(std::string_view name, T& value)
{
    value = T{};
    return VisitTyped<T>(name, false,
                         [&value](ScriptableVariable<T>& variable) { value = variable.GetDefaultValue(); });
}

template <typename T>
bool ScriptableVariableDatabase::TrySetVariable(std::string_view name, const T& value,
                                                const ScriptableVariableMetaData* /*metaData*/)
{
    return VisitTyped<T>(name, true, [&value](ScriptableVariable<T>& variable) { variable.SetValue(value); });
}

template <typename T>
bool ScriptableVariableDatabase::TrySetDefaultVariable(std::string_view name, const T& value)
{
    return VisitTyped<T>(name, true, [&value](ScriptableVariable<T>& variable) { variable.SetDefaultValue(value); });
}

} // namespace EngineLib
