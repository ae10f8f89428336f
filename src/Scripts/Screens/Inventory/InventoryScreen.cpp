#include "Scripts/Screens/Inventory/InventoryScreen.h"

#include "CoreLib/Log/Debug.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(InventoryScreen, "Scripts.InventoryScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&InventoryScreen::m_categoryTabController>("m_categoryTabController", 0),
                                        Field<&InventoryScreen::m_itemsCollection>("m_itemsCollection", 0),
                                        Field<&InventoryScreen::m_categoryLists>("m_categoryLists", 0),
                                        Field<&InventoryScreen::m_categoryNames>("m_categoryNames", 0),
                                        Field<&InventoryScreen::m_categoryLooks>("m_categoryLooks", 0)),
                         QUARRIN_OPERATIONS(Operation<&InventoryScreen::SetSelected>("SetSelected")))

QUARRIN_DEFINE_COMPONENT(EquipmentScreen, "Scripts.EquipmentScreen", UIScreen, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

namespace
{
constexpr const char* NAME_KEY = "Name";
} // namespace

void InventoryScreen::Initialize()
{
    UIScreen::Initialize();
    for (std::size_t i = 0; i < m_categoryLists.size(); ++i)
    {
        std::shared_ptr<ModelBinding::InventoryInstanceListVariable> list;
        if (!EngineLib::ScriptableVariableDatabase::TryGetVariableObject(m_categoryLists[i], list))
        {
            Core::Debug::LogError("The inventory has no category list named " + m_categoryLists[i]);
            continue;
        }
        UITabController::CategoryData category;
        category.data.name = m_categoryLists[i];
        category.data.value = list;
        category.context[NAME_KEY] = Core::Value(i < m_categoryNames.size() ? m_categoryNames[i] : std::string());
        // The look names the category, so that the tabs open with the first one chosen and marked.
        category.aesthetic = i < m_categoryLooks.size() ? m_categoryLooks[i] : nullptr;
        m_lists.push_back(std::move(list));
        m_categories.push_back(std::move(category));
    }
    // The screen is pooled and lives as long as its template, so nothing is unsubscribed.
    if (UITabController* tabs = m_categoryTabController.Get())
    {
        tabs->onTabClickedEvent.Add([this](const UITabController::CategoryData& category, int index)
                                    { HandleTabSelected(category, index); });
        tabs->m_variables = m_categories;
        if (!m_categories.empty())
        {
            tabs->m_defaultCategory = m_categories.front().aesthetic;
        }
        tabs->Setup(m_categories);
    }
    if (UICollection* items = m_itemsCollection.Get())
    {
        items->elementsGeneratedEvent.Add([this] { HandleElementsGenerated(); });
    }
}

void InventoryScreen::OnPush()
{
    UIScreen::OnPush();
    if (m_selectedCategory >= 0 && static_cast<std::size_t>(m_selectedCategory) < m_categories.size())
    {
        HandleTabSelected(m_categories[static_cast<std::size_t>(m_selectedCategory)], m_selectedCategory);
    }
}

void InventoryScreen::HandleTabSelected(const UITabController::CategoryData& category, int index)
{
    m_selectedCategory = index;
    static_cast<void>(ShowCategory(HandleAs<InventoryScreen>(), category.data.value));
}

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
                model->ClearValue(SELECTED_ITEM_KEY);
            }
        });
}

} // namespace Scripts
