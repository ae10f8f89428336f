#pragma once
/// A row of tab buttons made from a list of categories: one collection item per
/// category, filled with the category's display values. A tap selects a tab
/// ("Selected" in its item's context), tells the owner and writes the chosen
/// index as "SelectedIndex" into an optional context. A change of a category's
/// shared variable rebuilds the tabs once, at the end of the frame, with the
/// chosen tab marked again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Values/Value.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticDataAsset.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/UI/Collections/UICollection.h"

namespace Scripts
{

class UITabController final : public Engine::Component
{
    QUARRIN_COMPONENT(UITabController)

public:
    struct CategoryData final : Core::Record
    {
        QUARRIN_RECORD(CategoryData)

        /// The tab's look and texts; a template names it by address, owners may set it in code.
        std::shared_ptr<EngineLib::AestheticData> aesthetic;
        /// Extra display values, written before the look's (none when empty); a template writes them as
        /// <context><item key="Name" value="InventoryUnits"/></context>, owners may set them in code.
        tsl::ordered_map<std::string, Core::Value> context;
        /// A change of this variable rebuilds the tabs.
        Engine::Shared<EngineLib::ScriptableVariableBase> data;
    };

    using CategoryAction = std::function<void(const CategoryData& category, int index)>;

    Engine::Handle<UICollection> m_uiCollection;
    std::shared_ptr<EngineLib::AestheticData> m_defaultCategory;
    std::vector<CategoryData> m_variables;
    Engine::Handle<EngineLib::ModelContext> m_setDataTo;
    int selectedIndex = 0;

    CallbackList<const CategoryData&, int> onTabClickedEvent;

    /// Builds the tabs; an empty list changes nothing.
    void Setup(const std::vector<CategoryData>& categories);
    /// The collection's mapping: fills the item's context and hooks its button once.
    void MapData(const CategoryData& data, Engine::SceneObject& item, int index);
    /// Queues one rebuild for the end of the frame.
    void OnVariableDataChanged();

    Engine::SceneObject* selectedButton() const { return m_selectedButton.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct RegisteredButton
    {
        Engine::Handle<Engine::UIButton> button;
    };

    void Select(Engine::UIButton& button, const CategoryData& data, int index);
    void Regenerate();
    void StopListening();
    void ForgetButtons();
    Core::ActionSet<>::Callback Listener();
    static void MarkSelected(Engine::SceneObject* buttonObject, bool selected);
    /// Whether the button object is one of the collection's items.
    static bool IsTabOf(const UICollection& collection, const Engine::SceneObject& buttonObject);

    Engine::Handle<Engine::SceneObject> m_selectedButton;
    std::vector<RegisteredButton> m_registeredButtons;
    bool m_pendingGeneration = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Scripts
