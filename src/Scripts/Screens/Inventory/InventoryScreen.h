#pragma once
/// The player's belongings by category. The tab row's categories name the
/// shared variable that holds each one's items; the screen shows the chosen
/// category's list ("Items") and one item in detail ("SelectedItem"): the first
/// of the list, or the one the player tapped.
///
/// `EquipmentScreen` is a named screen with no behaviour of its own, so that
/// a template can be pushed under that name.

#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Tabs/UITabController.h"

namespace Scripts
{

class InventoryScreen final : public UIScreen
{
    QUARRIN_COMPONENT(InventoryScreen)

public:
    static inline const char* const ITEMS_KEY = "Items";
    static inline const char* const SELECTED_ITEM_KEY = "SelectedItem";

    Engine::Handle<UITabController> m_categoryTabController;
    Engine::Handle<UICollection> m_itemsCollection;
    void Initialize() override;
    /// Shows the chosen category again: what the player holds may have changed since the last visit.
    void OnPush() override;

    /// Bound to the item widgets: shows that item in detail.
    void SetSelected(EngineLib::ModelContext* modelContext);
    void HandleTabSelected(const UITabController::CategoryData& category, int index);
    void HandleElementsGenerated();

    /// The detail is written at the end of the frame; the last selection of a frame wins.
    void selectedItem(EngineLib::ModelContext* context);

private:
    static Core::Task<> ShowCategory(Engine::Handle<InventoryScreen> self,
                                     std::shared_ptr<EngineLib::ScriptableVariableBase> variable);

    Engine::Handle<EngineLib::ModelContext> m_selected;
    bool m_selectionQueued = false;
};

class EquipmentScreen final : public UIScreen
{
    QUARRIN_COMPONENT(EquipmentScreen)

public:
    void OnPush() override { UIScreen::OnPush(); }
    void OnPop() override { UIScreen::OnPop(); }
};

} // namespace Scripts
