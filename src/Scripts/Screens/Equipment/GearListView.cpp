/*
 * Fills a model context with the pieces that belong to one slot of the wearer, along with their
 * count and the slot's limit. While enabled it rebuilds when the wearer or the owned list changes,
 * but holds still while the control has queued changes. The list is converted asynchronously, and
 * a generation counter shared with the running tasks lets just the latest rebuild publish its
 * result. The two drop areas refuse every widget and serve to preview whether a drop would have an
 * effect.
 */
#include "Scripts/Screens/Equipment/GearListView.h"

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Equipment/EquipScreen.h"
#include "Scripts/Screens/Equipment/SlotEditor.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    GearListView, "Scripts.GearListView", Engine::Component,
    QUARRIN_FIELDS(Field<&GearListView::m_modelContext>("m_modelContext", 0),
                   Field<&GearListView::m_control>("m_control", 0), Field<&GearListView::m_wearArea>("m_wearArea", 0),
                   Field<&GearListView::m_bagArea>("m_bagArea", 0), Field<&GearListView::m_slotName>("m_slotName", 0),
                   Field<&GearListView::m_listKey>("m_listKey", 0), Field<&GearListView::m_limitKey>("m_limitKey", 0),
                   Field<&GearListView::m_countKey>("m_countKey", 0)),
    QUARRIN_OPERATIONS(Operation<&GearListView::Refresh>("Refresh")))

namespace
{
constexpr std::uint64_t OWNED_LISTENER_KEY = 1;

// Null when there are no game systems or no entity manager; Refresh then treats the slot as not
// found.
std::shared_ptr<Core::IEntityManager> Entities()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    return systems != nullptr ? Actions::Optional<Core::IEntityManager>(*systems) : nullptr;
}

/// A piece of any list of the screen: each list's view sets the same previews on the shared areas, and a piece
/// answers through its own control.
const EquipDragAndDrop* PieceOf(Engine::UIDragDropItem& item)
{
    const auto* piece = dynamic_cast<EquipDragAndDrop*>(&item);
    return piece != nullptr && piece->dragAndDropCtrl.Get() != nullptr ? piece : nullptr;
}

// Anything that is not a piece with a live control gets no preview; otherwise the piece's own
// pending state and limit decide.
bool CanWear(Engine::UIDragDropItem& item)
{
    const EquipDragAndDrop* piece = PieceOf(item);
    return piece != nullptr && piece->CouldEquip();
}

bool CanTakeOff(Engine::UIDragDropItem& item)
{
    const EquipDragAndDrop* piece = PieceOf(item);
    return piece != nullptr && piece->IsEquipped();
}

