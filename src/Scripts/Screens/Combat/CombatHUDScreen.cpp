/*
 * Runs the combat overlay: it resets the stalemate display on push, plays the start and end
 * states, and keeps a registry of the leaders' model contexts by id. Leader views add themselves
 * to that registry when their key changes, and other code asks for a context at once or through a
 * token that waits for it. The registry is guarded by a mutex and holds handles, so it never keeps
 * a context alive. The debug operations pass fights to a separate set-up object and show the debug
 * panel.
 */
#include "Scripts/Screens/Combat/CombatHUDScreen.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "SharedLib/Data/IGameData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    CombatHUDScreen, "Scripts.CombatHUDScreen", UIScreen,
    QUARRIN_FIELDS(Field<&CombatHUDScreen::m_stalemateWidget>("m_stalemateWidget", 0),
                   Field<&CombatHUDScreen::m_debugObject>("m_debugObject", 0),
                   Field<&CombatHUDScreen::m_backButtonPressed>("m_backButtonPressed", 0),
                   Field<&CombatHUDScreen::m_setupParameters>("m_setupParameters", 0)),
    QUARRIN_OPERATIONS(Operation<&CombatHUDScreen::ToggleEntityUI>("ToggleEntityUI"),
                       Operation<&CombatHUDScreen::ShowInformation>("ShowInformation"),
                       Operation<&CombatHUDScreen::DebugDisplayLog>("DebugDisplayLog"),
                       Operation<&CombatHUDScreen::DebugSetupHUDCombat>("DebugSetupHUDCombat"),
                       Operation<&CombatHUDScreen::DebugSetupLastSavedCombat>("DebugSetupLastSavedCombat"),
                       Operation<&CombatHUDScreen::DebugStartCombat>("DebugStartCombat"),
                       Operation<&CombatHUDScreen::DebugTogglePause>("DebugTogglePause"),
                       Operation<&CombatHUDScreen::DebugStopCombat>("DebugStopCombat")))

QUARRIN_DEFINE_COMPONENT(CombatHUDLeaderView, "Scripts.CombatHUDLeaderView", ModelBinding::ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&CombatHUDLeaderView::combatHUDScreen>("combatHUDScreen", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// Reads the tuning anew on each call; 0 is returned when there is no game data or no tuning.
std::int32_t StalemateTarget()
{
    auto data = Optional<Core::Data::IGameData>();
    const auto tuning = data != nullptr ? data->GetGlobalTuning() : nullptr;
    return tuning != nullptr ? tuning->GetVariable<std::int32_t>("CombatStalemateRounds") : 0;
}

CombatStage* CurrentCombatStage()
{
    auto stages = Optional<IStageManager>();
    // The cast gives null while a stage of another kind is current, so callers must check the
    // result.
    return stages != nullptr ? dynamic_cast<CombatStage*>(stages->GetCurrentStage()) : nullptr;
}
} // namespace

CombatHUDScreen::SetupParameters CombatHUDScreen::MainDebugParameters()
{
    SetupParameters main;
    main.level = 10;
    main.randomSeed = 1337;
    main.leftSideLoadout = "randomLoadout";
    main.rightSideLoadout = "randomLoadout";
    main.roomDefinitionName = "default";
    return main;
}

std::vector<ScreenDebugParameters> CombatHUDScreen::DebugParameters()
{
    // The parameters travel inside an OfferedSetup, which SetupWithDebugParameter recognises by
    // its type and unpacks; parameters of another type are ignored there.
    auto offered = std::make_shared<OfferedSetup>();
    offered->parameters = m_mainDebugParameters;
    return {ScreenDebugParameters{"Main", std::move(offered)}};
}

void CombatHUDScreen::SetupWithDebugParameter(const IScreenSetupParameters& parameters)
{
    if (const auto* offered = dynamic_cast<const OfferedSetup*>(&parameters))
    {
        Setup(offered->parameters);
    }
}

void CombatHUDScreen::SetContextValue(const std::string& key, Core::Value value)
{
    // Without a model context the value is dropped, not stored for later.
    if (EngineLib::ModelContext* context = modelContext())
    {
        context->SetValue(key, std::move(value));
    }
}

void CombatHUDScreen::OnPush()
{
    UIScreen::OnPush();
    {
        // Forgets the leaders of the previous push, so a leader has to register after this point
        // to be found. The inner block releases the lock before the rest of the push runs.
        const std::lock_guard lock(m_leadersMutex);
        m_contextByLeaderId.clear();
    }
    m_backListener.Listen(m_backButtonPressed, true);
    m_stalemateRounds = 0;
    SetContextValue(COMBAT_STATE_KEY, Core::Value("Default"));
    SetContextValue("StalemateCurrentValue", Core::Value(0));
    SetContextValue("StalemateTargetValue", Core::Value(StalemateTarget()));
    SetContextValue("StalematePercent", Core::Value(0.0F));
    if (Engine::SceneObject* widget = m_stalemateWidget.Get())
    {
        widget->SetActive(false);
    }
    if (auto utility = Optional<Core::IBehaviourUtility>())
    {
        // Applies the entity setting at the end of the frame instead of during the push. The
        // callback holds a handle, since the screen may be gone by then.
        utility->RunOnEndOfFrame(
            [self = HandleAs<CombatHUDScreen>()]
            {
                if (CombatHUDScreen* screen = self.Get())
                {
                    screen->ApplyEntityUI();
                }
            });
    }
}

void CombatHUDScreen::OnPop()
{
    // Listening is switched on in OnPush and OnReturn and off in OnPop and OnLeave, so a covered
    // or closed HUD does not answer the back button. A new way of showing or hiding the screen has
    // to keep this pairing.
    m_backListener.Listen(m_backButtonPressed, false);
    UIScreen::OnPop();
}

void CombatHUDScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    m_backListener.Listen(m_backButtonPressed, true);
}

