/*
 * Connects values of the connection, the social accounts and the asset catalog to the registry's
 * shared variables. Control runs from injection to a task queued for the main thread, which binds
 * each source that is present. The data version goes another way: it is read as a plain number,
 * stored once, and stored again on each notice from the catalog.
 */
#include "EngineLib/Variables/ScriptableVariableManager.h"

#include "CoreLib/Tasks/MainThreadContext.h"

namespace EngineLib
{

void ScriptableVariableManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&ScriptableVariableManager::m_behaviourUtility);
    description.Inject(&ScriptableVariableManager::m_connectionManager);
    description.InjectOptional(&ScriptableVariableManager::m_assetCatalogManager);
    description.InjectOptional(&ScriptableVariableManager::m_dungeonManager);
    description.InjectOptional(&ScriptableVariableManager::m_socialAccounts);
    description.PostInjection(&ScriptableVariableManager::OnPostInjection);
}

void ScriptableVariableManager::OnPostInjection()
{
    m_behaviourUtility->RunOnMainThread([this] { BindAll(); }, 0);
}

void ScriptableVariableManager::BindAll()
{
    if (m_connectionManager != nullptr)
    {
        BindScriptableVariable(PLAYER_ID, m_connectionManager->storageData().userId);
        BindScriptableVariable(SERVER_ADDRESS, m_connectionManager->sessionData().serverAddress);
    }
    BindGameDataVersion();
    if (m_socialAccounts != nullptr)
    {
        BindScriptableVariable(SOCIAL_ACCOUNT_STATUSES, m_socialAccounts->SessionData().socialAccountStatuses);
    }
}

void ScriptableVariableManager::BindGameDataVersion()
{
    if (m_assetCatalogManager == nullptr)
    {
        return;
    }
    // Both pointers stay null when the registry has no such variable. One of the two is enough to
    // go on.
    std::shared_ptr<IntScriptableVariable> typed;
    ScriptableVariableDatabase::TryGetVariableObject(GAME_DATA_VERSION, typed);
    std::shared_ptr<ObjectScriptableVariable> boxed;
    ScriptableVariableDatabase::TryGetVariableObject(GAME_DATA_VERSION, boxed);
    if (typed == nullptr && boxed == nullptr)
    {
        return;
    }
    // The weak pointers let the subscription outlive the variables without keeping them alive; a
    // variable that is gone is passed over.
    auto store = [weakTyped = std::weak_ptr(typed), weakBoxed = std::weak_ptr(boxed)](int version)
    {
        if (auto variable = weakTyped.lock())
        {
            variable->SetValue(version);
        }
        if (auto variable = weakBoxed.lock())
        {
            variable->SetValue(Core::Value(static_cast<std::int32_t>(version)));
        }
    };
    // Stored at once, so the variables need not wait for the first change.
    store(m_assetCatalogManager->GameDataVersion());
    // The catalog tells of a new version on whatever thread learnt it; variables change on the main thread.
    m_gameDataVersion = m_assetCatalogManager->SubscribeGameDataVersion(
        [store](int version)
        {
            if (Core::MainThreadContext::IsMainThread())
            {
                store(version);
                return;
            }
            // The task carries its own copy of `store` and uses nothing of this manager.
            Core::MainThreadContext::Post([store, version] { store(version); });
        });
}

} // namespace EngineLib
