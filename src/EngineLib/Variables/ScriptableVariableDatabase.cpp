#include "EngineLib/Variables/ScriptableVariableDatabase.h"

#include <mutex>

namespace EngineLib
{

namespace
{
std::mutex g_instanceLock;
std::shared_ptr<ScriptableVariableDatabase> g_instance;
} // namespace

std::shared_ptr<ScriptableVariableDatabase> ScriptableVariableDatabase::Instance()
{
    const std::scoped_lock guard(g_instanceLock);
    return g_instance;
}

void ScriptableVariableDatabase::LoadInstance(std::shared_ptr<ScriptableVariableDatabase> registry)
{
    if (registry != nullptr)
    {
        registry->Init();
    }
    const std::scoped_lock guard(g_instanceLock);
    g_instance = std::move(registry);
}

void ScriptableVariableDatabase::Init()
{
    if (!m_variablesByKey.empty())
    {
        return;
    }
    m_variablesByKey.reserve(32);
    for (const auto& variable : variables)
    {
        if (variable != nullptr)
        {
            m_variablesByKey[variable->Name()].push_back(variable);
        }
    }
}

const ScriptableVariableDatabase::Variables* ScriptableVariableDatabase::Find(std::string_view name) const
{
    const auto found = m_variablesByKey.find(std::string(name));
    return found != m_variablesByKey.end() ? &found->second : nullptr;
}

bool ScriptableVariableDatabase::TryGetVariableObject(std::string_view name,
                                                      std::shared_ptr<ScriptableVariableBase>& variable)
{
    return TryGetVariableObject<ScriptableVariableBase>(name, variable);
}

std::function<std::shared_ptr<Core::Object>(std::string_view)> ScriptableVariableDatabase::SharedLookup()
{
    return [](std::string_view name) -> std::shared_ptr<Core::Object>
    {
        std::shared_ptr<ScriptableVariableBase> variable;
        TryGetVariableObject(name, variable);
        return variable;
    };
}

} // namespace EngineLib
