#pragma once
/// Deferred equipping: items are dropped onto an equip or an unequip surface,
/// and each drop only queues the change with the screen's control; when the
/// control is executed, the queued unequips and then the queued equips are
/// applied and sent one by one.
///
/// An `EquipDragAndDrop` item is a widget with an action component whose
/// source context shows the entity that equips and whose target context the
/// item ("EquippedById" in it marks an item worn when the widget was made).
/// After its first drop it keeps its own pending state until the control resets.
/// The `DragAndDropControl` counts the room the pending state takes against
/// the limit its model context holds, and keeps the queues.
///
/// Each item keeps what it has counted with the control since the control's
/// last reset and takes it back when it is set up again or destroyed, so a
/// list made again (after a save, or shown twice) counts every worn item once.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/UI/Widgets/CustomDragDropItem.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Scripts
{

class DragAndDropControl final : public Engine::Component
{
    QUARRIN_COMPONENT(DragAndDropControl)

public:
    /// The key of the equip limit in `m_modelContext`.
    std::string limitKey;
    Engine::Handle<EngineLib::ModelContext> m_modelContext;

    /// Queues an equip, taking the entry out of the unequips (entries compare by identity).
    void AddEquip(RunActionLibrary& entry);
    void RemoveFromEquip(RunActionLibrary& entry);
    /// Queues an unequip, taking the entry out of the equips.
    void AddUnequip(RunActionLibrary& entry);
    void RemoveFromUnequip(RunActionLibrary& entry);
    /// Records an item touched since the last reset, once.
    void AddDragScript(CustomDragDropItem& item);
    void AddColliderList(const std::vector<Engine::UICollider*>& colliders);
    /// Switches every registered collider but the item's own on or off.
    void ChangeOtherCollidersButThis(const std::vector<Engine::UICollider*>& own, bool isOn);
    void AddToCurrentEquippedValue(std::int32_t value) { m_currentEquipped += value; }
    void RemoveCurrentEquipped(std::int32_t value) { m_currentEquipped -= value; }
    std::int32_t GetMaxEquipped() const { return m_currentEquipLimit; }
    std::int32_t GetCurrentEquipped() const { return m_currentEquipped; }
    bool CheckIfAvailableSlots() const { return m_currentEquipped < m_currentEquipLimit; }
    bool CheckIfCanRemove() const { return m_currentEquipped > 1; }
    /// Bound to the screen's button: applies and sends the queued unequips, then the queued equips, and resets.
    void Execute();
    /// Forgets the colliders and every recorded item's pending state; nothing counts as equipped.
    void ResetControl();

    /// How many times the control has been reset: what items counted before the last reset is forgotten.
    std::uint32_t Resets() const { return m_resets; }
    std::size_t QueuedEquips() const { return m_equipList.size(); }
    std::size_t QueuedUnequips() const { return m_unequipList.size(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnLimitChanged(const EngineLib::BlackboardValueEventData& data);
    EngineLib::ContextKeyChangedCallback LimitCallback() { return {this, &DragAndDropControl::OnLimitChanged}; }

    std::vector<Engine::Handle<RunActionLibrary>> m_equipList;
    std::vector<Engine::Handle<RunActionLibrary>> m_unequipList;
    std::vector<Engine::Handle<CustomDragDropItem>> m_dragScript;
    std::vector<Engine::Handle<Engine::UICollider>> m_colliderList;
    std::int32_t m_currentEquipLimit = 0;
    std::int32_t m_currentEquipped = 0;
    std::uint32_t m_resets = 0;
    bool m_listening = false;
};

class EquipDragAndDrop : public CustomDragDropItem
{
    QUARRIN_COMPONENT(EquipDragAndDrop)

public:
    Engine::Handle<RunActionLibrary> runActionlibrary;
    Engine::Handle<DragAndDropControl> dragAndDropCtrl;
    /// Shown while the item counts as equipped; may be unset.
    Engine::Handle<Engine::SceneObject> equipment;

    /// Reads the entities from the action component's contexts and counts a worn item with the control.
    virtual void SetUp();
    /// Whether the slot's limit leaves room for the item beside what the control counts.
    virtual bool CustomCanEquip(const Core::EntityPtr& item, const Core::SlotInstance* slot) const;

    void OnDragStart(const Engine::UIEventData& event) override;
    void StartDragging() override;
    void OnDragDropRelease(Engine::SceneObject* surface) override;
    void OnDragDropEnd() override;
    void CustomDragCancel() override { SetEquipment(); }
    void ResetControl() override;
    /// Shows the marker when the item counts as equipped.
    void SetEquipment();
    /// Whether a drop on the equip surface would put the item on: it is off, the slot has room for it and the
    /// control's limit is not reached.
    bool CouldEquip() const;

    bool IsEquipped() const { return m_isEquipped; }
    bool HasMoved() const { return m_hasMoved; }
    std::int32_t SlotValue() const { return m_slotValue; }
    const std::vector<Engine::UICollider*>& GetColliders() const { return m_collider; }
    /// Switches the colliders of every other item of the control on or off.
    void ChangeOtherCollidersButThis(bool isOn);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The item was worn when its widget was made.
    bool EquippedBefore() const;
    /// Adds to what the control counts as equipped, and to this item's share of it.
    void Count(DragAndDropControl& control, std::int32_t value);
    /// Takes this item's share back from the control, unless the control was reset since.
    void Uncount();

    bool m_isEquipped = false;
    bool m_hasMoved = false;
    Core::EntityPtr m_equipee;
    Core::EntityPtr m_equippableItem;
    Core::SlotInstance* m_slotInstance = nullptr;
    Engine::Handle<EngineLib::ModelContext> m_sourceContext;
    Engine::Handle<EngineLib::ModelContext> m_targetContext;
    std::vector<Engine::UICollider*> m_collider;
    std::int32_t m_slotValue = 1;
    Engine::Handle<DragAndDropControl> m_countedBy;
    std::uint32_t m_countedAt = 0;
    std::int32_t m_counted = 0;
};

} // namespace Scripts
