#pragma once
/// The equipment screens that change one slot at once: `EquipScreen` edits
/// what one entity carries in the slot named by its tag (a leader's "Unit"
/// slot, by default), and `PlayerEquipScreen` the player's "Leader" slot. The
/// player drags entities between the equipped area and the available one;
/// each drop changes a tracked copy of the slot, which is saved, as one
/// loadout request, when the screen is left or popped.
///
/// `EquipScreen` is pushed by name with the equipee under "Instance" of its
/// context; pushed without one (the monsters' screen does), it edits the party
/// of the player's first leader. `PlayerEquipScreen` needs nothing.

#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "Scripts/Screens/Equipment/SlotEditor.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

/// The drop areas, the offered entities and the sounds both screens have.
class SlotScreenParts
{
public:
    /// Subscribes the two areas' drops and makes `canEquip` the equipped area's condition (and, quietly, its hint).
    static void Connect(Engine::UIDragDropContainer* equipped, Engine::UIDragDropContainer* available,
                        Engine::Component& owner, std::function<bool(Engine::UIDragDropItem&, bool quiet)> canEquip,
                        std::function<void(Engine::UIDragDropItem&)> onEquipped,
                        std::function<void(Engine::UIDragDropItem&)> onAvailable);
    /// The template's list of entities to offer, else one of the screen's own that follows the player's.
    static ModelBinding::EntityInstanceListVariable*
    List(const Engine::Shared<ModelBinding::EntityInstanceListVariable>& field,
         std::shared_ptr<ModelBinding::EntityInstanceListVariable>& own);
    /// The entities of the list whose definitions carry `tag`, in the list's order.
    static std::vector<Core::EntityPtr> Candidates(ModelBinding::EntityInstanceListVariable* list,
                                                   std::string_view tag);
    static void Play(const Engine::Handle<Engine::AudioSource>& sound);
    /// A drop on the equipped area: the widget goes back, and its entity joins the slot when it may. True when it
    /// joined.
    static bool DropIntoSlot(SlotEditor& editor, Engine::UIDragDropItem& item);
    /// A drop on the available area: the widget goes back, and its entity leaves the slot when it was in it. True
    /// when it left.
    static bool DropOutOfSlot(SlotEditor& editor, Engine::UIDragDropItem& item);
    /// The session's player loadout, or null.
    static Core::EntityPtr PlayerLoadout();
    /// The widget goes back where it came from: the lists are shown again from the tracked copy.
    static void SendBack(Engine::UIDragDropItem& item) { item.SetCancelDrag(true); }
};

class EquipScreen final : public UIScreen
{
    QUARRIN_COMPONENT(EquipScreen)

public:
    static inline const char* const CONDITION_FAIL_DESC_KEY = "ConditionFailDesc";

    std::string m_equipmentTag = "Unit";
    Engine::Handle<Engine::UIDragDropContainer> m_currentlyEquippedDragArea;
    Engine::Handle<Engine::UIDragDropContainer> m_availableToEquipDragArea;
    /// The entities that may be offered; unset, the player's own.
    Engine::Shared<ModelBinding::EntityInstanceListVariable> m_availableEntities;
    Engine::Handle<Engine::SceneObject> conditionFailObject;
    Engine::Handle<Engine::AudioSource> equippedSFX;
    Engine::Handle<Engine::AudioSource> availableSFX;

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    /// The equipped area's condition: an entity not yet tracked, held by no one else, that fits and meets the
    /// slot's condition. `quiet` asks without logging, for the hint of a drag.
    bool CanEquip(Engine::UIDragDropItem& item, bool quiet = false);
    void OnItemDroppedIntoEquipArea(Engine::UIDragDropItem& item);
    void OnItemDroppedIntoAvailableArea(Engine::UIDragDropItem& item);
    void Refresh();
    /// Bound to the offered widgets: explains why that entity cannot join the slot, showing the reason's panel and
    /// playing its tweens forward, or plays them back while the entity still fails the slot's condition.
    void DisplayConditionUnmet(EngineLib::ModelContext* itemContext);
    void UnDisplayConditionUnmet(EngineLib::ModelContext* itemContext);

    const SlotEditor& Editor() const { return m_editor; }

private:
    static Core::Task<> ShowReason(Engine::Handle<EquipScreen> self, std::string condition, Core::EntityPtr entity);
    /// Plays every tween of the panel and its children one way; whether it has any.
    static bool PlayTweens(Engine::SceneObject& panel, bool forward);

    SlotEditor m_editor;
    Core::ActionSet<>::Callback m_listListener;
    std::shared_ptr<ModelBinding::EntityInstanceListVariable> m_ownList;
};

class PlayerEquipScreen final : public UIScreen
{
    QUARRIN_COMPONENT(PlayerEquipScreen)

public:
    static inline const char* const LEADER_SLOT = "Leader";

    /// Lists the template wants emptied after every save; they fill again from the saved slot.
    std::vector<Engine::Handle<UICollection>> m_collection;
    Engine::Handle<Engine::UIDragDropContainer> m_equippedDropArea;
    Engine::Handle<Engine::UIDragDropContainer> m_inventoryDropArea;
    /// The leaders that may be offered; unset, the player's own.
    Engine::Shared<ModelBinding::EntityInstanceListVariable> m_availableEntities;
    Engine::Handle<Engine::AudioSource> equippedSFX;
    Engine::Handle<Engine::AudioSource> availableSFX;

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;
    void OnLeave(UIScreen* toScreen) override;

    bool CanEquip(Engine::UIDragDropItem& item);
    void OnItemDroppedIntoEquippedArea(Engine::UIDragDropItem& item);
    void OnItemDroppedIntoInventoryArea(Engine::UIDragDropItem& item);
    void RefreshScreen();
    void SaveChanges();

    const SlotEditor& Editor() const { return m_editor; }

private:
    SlotEditor m_editor;
    Core::ActionSet<>::Callback m_listListener;
    std::shared_ptr<ModelBinding::EntityInstanceListVariable> m_ownList;
};

} // namespace Scripts
