/*
 * Takes the combat stage from its push through set-up and the fight to its clearing. Loads are
 * counted in m_loadCount, and isReady answers true once none is left and the teams are placed;
 * StartCombat, which needs Setup first, then starts the simulation. Its worker reports through a
 * Relay and queues scene work, while OnUpdate moves the clock, drains that queue and decides the
 * pause on the main thread. Clear undoes a fight in a fixed order: it detaches the relay, forces
 * the end, wakes the worker, and only then empties what the fight filled.
 */
#include "Scripts/Stages/Combat/CombatStage.h"

#include <algorithm>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Stages/FXManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Debug/CombatDebugSetup.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Data/IGameData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(CombatStage, "Scripts.CombatStage", Stage,
                         QUARRIN_FIELDS(Field<&CombatStage::m_entityTemplate>("m_entityTemplate", 0),
                                        Field<&CombatStage::m_leaderTemplate>("m_leaderTemplate", 0),
                                        Field<&CombatStage::m_spawnAreas>("m_spawnAreas", 0),
                                        Field<&CombatStage::m_shakeCamera>("m_shakeCamera", 0),
                                        Field<&CombatStage::m_onCameraShakeEvent>("m_onCameraShakeEvent", 0),
                                        Field<&CombatStage::m_group>("m_group", 0),
                                        Field<&CombatStage::m_entityRoot>("m_entityRoot", 0),
                                        Field<&CombatStage::m_spawnDeviationMod>("m_spawnDeviationMod", 0),
                                        Field<&CombatStage::m_defaultEnvironmentScene>("m_defaultEnvironmentScene", 0)),
                         QUARRIN_OPERATIONS(Operation<&CombatStage::OnCameraShakeEvent>("OnCameraShakeEvent")))

/// What the fight holds as its presentation. The stage lets go of it when the fight is cleared, so whatever
/// an ended fight still reports is ignored, even when its worker has not yet heard of the end.
class CombatStage::Relay final : public Core::ICombatAesthetic
{
public:
    explicit Relay(CombatStage* stage) : m_stage(stage) {}
    // The pointer is atomic because the main thread clears it here while the fight's worker may be
    // loading it.
    void Detach() { m_stage = nullptr; }

    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context) override
    {
        // Loaded once into a local, so the test and the call use the same value even if Detach
        // comes between them.
        if (CombatStage* stage = m_stage.load())
        {
            // Not wrapped in Shown, as the stage's Play catches and logs for itself.
            stage->Play(aestheticName, eventName, context);
        }
    }
    void OnStatusAdded(Core::StatusInstance& status) override
    {
        if (CombatStage* stage = m_stage.load())
        {
            Shown([&] { stage->OnStatusAdded(status); });
        }
    }
    void OnStatusDestroyed(Core::StatusInstance& status) override
    {
        if (CombatStage* stage = m_stage.load())
        {
            Shown([&] { stage->OnStatusDestroyed(status); });
        }
    }
    void OnStatusChanged(Core::StatusInstance& status) override
    {
        if (CombatStage* stage = m_stage.load())
        {
            Shown([&] { stage->OnStatusChanged(status); });
        }
    }
    // Not part of the presentation interface: the callback that StartCombat gives the simulation
    // calls it. It can hold the calling worker for the length of the pending wait.
    void FrameTick()
    {
        if (CombatStage* stage = m_stage.load())
        {
            stage->OnFrameTick();
        }
    }

private:
    /// What goes wrong in showing a status is logged and never reaches the rules, which go on as the server's do.
    template <typename Step>
    static void Shown(const Step& step)
    {
        try
        {
            step();
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogException(error);
        }
    }

    std::atomic<CombatStage*> m_stage;
};

namespace
{
// Reads a global tuning variable. The fallback stands in when there is no game data, no tuning or
// no variable of that name, so a caller always gets a usable number.
template <typename T>
T Tuning(std::string_view name, T fallback)
{
    auto data = Optional<Core::Data::IGameData>();
    const auto tuning = data != nullptr ? data->GetGlobalTuning() : nullptr;
    if (tuning == nullptr || !tuning->globalVariables.contains(std::string(name)))
    {
        return fallback;
    }
    return tuning->GetVariable<T>(name);
}

} // namespace

