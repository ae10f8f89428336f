/*
 * Lets items be dragged on and off a holder and applies the outcome in one go. Each
 * EquipDragAndDrop checks a drop against the slot's limit and records it with a
 * DragAndDropControl, which keeps a running total of item sizes and a queue each for equips and
 * unequips. Entities and inventory stay untouched until Execute drains the queues, sends the
 * requests and resets the items. SetUp has to run before a drag, as it reads holder, item and
 * slot. The control's reset number tells an item whether its share of the total still stands.
 */
#include "Scripts/Screens/Equipment/EquipDragAndDrop.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Equipment/SlotEditor.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(DragAndDropControl, "Scripts.DragAndDropControl", Engine::Component,
                         QUARRIN_FIELDS(Field<&DragAndDropControl::limitKey>("limitKey", 0),
                                        Field<&DragAndDropControl::m_modelContext>("m_modelContext", 0)),
                         QUARRIN_OPERATIONS(Operation<&DragAndDropControl::Execute>("Execute")))
QUARRIN_DEFINE_COMPONENT(EquipDragAndDrop, "Scripts.EquipDragAndDrop", CustomDragDropItem,
                         QUARRIN_FIELDS(Field<&EquipDragAndDrop::runActionlibrary>("runActionlibrary", 0),
                                        Field<&EquipDragAndDrop::dragAndDropCtrl>("dragAndDropCtrl", 0),
                                        Field<&EquipDragAndDrop::equipment>("equipment", 0)),
                         QUARRIN_OPERATIONS())

namespace
{

// Also drops handles whose object is gone, so the queues shed dead entries whenever they are
// edited.
template <typename T>
void EraseEntry(std::vector<Engine::Handle<T>>& list, const T& entry)
{
    std::erase_if(list, [&](const Engine::Handle<T>& held) { return held.Get() == &entry || held.Get() == nullptr; });
}

/// Queues the entry last in `to`, out of `from`: an entry waits in one queue at the most.
void MoveEntry(std::vector<Engine::Handle<RunActionLibrary>>& from, std::vector<Engine::Handle<RunActionLibrary>>& to,
               RunActionLibrary& entry)
{
    // Erasing from `to` as well prevents a double entry: moving A into a queue of A, B gives B, A.
    EraseEntry(from, entry);
    EraseEntry(to, entry);
    to.push_back(entry.HandleAs<RunActionLibrary>());
}

/// The holder and the item of a queued entry: "Instance" of its action component's two contexts.
struct EntryEntities
{
    Core::EntityPtr source;
    Core::EntityPtr target;
};

EntryEntities EntitiesOf(RunActionLibrary& entry)
{
    return {SlotEditor::EntityOf(entry.sourceContext.Get()), SlotEditor::EntityOf(entry.targetContext.Get())};
}

// An entity without a persistent id is sent as 0. The outcome of the send is not looked at.
template <typename Request>
void SendPair(Core::Systems::IGameSystems& systems, const Core::EntityInstance& source,
              const Core::EntityInstance& target)
{
    auto request = std::make_shared<Request>();
    request->sourceId = source.persententId.value_or(0);
    request->targetId = target.persententId.value_or(0);
    static_cast<void>(Actions::Send(systems, request));
}

/// Applies each queued entry that names both entities, writes both rows back and sends its request.
template <typename Request, typename Apply>
void ApplyQueue(const std::vector<Engine::Handle<RunActionLibrary>>& queue, Core::Systems::IGameSystems& systems,
                Core::IInventoryManager& inventory, const Apply& apply)
{
    for (const Engine::Handle<RunActionLibrary>& held : queue)
    {
        RunActionLibrary* entry = held.Get();
        const EntryEntities pair = entry != nullptr ? EntitiesOf(*entry) : EntryEntities{};
        if (pair.source == nullptr || pair.target == nullptr)
        {
            continue;
        }
        {
            // The scope covers the change and both write-backs and closes before the request is
            // sent.
            const Core::InventoryContext scope(inventory);
            if (!apply(*pair.source, pair.target))
            {
                continue;
            }
            // Converted after `apply`, so that the rows carry the new state of holder and item.
            inventory.Update(pair.source->ConvertToInventory());
            inventory.Update(pair.target->ConvertToInventory());
        }
        SendPair<Request>(systems, *pair.source, *pair.target);
    }
}

} // namespace

