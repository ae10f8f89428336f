#pragma once
/// The inventory over a row store: the rules of grants, payments and ids
/// (IInventoryManager), the loading of a player's rows, the first-run grant,
/// the caches of live entities and buildings, and recovery from an
/// inconsistency. The client registers a subclass that also talks to the
/// server; the server runs this class itself.
///
/// Three guards keep data from turning into endless work: an item policy
/// whose value limit is 0 or less refuses the grant, an entity that comes
/// with itself among its acquired equipment is refused, and a new player
/// whose first rows cannot be written is granted once and then left
/// unloaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/IInventoryReconciler.h"
#include "SharedLib/Inventory/InternalInventorySessionData.h"

namespace Quarrin
{
class UtilityFunctions;
}

namespace Core
{

class IEntityManager;
class IObjectiveSystem;
class IRulesSystem;

/// The other systems the inventory calls, filled by injection or by `SetCollaborators`.
struct InventoryCollaborators
{
    std::shared_ptr<DataRef<Data::IGameData>> gameDataRef;
    IRulesSystem* rulesManager = nullptr;
    Systems::IGameSystems* gameSystems = nullptr;
    Quarrin::UtilityFunctions* utilityFunctions = nullptr;
    IObjectiveSystem* objectiveSystem = nullptr;
    IEntityManager* entityManager = nullptr;
    /// What equips a new player's first entities once they are granted; by default `utilityFunctions`'s.
    std::function<void(std::int64_t playerId, const std::shared_ptr<BoostMap>& boostMap)> newPlayerSetup;
};

class InventoryManager : public Systems::GameSystem, public IInventoryManager, public IInventoryReconciler
{
public:
    QUARRIN_SYSTEM(InventoryManager, "Core.InventoryManager")

    /// Makes the live building of a Building row. The buildings' subject supplies it; without one, Building
    /// rows have no live object.
    using BuildingFactory =
        std::function<std::shared_ptr<BuildingInstance>(const InventoryRow& row, Systems::IGameSystems* gameSystems,
                                                        std::shared_ptr<BoostMap> boostMap, ContextContainer& context)>;

    /// Publishes a new session data object and `storageData` in the data centre.
    InventoryManager(IDataCenter& dataCenter, std::shared_ptr<InternalInventoryStorageData> storageData);
    ~InventoryManager() override;

    /// For a registry-free set-up (the server's re-run, tests): the collaborators otherwise injected.
    void SetCollaborators(const InventoryCollaborators& collaborators);
    void SetBuildingFactory(BuildingFactory factory) { m_buildingFactory = std::move(factory); }

    /// The client's inventory overrides both: it starts by asking the server for the rows.
    virtual std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    /// Forgets the session and the store's state.
    virtual void StopSystem(ResetSettings reset);

    std::shared_ptr<IInventoryManagerSessionData> SessionData() const override;
    std::shared_ptr<IInventoryManagerStorageData> StorageData() const override;
    ValueMap ToDebugObject() const override;

    std::vector<Data::Obtainable> GetAllOfType(std::int32_t type) const override;
    std::vector<std::int32_t> GetAllOwnedTypes() const override;
    std::vector<Data::Obtainable> GetAllObtainables() const override;
    InventoryRows GetInstances() const override;
    bool GetInstanceObjects(std::vector<Storage::InventoryInstance*>& rows) const override;
    InventoryRows GetInstances(std::int32_t type) const override;
    InventoryRowList GetInstances(std::int32_t type, std::int32_t subType) const override;
    bool GetUniqueInstance(std::int32_t type, std::int32_t subType, InventoryRow& row) const override;
    InventoryRow GetFromInstanceId(std::int64_t id) const override;

    std::shared_ptr<EntityInstance> GetPersistentEntity(const InventoryRow& row, Systems::IGameSystems* gameSystems,
                                                        ContextContainer& context, std::shared_ptr<BoostMap> boostMap,
                                                        bool createIfMissing) override;
    std::shared_ptr<BuildingInstance> GetPersistentBuilding(const InventoryRow& row, Systems::IGameSystems* gameSystems,
                                                            ContextContainer& context,
                                                            std::shared_ptr<BoostMap> boostMap,
                                                            bool createIfMissing) override;

    void Update(const InventoryRow& row) override;
    void ChangeType(const InventoryRow& row, std::int32_t newType) override;
    void ChangeType(const InventoryRow& row, std::int32_t newType, std::int32_t newSubType) override;