void CombatHUDScreen::OnLeave(UIScreen* toScreen)
{
    m_backListener.Listen(m_backButtonPressed, false);
    UIScreen::OnLeave(toScreen);
}

void CombatHUDScreen::AddLeaderHUDContext(std::int64_t leaderId, EngineLib::ModelContext* context)
{
    const std::lock_guard lock(m_leadersMutex);
    // A second registration under the same id replaces the first. A null context stores an empty
    // handle, which lookups treat like a leader that never registered.
    m_contextByLeaderId[leaderId] =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>{};
}

EngineLib::ModelContext* CombatHUDScreen::GetLeaderHUDContextInstant(std::int64_t leaderId) const
{
    const std::lock_guard lock(m_leadersMutex);
    auto found = m_contextByLeaderId.find(leaderId);
    // Null means either an unknown id or a context that has since been destroyed; callers cannot
    // tell the two apart.
    return found == m_contextByLeaderId.end() ? nullptr : found->second.Get();
}

// Completes the token at once when the leader is known, or with null when the screen is not
// pushed, since no wait could then succeed. Otherwise a routine completes it later, so the caller
// must be ready for null in that case too.
Core::AwaitToken<EngineLib::ModelContext*> CombatHUDScreen::GetLeaderHUDContext(std::int64_t leaderId)
{
    Core::AwaitToken<EngineLib::ModelContext*> token;
    if (EngineLib::ModelContext* found = GetLeaderHUDContextInstant(leaderId))
    {
        token.SetResult(found);
    }
    else if (!isPushed())
    {
        token.SetResult(nullptr);
    }
    else
    {
        StartRoutine(WaitForLeader(leaderId, token));
    }
    return token;
}

Engine::Routine CombatHUDScreen::WaitForLeader(std::int64_t leaderId, Core::AwaitToken<EngineLib::ModelContext*> token)
{
    // However the wait ends (the card registers, the screen is popped, or it goes with its object), it answers.
    struct Answer
    {
        Core::AwaitToken<EngineLib::ModelContext*> token;
        ~Answer()
        {
            // Skips a token the loop has already completed, so it receives exactly one result.
            if (!token.IsComplete())
            {
                token.SetResult(nullptr);
            }
        }
    } answer{std::move(token)};
    // Looks before it waits, and then once per interval, so an answer can come up to about
    // LEADER_POLL_SECONDS after the leader registered.
    while (isPushed())
    {
        if (EngineLib::ModelContext* found = GetLeaderHUDContextInstant(leaderId))
        {
            answer.token.SetResult(found);
            co_return;
        }
        co_yield Engine::Waits::Seconds{LEADER_POLL_SECONDS};
    }
}