void DragAndDropControl::OnStart()
{
    EngineLib::ModelContext* model = m_modelContext.Get();
    if (model == nullptr || limitKey.empty())
    {
        return;
    }
    Core::Value limit;
    if (model->SearchWithKey(limitKey, limit))
    {
        const auto converted = Core::ConvertValue<std::int32_t>(limit);
        // A limit that cannot be converted to a 32-bit integer counts as 0.
        m_currentEquipLimit = converted.Ok() ? converted.value : 0;
    }
    model->RegisterForKeyChanged(limitKey, LimitCallback());
    // Remembered so that OnDestroy unregisters only what was registered; OnStart returns early
    // without a model or a key.
    m_listening = true;
}

void DragAndDropControl::OnDestroy()
{
    if (EngineLib::ModelContext* model = m_modelContext.Get(); model != nullptr && m_listening)
    {
        model->UnregisterForKeyChanged(limitKey, LimitCallback());
    }
}

void DragAndDropControl::OnLimitChanged(const EngineLib::BlackboardValueEventData& data)
{
    // A removed limit leaves the last one in force.
    if (data.IsModified())
    {
        m_currentEquipLimit = data.UnBoxValue<std::int32_t>(m_currentEquipLimit, true);
    }
}

void DragAndDropControl::AddEquip(RunActionLibrary& entry)
{
    MoveEntry(m_unequipList, m_equipList, entry);
}

// Used when a drop takes back an equip that is still waiting; an entry that is not queued changes
// nothing.
void DragAndDropControl::RemoveFromEquip(RunActionLibrary& entry)
{
    EraseEntry(m_equipList, entry);
}

void DragAndDropControl::AddUnequip(RunActionLibrary& entry)
{
    MoveEntry(m_equipList, m_unequipList, entry);
}

void DragAndDropControl::RemoveFromUnequip(RunActionLibrary& entry)
{
    EraseEntry(m_unequipList, entry);
}

// Each item is kept once, however often it is dropped, so ResetControl resets it once.
void DragAndDropControl::AddDragScript(CustomDragDropItem& item)
{
    const bool known = std::any_of(m_dragScript.begin(), m_dragScript.end(),
                                   [&](const Engine::Handle<CustomDragDropItem>& held) { return held.Get() == &item; });
    if (!known)
    {
        m_dragScript.push_back(item.HandleAs<CustomDragDropItem>());
    }
}

void DragAndDropControl::AddColliderList(const std::vector<Engine::UICollider*>& colliders)
{
    for (Engine::UICollider* collider : colliders)
    {
        m_colliderList.push_back(collider->HandleAs<Engine::UICollider>());
    }
}

// Switches the registered colliders except those in `own`, so a dragged item leaves its own as
// they are. Colliders that no longer exist are skipped.
void DragAndDropControl::ChangeOtherCollidersButThis(const std::vector<Engine::UICollider*>& own, bool isOn)
{
    for (const Engine::Handle<Engine::UICollider>& held : m_colliderList)
    {
        Engine::UICollider* collider = held.Get();
        if (collider != nullptr && std::find(own.begin(), own.end(), collider) == own.end())
        {
            collider->SetEnabled(isOn);
        }
    }
}

// Each queue is emptied by std::exchange before it is walked, so an entry queued during the work
// waits for the next Execute and does not disturb the loop. If a service is missing, both queues
// stay as they are.
void DragAndDropControl::Execute()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto entities = systems != nullptr ? Actions::Optional<Core::IEntityManager>(*systems) : nullptr;
    const auto inventory = systems != nullptr ? Actions::Optional<Core::IInventoryManager>(*systems) : nullptr;
    if (entities == nullptr || inventory == nullptr)
    {
        Core::Debug::LogError("Equipping needs the entities and the inventory");
        return;
    }
    // Unequips first: an item moved from one holder to another is free before it is put on again.
    ApplyQueue<Shared::NetMessages::EntityUnEquipRequest>(std::exchange(m_unequipList, {}), *systems, *inventory,
                                                          [&](Core::EntityInstance& source, const Core::EntityPtr& item)
                                                          {
                                                              entities->UnEquip(source, *item);
                                                              return true;
                                                          });
    // A refused equip is neither written back nor sent; the next entries go on.
    ApplyQueue<Shared::NetMessages::EntityEquipRequest>(std::exchange(m_equipList, {}), *systems, *inventory,
                                                        [&](Core::EntityInstance& source, const Core::EntityPtr& item)
                                                        { return entities->Equip(source, item); });
    // Comes after both queues, so that the views are refreshed from the final state.
    Actions::RefreshInventoryViews(*systems);
    ResetControl();
}

void DragAndDropControl::ResetControl()
{
    m_colliderList.clear();
    // The list is moved out first, so the loop is unaffected if an item registers itself again
    // while it is reset.
    const std::vector<Engine::Handle<CustomDragDropItem>> items = std::exchange(m_dragScript, {});
    for (const Engine::Handle<CustomDragDropItem>& held : items)
    {
        if (CustomDragDropItem* item = held.Get())
        {
            item->ResetControl();
        }
    }
    m_currentEquipped = 0;
    // Makes the shares counted so far void. An item that had added 2 sees a different number in
    // Uncount and does not take 2 from a total that is already 0.
    ++m_resets;
}

