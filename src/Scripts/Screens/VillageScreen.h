#pragma once
/// The player's home screen, at the bottom of the default layer while the
/// village is the stage. Whenever it is the top screen it celebrates the
/// objectives completed since the last time, one popup at a time, the most
/// recent first, and a back press asks whether to quit. Its buttons open the
/// stores, the player's monsters and the two merges.

#include <memory>

#include "CoreLib/Events/Delegate.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Widgets/BackButtonListener.h"

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

class VillageScreen final : public UIScreen
{
    QUARRIN_COMPONENT(VillageScreen)

public:
    static inline const char* const DESIRED_SCREEN_KEY = "DesiredScreen";
    static inline const char* const DEFAULT_CELEBRATION_SCREEN = "ObjectiveCompletePopup";
    static inline const char* const QUIT_TITLE_ID = "ExitApplicationConfirmationTitle";
    static inline const char* const QUIT_TEXT_ID = "ExitApplicationConfirmationDesc";

    /// The shared back-button variable; the title bar's when the template leaves it out.
    Engine::Shared<EngineLib::BoolScriptableVariable> m_backButtonPressed;

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;
    void OnLeave(UIScreen* toScreen) override;

    void CelebrateCompletedObjectives(const ModelBinding::DisplayList& list);
    /// Asks the player to confirm quitting: "NO" closes the question, "YES" quits.
    void QuitGame();
    /// Opens the monster merge over its stage, once the monster hut is unlocked.
    void OpenMonsterMergingScreenAsync();
    /// Opens the equipment merge over its stage.
    void OpenEquipmentMergingScreen();

private:
    Engine::Routine CelebrateCompletedObjectivesRoutine();
    /// The top of its layer, with no push or transition on its way.
    bool IsSettledOnTop() const;
    void OnBackButtonPressed(bool pressed);

    std::shared_ptr<ModelBinding::SessionData> m_session;
    Core::Delegate<void(const ModelBinding::DisplayList&)> m_listener{this,
                                                                      &VillageScreen::CelebrateCompletedObjectives};
    BackButtonListener m_backListener{{this, &VillageScreen::OnBackButtonPressed}};
};

} // namespace Scripts
