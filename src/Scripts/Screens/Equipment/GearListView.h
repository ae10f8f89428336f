#pragma once
/// The pieces one entity may wear in one of its slots, for a screen of
/// deferred equipping: what the entity wears there, then the owned pieces
/// that no one wears and that the slot accepts, as one list of entity display
/// dictionaries, with the slot's limit beside it for the screen's
/// `DragAndDropControl`. The entity is "Instance" of the model context.
///
/// The list is written afresh when the entity changes and whenever the
/// inventory views are refreshed, which an executed control does. Written
/// afresh, its items are made again and each reads whether it is worn from
/// what was saved, and the control is reset first: a save is the starting
/// point of the next changes. While the control holds queued changes the list
/// stays as it is, so a refresh from elsewhere loses none of them.
///
/// The two drop areas only show where a lifted piece may go: the wearing one
/// while the piece is off and the slot has room, the bag while it counts as
/// worn. They take no widget; the piece goes back to its place in the list,
/// whose marker shows whether it counts as worn. A screen may show several
/// slots (gear and runes), each with its own view and control over the same
/// two areas: a piece answers for its own slot.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "Scripts/Screens/Equipment/EquipDragAndDrop.h"

namespace Scripts
{

class GearListView final : public Engine::Component
{
    QUARRIN_COMPONENT(GearListView)

public:
    /// The context that holds the wearer under "Instance" and receives the list and the limit.
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    Engine::Handle<DragAndDropControl> m_control;
    Engine::Handle<Engine::UIDragDropContainer> m_wearArea;
    Engine::Handle<Engine::UIDragDropContainer> m_bagArea;
    std::string m_slotName = "Gear";
    std::string m_listKey = "GearItems";
    std::string m_limitKey = "GearLimit";
    /// How many pieces the list shows, so that a template can say when there are none.
    std::string m_countKey = "GearCount";

    /// Writes the list and the limit again, unless the control holds queued changes.
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Core::Task<> ShowList(Engine::Handle<EngineLib::ModelContext> model, std::shared_ptr<int> generation,
                                 int started, std::string key, std::vector<Core::EntityPtr> pieces);
    void OnWearerChanged(const EngineLib::BlackboardValueEventData& data);
    EngineLib::ContextKeyChangedCallback WearerCallback() { return {this, &GearListView::OnWearerChanged}; }

    Core::ActionSet<>::Callback m_ownedListener;
    std::shared_ptr<ModelBinding::EntityInstanceListVariable> m_owned;
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

} // namespace Scripts