void EquipDragAndDrop::OnStart()
{
    CustomDragDropItem::OnStart();
    SetUp();
}

void EquipDragAndDrop::OnDestroy()
{
    // An item that goes away gives its share back, so the total does not keep counting it.
    Uncount();
    CustomDragDropItem::OnDestroy();
}

// Adds to the control's total and remembers this item's own part of it. For an item of size 2,
// equipping brings m_counted to 2 and taking it off with -2 brings it back to 0.
void EquipDragAndDrop::Count(DragAndDropControl& control, std::int32_t value)
{
    // A share belongs to one control and one reset number. If either has changed, the old share is
    // void and counting starts again from 0.
    if (m_countedBy.Get() != &control || m_countedAt != control.Resets())
    {
        m_countedBy = control.HandleAs<DragAndDropControl>();
        m_countedAt = control.Resets();
        m_counted = 0;
    }
    m_counted += value;
    control.AddToCurrentEquippedValue(value);
}

// Takes back exactly what this item added, and only if the control has not been reset since.
// Clearing the record makes a second call harmless.
void EquipDragAndDrop::Uncount()
{
    DragAndDropControl* control = m_countedBy.Get();
    if (control != nullptr && m_countedAt == control->Resets())
    {
        control->RemoveCurrentEquipped(m_counted);
    }
    m_countedBy = {};
    m_counted = 0;
}

void EquipDragAndDrop::SetUp()
{
    // SetUp may run again for another item, so the old share goes back first, before m_slotValue
    // is replaced.
    Uncount();
    RunActionLibrary* action = runActionlibrary.Get();
    m_sourceContext = action != nullptr ? action->sourceContext : Engine::Handle<EngineLib::ModelContext>();
    m_targetContext = action != nullptr ? action->targetContext : Engine::Handle<EngineLib::ModelContext>();
    m_equipee = SlotEditor::EntityOf(m_sourceContext.Get());
    m_equippableItem = SlotEditor::EntityOf(m_targetContext.Get());
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto entities = systems != nullptr ? Actions::Optional<Core::IEntityManager>(*systems) : nullptr;
    // Stays null without a holder or an item, and CustomCanEquip then refuses the drop.
    m_slotInstance = entities != nullptr && m_equipee != nullptr && m_equippableItem != nullptr
                         ? entities->GetEquipmentSlot(*m_equipee, m_equippableItem)
                         : nullptr;
    m_slotValue = m_equippableItem != nullptr ? SlotEditor::SizeOf(*m_equippableItem) : 0;
    DragAndDropControl* control = dragAndDropCtrl.Get();
    // An item that is already equipped takes up room from the start: with a size of 2 it adds 2 to
    // the total before any drag.
    if (EquippedBefore() && control != nullptr)
    {
        Count(*control, m_slotValue);
    }
    if (Engine::SceneObject* marker = equipment.Get())
    {
        marker->SetActive(EquippedBefore());
    }
    m_collider.clear();
    Object().GetComponentsInChildren<Engine::UICollider>(m_collider, true);
    if (control != nullptr)
    {
        control->AddColliderList(m_collider);
    }
}

// Reads the model, so it tells how things stood before the pending drops; m_isEquipped tells how
// they stand after them. The presence of the key decides, not its value.
bool EquipDragAndDrop::EquippedBefore() const
{
    EngineLib::ModelContext* target = m_targetContext.Get();
    Core::Value holder;
    return target != nullptr && target->SearchWithKey(std::string(ModelBinding::DisplayKeys::EQUIPPED_BY_ID), holder);
}

bool EquipDragAndDrop::CustomCanEquip(const Core::EntityPtr& item, const Core::SlotInstance* slot) const
{
    const DragAndDropControl* control = dragAndDropCtrl.Get();
    if (item == nullptr || slot == nullptr || control == nullptr)
    {
        return false;
    }
    // The item must fit in what is left. With a limit of 5 and a total of 3, size 2 fits (5 >= 5)
    // and size 3 does not (5 < 6). The sum is made in 64 bits, so it cannot overflow.
    return slot->GetLimit() >= static_cast<std::int64_t>(control->GetCurrentEquipped()) + SlotEditor::SizeOf(*item);
}

bool EquipDragAndDrop::CouldEquip() const
{
    const DragAndDropControl* control = dragAndDropCtrl.Get();
    return !m_isEquipped && control != nullptr && control->CheckIfAvailableSlots() &&
           CustomCanEquip(m_equippableItem, m_slotInstance);
}

