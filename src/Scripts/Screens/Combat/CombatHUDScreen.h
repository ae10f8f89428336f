#pragma once
/// The screen over the combat stage while a fight plays. It holds no combat
/// logic: it keeps the display context of each leader's widget by the
/// leader's id (so the stage can write health and turn gauges into it),
/// counts stalemate rounds, plays the opening and closing through
/// "CombatState", switches the entities' on-stage UI, and opens the combat
/// information screen.
///
/// The screen is pooled, so each push starts afresh: no leader contexts,
/// no stalemate rounds, "CombatState" "Default". Only the choice of showing
/// the entities' UI carries over from one fight to the next. The leader
/// registry is read from the combat's worker and so has a lock.
///
/// The back button (the shared variable the title bar raises) opens the
/// information screen while this screen is on top: it listens from its push
/// and its return, and stops before its pop and its leave.
///
/// Its debug panel (`m_debugObject`) drives a developer's fight through
/// `CombatDebugSetup`: one between the loadouts of `m_setupParameters`, or the
/// last one saved, then start, hold and clear.

#include <cstdint>
#include <map>
#include <mutex>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "ModelBinding/Views/ModelView.h"
#include "Scripts/Debug/CombatDebugSetup.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Widgets/BackButtonListener.h"

namespace Scripts
{

class CombatHUDScreen : public UIScreen, public Dungeons::ICombatPresentationScreen
{
    QUARRIN_COMPONENT(CombatHUDScreen)

public:
    static constexpr const char* INFORMATION_SCREEN = "CombatInformationScreen";
    static constexpr const char* COMBAT_STATE_KEY = "CombatState";
    /// How often a wait for a leader's card looks again.
    static constexpr double LEADER_POLL_SECONDS = 0.01;

    using SetupParameters = CombatSetupParameters;

    Engine::Handle<Engine::SceneObject> m_stalemateWidget;
    Engine::Handle<Engine::SceneObject> m_debugObject;
    /// The shared back-button signal; the title bar's own when the template names none.
    Engine::Shared<EngineLib::BoolScriptableVariable> m_backButtonPressed;
    /// The developer's fight of the debug panel; set by the template or by `Setup`.
    SetupParameters m_setupParameters;
    /// The fight offered to the screen framework's try-out set-up.
    SetupParameters m_mainDebugParameters = MainDebugParameters();

    /// The try-out record: a developer's fight for `Setup`.
    struct OfferedSetup final : IScreenSetupParameters
    {
        SetupParameters parameters;
    };

    void Setup(const SetupParameters& parameters) { m_setupParameters = parameters; }

    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;
    void OnLeave(UIScreen* toScreen) override;

    /// Stores or replaces the context of a leader's widget.
    void AddLeaderHUDContext(std::int64_t leaderId, EngineLib::ModelContext* context);
    /// The registered context, or null; any thread.
    EngineLib::ModelContext* GetLeaderHUDContextInstant(std::int64_t leaderId) const;
    /// The registered context, once the leader's card has registered it; null once the screen is no longer
    /// pushed (or is gone) first. Asked from the main thread.
    Core::AwaitToken<EngineLib::ModelContext*> GetLeaderHUDContext(std::int64_t leaderId);
    void IncrementStalemateRound();
    std::int32_t stalemateRounds() const { return m_stalemateRounds; }

    Engine::Routine CombatStartPresentation() override;
    Engine::Routine CombatFinishedPresentation() override;
    /// The HUD's button: shows or hides every entity's on-stage UI, for this fight and the next.
    void ToggleEntityUI();
    bool showEntityUI() const { return m_showEntityUI; }
    /// Any change of the back-button variable, whatever its value: the information screen.
    void OnBackButtonPressed(bool pressed);
    /// The HUD's information button.
    void ShowInformation() { OnBackButtonPressed(true); }

    // The debug panel's buttons.
    void DebugDisplayLog(std::string /*log*/) {}
    void DebugSetupHUDCombat();
    void DebugSetupLastSavedCombat();
    /// The set-up both of the above end in, dressed by the set-up parameters' dungeon and room.
    void DebugSetupCombat(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t randomSeed,
                          std::shared_ptr<Core::ContextContainer> simulationContext);
    static Core::EntityPtr CreateEntityInstance(std::string_view loadout, std::int32_t level,
                                                Core::ContextContainer& context)
    {
        return CombatDebugSetup::CreateEntityInstance(loadout, level, context);
    }
    void DebugStartCombat();
    void DebugTogglePause() { m_debugSetup.TogglePause(); }
    void DebugStopCombat() { m_debugSetup.Stop(); }
    CombatDebugSetup& debugSetup() { return m_debugSetup; }

    void SetupWithDebugParameter(const IScreenSetupParameters& parameters) override;
    using UIScreen::SetupWithDebugParameter;

protected:
    std::vector<ScreenDebugParameters> DebugParameters() override;

private:
    static SetupParameters MainDebugParameters();
    Engine::Routine Presentation(std::string state);
    Engine::Routine WaitForLeader(std::int64_t leaderId, Core::AwaitToken<EngineLib::ModelContext*> token);
    void ApplyEntityUI();
    void SetContextValue(const std::string& key, Core::Value value);
    void ShowDebugPanel();

    bool m_showEntityUI = true;
    BackButtonListener m_backListener{{this, &CombatHUDScreen::OnBackButtonPressed}};
    std::int32_t m_stalemateRounds = 0;
    mutable std::mutex m_leadersMutex;
    std::map<std::int64_t, Engine::Handle<EngineLib::ModelContext>> m_contextByLeaderId;
    CombatDebugSetup m_debugSetup;
};

/// On each leader widget of the HUD: registers the widget's context under the leader id its key holds.
class CombatHUDLeaderView : public ModelBinding::ModelKeySearchView
{
    QUARRIN_COMPONENT(CombatHUDLeaderView)

public:
    Engine::Handle<CombatHUDScreen> combatHUDScreen;

protected:
    void HandleMainSearchKeyUpdated(const EngineLib::BlackboardValueEventData& eventData) override;
};

} // namespace Scripts
