/*
 * Lets one scroll at a time be dragged from a list into a slot and then used. Drops arrive through
 * handlers set in Initialize; the slot's condition sends the held entry back before a new one is
 * recorded. The selection is kept in three places that have to change together: the entry's
 * object, its live context, and a copy under "Selected" in the screen's model for display. The
 * list itself is refilled by an asynchronous conversion, started on push and again by the
 * variable's change listener, which is registered only between OnPush and OnPop.
 */
#include "Scripts/Screens/Portal/PortalScreen.h"

#include <optional>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/IPositionContainer.h"
#include "Scripts/UI/Screens/AlertPrompts.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(PortalScreen, "Scripts.PortalScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&PortalScreen::scrollVariable>("scrollVariable", 0),
                                        Field<&PortalScreen::m_availableScrolls>("m_availableScrolls", 0),
                                        Field<&PortalScreen::m_selectedDragArea>("m_selectedDragArea", 0),
                                        Field<&PortalScreen::m_availableDragArea>("m_availableDragArea", 0),
                                        Field<&PortalScreen::m_useAction>("m_useAction", 0),
                                        Field<&PortalScreen::selectionSFX>("selectionSFX", 0),
                                        Field<&PortalScreen::availableSFX>("availableSFX", 0)),
                         QUARRIN_OPERATIONS(Operation<&PortalScreen::UseSelectedScroll>("UseSelectedScroll")))
