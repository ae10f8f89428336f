#pragma once
/// The service that publishes the connection's and the catalog's values as
/// scriptable variables once every system has been injected: "playerId",
/// "serverAddress" and "gameDataVersion", and the social accounts' statuses as
/// "socialAccountStatuses". A name the registry has both as its
/// own kind and as an object variable feeds both.

#include <cstdint>
#include <memory>
#include <string>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "EngineLib/Variables/ScriptableVariableExtensions.h"
#include "SharedLib/Dungeons/DungeonManager.h"

namespace EngineLib
{

class IScriptableVariableManager
{
    QUARRIN_SYSTEM_NAME(IScriptableVariableManager, "EngineLib.IScriptableVariableManager")

public:
    virtual ~IScriptableVariableManager() = default;
};

class ScriptableVariableManager final : public IScriptableVariableManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ScriptableVariableManager, "EngineLib.ScriptableVariableManager")

    static inline const char* const PLAYER_ID = "playerId";
    static inline const char* const SERVER_ADDRESS = "serverAddress";
    static inline const char* const GAME_DATA_VERSION = "gameDataVersion";
    static inline const char* const SOCIAL_ACCOUNT_STATUSES = "socialAccountStatuses";

    /// Binds the registry's variable of the name and kind T, and its object variable of the name, to `observed`.
    template <typename T>
    static void BindScriptableVariable(const std::string& variableId, Core::ObservedVariable<T>& observed);

    /// The binding step; the post-injection step queues it for the main thread.
    void BindAll();

private:
    void OnPostInjection();
    void BindGameDataVersion();

    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    Core::IConnectionManager* m_connectionManager = nullptr;
    IAssetCatalogManager* m_assetCatalogManager = nullptr;
    /// Injected with the others, though no variable is bound to the dungeons yet.
    Core::IDungeonManager* m_dungeonManager = nullptr;
    Core::ISocialAccountManager* m_socialAccounts = nullptr;
    Core::Subscription m_gameDataVersion;
};

template <typename T>
void ScriptableVariableManager::BindScriptableVariable(const std::string& variableId,
                                                       Core::ObservedVariable<T>& observed)
{
    std::shared_ptr<ScriptableVariable<T>> typed;
    if (ScriptableVariableDatabase::TryGetVariableObject(variableId, typed))
    {
        ScriptableVariableExtensions::Bind(typed, observed);
    }
    std::shared_ptr<ObjectScriptableVariable> boxed;
    if (ScriptableVariableDatabase::TryGetVariableObject(variableId, boxed))
    {
        ScriptableVariableExtensions::Bind(boxed, observed);
    }
}

} // namespace EngineLib