CombatStage::CombatStage()
{
    m_aesthetics.SetLoader([](std::string name)
                           { return ModelBinding::ToModeContextConversions::GetAestheticData(std::move(name)); });
}

// The relay is detached before the worker is woken, so a worker coming out of its wait finds no
// stage to report to. The task is handed to m_fight, and the destructor itself does not wait for
// it.
CombatStage::~CombatStage()
{
    ListenToCameraShake(false);
    if (m_relay != nullptr)
    {
        m_relay->Detach();
    }
    m_pacing.WakeAll();
    m_fight.ReleaseAfter(m_combatSimTask);
}

void CombatStage::OnStart()
{
    Stage::OnStart();
    if (m_entityRoot.Get() == nullptr)
    {
        // A root that was set beforehand is kept; otherwise the stage's own object takes that
        // part.
        m_entityRoot = Object().GetHandle();
    }
}

// Made on first use and kept until Clear drops it, so Setup and StartCombat share one relay per
// fight and the next fight gets a new one. The end handler in StartCombat tells fights apart by
// this.
std::shared_ptr<Core::ICombatAesthetic> CombatStage::Aesthetic()
{
    if (m_relay == nullptr)
    {
        m_relay = std::make_shared<Relay>(this);
    }
    return m_relay;
}

CombatHUDScreen* CombatStage::hud() const
{
    return m_combatHUDScreen.Get();
}

// Built anew for each call, since the handles behind it may stop resolving; the stage's own object
// replaces a missing root.
TeamPlacement::Scene CombatStage::PlacementScene()
{
    Engine::SceneObject* root = m_entityRoot.Get();
    return TeamPlacement::Scene{root != nullptr ? root : &Object(), m_group.Get(), m_spawnDeviationMod};
}

bool CombatStage::IsSafeToRunQueuedActions()
{
    // Only a walk replayed without presentation runs the safe actions under a fight.
    const auto* rooms = dynamic_cast<const Dungeons::QuarrinRoomLibrary*>(Optional<Core::IRoomLibrary>().get());
    return rooms != nullptr && rooms->isFastForwarding();
}

void CombatStage::OnStagePushed()
{
    Stage::OnStagePushed();
    ListenToCameraShake(true);
    // Counts the HUD as a load under way. It is taken off by the request's set-up, by the
    // completion handler if no screen came, or at the end of this method if nothing was pushed.
    ++m_loadCount;
    if (auto session = Optional<ModelBinding::SessionData>())
    {
        // Taken over once per push; the playback code reads the stage's copy and not the session.
        m_skipCombatAnimations = session->skipCombatAnimations;
        session->currentDisplayableStatuses.SetValue(
            std::make_shared<std::vector<std::shared_ptr<const Core::Data::StatusDefinition>>>());
    }
    bool pushed = false;
    if (auto screens = Optional<IScreenManager>())
    {
        if (IScreenStack* layer = screens->GetLayer({}))
        {
            ScreenRequest request = ScreenRequest::Named(std::string(CombatHUDScreen::StaticComponentType().Name()));
            request.find = &ScreenType<CombatHUDScreen>::Find;
            const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
            request.setup = [self](UIScreen& screen)
            {
                if (CombatStage* stage = self.Get())
                {
                    // The handle is set before the count falls, so isReady cannot answer true for
                    // this load while the HUD is still missing.
                    stage->m_combatHUDScreen = screen.HandleAs<CombatHUDScreen>();
                    --stage->m_loadCount;
                }
            };
            ScreenToken token = layer->PushScreen(std::move(request));
            pushed = true;
            // A push that ends without a screen must not leave the stage waiting for it.
            token.RegisterOnComplete(
                [self](const Engine::Handle<UIScreen>& done)
                {
                    CombatStage* stage = self.Get();
                    // A HUD that is set means its load was already taken off. The test for a
                    // positive count covers a Clear in the meantime that brought it to 0, which
                    // must not become -1.
                    if (stage != nullptr && stage->m_combatHUDScreen.Get() == nullptr && stage->m_loadCount > 0)
                    {
                        Core::Debug::LogError("The combat HUD could not be shown");
                        --stage->m_loadCount;
                    }
                    static_cast<void>(done);
                });
        }
    }
    if (!pushed)
    {
        --m_loadCount;
    }
    safeCheckpoint().Invoke();
}

