/*
 * Copies a live equipment slot into two lists, a working copy and the original state, and later
 * applies their difference. Edits and the size queries use the working copy only. SaveChanges
 * unequips and equips on the real entities, reads the slot back into both lists and then sends the
 * request.
 */
#include "ClientLib/Inventory/EntityEquipmentRepository.h"

#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Messages/Requests.h"

namespace Core
{
namespace
{

SlotInstance& SlotOf(IEntityManager& entities, EntityInstance& equipee, std::string_view slotName)
{
    SlotInstance* slot = entities.GetEquipmentSlot(equipee, slotName);
    if (slot == nullptr)
    {
        throw std::invalid_argument(fmt::format("{} has no slot {}", equipee.GetDataName().value_or("?"), slotName));
    }
    return *slot;
}

} // namespace

EntityEquipmentRepository::EntityEquipmentRepository(EntityPtr equipee, std::string_view slotName, Services services)
    : m_equipee(std::move(equipee)), m_services(services)
{
    m_slotInstance = &SlotOf(*m_services.entityManager, *m_equipee, slotName);
    m_items = std::make_shared<std::vector<EntityPtr>>();
    m_items->reserve(4);
    m_items->assign(m_slotInstance->entities.begin(), m_slotInstance->entities.end());
    // A separate list, since sharing one with m_items would hide every edit from the comparison.
    // The entities themselves are shared, not cloned.
    m_originalState = std::make_shared<std::vector<EntityPtr>>(*m_items);
    m_auxiliar = std::make_shared<std::vector<EntityPtr>>();
    m_auxiliar->reserve(m_items->size());
}

std::int32_t EntityEquipmentRepository::GetSlotCountUsed() const
{
    std::int32_t used = 0;
    for (const EntityPtr& entity : *m_items)
    {
        const Data::DefinitionPtr<Data::EntityDefinition> definition = entity->GetData();
        if (definition == nullptr || !definition->sizeInSlot.has_value() || entity->boostMap == nullptr)
        {
            // An entity without a definition, a slot size or a boost map takes no room.
            continue;
        }
        // Each size is truncated before it is added: 2.9 and 1.5 count as 2 + 1 = 3, not 4. With a
        // limit of 2, the room left is then -1.
        used =
            Math::WrappingAdd(used, Math::Saturate<std::int32_t>(entity->boostMap->GetValue(*definition->sizeInSlot)));
    }
    return used;
}

std::int32_t EntityEquipmentRepository::GetSlotCountAvailable() const
{
    return Math::WrappingSub(Math::Saturate<std::int32_t>(m_slotInstance->GetLimit()), GetSlotCountUsed());
}

void EntityEquipmentRepository::SaveChanges()
{
    if (!IsDirty())
    {
        return;
    }
    IEntityManager& entities = *m_services.entityManager;
    IInventoryManager& inventory = *m_services.inventoryManager;
    auto request = std::make_shared<Shared::NetMessages::SetEntityLoadoutRequest>();
    request->sourceId = m_equipee->persententId.value();
    {
        // Lives until the end of this block, so the scope closes before the lists are refreshed
        // and the request is sent.
        const InventoryContext saveScope = inventory.GetContext();
        // Copies: each delta query overwrites the list the other returned.
        const std::vector<EntityPtr> removed = GetDeltaFromOriginal();
        const std::vector<EntityPtr> added = GetDelta();
        // Removals go first, so that a swap in a full slot finds the room it frees.
        for (const EntityPtr& entity : removed)
        {
            entities.UnEquip(*m_equipee, *entity);
            inventory.Update(entity->ConvertToInventory());
            request->unequipIds.push_back(entity->persententId.value());
        }
        for (const EntityPtr& entity : added)
        {
            if (!entities.Equip(*m_equipee, entity))
            {
                // A refused entity gets no row update and no id in the request, and reading the
                // slot back drops it from the copy.
                continue;
            }
            inventory.Update(entity->ConvertToInventory());
            request->equipIds.push_back(entity->persententId.value());
        }
        inventory.Update(m_equipee->ConvertToInventory());
    }
    // What the slot now really holds is where the next edit starts.
    m_items->assign(m_slotInstance->entities.begin(), m_slotInstance->entities.end());
    *m_originalState = *m_items;
    // Not waited for: the method returns before the reply, with the local change already made.
    m_services.connectionManager->SendRequest(request).Detach();
}

} // namespace Core