void CombatHUDScreen::IncrementStalemateRound()
{
    if (Engine::SceneObject* widget = m_stalemateWidget.Get())
    {
        widget->SetActive(true);
    }
    // Counts the rounds since the last push, as OnPush sets the counter to zero. With a target of
    // 5, the third call shows 3 of 5 and a fraction of 0.6, so "StalematePercent" runs on a scale
    // of 0 to 1, not 0 to 100.
    ++m_stalemateRounds;
    SetContextValue("StalemateCurrentValue", Core::Value(m_stalemateRounds));
    const std::int32_t target = StalemateTarget();
    SetContextValue("StalemateTargetValue", Core::Value(target));
    SetContextValue("StalematePercent",
                    Core::Value(static_cast<float>(m_stalemateRounds) / static_cast<float>(target)));
}

// Waits 0.2 seconds, switches the state, then holds for another second, so whoever waits for the
// routine goes on after about 1.2 seconds. The state is taken by value because the routine still
// needs it after its first pause.
Engine::Routine CombatHUDScreen::Presentation(std::string state)
{
    co_yield Engine::Waits::Seconds{0.2};
    SetContextValue(COMBAT_STATE_KEY, Core::Value(state));
    co_yield Engine::Waits::Seconds{1.0};
}

Engine::Routine CombatHUDScreen::CombatStartPresentation()
{
    return Presentation("CombatStart");
}

Engine::Routine CombatHUDScreen::CombatFinishedPresentation()
{
    return Presentation("CombatEnd");
}

void CombatHUDScreen::ToggleEntityUI()
{
    // The choice is kept in the member and not reset by OnPush, so it is applied again the next
    // time the HUD is pushed.
    m_showEntityUI = !m_showEntityUI;
    ApplyEntityUI();
}

void CombatHUDScreen::ApplyEntityUI()
{
    if (CombatStage* stage = CurrentCombatStage())
    {
        const bool show = m_showEntityUI;
        // Reaches the entities the stage goes through at this moment; those without a model
        // context are skipped.
        stage->RunActionOnEntities(
            [show](EntityHandler& handler)
            {
                if (EngineLib::ModelContext* context = handler.modelContext())
                {
                    context->SetValue(EntityHandler::SHOW_UI_KEY, Core::Value(show));
                }
            });
    }
}

void CombatHUDScreen::OnBackButtonPressed(bool)
{
    auto screens = Optional<IScreenManager>();
    // Opens the information screen only from the top position, so a press while something lies
    // above the HUD does not stack another one.
    if (screens == nullptr || !isTop())
    {
        return;
    }
    if (IScreenStack* layer = screens->GetLayer({}))
    {
        layer->PushScreen(ScreenRequest::Named(INFORMATION_SCREEN));
    }
}

void CombatHUDScreen::DebugSetupHUDCombat()
{
    ShowDebugPanel();
    m_debugSetup.SetupFromParameters(m_setupParameters);
}

void CombatHUDScreen::DebugSetupLastSavedCombat()
{
    // The panel appears only when a saved fight could be set up; the other two set-up methods show
    // it first.
    if (m_debugSetup.SetupLastSaved(m_setupParameters))
    {
        ShowDebugPanel();
    }
}

void CombatHUDScreen::DebugSetupCombat(Core::EntityPtr left, Core::EntityPtr right, std::uint32_t randomSeed,
                                       std::shared_ptr<Core::ContextContainer> simulationContext)
{
    ShowDebugPanel();
    m_debugSetup.SetupCombat(std::move(left), std::move(right), randomSeed, std::move(simulationContext),
                             m_setupParameters);
}

void CombatHUDScreen::DebugStartCombat()
{
    // The start presentation runs as its own routine and is not waited for, so the fight's start
    // is requested in the same call.
    StartRoutine(CombatStartPresentation());
    // The set-up keeps the fight's task; a fault is logged when it ends.
    static_cast<void>(m_debugSetup.Start());
}

void CombatHUDScreen::ShowDebugPanel()
{
    if (Engine::SceneObject* panel = m_debugObject.Get())
    {
        panel->SetActive(true);
    }
}

void CombatHUDLeaderView::HandleMainSearchKeyUpdated(const EngineLib::BlackboardValueEventData& eventData)
{
    // Events that do not modify the key are ignored, so the same leader is not registered again
    // for them.
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::int64_t>(
        eventData,
        [this](std::int64_t leaderId)
        {
            if (CombatHUDScreen* screen = combatHUDScreen.Get())
            {
                // Files this view's own context under the id from the event, which is what ends a
                // pending WaitForLeader. When the key changes to another leader, the entry under
                // the old id stays until the HUD is pushed again.
                screen->AddLeaderHUDContext(leaderId, GetModelContext());
            }
        },
        true);
}

} // namespace Scripts