void EquipDragAndDrop::OnDragStart(const Engine::UIEventData& event)
{
    // Only the first drag reads the model. After a drop the model still shows the old state until
    // the queues are applied, so m_isEquipped has to be kept.
    if (!m_hasMoved)
    {
        m_isEquipped = EquippedBefore();
    }
    CustomDragDropItem::OnDragStart(event);
}

void EquipDragAndDrop::StartDragging()
{
    if (!interactable || Object().Parent() == nullptr || IsDragging())
    {
        return;
    }
    // The surfaces lie under the other items: only the surface may answer where the item is dropped.
    ChangeOtherCollidersButThis(false);
    // The marker is hidden for the length of the drag; OnDragDropEnd sets it again from
    // m_isEquipped.
    if (Engine::SceneObject* marker = equipment.Get())
    {
        marker->SetActive(false);
    }
    CustomDragDropItem::StartDragging();
}

void EquipDragAndDrop::ChangeOtherCollidersButThis(bool isOn)
{
    if (DragAndDropControl* control = dragAndDropCtrl.Get())
    {
        control->ChangeOtherCollidersButThis(m_collider, isOn);
    }
}

// Turns a drop into a queue entry. The queues hold only the difference from the model: a new item
// dragged on and off again leaves the equip queue, and an equipped item dragged off and back
// leaves the unequip queue, so in both cases Execute has nothing to do for it.
void EquipDragAndDrop::OnDragDropRelease(Engine::SceneObject* surface)
{
    const CustomDropSurface* drop = surface != nullptr ? surface->GetComponentInParent<CustomDropSurface>() : nullptr;
    DragAndDropControl* control = dragAndDropCtrl.Get();
    RunActionLibrary* entry = runActionlibrary.Get();
    // Without a surface nothing is queued or counted, and m_hasMoved keeps its value.
    if (surface == nullptr)
    {
        CustomDragDropItem::OnDragDropRelease(surface);
        return;
    }
    if (drop == nullptr || control == nullptr || entry == nullptr)
    {
        SetCancelDrag(true);
        CustomDragDropItem::OnDragDropRelease(surface);
        return;
    }
    if (drop->isEquip)
    {
        if (m_targetContext.Get() != nullptr)
        {
            if (!CustomCanEquip(m_equippableItem, m_slotInstance))
            {
                // An item that is already on and is dropped on the equip side again is not
                // cancelled, even if the slot is full; it just stays on.
                if (!m_isEquipped)
                {
                    SetCancelDrag(true);
                }
            }
            else if (!m_isEquipped)
            {
                if (control->CheckIfAvailableSlots())
                {
                    m_isEquipped = true;
                    Count(*control, m_slotValue);
                    // If the model already shows a holder, the item was only waiting to come off,
                    // so dropping that entry is enough and no equip is queued.
                    if (EquippedBefore())
                    {
                        control->RemoveFromUnequip(*entry);
                    }
                    else
                    {
                        control->AddEquip(*entry);
                    }
                    // Registered so that the control's ResetControl reaches this item.
                    control->AddDragScript(*this);
                }
                else
                {
                    SetCancelDrag(true);
                    ChangeOtherCollidersButThis(true);
                }
            }
        }
    }
    else if (m_isEquipped)
    {
        m_isEquipped = false;
        if (!GetCancelDrag())
        {
            Count(*control, -m_slotValue);
        }
        // The mirror case: an item that the model shows as equipped needs a real unequip, while a
        // newly added one only leaves the equip queue.
        if (EquippedBefore())
        {
            control->AddUnequip(*entry);
        }
        else
        {
            control->RemoveFromEquip(*entry);
        }
        control->AddDragScript(*this);
    }
    m_hasMoved = true;
    CustomDragDropItem::OnDragDropRelease(surface);
}

void EquipDragAndDrop::OnDragDropEnd()
{
    // Undoes what StartDragging switched off; without it the other items would stay out of reach
    // of the pointer.
    ChangeOtherCollidersButThis(true);
    SetEquipment();
    CustomDragDropItem::OnDragDropEnd();
}

void EquipDragAndDrop::SetEquipment()
{
    if (Engine::SceneObject* marker = equipment.Get())
    {
        marker->SetActive(m_isEquipped);
    }
}

// Clearing m_hasMoved makes the next drag read the model again. m_counted is left alone, because
// the control raises its reset number in the same pass and so voids the share.
void EquipDragAndDrop::ResetControl()
{
    m_isEquipped = false;
    m_hasMoved = false;
    if (Engine::SceneObject* marker = equipment.Get())
    {
        marker->SetActive(false);
    }
}

} // namespace Scripts
