/*
 * Builds a row of tabs from a category list, keeps one of them selected and rebuilds the row when
 * a category's variable changes. Setup has the collection run MapData on its items, which fills
 * their contexts and hooks their buttons. A tap then goes to Select, which moves the mark, raises
 * the click event and writes the index. A variable change goes to OnVariableDataChanged, which
 * queues one Regenerate for the end of the frame.
 */
#include "Scripts/UI/Tabs/UITabController.h"

#include <algorithm>

#include "Engine/Templates/ValueFieldKind.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"

namespace Scripts
{

QUARRIN_DEFINE_RECORD(UITabController::CategoryData, "Scripts.UITabController.CategoryData", void,
                      {Field<&CategoryData::aesthetic>("aesthetic", 0), Field<&CategoryData::context>("context", 0),
                       Field<&CategoryData::data>("data", 0)})

QUARRIN_DEFINE_COMPONENT(UITabController, "Scripts.UITabController", Engine::Component,
                         QUARRIN_FIELDS(Field<&UITabController::m_uiCollection>("m_uiCollection", 0),
                                        Field<&UITabController::m_defaultCategory>("m_defaultCategory", 0),
                                        Field<&UITabController::m_variables>("m_variables", 0),
                                        Field<&UITabController::m_setDataTo>("m_setDataTo", 0),
                                        Field<&UITabController::selectedIndex>("selectedIndex", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// With the controller's address this names its listener. Listener() makes a new callback on each
// call and function objects cannot be compared, so registering and unregistering have just this
// pair in common.
constexpr std::uint64_t CHANGE_LISTENER_KEY = 1;
} // namespace

Core::ActionSet<>::Callback UITabController::Listener()
{
    // The controller alone owns m_alive, so the weak pointer expires with it and a late call does
    // not touch a destroyed controller.
    std::weak_ptr<bool> alive = m_alive;
    return {this, CHANGE_LISTENER_KEY, [this, alive]
            {
                if (!alive.expired())
                {
                    OnVariableDataChanged();
                }
            }};
}

void UITabController::OnEnable()
{
    Setup(m_variables);
}

void UITabController::OnDisable()
{
    // selectedIndex and m_selectedButton outlast a disable; only the listeners and click hooks go,
    // and Setup makes them again on the next enable.
    StopListening();
    ForgetButtons();
}

void UITabController::Setup(const std::vector<CategoryData>& categories)
{
    if (categories.empty())
    {
        return;
    }
    // The list may be our own, which a mapping must not see change.
    const std::vector<CategoryData> used = categories;
    if (UICollection* collection = m_uiCollection.Get())
    {
        collection->Generate<CategoryData>(used, [this](const CategoryData& data, Engine::SceneObject& item, int index)
                                           { MapData(data, item, index); });
        if (m_defaultCategory != nullptr)
        {
            // Compares pointers, so the default must be the very object a category holds; equal
            // contents are no match. With three categories and the default in the second, index is
            // 1. Without a match it is 3, item stays null and no tab is chosen.
            const auto found = std::find_if(used.begin(), used.end(), [this](const CategoryData& category)
                                            { return category.aesthetic == m_defaultCategory; });
            const int index = static_cast<int>(found - used.begin());
            Engine::SceneObject* item = found != used.end() ? (*collection)[index] : nullptr;
            if (item != nullptr)
            {
                auto* button = item->GetComponent<Engine::UIButton>();
                Engine::SceneObject* buttonObject = button != nullptr ? &button->Object() : item;
                // Marked also when it was chosen before: the mapping has just cleared its context.
                m_selectedButton = buttonObject->GetHandle();
                MarkSelected(buttonObject, true);
                selectedIndex = index;
                // Owners hear of the default tab as if it had been tapped. The iterator points
                // into the local copy, so a handler that changes m_variables leaves it valid.
                onTabClickedEvent.Raise(*found, index);
                if (EngineLib::ModelContext* target = m_setDataTo.Get())
                {
                    target->SetValue("SelectedIndex", Core::Value(std::int32_t{index}));
                }
            }
        }
    }
    for (const CategoryData& category : used)
    {
        if (category.data.value != nullptr)
        {
            category.data.value->RegisterVariableChangeListener(Listener());
        }
    }
}

void UITabController::MapData(const CategoryData& data, Engine::SceneObject& item, int index)
{
    if (auto* context = item.GetComponent<EngineLib::ModelContext>())
    {
        context->ClearValues(true);
        for (const auto& [key, value] : data.context)
        {
            context->SetValue(key, value);
        }
        // The look's values come second, so for a key found in both sets the look's value is the
        // one written last.
        if (data.aesthetic != nullptr)
        {
            for (const auto& [key, value] : data.aesthetic->ToDictionary())
            {
                context->SetValue(key, value);
            }
        }
    }
    auto* button = item.GetComponent<Engine::UIButton>();
    if (button == nullptr)
    {
        return;
    }
    // An item can be mapped more than once, and a second hook would call Select twice for one tap.
    const bool known = std::any_of(m_registeredButtons.begin(), m_registeredButtons.end(),
                                   [button](const RegisteredButton& entry) { return entry.button.Get() == button; });
    if (known)
    {
        return;
    }
    Engine::Handle<Engine::UIButton> clicked = button->HandleAs<Engine::UIButton>();
    m_registeredButtons.push_back({clicked});
    Engine::Handle<UITabController> self = HandleAs<UITabController>();
    // The listener holds handles and looks both up at each tap, so nothing happens once the
    // controller or the button is gone. The category and index are copies from the time of
    // hooking.
    button->onClick.AddListener(
        [self, clicked, data, index](const Core::Value&)
        {
            UITabController* controller = self.Get();
            Engine::UIButton* target = clicked.Get();
            if (controller != nullptr && target != nullptr)
            {
                controller->Select(*target, data, index);
            }
        });
}

void UITabController::Select(Engine::UIButton& button, const CategoryData& data, int index)
{
    Engine::SceneObject* buttonObject = &button.Object();
    if (buttonObject == m_selectedButton.Get())
    {
        return;
    }
    // The index and both marks change before the event, so a handler that reads selectedIndex or
    // selectedButton() gets the new tab. The first selection may have no old button, which
    // MarkSelected accepts as null.
    selectedIndex = index;
    MarkSelected(m_selectedButton.Get(), false);
    m_selectedButton = buttonObject->GetHandle();
    MarkSelected(buttonObject, true);
    onTabClickedEvent.Raise(data, index);
    if (EngineLib::ModelContext* target = m_setDataTo.Get())
    {
        target->SetValue("SelectedIndex", Core::Value(std::int32_t{index}));
    }
}

// Compares addresses. Regenerate asks this because a live handle alone does not show that the item
// is still part of the row.
bool UITabController::IsTabOf(const UICollection& collection, const Engine::SceneObject& buttonObject)
{
    for (int i = 0; i < collection.Length(); ++i)
    {
        const Engine::SceneObject* item = collection[i];
        if (item == &buttonObject)
        {
            return true;
        }
    }
    return false;
}

void UITabController::MarkSelected(Engine::SceneObject* buttonObject, bool selected)
{
    if (buttonObject == nullptr)
    {
        return;
    }
    if (auto* context = buttonObject->GetComponent<EngineLib::ModelContext>())
    {
        context->SetValue("Selected", Core::Value(selected));
    }
}

void UITabController::OnVariableDataChanged()
{
    // Three changes in one frame queue one rebuild: the first sets the flag and the other two
    // return here.
    if (m_pendingGeneration)
    {
        return;
    }
    m_pendingGeneration = true;
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::BehaviourExtensions::RunOnEndOfFrameEx(*this,
                                                      [this, alive]
                                                      {
                                                          if (!alive.expired())
                                                          {
                                                              Regenerate();
                                                          }
                                                      });
}

void UITabController::Regenerate()
{
    StopListening();
    // Must come before the mapping: a button still on the list would count as known and keep the
    // category copy of its old hook.
    ForgetButtons();
    if (UICollection* collection = m_uiCollection.Get())
    {
        const std::vector<CategoryData> used = m_variables;
        collection->Generate<CategoryData>(used, [this](const CategoryData& data, Engine::SceneObject& item, int index)
                                           { MapData(data, item, index); });
        // The mapping has just cleared every tab's marks; the chosen tab, still one of the row, shows so again.
        if (Engine::SceneObject* chosen = m_selectedButton.Get(); chosen != nullptr && IsTabOf(*collection, *chosen))
        {
            MarkSelected(chosen, true);
        }
    }
    // An index past the list names no category, so nobody is told.
    if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < m_variables.size())
    {
        onTabClickedEvent.Raise(m_variables[static_cast<size_t>(selectedIndex)], selectedIndex);
    }
    // Written even when no event was raised: with selectedIndex 2 and two categories left, the
    // test 2 < 2 fails, yet the context receives 2.
    if (EngineLib::ModelContext* target = m_setDataTo.Get())
    {
        target->SetValue("SelectedIndex", Core::Value(std::int32_t{selectedIndex}));
    }
    // Cleared last, so a change reported during the rebuild, say from a click handler, queues no
    // second one.
    m_pendingGeneration = false;
}

void UITabController::StopListening()
{
    for (const CategoryData& category : m_variables)
    {
        if (category.data.value != nullptr)
        {
            category.data.value->UnregisterVariableChangeListener(Listener());
        }
    }
}

void UITabController::ForgetButtons()
{
    for (const RegisteredButton& entry : m_registeredButtons)
    {
        if (Engine::UIButton* button = entry.button.Get())
        {
            button->onClick.Clear();
        }
    }
    m_registeredButtons.clear();
}

} // namespace Scripts
