#pragma once
/// The one service that creates entities and keeps their levels, equipment and
/// health consistent: from a definition or from an inventory row, equipping
/// and unequipping, levelling by experience or payment, recovering, raising
/// status events over a whole tree, and writing entities back into rows.
///
/// All of it is rules code the server re-runs on the same rows and data, so
/// the order of steps, of rule runs and of minted ids, every truncation and
/// the 4-decimal rounding of health are binding. Calls come from the main
/// thread and from the worker that runs a combat or a dungeon room; the
/// manager has no lock, and one entity tree is used by one thread at a time.
///
/// Operations that complete later (experience, choices) write into the
/// caller's context and read it until they end: the caller keeps that context
/// alive until the task has completed.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataContainers.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

/// The entity manager's running state; it keeps none, so `Reset` has nothing to do.
class IEntityManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IEntityManagerSessionData, "IEntityManagerSessionData")

    virtual ~IEntityManagerSessionData() = default;
    virtual void Reset() = 0;
};

/// The entity manager's stored state; it keeps none, so `Reset` has nothing to do.
class IEntityManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(IEntityManagerStorageData, "IEntityManagerStorageData")

    virtual ~IEntityManagerStorageData() = default;
    virtual void Reset() = 0;
};

class IEntityManager : public ISessionDataContainer<IEntityManagerSessionData>,
                       public IStorageDataContainer<IEntityManagerStorageData>
{
public:
    QUARRIN_SYSTEM_NAME(IEntityManager, "IEntityManager")

    ~IEntityManager() override = default;

    /// A new entity of `definitionId` with its slots, level stats, default stats, status level bonuses and full
    /// health. Its own context is a child of `context`; its boost map sits over `incomingMap`, or over the
    /// inventory's session map when that is null. `level` is kept even when the level table is shorter.
    virtual EntityPtr CreateEntityInstance(std::int32_t definitionId, std::int64_t instanceId, std::int32_t level,
                                           ContextContainer& context, std::int32_t startLevel,
                                           std::shared_ptr<BoostMap> incomingMap) = 0;
    /// An owned entity rebuilt from its "Entity" row: start level, experience and the direct equipment the
    /// row records. Equipment with rows of its own comes from the inventory's entity cache.
    virtual EntityPtr CreateEntityInstance(const Storage::InventoryInstance& inventoryEntity, ContextContainer& context,
                                           std::shared_ptr<BoostMap> incomingMap) = 0;

    /// Pays the next level's cost inside one save scope and levels up. Returns at once; the work keeps its own
    /// copy of `context` and finishes later.
    virtual void PaidLevel(EntityPtr instance, ContextContainer& context) = 0;
    /// Adds experience and levels up each time it reaches the requirement, carrying the remainder over.
    virtual Task<> AddExperience(EntityPtr instance, std::int64_t amount, ContextContainer& context) = 0;

    /// The first slot whose condition accepts `target` (capacity not considered), or null.
    virtual SlotInstance* GetEquipmentSlot(EntityInstance& instance, const EntityPtr& target) = 0;
    /// The first slot named exactly `slotName`, or null.
    virtual SlotInstance* GetEquipmentSlot(EntityInstance& instance, std::string_view slotName) = 0;
    /// Whether the slot has room for `equipInstance`, its size read through the holder's boost map.
    virtual bool CanEquip(const EntityInstance& instance, const EntityInstance& equipInstance,
                          const SlotInstance& slotInstance) = 0;
    /// Equips into the slot that `GetEquipmentSlot` picks; false when none accepts it or it has no room.
    virtual bool Equip(EntityInstance& instance, const EntityPtr& equipInstance) = 0;
    /// Adds the entity to the slot, links the boost maps, runs its on-equip rules and raises "OnEquipped".
    /// False, with nothing changed, when the slot is full, already holds it, or the entity would end up inside
    /// its own tree. The entity is not taken from an earlier holder: callers unequip first.
    virtual bool Equip(EntityInstance& instance, const EntityPtr& equipInstance, SlotInstance& slotInstance) = 0;
    /// Takes `equipment` out of whichever slot holds it.
    virtual void UnEquip(EntityInstance& instance, EntityInstance& equipment) = 0;
    /// Takes `equipment` out of one slot, withdraws the statuses it gave and unlinks its boost map.
    virtual void UnEquip(EntityInstance& instance, std::int32_t slotIndex, EntityInstance& equipment) = 0;
    /// Equips, asking the player what to replace when the slot is full.
    virtual Task<> EquipWithChoice(EntityPtr instance, EntityPtr equipEntity, ContextContainer& context) = 0;
    /// Asks the player which of the candidates to equip, and equips those.
    virtual Task<> EquipMultipleWithChoice(EntityPtr instance, std::vector<EntityPtr> equipEntities,
                                           ContextContainer& context) = 0;
    /// Creates and equips the entities that every level bonus reached so far grants.
    virtual void EquipEntityLevelBonuses(EntityInstance& instance, ContextContainer& context,
                                         bool isFromInventoryInstance) = 0;

    /// Full health and "Dead" false on the whole tree; the root gets `eventName`, its equipment "ClearStatuses".
    virtual void FullyRecover(EntityInstance& instance, std::string_view eventName) = 0;
    /// Raises the status event on the entity and on every entity below it.
    virtual void PlayEventOnAll(EntityInstance& instance, std::string_view eventName, ContextContainer& context) = 0;

    /// The experience the next level needs, through the boost map and truncated; 0 when there is no next level.
    virtual std::int64_t GetExperienceForNextLevel(const EntityInstance& instance) = 0;
    virtual bool HasNextLevelData(const EntityInstance& instance) = 0;
    /// The level table's entry for the next level, or null (logged) when there is none.
    virtual std::shared_ptr<const Data::EntityProgression> GetNextLevelData(const EntityInstance& instance) = 0;
    /// The level of the tree's entities carrying `tag`, averaged by their sizes; 0 when none carries it.
    virtual std::int32_t GetAverageLevel(const EntityInstance& instance, std::string_view tag) = 0;

    /// Fills `inventoryInstance` from the entity, as `EntityInstance::ConvertToInventory` does.
    virtual void UpdateInventoryInstance(const EntityInstance& entityInstance,
                                         Storage::InventoryInstance& inventoryInstance) = 0;
    /// Takes level, ids, start level, experience and holder from the row; slots are left alone.
    virtual void UpdateFromInventoryInstance(EntityInstance& entityInstance,
                                             const Storage::InventoryInstance& inventoryInstance) = 0;
};

} // namespace Core
