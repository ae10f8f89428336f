/*
 * Fills the screen's model with the items of the chosen tab category and the details of one
 * selected item. A tab choice leads to ShowCategory, which awaits the category's shared variable
 * and writes its value under ITEMS_KEY. Once the collection has generated its elements, the first
 * one becomes the selection if it is active; SetSelected puts another in its place. Both go
 * through selectedItem, which stores a handle and leaves the model write to the end of the frame,
 * so m_selected and m_selectionQueued together describe one pending update.
 */
#include "Scripts/Screens/Inventory/InventoryScreen.h"

#include "CoreLib/Log/Debug.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(InventoryScreen, "Scripts.InventoryScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&InventoryScreen::m_categoryTabController>("m_categoryTabController", 0),
                                        Field<&InventoryScreen::m_itemsCollection>("m_itemsCollection", 0)),
                         QUARRIN_OPERATIONS(Operation<&InventoryScreen::SetSelected>("SetSelected")))

QUARRIN_DEFINE_COMPONENT(EquipmentScreen, "Scripts.EquipmentScreen", UIScreen, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

void InventoryScreen::Initialize()
{
    UIScreen::Initialize();
    // The screen is pooled and lives as long as its template, so nothing is unsubscribed. The tab row tells of
    // its default category when it is enabled, and of the chosen one again after a change of a category's list.
    if (UITabController* tabs = m_categoryTabController.Get())
    {
        tabs->onTabClickedEvent.Add([this](const UITabController::CategoryData& category, int index)
                                    { HandleTabSelected(category, index); });
    }
    if (UICollection* items = m_itemsCollection.Get())
    {
        items->elementsGeneratedEvent.Add([this] { HandleElementsGenerated(); });
    }
}

void InventoryScreen::OnPush()
{
    UIScreen::OnPush();
    UITabController* tabs = m_categoryTabController.Get();
    // selectedIndex may be negative or past the end of m_variables, so both bounds are checked
    // before it is used as an index.
    if (tabs != nullptr && tabs->selectedIndex >= 0 &&
        static_cast<std::size_t>(tabs->selectedIndex) < tabs->m_variables.size())
    {
        HandleTabSelected(tabs->m_variables[static_cast<std::size_t>(tabs->selectedIndex)], tabs->selectedIndex);
    }
}

void InventoryScreen::HandleTabSelected(const UITabController::CategoryData& category, int)
{
    static_cast<void>(ShowCategory(HandleAs<InventoryScreen>(), category.data.value));
}

// Static and given a handle instead of `this`, because the screen can be gone by the time the
// variable answers; the handle is resolved only after the await. A category without a variable
// yields an empty value, which is still written and so replaces the previous items.
Core::Task<> InventoryScreen::ShowCategory(Engine::Handle<InventoryScreen> self,
                                           std::shared_ptr<EngineLib::ScriptableVariableBase> variable)
{
    Core::Value items = variable != nullptr ? co_await variable->GetVariableValue() : Core::Value();
    InventoryScreen* screen = self.Get();
    if (EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr)
    {
        model->SetValue(ITEMS_KEY, std::move(items));
    }
}

void InventoryScreen::HandleElementsGenerated()
{
    UICollection* items = m_itemsCollection.Get();
    Engine::SceneObject* first = items != nullptr && items->Length() > 0 ? (*items)[0] : nullptr;
    // A collection keeps its clones across regenerations; only the active ones show an item.
    selectedItem(first != nullptr && first->ActiveSelf() ? first->GetComponent<EngineLib::ModelContext>() : nullptr);
}

void InventoryScreen::SetSelected(EngineLib::ModelContext* modelContext)
{
    selectedItem(modelContext);
}

void InventoryScreen::selectedItem(EngineLib::ModelContext* context)
{
    // Stored on every call, ahead of the early return below: three selections in one frame queue a
    // single callback, and it shows the third.
    m_selected =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
    if (m_selectionQueued)
    {
        return;
    }
    m_selectionQueued = true;
    EngineLib::BehaviourExtensions::RunOnEndOfFrameEx(
        *this,
        [self = HandleAs<InventoryScreen>()]
        {
            InventoryScreen* screen = self.Get();
            if (screen == nullptr)
            {
                return;
            }
            // Lowered before the model is checked, otherwise one frame without a model would block
            // every later selection.
            screen->m_selectionQueued = false;
            EngineLib::ModelContext* model = screen->modelContext();
            if (model == nullptr)
            {
                return;
            }
            if (EngineLib::ModelContext* selected = screen->m_selected.Get())
            {
                model->SetValue(SELECTED_ITEM_KEY,
                                Core::Value(std::make_shared<Core::ValueMap>(selected->GetBlackboardCopy())));
            }
            else
            {
                // Reached when nothing was selected or the selected context went away before the
                // frame ended; clearing the key keeps the previous item's details from staying on
                // show.
                model->ClearValue(SELECTED_ITEM_KEY);
            }
        });
}

} // namespace Scripts
