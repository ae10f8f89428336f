#pragma once
/// The editing buffer of an equipment screen: a change-tracked copy of what
/// one entity carries in one slot. The screen adds and removes entities in the
/// copy and reads the room used and left; `SaveChanges` applies the difference
/// to the real entities and rows in one save scope and sends one loadout
/// request. Nothing changes before that.
///
/// A save is the new starting point: what the slot then really holds. An
/// entity that the slot refused is neither sent nor kept in the copy.

#include <cstdint>
#include <string_view>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Collections/Repository.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Core
{

class IEntityEquipmentRepository : public IRepository<EntityPtr>
{
public:
    virtual void SaveChanges() = 0;
    /// The sizes of the entities in the copy, each read through the entity's own boost map and truncated.
    virtual std::int32_t GetSlotCountUsed() const = 0;
    /// The slot's limit less the room used; negative when the copy holds more than fits.
    virtual std::int32_t GetSlotCountAvailable() const = 0;
};

class EntityEquipmentRepository final : public Repository<EntityPtr>, public IEntityEquipmentRepository
{
public:
    struct Services
    {
        IEntityManager* entityManager = nullptr;
        IInventoryManager* inventoryManager = nullptr;
        IConnectionManager* connectionManager = nullptr;
    };

    /// Throws std::invalid_argument when the equipee has no slot of that name.
    EntityEquipmentRepository(EntityPtr equipee, std::string_view slotName, Services services);

    bool Add(const EntityPtr& entity) override { return Repository::Add(entity); }
    void Delete(const EntityPtr& entity) override { Repository::Delete(entity); }
    EntityPtr Find(const std::function<bool(const EntityPtr&)>& predicate) const override
    {
        return Repository::Find(predicate);
    }
    std::vector<EntityPtr> ToList() const override { return Repository::ToList(); }
    bool Contains(const EntityPtr& entity) const override { return Repository::Contains(entity); }
    bool IsDirty() override { return Repository::IsDirty(); }
    const std::vector<EntityPtr>& GetDelta() override { return Repository::GetDelta(); }
    const std::vector<EntityPtr>& GetDeltaFromOriginal() override { return Repository::GetDeltaFromOriginal(); }
    void Foreach(const std::function<void(const EntityPtr&)>& action) override { Repository::Foreach(action); }

    void SaveChanges() override;
    std::int32_t GetSlotCountUsed() const override;
    std::int32_t GetSlotCountAvailable() const override;

    const EntityPtr& equipee() const { return m_equipee; }
    SlotInstance& slotInstance() const { return *m_slotInstance; }

private:
    EntityPtr m_equipee;
    SlotInstance* m_slotInstance = nullptr;
    Services m_services;
};

} // namespace Core
