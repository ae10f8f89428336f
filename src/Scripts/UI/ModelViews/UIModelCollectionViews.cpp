/*
 * Turns a model value into list items whose contexts carry the entries. The plain view reacts to
 * its key's update and generates from a list or a count. The slot view uses that update, and
 * changes of its entities variable, as triggers for a coroutine that converts the free entities,
 * tests them against the slot's condition and passes the accepted ones to the same GenerateFrom. A
 * new computation stops the one before it, and ending the view stops the last.
 */
#include "Scripts/UI/ModelViews/UIModelCollectionViews.h"

#include "EngineLib/Coroutines/Coroutines.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Scripts
{

using ModelBinding::BlackboardValueEventData;

namespace
{
/// Fills an item's context: emptied with notice, then its position and the entry.
void MapEntry(const Core::Value& entry, Engine::SceneObject& item, int index)
{
    EngineLib::ModelContext* context = item.GetComponent<EngineLib::ModelContext>();
    if (context == nullptr)
    {
        return;
    }
    // A reused item still holds its previous entry, so without this a key that the new entry lacks
    // would keep its old value.
    context->ClearValues(true);
    context->SetValue("Index", static_cast<std::int32_t>(index));
    context->SetValuesOf(entry);
    // Told now rather than at the next end of frame: items made during a flush are new to this frame's pass,
    // and the list shows whole in the flush that brought it.
    context->NotifyContextChangeExecution();
}
} // namespace

void UIModelContextCollectionView::GenerateFrom(const Core::ValueList& entries)
{
    if (UICollection* collection = m_uiCollection.Get())
    {
        // The element type is spelled out because it cannot be deduced from a plain function
        // pointer; with it given, MapEntry converts to the mapping function.
        collection->Generate<Core::Value>(entries, &MapEntry);
    }
}

void UIModelContextCollectionView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    UICollection* collection = m_uiCollection.Get();
    if (collection == nullptr)
    {
        return;
    }
    // Clearing comes before the checks, so an unmodified event, or a value that is neither list
    // nor number, leaves the list empty. It also means that a new list gets fresh clones instead
    // of reused items.
    collection->Clear();
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // The handle is resolved again so that the callback does not rely
                                // on the pointer found outside it.
                                UICollection* shown = m_uiCollection.Get();
                                if (shown == nullptr)
                                {
                                    return;
                                }
                                // Two checks: the outer pointer is null when the value is not a
                                // list, the inner one when it holds no list object. An existing
                                // but empty list passes and gives no items.
                                if (const auto* list = value.GetList(); list != nullptr && *list != nullptr)
                                {
                                    GenerateFrom(**list);
                                    return;
                                }
                                if (value.IsNumber())
                                {
                                    if (auto count = EngineLib::ModelContextUtility::UnBox<std::int32_t>(value, true))
                                    {
                                        // A value of 3 makes three items without running MapEntry,
                                        // so their contexts get neither an index nor an entry.
                                        shown->Generate(*count);
                                    }
                                }
                            });
}

void UIModelSlotEntitiesView::StartView()
{
    UIModelContextCollectionView::StartView();
    if (entitiesScriptable)
    {
        entitiesScriptable->RegisterVariableChangeListener(EntitiesListener());
    }
}

void UIModelSlotEntitiesView::EndView()
{
    if (entitiesScriptable)
    {
        // EntitiesListener builds its callback anew from the same object and method, which is how
        // this call names the one registered in StartView.
        entitiesScriptable->UnregisterVariableChangeListener(EntitiesListener());
    }
    // Stopped before the base view ends, so a computation still waiting cannot fill the list
    // afterwards.
    StopRoutine(m_recompute);
    UIModelContextCollectionView::EndView();
}

void UIModelSlotEntitiesView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // The event serves as a signal only: Recompute reads the slot from the context itself. Nothing
    // is cleared here, so the old items stay up until new results arrive.
    if (eventData.IsModified())
    {
        Recompute();
    }
}