void CombatStage::OnStagePopped()
{
    // Undoes the registration made when the stage was pushed.
    ListenToCameraShake(false);
    if (Engine::SceneObject* shake = m_shakeCamera.Get())
    {
        // Switched off here because Clear stops the routine that would have done so at the end of
        // a shake.
        shake->SetActive(false);
    }
    // The arena goes with the fight; the next fight loads the one its dungeon names.
    if (Engine::Scene* arena = m_environmentSceneName.empty() ? nullptr : Manager().FindScene(m_environmentSceneName))
    {
        Manager().UnloadScene(*arena);
    }
    if (EngineLib::EnvironmentManager* environment = m_environment.Get())
    {
        environment->Object().SetActive(false);
    }
    if (CombatHUDScreen* screen = m_combatHUDScreen.Get())
    {
        if (auto screens = Optional<IScreenManager>())
        {
            if (IScreenStack* layer = screens->GetLayer(screen->currentLayer))
            {
                // The screen may have left its layer already, in which case nothing is popped.
                if (layer->ContainsScreen(*screen))
                {
                    layer->PopAllScreensAbove(*screen, true);
                }
            }
        }
    }
    // Dropped before Clear, which looks at this handle to decide what becomes of the load count.
    m_combatHUDScreen = {};
    Clear();
    Stage::OnStagePopped();
}

void CombatStage::ResetStage()
{
    // Unlike a pop, this leaves the HUD and its handle in place; only the fight goes.
    Clear();
    Stage::ResetStage();
}

// Prepares a fight and returns before the teams are placed and the environment is loaded, so
// callers have to watch isReady before they start the combat.
Core::Task<> CombatStage::Setup(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                                std::shared_ptr<EngineLib::AestheticData> roomAesthetic,
                                std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                                Core::ContextContainer& context, Core::EntityPtr left, Core::EntityPtr right)
{
    m_left = left;
    m_right = right;
    m_skipCombat = false;
    // Holds isReady back until PlaceTeams has run; Clear leaves this flag true.
    m_placementDone = false;
    // The fight gets the relay and not the stage, so Clear can cut the connection while the fight
    // still holds its context.
    context.Set(Core::Data::Consts::Aesthetic, Core::Value(Aesthetic()));
    m_quarrinCombatSim = simulation;
    // The numbers given here apply only where the tuning does not name the variable.
    m_gauges.Configure(Tuning<std::int32_t>("CombatTurnSpeedTarget", 100),
                       Tuning<float>("EngineTurnSpeedMaximumSeconds", 2.5F),
                       Tuning<float>("EngineSpeedStandard", 30.0F));
    // Raised before the first await, so isReady stays false while the looks are being loaded.
    ++m_loadCount;
    const LoadCountRelease release{m_loadCount};
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    co_await m_aesthetics.Populate(left, right);
    // The stage may have gone during the await, so it is looked up again before set-up goes on.
    CombatStage* stage = self.Get();
    if (stage == nullptr)
    {
        co_return;
    }
    if (auto utility = Optional<Core::IBehaviourUtility>())
    {
        // Placement comes six frames later and set-up does not wait for it. The handle covers a
        // stage that goes in the meantime.
        utility->RunAfterFrames(6,
                                [self]
                                {
                                    if (CombatStage* placing = self.Get())
                                    {
                                        placing->PlaceTeams();
                                    }
                                });
    }
    else
    {
        PlaceTeams();
    }
    // Raised while the count for the looks is still held, so the total does not touch 0 between
    // the two loads.
    ++m_loadCount;
    StartRoutine(LoadEnvironment(std::move(dungeonAesthetic), std::move(roomAesthetic)));
}

