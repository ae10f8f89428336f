/*
 * Keeps the ordered list of picked indices of one choice list and hands it to the registered
 * handlers. Setup writes the header and the choices to the screen's model, and each tap travels
 * from ChoiceListItem::Pick up the scene tree to OnChoiceSelected. Accepting answers the handlers
 * and then closes; OnPop answers those still waiting and then forgets the picks. Answer empties
 * the handler list as it runs, which is how the two ways out share it without telling anyone
 * twice.
 */
#include "Scripts/Screens/Expedition/ChoiceScreen.h"

#include <algorithm>

#include "Engine/Scene/SceneObject.h"
#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ChoiceScreen, "Scripts.ChoiceScreen", UIScreen,
                         QUARRIN_FIELDS(Field<&ChoiceScreen::m_choiceCollectionWidget>("m_choiceCollectionWidget", 0),
                                        Field<&ChoiceScreen::m_onClickScriptableVariable>("m_onClickScriptableVariable",
                                                                                          0)),
                         QUARRIN_OPERATIONS(Operation<&ChoiceScreen::OnAcceptButtonPressed>("OnAcceptButtonPressed")))

QUARRIN_DEFINE_COMPONENT(ChoiceListItem, "Scripts.ChoiceListItem", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&ChoiceListItem::Pick>("Pick")))

namespace
{
constexpr const char* HEADER_KEY = "Header";
constexpr const char* CHOICES_KEY = "choices";
constexpr const char* SELECTED_KEY = "Selected";
} // namespace

void ChoiceScreen::Setup(SetupParameters parameters)
{
    // The picks are not touched here: OnPop is what clears them, so a set-up relies on the
    // previous use having been popped.
    m_setupParameters = std::move(parameters);
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(HEADER_KEY, Core::Value(m_setupParameters.headerText));
        model->SetValue(CHOICES_KEY, Core::Value(m_setupParameters.choices));
    }
}

void ChoiceScreen::MarkSelected(std::int32_t index, bool selected)
{
    UICollection* list = m_choiceCollectionWidget.Get();
    // The index was noted at tap time and the list may be shorter by now, so the length is checked
    // before the item is fetched.
    Engine::SceneObject* item = list != nullptr && index < list->Length() ? (*list)[index] : nullptr;
    if (auto* context = item != nullptr ? item->GetComponent<EngineLib::ModelContext>() : nullptr)
    {
        context->SetValue(SELECTED_KEY, Core::Value(selected));
    }
}

void ChoiceScreen::OnChoiceSelected(EngineLib::ModelContext* itemContext)
{
    UICollection* list = m_choiceCollectionWidget.Get();
    int index = -1;
    // An item that is not in this list has no index to remember, so its tap changes nothing.
    if (list == nullptr || itemContext == nullptr || !list->GetIndexOf(itemContext->Object(), index))
    {
        return;
    }
    if (const auto found = std::find(m_choicesSelected.begin(), m_choicesSelected.end(), index);
        found != m_choicesSelected.end())
    {
        m_choicesSelected.erase(found);
        itemContext->SetValue(SELECTED_KEY, Core::Value(false));
    }
    else
    {
        m_choicesSelected.push_back(index);
        itemContext->SetValue(SELECTED_KEY, Core::Value(true));
    }
    // With one choice allowed and item 2 picked, a tap on item 4 gives {2, 4}; two exceed one, so
    // 2 is dropped and unmarked and {4} stays. A limit of zero or less unmarks the tapped item
    // again at once.
    while (static_cast<std::int32_t>(m_choicesSelected.size()) > std::max(0, m_setupParameters.availableChoiceCount))
    {
        const std::int32_t oldest = m_choicesSelected.front();
        m_choicesSelected.erase(m_choicesSelected.begin());
        MarkSelected(oldest, false);
    }
    m_lastSelectedContext = itemContext->HandleAs<EngineLib::ModelContext>();
}

void ChoiceScreen::Answer()
{
    // Handlers hear once: taken out before they run, so a handler that closes the screen is not told again.
    const std::vector<Accepted> handlers = std::exchange(m_onChoicesAccepted, {});
    // A copy, because a handler that closes the screen makes OnPop clear m_choicesSelected while
    // the loop still hands the answer out.
    const std::vector<std::int32_t> answer = m_choicesSelected;
    for (const Accepted& handler : handlers)
    {
        handler(answer);
    }
}

void ChoiceScreen::OnAcceptButtonPressed()
{
    if (m_choicesSelected.empty())
    {
        return;
    }
    // The pop forgets the last pick, so it is taken first.
    const Engine::Handle<EngineLib::ModelContext> picked = m_lastSelectedContext;
    // Answering before the pop leaves no handlers behind, so OnPop does not answer a second time.
    Answer();
    PopScreenWithLayer();
    if (m_onClickScriptableVariable && picked.Get() != nullptr)
    {
        m_onClickScriptableVariable->SetContext(picked.Get());
    }
}

void ChoiceScreen::OnPop()
{
    // Handlers still present mean that nobody accepted. They must hear before the picks are
    // cleared below, or they would be given an empty answer.
    if (!m_onChoicesAccepted.empty())
    {
        Answer();
    }
    m_choicesSelected.clear();
    m_lastSelectedContext = {};
    UIScreen::OnPop();
}

void ChoiceListItem::Pick()
{
    auto* context = Object().GetComponent<EngineLib::ModelContext>();
    // The search starts at the parent and stops at the nearest choice screen of either kind. An
    // item without a model context has nothing to hand over and skips the loop.
    for (Engine::SceneObject* at = Object().Parent(); at != nullptr && context != nullptr; at = at->Parent())
    {
        if (auto* list = at->GetComponent<ChoiceScreen>())
        {
            list->OnChoiceSelected(context);
            return;
        }
        if (auto* abilities = at->GetComponent<AbilityChoiceScreen>())
        {
            abilities->Select(context);
            return;
        }
    }
}

} // namespace Scripts