QUARRIN_DEFINE_COMPONENT(PortalDragAndDropItem, "Scripts.PortalDragAndDropItem", Engine::UIDragDropItem,
                         QUARRIN_FIELDS(Field<&PortalDragAndDropItem::screenScript>("screenScript", 0),
                                        Field<&PortalDragAndDropItem::modelContext>("modelContext", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
constexpr std::uint64_t SCROLLS_LISTENER_KEY = 1;
// Shared by both drag areas without a clash, since each container has its own onItemDropped set.
constexpr std::uint64_t DROP_LISTENER_KEY = 2;
} // namespace

ModelBinding::InventoryInstanceListVariable* PortalScreen::AvailableScrolls()
{
    return m_availableScrolls.value.get();
}

void PortalScreen::Initialize()
{
    UIScreen::Initialize();
    if (Engine::UIDragDropContainer* slot = m_selectedDragArea.Get())
    {
        slot->onItemDropped.Add(
            {this, DROP_LISTENER_KEY, [this](Engine::UIDragDropItem* item) { OnItemDroppedIntoSelection(item); }});
        // Unlike the preview below, this condition has a side effect: it may move the held entry
        // out, so it must not be used as a mere test.
        slot->onItemDropCondition = [this](Engine::UIDragDropItem& item) { return CanSelectScroll(item); };
        // The slot takes every scroll; its condition also sends the held one back, which a hint must not do.
        slot->onItemDropPreview = [](Engine::UIDragDropItem&) { return true; };
    }
    if (Engine::UIDragDropContainer* list = m_availableDragArea.Get())
    {
        list->onItemDropped.Add(
            {this, DROP_LISTENER_KEY, [this](Engine::UIDragDropItem* item) { OnItemDroppedIntoAvailable(item); }});
    }
    // Kept as a member because OnPush and OnPop must hand over the same callback to register and
    // unregister it.
    m_scrollsListener = Core::ActionSet<>::Callback(this, SCROLLS_LISTENER_KEY, [this] { RefreshScreenState(); });
}

void PortalScreen::OnPush()
{
    UIScreen::OnPush();
    RefreshScreenState();
    if (ModelBinding::InventoryInstanceListVariable* scrolls = AvailableScrolls())
    {
        scrolls->RegisterVariableChangeListener(m_scrollsListener);
    }
}

void PortalScreen::ReturnToList(Engine::SceneObject& entry)
{
    // The selection is cleared before the list is looked up, so the slot counts as empty even when
    // no list area is set; the entry then stays under its old parent.
    RemoveSelected();
    selectedObj = {};
    Engine::UIDragDropContainer* list = m_availableDragArea.Get();
    if (list == nullptr)
    {
        return;
    }
    // Read before SetParent, because afterwards Parent() would give the list and the slot's own
    // layout would never be repositioned.
    Engine::SceneObject* slotParent = entry.Parent();
    entry.SetParent(&list->Target());
    for (Engine::SceneObject* parent : {slotParent, &list->Target()})
    {
        if (auto* layout = parent != nullptr ? parent->GetComponent<Engine::IPositionContainer>() : nullptr)
        {
            layout->Reposition();
        }
    }
}

void PortalScreen::OnPop()
{
    if (ModelBinding::InventoryInstanceListVariable* scrolls = AvailableScrolls())
    {
        scrolls->UnregisterVariableChangeListener(m_scrollsListener);
    }
    // The next visit starts with an empty slot and every scroll in the list.
    if (Engine::SceneObject* held = selectedObj.Get())
    {
        ReturnToList(*held);
    }
    // Needed even after ReturnToList: when the held object no longer exists, the branch above is
    // skipped and the model would still show its "Selected" copy.
    RemoveSelected();
    UIScreen::OnPop();
}

void PortalScreen::RefreshScreenState()
{
    static_cast<void>(ShowScrolls(HandleAs<PortalScreen>()));
}

Core::Task<> PortalScreen::ShowScrolls(Engine::Handle<PortalScreen> self)
{
    ModelBinding::InventoryInstanceListVariable* variable =
        self.Get() != nullptr ? self.Get()->AvailableScrolls() : nullptr;
    if (variable == nullptr)
    {
        co_return;
    }
    // The screen may go while the conversion runs; the variable is kept for the conversion.
    const std::shared_ptr<ModelBinding::InventoryInstanceListVariable> kept =
        std::static_pointer_cast<ModelBinding::InventoryInstanceListVariable>(variable->shared_from_this());
    Core::Value scrolls = co_await kept->GetVariableValue();
    // The handle is resolved again after the wait; a pointer taken before it could point to a
    // destroyed screen. With no screen or no model the converted list is dropped.
    PortalScreen* screen = self.Get();
    if (EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr)
    {
        model->SetValue(PLAYER_SCROLLS_KEY, std::move(scrolls));
    }
}

void PortalScreen::SetSelected(EngineLib::ModelContext* context)
{
    // The handle follows the live context, which UseSelectedScroll needs, while the model below
    // gets a copy for display. A null context empties both.
    m_currentSelection =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
    EngineLib::ModelContext* model = modelContext();
    if (model == nullptr)
    {
        return;
    }
    if (context == nullptr)
    {
        model->ClearValue(SELECTED_KEY);
        return;
    }
    // A copy of the top-level entries: the entry's own context keeps changing with the list.
    model->SetValue(SELECTED_KEY, Core::Value(std::make_shared<Core::ValueMap>(context->GetBlackboardCopy())));
}

void PortalScreen::RemoveSelected()
{
    m_currentSelection = {};
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->ClearValue(SELECTED_KEY);
    }
}

bool PortalScreen::CanSelectScroll(Engine::UIDragDropItem& item)
{
    Engine::SceneObject* previous = selectedObj.Get();
    Engine::UIDragDropContainer* list = m_availableDragArea.Get();
    // With A held and B dropped, A differs from B, so A goes back and both selection fields are
    // cleared before B is recorded. Dropping A onto its own slot fails the third test, and A stays
    // selected.
    if (m_currentSelection.Get() != nullptr && previous != nullptr && previous != &item.Object() && list != nullptr)
    {
        // The slot holds one scroll: the one already there goes back to the list first.
        ReturnToList(*previous);
    }
    return true;
}

void PortalScreen::OnItemDroppedIntoSelection(Engine::UIDragDropItem* item)
{
    if (item == nullptr)
    {
        return;
    }
    // An entry without a context changes nothing and plays no sound, so selectedObj and the
    // selection stay a matching pair.
    if (auto* context = item->Object().GetComponent<EngineLib::ModelContext>())
    {
        selectedObj = item->Object().GetHandle();
        SetSelected(context);
        PlaySound(selectionSFX);
    }
}

void PortalScreen::OnItemDroppedIntoAvailable(Engine::UIDragDropItem* item)
{
    // Only the entry that the slot held clears the selection. Another entry dropped within the
    // list leaves it alone, though the sound still plays.
    if (item != nullptr && &item->Object() == selectedObj.Get())
    {
        RemoveSelected();
        selectedObj = {};
    }
    PlaySound(availableSFX);
}

void PortalScreen::UseSelectedScroll()
{
    EngineLib::ModelContext* selection = m_currentSelection.Get();
    if (selection == nullptr)
    {
        ExplainEmptySlot();
        return;
    }
    // The context is published before the action runs, so an action that reads the shared variable
    // finds this scroll and not the previous one.
    if (scrollVariable)
    {
        scrollVariable->SetContext(selection);
    }
    if (RunActionLibrary* action = m_useAction.Get())
    {
        action->targetContext = selection->HandleAs<EngineLib::ModelContext>();
        action->RunParameterlessAction();
    }
}

void PortalScreen::ExplainEmptySlot()
{
    // Nothing is used, but the press is answered: with no scroll held there is nothing to drag in either.
    const EngineLib::ModelContext* model = modelContext();
    // A missing model, a missing key, a value that is no list, a null list and an empty list all
    // count as holding no scrolls. A list of one entry gives the "PortalEmptySlot" texts instead.
    const std::optional<Core::Value> scrolls = model != nullptr ? (*model)[PLAYER_SCROLLS_KEY] : std::nullopt;
    const std::shared_ptr<Core::ValueList>* list = scrolls.has_value() ? scrolls->GetList() : nullptr;
    const bool holdsScrolls = list != nullptr && *list != nullptr && !(*list)->empty();
    Alerts::Show({}, holdsScrolls ? "PortalEmptySlotTitle" : "PortalNoScrollsTitle",
                 holdsScrolls ? "PortalEmptySlotDesc" : "PortalNoScrollsDesc", {Alerts::Button{"Okay", {}}});
}

void PortalScreen::PlaySound(const Engine::Handle<Engine::AudioSource>& sound)
{
    if (Engine::AudioSource* source = sound.Get())
    {
        source->Play();
    }
}

} // namespace Scripts