bool CombatStage::isReady() const
{
    return m_loadCount.load() <= 0 && m_placementDone;
}

void CombatStage::PlaceTeams()
{
    // Placement is presentation: whatever fails here is logged, and the fight may still start.
    std::vector<Engine::Handle<EntityHandler>> left;
    std::vector<Engine::Handle<EntityHandler>> right;
    try
    {
        // Without both sides nothing is placed, yet placement still counts as done below.
        if (m_left != nullptr && m_right != nullptr)
        {
            // The callback fills two local lists by reference, so it has to run before Place
            // returns; the lists are read right afterwards.
            m_placement.Place(
                m_left->team, m_right->team, m_spawnAreas, PlacementScene(),
                [&left, &right](const std::vector<TeamInstance>& leftTeams, const std::vector<TeamInstance>& rightTeams)
                {
                    left = LeaderVisuals(leftTeams, "2.");
                    right = LeaderVisuals(rightTeams, "3.");
                });
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    // Stands outside the try block, so a failed placement does not leave isReady false for good.
    m_placementDone = true;
    if (!left.empty() || !right.empty())
    {
        StartRoutine(ShowLeaders(std::move(left), std::move(right)));
    }
}

// Collects the leaders whose visual has both a context and an entity. A team that lacks one is
// logged, with the side's number in front, and left out, while the other teams are still
// collected.
std::vector<Engine::Handle<EntityHandler>> CombatStage::LeaderVisuals(const std::vector<TeamInstance>& teams,
                                                                      const char* number)
{
    std::vector<Engine::Handle<EntityHandler>> leaders;
    for (const TeamInstance& team : teams)
    {
        try
        {
            const EntityHandler* leader = team.leader.Get();
            if (leader == nullptr || leader->modelContext() == nullptr || leader->entityInstance() == nullptr)
            {
                // Caught a few lines below: throwing puts this case and a failure in the calls
                // above into the same log line.
                throw std::logic_error("a team without its leader's visual");
            }
            leaders.push_back(team.leader);
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogError(std::string(number) + error.what());
        }
    }
    return leaders;
}

// Fills the HUD's leader lists in three steps: wait for the visuals' set-up, hand over their
// dictionaries, then wait for the cards and write the health. The handles are resolved again after
// each wait, because a visual or the HUD may have gone by then.
Engine::Routine CombatStage::ShowLeaders(std::vector<Engine::Handle<EntityHandler>> left,
                                         std::vector<Engine::Handle<EntityHandler>> right)
{
    // A card copies its leader's values when it is made: the lists wait for the leaders' visuals to have theirs.
    for (const auto* side : {&left, &right})
    {
        for (const Engine::Handle<EntityHandler>& leader : *side)
        {
            if (EntityHandler* visual = leader.Get(); visual != nullptr && visual->lastSetup.IsValid())
            {
                // Copied out of the visual, which may go or begin another set-up while this
                // routine waits.
                const Core::Task<> setup = visual->lastSetup;
                co_yield EngineLib::Coroutines::Await(setup);
            }
        }
    }
    // Each card reads its leader visual's own dictionary, shared rather than copied.
    std::vector<Core::EntityPtr> all;
    for (const auto& [side, key] : {std::pair{&left, "LeftLeaders"}, std::pair{&right, "RightLeaders"}})
    {
        auto list = std::make_shared<Core::ValueList>();
        for (const Engine::Handle<EntityHandler>& leader : *side)
        {
            const EntityHandler* visual = leader.Get();
            const EngineLib::ModelContext* context = visual != nullptr ? visual->modelContext() : nullptr;
            if (context != nullptr && visual->entityInstance() != nullptr)
            {
                list->push_back(Core::Value(context->Blackboard()));
                // Both sides go into one list, since the wait for the cards and the health below
                // make no difference between them.
                all.push_back(visual->entityInstance());
            }
        }
        if (CombatHUDScreen* screen = hud())
        {
            if (EngineLib::ModelContext* context = screen->modelContext())
            {
                // Written for an empty side too, so leaders of an earlier fight do not stay in the
                // HUD.
                context->SetValue(key, Core::Value(list));
            }
        }
    }
    // The cards made from the lists register their contexts, into which the leaders' health goes.
    for (int frame = 0; frame < LEADER_CARD_FRAMES; ++frame)
    {
        CombatHUDScreen* screen = hud();
        // With no leaders at all all_of is true, and the loop ends on its first pass if there is a
        // HUD.
        const bool registered =
            screen != nullptr &&
            std::all_of(all.begin(), all.end(), [screen](const auto& leader)
                        { return screen->GetLeaderHUDContextInstant(leader->instanceId) != nullptr; });
        if (registered)
        {
            break;
        }
        // Bounded by LEADER_CARD_FRAMES, so a card that does not register delays the health but
        // cannot hold it back for good.
        co_yield Engine::Waits::NextFrame{};
    }
    for (const Core::EntityPtr& leader : all)
    {
        // Skips the card of a leader that has none and still writes the bar of its visual.
        SetLeaderHealthContext(leader);
    }
}

// Starts the simulation that Setup stored and returns its task. Everything the worker relies on,
// the waits' flag, m_running and the relay, is set before Start is called.
Core::Task<Core::ICombatSimulation*> CombatStage::StartCombat()
{
    if (m_quarrinCombatSim == nullptr)
    {
        throw std::logic_error("StartCombat before Setup");
    }
    std::shared_ptr<Core::MessageHub> hub;
    if (Core::Systems::GameSystems::TryGet(hub) && hub != nullptr)
    {
        hub->Publish(
            Core::EventBus::Messages::CombatEventMessage{this, Core::EventBus::Messages::CombatMessageType::Started});
    }
    // Clear leaves the wake flag set. Without this, each wait of the new fight would return at
    // once and the fight would rush past its visuals.
    m_pacing.Rearm();
    // Running before the worker exists: its first events are shown, whatever thread gets there first.
    m_running = true;
    // Weak, so neither callback below keeps the relay alive. If the fight's context still holds it
    // after a Clear, it is detached and ignores the tick.
    std::weak_ptr<Relay> relay = std::static_pointer_cast<Relay>(Aesthetic());
    Core::Task<Core::ICombatSimulation*> task = m_quarrinCombatSim->Start(
        [relay](Core::ICombatSimulation& /*simulation*/)
        {
            if (auto live = relay.lock())
            {
                live->FrameTick();
            }
        });
    // Kept for ApplyPause, which may wait for it, and for Clear, which hands it to m_fight.
    m_combatSimTask = task;
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    task.OnEnded(
        [self, relay]
        {
            // Only the fight that is still shown stops the visuals; a cleared one has let go already.
            if (auto live = relay.lock())
            {
                // Posted to the main thread directly and not through the fight's queue, which
                // Clear empties.
                Core::MainThreadContext::Post(
                    [self, relay]
                    {
                        CombatStage* stage = self.Get();
                        // Asked again on the main thread: if another fight has begun since the
                        // end, its relay is a different one and its m_running must not be cleared.
                        if (stage != nullptr && relay.lock() == stage->m_relay)
                        {
                            // From here on RunOnMainThread drops what still arrives; ShowTheFallen
                            // makes up for the deaths lost that way.
                            stage->m_running = false;
                            stage->ShowTheFallen();
                        }
                    });
            }
        });
    return task;
}

// Reached from the simulation's own callback, so the wait holds back the fight and not the main
// thread.
void CombatStage::OnFrameTick()
{
    m_pacing.FrameTick();
}

// Drops the action when no fight is running, runs it at once on the main thread, and otherwise
// queues it for the drain in OnUpdate. A call on the main thread can therefore overtake actions
// queued earlier by the worker, so order holds only among the queued ones.
void CombatStage::RunOnMainThread(std::function<void()> action)
{
    if (!Running())
    {
        return;
    }
    if (Core::MainThreadContext::IsMainThread())
    {
        action();
        return;
    }
    m_pacing.Post(std::move(action));
}

AestheticDictionary CombatStage::GetAesthetic(const std::string& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    // The event is not held until the look is in: its context belongs to the fight's worker, which goes on
    // changing it, and the visuals would have to read it from the main thread while it does.
    const Core::AwaitToken<AestheticDictionary> token =
        m_aesthetics.GetAesthetic(name, [this](std::function<void()> load) { RunOnMainThread(std::move(load)); });
    // A look that is still loading gives null just as a missing one does: this event is not shown,
    // and a later one may find it ready.
    return token.IsComplete() ? token.Result() : nullptr;
}

void CombatStage::OnUpdate()
{
    Stage::OnUpdate();
    // Comes before the try block, so a failing action cannot stop the clock that the worker's
    // waits depend on.
    m_pacing.AdvanceTo(Manager().Clock().time);
    try
    {
        if (m_pacing.QueuedCount() > 0)
        {
            // An action that throws also skips ApplyPause for this frame; the actions behind it
            // stay queued for the next one.
            m_pacing.Drain();
        }
        ApplyPause();
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
}

// Runs each frame on the main thread. It either ends a fight whose HUD is gone or sets the pause
// from what is on top of the screens.
void CombatStage::ApplyPause()
{
    CombatHUDScreen* screen = hud();
    if (m_running && m_quarrinCombatSim != nullptr && (screen == nullptr || !screen->isPushed()))
    {
        // The screens were closed under a running fight: a soft restart closes them all, and empties the game's
        // definitions next. The fight ends now, as a pop of the stage ends it, and its worker is let finish the
        // turn it is in (the world lock given up meanwhile) while what the turn reads is still there.
        m_running = false;
        // The end is forced before the worker is woken; the other way round, it could go on with
        // the fight before hearing of it.
        m_quarrinCombatSim->ForceEnd();
        m_pacing.WakeAll();
        if (m_combatSimTask.IsValid())
        {
            // Blocks the main thread, which is also the one that moves the clock. Without WakeAll
            // before it, a worker waiting for game time would not return and neither would this
            // call.
            m_combatSimTask.Wait();
        }
        return;
    }
    // Without a simulation or a HUD there is nothing to pause, or nothing to judge it by.
    if (m_quarrinCombatSim == nullptr || screen == nullptr)
    {
        return;
    }
    bool tutorialShown = false;
    bool hudOnTop = false;
    if (auto screens = Optional<IScreenManager>())
    {
        IScreenStack* tutorial = screens->GetLayer(ScreenManager::TUTORIAL_LAYER_NAME);
        tutorialShown = tutorial != nullptr && tutorial->GetTop() != nullptr;
        IScreenStack* layer = screens->GetLayer(screen->currentLayer);
        hudOnTop = layer != nullptr && layer->GetTop() == screen;
    }
    // The fight runs only while the HUD is on top of its own layer and the tutorial layer is
    // empty. A dialog above the HUD pauses it, and so does a missing screen manager, since
    // hudOnTop then stays false.
    m_quarrinCombatSim->SetPaused(!hudOnTop || tutorialShown);
}

bool CombatStage::DebugSaveCombatConditions(const Core::EntityInstance& left, const Core::EntityInstance& right,
                                            std::uint32_t seed)
{
    return LastCombatFile::Save(left, right, seed);
}

// Ends the shown fight and empties what it left on the stage. It also works with no fight set up,
// and does not wait for the worker to finish.
void CombatStage::Clear()
{
    if (m_relay != nullptr)
    {
        // First of all, so events that the worker still reports do not refill what is emptied
        // below.
        m_relay->Detach();
        m_relay = nullptr;
    }
    m_running = false;
    if (m_quarrinCombatSim != nullptr)
    {
        m_quarrinCombatSim->ForceEnd();
    }
    // Wakes a worker held in a visual's or a gauge's wait, so the forced end reaches it at once.
    m_pacing.WakeAll();
    StopAllRoutines();
    // What is still queued belongs to the fight being dropped and would otherwise run on the next
    // update.
    m_pacing.ClearQueue();
    {
        // The worker may still be writing a result, so these containers are emptied under the lock
        // it uses.
        const std::lock_guard lock(m_resultsMutex);
        m_startingExperienceByEntity.clear();
        m_totalExperienceById.clear();
        m_newEquipmentById.clear();
        m_unitStatsById.clear();
    }
    m_vfxByStatusId.clear();
    m_gauges.Clear();
    if (auto session = Optional<ModelBinding::SessionData>())
    {
        session->currentDisplayableStatuses.SetValue(
            std::make_shared<std::vector<std::shared_ptr<const Core::Data::StatusDefinition>>>());
    }
    m_currentDisplayedStatuses.clear();
    m_placement.RecycleAll(PlacementScene());
    if (auto effects = Optional<EngineLib::IFXManager>())
    {
        effects->Purge();
    }
    m_pacing.Reset();
    if (Engine::TargetGroup* group = m_group.Get())
    {
        // A copy, because RemoveMember changes the group while the loop walks the members from
        // last to first.
        const std::vector<Engine::TargetGroup::Member> members = group->Members();
        for (auto member = members.rbegin(); member != members.rend(); ++member)
        {
            if (Engine::SceneObject* target = member->target.Get())
            {
                group->RemoveMember(*target);
            }
        }
    }
    // No placement is awaited any more; Setup sets this back to false for the next fight.
    m_placementDone = true;
    // With a HUD present the count starts again from 0, and a negative one is put right. Without a
    // HUD a positive count stays, since the push may still be under way and takes off its own load
    // when it completes.
    m_loadCount = m_combatHUDScreen.Get() != nullptr || m_loadCount <= 0 ? 0 : m_loadCount.load();
    // Nothing here reads the fight any more; its worker may still be on its way out.
    m_fight.ReleaseAfter(m_combatSimTask);
}

void CombatStage::OnApplicationQuit()
{
    if (m_quarrinCombatSim != nullptr)
    {
        // As in Clear, the end comes before the wake-up, but the worker is neither waited for nor
        // released here.
        m_quarrinCombatSim->ForceEnd();
    }
    m_pacing.WakeAll();
}

void CombatStage::OnApplicationPause(bool paused)
{
    // The next frame's pause rule decides again once the game is back.
    if (m_quarrinCombatSim != nullptr)
    {
        m_quarrinCombatSim->SetPaused(paused);
    }
}

void CombatStage::ListenToCameraShake(bool listen)
{
    if (!m_onCameraShakeEvent)
    {
        return;
    }
    // The variable's value is how long the shake lasts; a raise without a change shakes for as long again.
    const Core::ActionSet<>::Callback shake(this, 1, [this] { OnCameraShakeEvent(m_onCameraShakeEvent->value()); });
    if (listen)
    {
        m_onCameraShakeEvent->RegisterVariableChangeListener(shake);
    }
    else
    {
        m_onCameraShakeEvent->UnregisterVariableChangeListener(shake);
    }
}

void CombatStage::OnCameraShakeEvent(float duration)
{
    Engine::SceneObject* shake = m_shakeCamera.Get();
    if (shake == nullptr)
    {
        return;
    }
    shake->SetActive(true);
    // The delayed step needs only the camera object, so it holds that handle and not the stage.
    const Engine::Handle<Engine::SceneObject> camera = m_shakeCamera;
    StartRoutine(EngineLib::Coroutines::DelayAfterTime(duration,
                                                       [camera]
                                                       {
                                                           if (Engine::SceneObject* object = camera.Get())
                                                           {
                                                               object->SetActive(false);
                                                           }
                                                       }));
}

} // namespace Scripts
