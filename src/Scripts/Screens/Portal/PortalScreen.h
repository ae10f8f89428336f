#pragma once
/// Where the player puts a scroll into the village portal. The owned scrolls
/// are listed; one may be dragged into the selection slot (a second one sends
/// the first back), dragged back out, and used: the use button publishes the
/// chosen scroll's context through the shared scroll variable and runs the
/// screen's use action on it, which starts the scroll's expedition.

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class PortalScreen final : public UIScreen
{
    QUARRIN_COMPONENT(PortalScreen)

public:
    static inline const char* const PLAYER_SCROLLS_KEY = "playerScrolls";
    static inline const char* const SELECTED_KEY = "Selected";

    /// Where the chosen scroll's context is published; unset, it is only used.
    Engine::Shared<EngineLib::ModelContextVariable> scrollVariable;
    /// The owned scrolls, as the session keeps them ("playerScrolls"); unset, the list stays empty.
    Engine::Shared<ModelBinding::InventoryInstanceListVariable> m_availableScrolls;
    Engine::Handle<Engine::UIDragDropContainer> m_selectedDragArea;
    Engine::Handle<Engine::UIDragDropContainer> m_availableDragArea;
    /// Run on the chosen scroll's context when it is used; none publishes only.
    Engine::Handle<RunActionLibrary> m_useAction;
    Engine::Handle<Engine::AudioSource> selectionSFX;
    Engine::Handle<Engine::AudioSource> availableSFX;

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    void RefreshScreenState();
    void SetSelected(EngineLib::ModelContext* context);
    void RemoveSelected();
    /// The slot's drop condition: always lets the scroll in, first sending back the one it held.
    bool CanSelectScroll(Engine::UIDragDropItem& item);
    void OnItemDroppedIntoSelection(Engine::UIDragDropItem* item);
    void OnItemDroppedIntoAvailable(Engine::UIDragDropItem* item);
    /// Bound to the use button: while the slot is empty nothing is used, and an alert says what is missing.
    void UseSelectedScroll();

    EngineLib::ModelContext* currentSelection() const { return m_currentSelection.Get(); }
    ModelBinding::InventoryInstanceListVariable* AvailableScrolls();

private:
    /// Puts the slot's entry back under the list and empties the slot.
    void ReturnToList(Engine::SceneObject& entry);
    /// Tells the player to drag a scroll in first, or that none is held.
    void ExplainEmptySlot();
    static Core::Task<> ShowScrolls(Engine::Handle<PortalScreen> self);
    static void PlaySound(const Engine::Handle<Engine::AudioSource>& sound);

    Engine::Handle<EngineLib::ModelContext> m_currentSelection;
    Engine::Handle<Engine::SceneObject> selectedObj;
    Core::ActionSet<>::Callback m_scrollsListener;
};

/// A scroll's entry in the portal's list, dragged into the slot and back: a plain drag item that knows its screen
/// and its entry's context.
class PortalDragAndDropItem final : public Engine::UIDragDropItem
{
    QUARRIN_COMPONENT(PortalDragAndDropItem)

public:
    Engine::Handle<PortalScreen> screenScript;
    Engine::Handle<EngineLib::ModelContext> modelContext;
};

} // namespace Scripts