    Data::Obtainable GetCurrent(std::int32_t type, std::int32_t subType) const override;
    bool CanAfford(const Data::Obtainable& obtainable) const override;
    bool CanAfford(const Data::Obtainable& obtainable, std::optional<Data::Obtainable>& couldNotAfford) const override;
    bool CanAfford(std::span<const Data::Obtainable> costs) const override;
    bool CanAfford(std::span<const Data::Obtainable> costs,
                   std::vector<Data::Obtainable>& couldNotAfford) const override;
    bool CanAdd(const Data::Obtainable& obtainable) const override;
    std::int64_t CapacityRemaining(std::int32_t type, std::int32_t subType) const override;
    /// Owned over required as single-precision reals; 0 when nothing is owned.
    float GetAffordabiliy(const Data::Obtainable& obtainable) const;
    /// The smallest of the above; the largest float for an empty list.
    float GetAffordabiliy(std::span<const Data::Obtainable> obtainables) const;

    InventoryRow Add(Data::Obtainable& obtainable, ContextContainer& context) override;
    InventoryRow Add(Data::Obtainable& obtainable, ContextContainer& context,
                     std::optional<Data::Obtainable>& overflow) override;
    InventoryRows Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context) override;
    InventoryRows Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context,
                      std::vector<Data::Obtainable>& overflow) override;
    bool Pay(std::span<const Data::Obtainable> costs, ContextContainer& context) override;
    bool Remove(const Data::Obtainable& obtainable, ContextContainer& context) override;
    bool Remove(std::span<const Data::Obtainable> obtainables, ContextContainer& context) override;
    bool Remove(const InventoryRow& row, ContextContainer& context) override;

    void ReconcileAdd(const InventoryRow& row) override;
    void ReconcileRemove(const InventoryRow& row) override;

    std::int64_t GenerateUniqueID() override;
    InventoryContext GetContext() override;
    const InventoryBag& GetMemoryObject() const override;

    void LoadFromLocalStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap) override;
    void LoadFromServerStorage(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap,
                               InventoryRows inventoryInstances) override;
    void LoadSession(std::int64_t playerId, std::shared_ptr<BoostMap> boostMap, InventoryRows rows) override;
    void ReloadFromLocalStorage() override;
    void ClearStorage() override;
    void ErrorDetected() override;

    /// The manager's own view of its session and store.
    InternalInventorySessionData& Session() const { return *m_internalSessionData->Ref(); }
    InternalInventoryStorageData& Storage() const { return *m_internalStorageData->Ref(); }
    const std::shared_ptr<DataRef<Data::IGameData>>& GameDataRef() const { return m_gameDataRef; }

private:
    struct Limits
    {
        std::int64_t valueLimit = 0;
        std::int64_t stackLimit = 0;
    };

    Limits EffectiveLimits(std::int32_t type, std::int32_t subType) const;
    std::int64_t CapacityRemaining(std::int32_t type, std::int32_t subType, Limits& limits) const;
    InventoryRows* FindList(std::int32_t type, std::int32_t subType) const;
    void AddInternal(const InventoryRow& row);
    InventoryRow MakeGenericRow(const Data::Obtainable& obtainable);
    InventoryRow CreateUniqueInstance(const Data::Obtainable& obtainable, ContextContainer& context);
    InventoryRow CreateObjectiveRow(const Data::Obtainable& obtainable);
    InventoryRow CreateEntityRow(const Data::Obtainable& obtainable, ContextContainer& context);
    void RaiseObjectiveEvent(std::string_view eventName, std::int64_t progress, ContextContainer& context,
                             std::int32_t subType);
    void OnPostInjection();
    void BindNewPlayerSetup();
    void CreateNewUser();
    void DropLiveObjects();
    void CreateLiveBuildings(const std::shared_ptr<BoostMap>& boostMap);

    std::recursive_mutex m_entityByIdLock;
    std::shared_ptr<DataRef<InternalInventorySessionData>> m_internalSessionData;
    std::shared_ptr<DataRef<InternalInventoryStorageData>> m_internalStorageData;
    std::shared_ptr<DataRef<Data::IGameData>> m_gameDataRef;
    IRulesSystem* m_rulesManager = nullptr;
    Systems::IGameSystems* m_gameSystems = nullptr;
    Quarrin::UtilityFunctions* m_utilityFunctions = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
    /// Handed to every save scope.
    SyncManager* m_syncManager = nullptr;
    IEntityManager* m_entityManager = nullptr;
    BuildingFactory m_buildingFactory;
    std::function<void(std::int64_t, const std::shared_ptr<BoostMap>&)> m_newPlayerSetup;
    /// Entity definitions being granted now with their acquired equipment, outermost first.
    std::vector<std::int32_t> m_acquiringDefinitions;
    bool m_settingUpNewPlayer = false;
};

} // namespace Core
