/*
 * Installs one shared registry and finds variables in it by name. While none is installed, a
 * look-up runs the loader, indexes what it returned and installs it under the lock; later ones
 * reuse it. Find takes no lock, so the index is built before a registry becomes reachable through
 * Instance.
 */
#include "EngineLib/Variables/ScriptableVariableDatabase.h"

#include <exception>
#include <mutex>

#include "CoreLib/Log/Debug.h"

namespace EngineLib
{

namespace
{
std::mutex g_instanceLock;
std::shared_ptr<ScriptableVariableDatabase> g_instance;
ScriptableVariableDatabase::ResourceLoader g_resourceLoader;
} // namespace

std::shared_ptr<ScriptableVariableDatabase> ScriptableVariableDatabase::Instance()
{
    ResourceLoader loader;
    {
        const std::scoped_lock guard(g_instanceLock);
        if (g_instance != nullptr || !g_resourceLoader)
        {
            return g_instance;
        }
        loader = g_resourceLoader;
    }
    // Read without the lock: building the variables may itself ask for the registry.
    std::shared_ptr<ScriptableVariableDatabase> loaded;
    try
    {
        loaded = loader(RESOURCE_PATH);
        if (loaded != nullptr)
        {
            loaded->Init();
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    const std::scoped_lock guard(g_instanceLock);
    // Two threads may both have loaded: the first to install wins, the other's copy is dropped and
    // both return the same registry.
    if (g_instance == nullptr)
    {
        g_instance = std::move(loaded);
    }
    return g_instance;
}

void ScriptableVariableDatabase::SetResourceLoader(ResourceLoader loader)
{
    const std::scoped_lock guard(g_instanceLock);
    g_resourceLoader = std::move(loader);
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
            // List order is kept within a name. With A then B of one name and kind,
            // TryGetVariableObject walks backwards and returns B, while TryGetDefaultVariable
            // stops at the first and reads A's default.
            m_variablesByKey[variable->Name()].push_back(variable);
        }
    }
}

const ScriptableVariableDatabase::Variables* ScriptableVariableDatabase::Find(std::string_view name) const
{
    const auto found = m_variablesByKey.find(std::string(name));
    // Points into the index, so a caller must hold the registry's shared pointer while it uses the
    // list.
    return found != m_variablesByKey.end() ? &found->second : nullptr;
}

bool ScriptableVariableDatabase::TryGetVariableObject(std::string_view name,
                                                      std::shared_ptr<ScriptableVariableBase>& variable)
{
    // The explicit type selects the template; a plain call would pick this overload again and
    // recurse without end.
    return TryGetVariableObject<ScriptableVariableBase>(name, variable);
}

std::function<std::shared_ptr<Core::Object>(std::string_view)> ScriptableVariableDatabase::SharedLookup()
{
    return [](std::string_view name) -> std::shared_ptr<Core::Object>
    {
        std::shared_ptr<ScriptableVariableBase> variable;
        // The result can be ignored, as a miss leaves `variable` null.
        TryGetVariableObject(name, variable);
        return variable;
    };
}

} // namespace EngineLib
