#pragma once
/// Buttons that push screens by the player's conditions, evaluated on the
/// context of the player's loadout.
///
/// PushScreenOnCondition pushes every screen whose condition holds, in order.
/// UIPushMenuScreenButton switches between the main menu screens: nothing when
/// its menu is already on top, the condition-failed screen when its menu is
/// locked, and otherwise its menu, in place of a menu screen on top.

#include <string>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Fields/Record.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"

namespace Scripts
{

class PushScreenOnCondition final : public Engine::Component
{
    QUARRIN_COMPONENT(PushScreenOnCondition)

public:
    struct ScreenConditionPair final : Core::Record
    {
        QUARRIN_RECORD(ScreenConditionPair)

        std::string condition;
        /// The screen's template; its asset name is the screen name.
        std::string screenTemplate;
    };

    std::vector<ScreenConditionPair> conditionScreens;

    void OnButtonPress();
};

class UIPushMenuScreenButton final : public Engine::Component
{
    QUARRIN_COMPONENT(UIPushMenuScreenButton)

public:
    static inline const char* const CONDITION_FAILED_SCREEN = "ConditionFailedScreen";

    /// The menu's screen template: its root's name is the screen name, its screen component's type is compared
    /// with the top screen's.
    Engine::TemplateRef _uiScreen;
    std::string m_pushScreenCondition;

    void OnClick();
    void PushConditionFailedScreen();

protected:
    /// Reports a button without its menu, once its fields are set.
    void OnStart() override;

private:
    /// The screen name and the screen component's type name of `_uiScreen`; empty when it cannot be read.
    std::pair<std::string, std::string> MenuScreen() const;
};

/// The context of the player's loadout, or null before the player has one.
Core::ContextContainer* PlayerLoadoutContext();
/// Whether the named condition holds for the player; false (logged) when it cannot be evaluated.
bool PlayerPasses(const std::string& conditionName);
/// Pushes "ConditionFailedScreen" on the default layer with the condition's display data for the player: its
/// description and whether it passed. A condition that the game data lacks is logged and shows nothing.
Engine::Routine ShowConditionFailed(std::string conditionName);

} // namespace Scripts