void UIModelSlotEntitiesView::Recompute()
{
    EngineLib::ModelContext* context = GetModelContext();
    Core::Value slot;
    // The order matters: SearchWithKey fills the slot that IsNone then tests, and the null checks
    // guard the calls after them. Returning here leaves the shown list and a computation already
    // running untouched.
    if (context == nullptr || !entitiesScriptable || !context->SearchWithKey(m_key, slot) || slot.IsNone() ||
        !Object().ActiveInHierarchy())
    {
        return;
    }
    // The last computation started is the one shown.
    StopRoutine(m_recompute);
    m_recompute =
        StartRoutine(Candidates(HandleAs<UIModelSlotEntitiesView>(), std::move(slot), entitiesScriptable.value));
}

// Static, with its parameters taken by value, so the slot and the variable live in the coroutine
// across its waits while the view is held by handle alone.
Engine::Routine UIModelSlotEntitiesView::Candidates(Engine::Handle<UIModelSlotEntitiesView> self, Core::Value slot,
                                                    std::shared_ptr<EngineLib::ScriptableVariableBase> entities)
{
    auto shownSlot = slot.GetObject<ModelBinding::DisplaySlot>();
    const Core::SlotInstance* instance = shownSlot != nullptr ? shownSlot->Slot() : nullptr;
    if (instance == nullptr)
    {
        co_return;
    }
    // Copied before the first wait, so nothing after it has to read the slot instance again.
    const std::string condition = instance->data != nullptr ? instance->data->condition.str() : std::string();
    Core::Task<Core::Value> read = entities->GetVariableValue();
    co_yield EngineLib::Coroutines::Await(read);
    const auto* list = read.IsCompletedSuccessfully() ? read.Get().GetList() : nullptr;
    if (list == nullptr || *list == nullptr)
    {
        Core::Debug::LogError("The entities of " + entities->Name() + " are no list of entities");
        co_return;
    }
    const auto conditions = Core::Systems::GameSystems::Get<Core::IConditionLibrary>();
    // A slot whose condition is not in the data takes no entity, and that is no error.
    const auto gameData = ModelBinding::Conversions::LoadedGameData();
    const auto slotCondition = gameData != nullptr && !condition.empty()
                                   ? gameData->GetData<Core::Data::ConditionData>(condition, false)
                                   : nullptr;
    Core::ValueList accepted;
    for (const Core::Value& item : **list)
    {
        auto entity = item.GetObject<Core::EntityInstance>();
        // Entries that are not entities, and entities already equipped, are passed over before the
        // cost of a conversion.
        if (entity == nullptr || entity->EquippedBy() != nullptr)
        {
            continue;
        }
        Core::Task<ModelBinding::DisplayDictionary> conversion =
            ModelBinding::ToModeContextConversions::ToModelContext(entity);
        // Conversions run one after another, so accepted entities keep the order of the source
        // list.
        co_yield EngineLib::Coroutines::Await(conversion);
        if (!conversion.IsCompletedSuccessfully())
        {
            Core::Debug::LogException(conversion.Exception());
            // One failed conversion abandons the whole computation, and the list keeps what it
            // showed before.
            co_return;
        }
        Core::ContextContainer candidate;
        candidate.Set("Target", Core::Value(entity));
        // The condition sees the entity itself under "Target", while the list receives its
        // converted form. Of four entities with one equipped and one refused, two are shown, with
        // indices 0 and 1.
        if (slotCondition != nullptr && conditions != nullptr && conditions->Evaluate(slotCondition.get(), candidate))
        {
            accepted.push_back(Core::Value(conversion.Get()));
        }
    }
    // The view may have gone during the waits, so it is looked up only now. An empty result is
    // passed on too, which removes the items still shown.
    if (UIModelSlotEntitiesView* view = self.Get())
    {
        view->GenerateFrom(accepted);
    }
}

QUARRIN_DEFINE_COMPONENT(UIModelContextCollectionView, "Scripts.UIModelContextCollectionView",
                         ModelBinding::ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelContextCollectionView::m_uiCollection>("m_uiCollection", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelSlotEntitiesView, "Scripts.UIModelSlotEntitiesView", UIModelContextCollectionView,
                         QUARRIN_FIELDS(Field<&UIModelSlotEntitiesView::entitiesScriptable>("entitiesScriptable", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Scripts
