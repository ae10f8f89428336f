#pragma once
/// The entity manager: builds entities from definitions and rows, equips them,
/// levels them and writes them back (see IEntityManager).
///
/// It keeps no state of its own beyond the services it was given; entities
/// belong to their callers and, when owned, to the inventory's entity cache.
/// Its work is split by subject over three sources: creation and tree
/// operations (EntityManager.cpp), equipment (EntityManagerEquipment.cpp) and
/// levels (EntityManagerLevels.cpp).
///
/// Stored rows can describe trees that never end (a row that lists itself
/// among its equipment, two rows that list each other) and equipping can be
/// asked to put an entity inside its own tree; both are logged and refused,
/// so a bad row never hangs a load.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core
{

class IConditionLibrary;
class IInventoryManager;
class IObjectiveSystem;
class IPlayerChoiceLibrary;
class IRulesSystem;

class InternalEntityManagerSessionData final : public IEntityManagerSessionData
{
public:
    void Reset() override {}
};

class InternalEntityManagerStorageData final : public IEntityManagerStorageData
{
public:
    void Reset() override {}
};

class EntityManager : public IEntityManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(EntityManager, "EntityManager")

    /// The services, for a manager made without a registry (tools, tests). Inventory, objectives and choices
    /// may be null for a manager that never needs them.
    struct Services
    {
        EntityInstance::GameDataRef gameDataRef;
        Systems::IGameSystems* gameSystems = nullptr;
        IConditionLibrary* conditionLibrary = nullptr;
        IRulesSystem* rulesSystem = nullptr;
        IInventoryManager* inventoryManager = nullptr;
        IObjectiveSystem* objectiveSystem = nullptr;
        IPlayerChoiceLibrary* choiceLibrary = nullptr;
    };

    /// A manager whose services are injected by the registry; its data is published in `dataCenter`.
    explicit EntityManager(IDataCenter& dataCenter);
    /// A manager given its services at once.
    explicit EntityManager(Services services);
    ~EntityManager() override;

    EntityPtr CreateEntityInstance(std::int32_t definitionId, std::int64_t instanceId, std::int32_t level,
                                   ContextContainer& context, std::int32_t startLevel,
                                   std::shared_ptr<BoostMap> incomingMap) override;
    EntityPtr CreateEntityInstance(const Storage::InventoryInstance& inventoryEntity, ContextContainer& context,
                                   std::shared_ptr<BoostMap> incomingMap) override;

    void PaidLevel(EntityPtr instance, ContextContainer& context) override;
    Task<> AddExperience(EntityPtr instance, std::int64_t amount, ContextContainer& context) override;

    SlotInstance* GetEquipmentSlot(EntityInstance& instance, const EntityPtr& target) override;
    SlotInstance* GetEquipmentSlot(EntityInstance& instance, std::string_view slotName) override;
    bool CanEquip(const EntityInstance& instance, const EntityInstance& equipInstance,
                  const SlotInstance& slotInstance) override;
    bool Equip(EntityInstance& instance, const EntityPtr& equipInstance) override;
    bool Equip(EntityInstance& instance, const EntityPtr& equipInstance, SlotInstance& slotInstance) override;
    void UnEquip(EntityInstance& instance, EntityInstance& equipment) override;
    void UnEquip(EntityInstance& instance, std::int32_t slotIndex, EntityInstance& equipment) override;
    Task<> EquipWithChoice(EntityPtr instance, EntityPtr equipEntity, ContextContainer& context) override;
    Task<> EquipMultipleWithChoice(EntityPtr instance, std::vector<EntityPtr> equipEntities,
                                   ContextContainer& context) override;
    void EquipEntityLevelBonuses(EntityInstance& instance, ContextContainer& context,
                                 bool isFromInventoryInstance) override;

    void FullyRecover(EntityInstance& instance, std::string_view eventName) override;
    void PlayEventOnAll(EntityInstance& instance, std::string_view eventName, ContextContainer& context) override;

    std::int64_t GetExperienceForNextLevel(const EntityInstance& instance) override;
    bool HasNextLevelData(const EntityInstance& instance) override;
    std::shared_ptr<const Data::EntityProgression> GetNextLevelData(const EntityInstance& instance) override;
    std::int32_t GetAverageLevel(const EntityInstance& instance, std::string_view tag) override;

    void UpdateInventoryInstance(const EntityInstance& entityInstance,
                                 Storage::InventoryInstance& inventoryInstance) override;
    void UpdateFromInventoryInstance(EntityInstance& entityInstance,
                                     const Storage::InventoryInstance& inventoryInstance) override;

    std::shared_ptr<IEntityManagerSessionData> SessionData() const override;
    std::shared_ptr<IEntityManagerStorageData> StorageData() const override;

    /// One level step, or the final-level handling when the table has no higher level.
    Task<> LevelUp(EntityPtr instance, ContextContainer& context);
    /// The statuses and granted entities of the bonuses of exactly `relativeLevel`.
    void ApplyLevelBonuses(EntityInstance& instance, std::int32_t relativeLevel, ContextContainer& context,
                           std::vector<EntityPtr>& newEntities);
    /// Whether the slot that `GetEquipmentSlot` picks for `child` holds it; that slot must exist.
    bool IsEquipped(EntityInstance& parent, const EntityPtr& child);
    /// Whether that slot holds another entity with `child`'s instance id (then in `dupe`).
    bool DuplicateInstanceDetected(EntityInstance& parent, const EntityPtr& child, EntityPtr& dupe);
    /// Stores the stats of `level`, or of the nearest lower level that has an entry (logged).
    void ApplyLevelStats(EntityInstance& instance, std::int32_t level);
    /// Adds the statuses of every bonus up to `relativeLevel`.
    void ApplyStatusLevelBonuses(EntityInstance& instance, std::int32_t relativeLevel, ContextContainer& context);
    /// The entity's level table, or null when it has none (a missing table is logged by the look-up).
    std::shared_ptr<const Data::NumberedDictionary<Data::EntityProgression>>
    GetLevelLookup(const EntityInstance& instance);
    /// The entry of `level`, or null; logs nothing itself.
    bool GetLevelLookup(const EntityInstance& instance, std::int32_t level,
                        std::shared_ptr<const Data::EntityProgression>& progression);
    /// The entry of `level`, or null; a table without it logs "Could not find level {0}".
    std::shared_ptr<const Data::EntityProgression> GetLevelLookup(const EntityInstance& instance, std::int32_t level);
    /// Runs `rules` with each entity of the tree as "Target", the root first.
    void RunRulesOnAll(EntityInstance& instance, const Data::DefinitionList<Data::RuleDefinition>& rules,
                       ContextContainer& context);
    /// Adds the tree's tagged levels, weighted by size, into the two counters.
    void GetAverageLevel(const EntityInstance& instance, std::string_view tag, std::int32_t& total,
                         std::int32_t& weight);

    // The tree walks and conversions of an entity, offered here too for code that works through the manager.
    void GetChildren(const EntityInstance& instance, std::vector<EntityPtr>& into) { instance.GetChildren(into); }
    void GetChildren(const EntityInstance& instance, std::string_view tag, std::vector<EntityPtr>& into)
    {
        instance.GetChildren(tag, into);
    }
    void Imprint(EntityInstance& instance, const ContextContainer& context, std::span<const std::string_view> keys)
    {
        instance.Imprint(context, keys);
    }
    /// Copies a key only into a status context that already holds it.
    void Imprint(EntityInstance& instance, const ContextContainer& context, std::span<const StringId> keys)
    {
        instance.Imprint(context, keys);
    }
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> ConvertToLoadoutDTO(const EntityInstance& instance)
    {
        return instance.ConvertToLoadoutDTO();
    }
    std::shared_ptr<Shared::DTO::EntityDTO> ConvertToDTO(const EntityInstance& instance)
    {
        return instance.ConvertToDTO();
    }
    std::shared_ptr<Storage::InventoryInstance> ConvertToInventory(const EntityInstance& instance)
    {
        return instance.ConvertToInventory();
    }
    Storage::InventoryInstance& ConvertToInventory(const EntityInstance& instance, Storage::InventoryInstance& row)
    {
        return instance.ConvertToInventory(row);
    }

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

private:
    void OnPostInjection();
    Task<> RunPaidLevel(EntityPtr instance, ContextHandle entityContext,
                        std::shared_ptr<const Data::EntityProgression> progression);
    std::shared_ptr<BoostMap> SessionBoostMap() const;
    void RestoreEquipment(EntityInstance& entity, const Storage::EntityStoredData& stored, ContextContainer& context,
                          const std::shared_ptr<BoostMap>& incomingMap);
    IRulesSystem& Rules() const;
    Systems::IGameSystems& GameSystems() const;

    Systems::IGameSystems* m_gameSystems = nullptr;
    IConditionLibrary* m_conditionLibrary = nullptr;
    IRulesSystem* m_rulesSystem = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
    IPlayerChoiceLibrary* m_choiceLibrary = nullptr;
    EntityInstance::GameDataRef m_gameDataRef;
    std::shared_ptr<DataRef<InternalEntityManagerSessionData>> m_internalSessionData;
    std::shared_ptr<DataRef<InternalEntityManagerStorageData>> m_internalStorageData;
};

} // namespace Core
