#pragma once
/// Asks which ability a monster keeps when it gains a new one and the slot is
/// full: its replaceable abilities and the new one are listed, the player
/// picks one and confirms. The answer completes the asker's token and joins
/// the walk's recorded choices, so the server makes the same choice.
///
/// Every set-up forgets the answer of the previous use: a screen closed
/// without confirming answers 0 ("no choice"), never what was picked the last
/// time the screen was shown.

#include <cstdint>
#include <memory>

#include "CoreLib/Tasks/AwaitToken.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Choices/RecordedChoices.h"

namespace Core
{
class EntityInstance;
}

namespace Scripts
{

class AbilityChoiceScreen final : public UIScreen
{
    QUARRIN_COMPONENT(AbilityChoiceScreen)

public:
    /// The name pushed while the combat stage is the current stage.
    static inline const char* const COMBAT_SCREEN_NAME = "CombatAbilityChoiceScreen";
    static inline const char* const REPLACEABLE_TAG = "Replacable";
    static inline const char* const KEEP_SKILLS = "KeepSkills";
    static inline const char* const REPLACE = "Replace";

    void Setup(std::shared_ptr<Core::EntityInstance> entity, std::shared_ptr<Core::EntityInstance> abilityEntity,
               Core::AwaitToken<std::int32_t> token, std::shared_ptr<Core::RecordedChoices> requestChoices);
    /// Bound to each listed ability; null only clears the selection.
    void Select(EngineLib::ModelContext* context);
    /// Bound to the confirm button: keeps the selected ability, then closes the screen.
    void ConfirmSelection();

    void OnPush() override;
    void OnPop() override;

    std::int32_t choice() const { return m_choice; }

private:
    Engine::Handle<EngineLib::ModelContext> currentSelected;
    Core::AwaitToken<std::int32_t> choiceToken;
    std::int32_t m_choice = 0;
    std::shared_ptr<Core::RecordedChoices> requestChoices;
    std::shared_ptr<Core::EntityInstance> m_newAbility;
};

} // namespace Scripts
