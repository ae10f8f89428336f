#pragma once
/// The pick-from-a-list screen of choice boxes ("ChoiceScreen") and status
/// choices ("ChoiceStatusScreen"): the items show the choices, a tap toggles
/// one (the oldest falls out once more are picked than allowed), and accept
/// hands the picked indices, oldest first, to whoever asked. Closing the
/// screen without accepting answers once with what was picked then, which may
/// be nothing; the asker turns nothing into "no choice".

#include <cstdint>
#include <string>
#include <vector>

#include "CoreLib/Events/ActionSet.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class ChoiceScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ChoiceScreen)

public:
    static inline const char* const STATUS_SCREEN_NAME = "ChoiceStatusScreen";

    struct SetupParameters : IScreenSetupParameters
    {
        /// Already localised.
        std::string headerText;
        ModelBinding::DisplayList choices;
        /// The most items picked at once.
        std::int32_t availableChoiceCount = 1;
    };

    using Accepted = std::function<void(const std::vector<std::int32_t>&)>;

    Engine::Handle<UICollection> m_choiceCollectionWidget;
    /// Given the last picked item's context on accept, when set.
    Engine::Shared<EngineLib::ModelContextVariable> m_onClickScriptableVariable;

    void Setup(SetupParameters parameters);
    /// Bound to each item: toggles it.
    void OnChoiceSelected(EngineLib::ModelContext* itemContext);
    /// Bound to the accept button; nothing happens while nothing is picked.
    void OnAcceptButtonPressed();
    /// The handler hears once, on accept or on a close without accepting.
    void AddChoicesAcceptedHandler(Accepted handler) { m_onChoicesAccepted.push_back(std::move(handler)); }

    void OnPop() override;

    const std::vector<std::int32_t>& selected() const { return m_choicesSelected; }

private:
    void Answer();
    void MarkSelected(std::int32_t index, bool selected);

    Engine::Handle<EngineLib::ModelContext> m_lastSelectedContext;
    SetupParameters m_setupParameters;
    std::vector<std::int32_t> m_choicesSelected;
    std::vector<Accepted> m_onChoicesAccepted;
};

/// An item of a choice list: its tap picks the item on the choice screen it belongs to (a `ChoiceScreen` or an
/// `AbilityChoiceScreen`), handing over the item's own model context.
class ChoiceListItem final : public Engine::Component
{
    QUARRIN_COMPONENT(ChoiceListItem)

public:
    void Pick();
};

} // namespace Scripts
