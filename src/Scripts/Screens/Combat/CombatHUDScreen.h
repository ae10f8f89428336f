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

#include <cstdint>
#include <map>
#include <mutex>

#include "Engine/Scene/Handle.h"
#include "ModelBinding/Views/ModelView.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class CombatHUDScreen : public UIScreen, public Dungeons::ICombatPresentationScreen
{
    QUARRIN_COMPONENT(CombatHUDScreen)

public:
    static constexpr const char* INFORMATION_SCREEN = "CombatInformationScreen";
    static constexpr const char* COMBAT_STATE_KEY = "CombatState";

    Engine::Handle<Engine::SceneObject> m_stalemateWidget;
    Engine::Handle<Engine::SceneObject> m_debugObject;

    void OnPush() override;
    void OnPop() override;

    /// Stores or replaces the context of a leader's widget.
    void AddLeaderHUDContext(std::int64_t leaderId, EngineLib::ModelContext* context);
    /// The registered context, or null; any thread.
    EngineLib::ModelContext* GetLeaderHUDContextInstant(std::int64_t leaderId) const;
    void IncrementStalemateRound();
    std::int32_t stalemateRounds() const { return m_stalemateRounds; }

    Engine::Routine CombatStartPresentation() override;
    Engine::Routine CombatFinishedPresentation() override;
    /// The HUD's button: shows or hides every entity's on-stage UI, for this fight and the next.
    void ToggleEntityUI();
    bool showEntityUI() const { return m_showEntityUI; }
    void OnBackButtonPressed();

private:
    Engine::Routine Presentation(std::string state);
    void ApplyEntityUI();
    void SetContextValue(const std::string& key, Core::Value value);

    bool m_showEntityUI = true;
    std::int32_t m_stalemateRounds = 0;
    mutable std::mutex m_leadersMutex;
    std::map<std::int64_t, Engine::Handle<EngineLib::ModelContext>> m_contextByLeaderId;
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
