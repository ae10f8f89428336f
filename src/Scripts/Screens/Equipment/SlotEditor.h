#pragma once
/// What the two equipment screens share: the tracked copy of one slot of one
/// entity, the questions a drop asks of it, and the lists and counts that
/// their templates show.
///
/// The copy is made when a screen is pushed and saved when it is left or
/// popped. A save is the new starting point of the copy (see the loadout
/// repository), so leaving and popping again send only what changed between.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ClientLib/Inventory/EntityEquipmentRepository.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Model/ModelContext.h"

namespace Engine
{
class UIDragDropItem;
}

namespace Scripts
{

class SlotEditor
{
public:
    static inline const char* const EQUIPPED_ENTITIES_KEY = "EquippedEntities";
    static inline const char* const LATEST_EQUIPPED_KEY = "LatestEquippedItem";
    static inline const char* const AVAILABLE_ENTITIES_KEY = "AvailableEntities";
    static inline const char* const AVAILABLE_SLOT_COUNT_KEY = "AvailableSlotCount";
    static inline const char* const SLOT_COUNT_USED_KEY = "SlotCountUsed";
    static inline const char* const SLOT_COUNT_AVAILABLE_KEY = "SlotCountAvailable";
    static inline const char* const SLOT_COUNT_LIMIT_KEY = "SlotCountLimit";
    static inline const char* const CAN_EQUIP_KEY = "CanEquip";
    static inline const char* const STATE_KEY = "State";
    static inline const char* const EQUIPPED_BY_KEY = "EquippedBy";

    /// The entity a widget shows: "Instance" of its model context, an entity or the row of one.
    static Core::EntityPtr EntityOf(EngineLib::ModelContext* context);
    static Core::EntityPtr EntityOf(Engine::UIDragDropItem& item);
    /// An entity's size in a slot, through its own boost map, truncated.
    static std::int32_t SizeOf(const Core::EntityInstance& entity);

    /// Starts editing `slotName` of `equipee`; false, logged, when there is no such slot or no services.
    bool Open(Core::EntityPtr equipee, std::string_view slotName);
    /// Applies and sends what changed since the last save; nothing when nothing did.
    void Save();
    /// Forgets the copy without saving.
    void Close();

    bool IsOpen() const { return m_repository != nullptr; }
    const Core::EntityPtr& Equipee() const { return m_equipee; }
    Core::EntityEquipmentRepository* Repository() const { return m_repository.get(); }
    std::vector<Core::EntityPtr> Tracked() const;
    bool Tracks(const Core::EntityPtr& entity) const;
    /// Whether the slot's limit leaves room for the entity beside those tracked.
    bool HasRoomFor(const Core::EntityInstance& entity) const;
    /// The slot's own condition for the entity as "Target" (and, when asked, the equipee as "Source"); none holds.
    bool MeetsCondition(const Core::EntityPtr& entity, bool withEquipee = false) const;
    /// The name of the slot's condition; empty when it has none.
    std::string ConditionName() const;

    bool Add(const Core::EntityPtr& entity);
    void Remove(const Core::EntityPtr& entity);

    /// Writes the counts at once and the lists once converted: the tracked entities, the last of them, and
    /// `candidates` less the tracked ones, each offered one with "CanEquip" and "State" ("Default", or
    /// "Disabled" with "EquippedBy" when another entity holds it). A newer call's lists win over an older one's
    /// still converting.
    void Show(EngineLib::ModelContext& model, std::vector<Core::EntityPtr> candidates);

private:
    static Core::Task<> ShowLists(Engine::Handle<EngineLib::ModelContext> model, std::shared_ptr<int> generation,
                                  int started, Core::EntityPtr equipee, std::vector<Core::EntityPtr> tracked,
                                  std::vector<Core::EntityPtr> available);

    Core::EntityPtr m_equipee;
    std::unique_ptr<Core::EntityEquipmentRepository> m_repository;
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

} // namespace Scripts