/// What the slot holds, then the owned pieces that no one wears and that the wearer would put in that slot.
std::vector<Core::EntityPtr> Pieces(Core::IEntityManager& entities, Core::EntityInstance& wearer,
                                    Core::SlotInstance& slot, ModelBinding::EntityInstanceListVariable* owned)
{
    // Starts from a copy, so appending does not touch the slot itself. Without an owned list the
    // worn pieces alone are returned.
    std::vector<Core::EntityPtr> pieces = slot.entities;
    const auto all = owned != nullptr ? owned->value() : nullptr;
    if (all == nullptr)
    {
        return pieces;
    }
    for (const Core::EntityPtr& piece : *all)
    {
        // Skipping pieces that have a wearer also keeps the slot's own pieces from being listed
        // twice. Example: the slot holds A and B, and the owned list is A, B, C, D, E, where C is
        // worn by another entity and E belongs in a different slot. Only D passes, giving A, B, D
        // and a count of 3.
        if (piece != nullptr && piece.get() != &wearer && piece->EquippedBy() == nullptr &&
            entities.GetEquipmentSlot(wearer, piece) == &slot)
        {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

} // namespace

void GearListView::OnCreate()
{
    m_ownedListener = Core::ActionSet<>::Callback(this, OWNED_LISTENER_KEY, [this] { Refresh(); });
}

void GearListView::OnEnable()
{
    // Neither area takes a widget: a piece always goes back to its place in the list.
    if (Engine::UIDragDropContainer* wear = m_wearArea.Get())
    {
        wear->onItemDropCondition = [](Engine::UIDragDropItem&) { return false; };
        wear->onItemDropPreview = CanWear;
    }
    if (Engine::UIDragDropContainer* bag = m_bagArea.Get())
    {
        bag->onItemDropCondition = [](Engine::UIDragDropItem&) { return false; };
        bag->onItemDropPreview = CanTakeOff;
    }
    if (EngineLib::ModelContext* model = m_modelContext.Get())
    {
        model->RegisterForKeyChanged(std::string(Actions::INSTANCE), WearerCallback());
    }
    if (ModelBinding::EntityInstanceListVariable* owned = SlotScreenParts::List({}, m_owned))
    {
        owned->RegisterVariableChangeListener(m_ownedListener);
    }
    // Changes made while the view was disabled were not heard, so the list is rebuilt on every
    // enable.
    Refresh();
}

void GearListView::OnDisable()
{
    if (EngineLib::ModelContext* model = m_modelContext.Get())
    {
        model->UnregisterForKeyChanged(std::string(Actions::INSTANCE), WearerCallback());
    }
    // Tests the member directly instead of calling List, which could create a list just to
    // unregister from it.
    if (m_owned != nullptr)
    {
        m_owned->UnregisterVariableChangeListener(m_ownedListener);
    }
    // Makes any conversion still running stale, so it cannot write into the context after the view
    // is disabled.
    ++*m_generation;
}

void GearListView::OnWearerChanged(const EngineLib::BlackboardValueEventData&)
{
    Refresh();
}

void GearListView::Refresh()
{
    EngineLib::ModelContext* model = m_modelContext.Get();
    DragAndDropControl* control = m_control.Get();
    // Rebuilding resets the control, which would discard the player's pending choices. With one
    // equip queued, a change of the owned list therefore leaves everything as it is; a refresh
    // made once both queues are empty rebuilds.
    if (model == nullptr || (control != nullptr && (control->QueuedEquips() > 0 || control->QueuedUnequips() > 0)))
    {
        return;
    }
    const Core::EntityPtr wearer = SlotEditor::EntityOf(model);
    const auto entities = Entities();
    Core::SlotInstance* slot =
        wearer != nullptr && entities != nullptr ? entities->GetEquipmentSlot(*wearer, m_slotName) : nullptr;
    // The items made from the new list count themselves again as they start.
    if (control != nullptr)
    {
        control->ResetControl();
    }
    if (slot == nullptr)
    {
        // Without a slot the counter still advances; otherwise a conversion started earlier could
        // refill the list that is cleared here.
        ++*m_generation;
        model->SetValue(m_limitKey, Core::Value(std::int32_t{0}));
        model->SetValue(m_countKey, Core::Value(std::int32_t{0}));
        model->ClearValue(m_listKey);
        return;
    }
    std::vector<Core::EntityPtr> pieces = Pieces(*entities, *wearer, *slot, SlotScreenParts::List({}, m_owned));
    // The limit is clamped to the 32-bit range before it is stored. Limit and count are written at
    // once, while the list follows when its conversion ends.
    model->SetValue(m_limitKey, Core::Value(Core::Math::Saturate<std::int32_t>(slot->GetLimit())));
    model->SetValue(m_countKey, Core::Value(static_cast<std::int32_t>(pieces.size())));
    // The task receives the shared counter and the number it was started with. Example: two quick
    // refreshes raise the counter from 4 to 5 and then 6; the task numbered 5 finds 6 and drops
    // its result, and the task numbered 6 publishes.
    static_cast<void>(ShowList(model->HandleAs<EngineLib::ModelContext>(), m_generation, ++*m_generation, m_listKey,
                               std::move(pieces)));
}

// Uses no member of the view: the arguments are held by value in the task, the counter is kept
// alive by shared ownership, and the context is looked up by handle after the wait, since it may
// be gone by then.
Core::Task<> GearListView::ShowList(Engine::Handle<EngineLib::ModelContext> model, std::shared_ptr<int> generation,
                                    int started, std::string key, std::vector<Core::EntityPtr> pieces)
{
    const ModelBinding::DisplayList shown = co_await ModelBinding::ToModeContextConversions::ToModelContext(pieces);
    EngineLib::ModelContext* context = model.Get();
    if (context != nullptr && *generation == started)
    {
        context->SetValue(key, Core::Value(shown));
    }
}

} // namespace Scripts
