#pragma once
/// The stage on which a combat is shown. The fight itself runs on its own
/// worker; every event it reports reaches this stage, which writes its
/// bookkeeping at once (results, gauges, status counts), posts everything
/// visual to the main thread, and holds the worker back so that the fight on
/// screen and the fight in the simulation stay together.
///
/// Collaborators each keep one concern: `CombatPacing` (the worker's waits
/// and the main-thread queue), `TurnGauges` (the HUD's turn gauges),
/// `TeamPlacement` (visuals, their pool and where the sides stand),
/// `ActionTimings` (how long an action takes) and `AestheticCache` (the
/// presentation data, loaded before the fight). The stage itself plays the
/// events, the action visuals and the statuses, and runs the life of a fight:
/// push, `Setup`, ready, `StartCombat`, the task's end, pop.
///
/// Nothing here draws from the fight's generator, and a fight shown here,
/// in quick mode or without a stage is the same fight.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Render/CameraControllers.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Stages/EnvironmentManager.h"
#include "EngineLib/Stages/VFXObject.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Dungeons/HeldFight.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/Stages/Combat/AestheticCache.h"
#include "Scripts/Stages/Combat/CombatPacing.h"
#include "Scripts/Stages/Combat/TeamPlacement.h"
#include "Scripts/Stages/Combat/TurnGauges.h"
#include "Scripts/Stages/Stage.h"

namespace Scripts
{

class CombatHUDScreen;
struct ActionTimings;
struct ActionRecord;

class CombatStage : public Stage, public Dungeons::ICombatPresenter
{
    QUARRIN_COMPONENT(CombatStage)

public:
    using UnitStat = ModelBinding::UnitStat;
    /// How long the leaders' health waits for their HUD cards to register.
    static constexpr int LEADER_CARD_FRAMES = 30;

    // Set in the stage's scene.
    Engine::TemplateRef m_entityTemplate;
    Engine::TemplateRef m_leaderTemplate;
    std::vector<TeamSpawnArea> m_spawnAreas;
    Engine::Handle<Engine::SceneObject> m_shakeCamera;
    /// The shared value the fighters' animations raise for a shake, heard while the stage is pushed; its value
    /// is the shake's length in seconds.
    Engine::Shared<EngineLib::FloatScriptableVariable> m_onCameraShakeEvent;
    Engine::Handle<Engine::TargetGroup> m_group;
    Engine::Handle<Engine::SceneObject> m_entityRoot;
    glm::vec3 m_spawnDeviationMod{0.0F};
    /// The arena scene used when a dungeon's look names none.
    std::string m_defaultEnvironmentScene = "Arena_Meadow";

    CombatStage();
    ~CombatStage() override;

    std::string debugSceneName() const override { return std::string(STAGE_NAME); }
    std::string StageName() const override { return std::string(STAGE_NAME); }
    void OnStagePushed() override;
    void OnStagePopped() override;
    void ResetStage() override;
    bool IsSafeToRunQueuedActions() override;

    // ICombatPresenter
    void KeepFight(std::shared_ptr<FightSetUp> fight) override { m_fight.Keep(std::move(fight)); }
    std::shared_ptr<FightSetUp> TakeFight() override { return m_fight.Take(); }
    Core::Task<> Setup(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                       std::shared_ptr<EngineLib::AestheticData> roomAesthetic,
                       std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                       Core::ContextContainer& context, Core::EntityPtr left, Core::EntityPtr right) override;
    bool isReady() const override;
    Core::Task<Core::ICombatSimulation*> StartCombat() override;
    void Clear() override;
    std::shared_ptr<Core::ICombatAesthetic> Aesthetic() override;
    /// The developer's save of a fight's conditions as the last combat, which the HUD's replay reads. The combat
    /// flows never call it; a failure is logged.
    static bool DebugSaveCombatConditions(const Core::EntityInstance& left, const Core::EntityInstance& right,
                                          std::uint32_t seed);

    // What the fight reports, on its worker (the set-up's spawns on the main thread).
    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context);
    void OnStatusAdded(Core::StatusInstance& status);
    void OnStatusDestroyed(Core::StatusInstance& status);
    void OnStatusChanged(Core::StatusInstance& status);
    /// The worker's wait once per leader turn.
    void OnFrameTick();

    /// Runs `action` on the main thread, at once when called there; dropped unless a fight is running.
    void RunOnMainThread(std::function<void()> action);
    /// The look by name from the fight's cache; any thread. A look the walk before the fight did not reach is
    /// loaded on the main thread for the events after this one, and gives none now.
    AestheticDictionary GetAesthetic(const std::string& name);
    void SkipCombat() { m_skipCombat = true; }
    EntityHandler* GetEntityController(std::int64_t id) const { return m_placement.Find(id); }
    void RunActionOnEntities(const std::function<void(EntityHandler&)>& action) const { m_placement.ForEach(action); }
    /// Runs `eventHandler` when the visual's animation raises `eventName` if the look syncs with its animation
    /// ("syncWithAnimation"), else at once.
    static void RegisterVisualEvent(EntityHandler& entityHandler, const AestheticDictionary& aestheticData,
                                    const std::string& eventName, std::function<void()> eventHandler);
    void OnCameraShakeEvent(float duration);
    void ListenToCameraShake(bool listen);

    // Results, read after the fight's task has ended.
    const std::map<std::int64_t, std::int64_t>& totalExperienceById() const { return m_totalExperienceById; }
    /// Each unit's experience before the fight, in the order the fight first told it.
    const std::vector<std::pair<Core::EntityPtr, std::int64_t>>& startingExperienceByEntity() const
    {
        return m_startingExperienceByEntity;
    }
    const std::map<std::int64_t, std::vector<Core::EntityPtr>>& newEquipmentById() const { return m_newEquipmentById; }
    const std::map<std::int64_t, std::map<std::string, UnitStat>>& unitStatsById() const { return m_unitStatsById; }

    CombatPacing& pacing() { return m_pacing; }
    TurnGauges& gauges() { return m_gauges; }
    TeamPlacement& placement() { return m_placement; }
    AestheticCache& aesthetics() { return m_aesthetics; }
    CombatHUDScreen* hud() const;
    bool skipCombatAnimations() const { return m_skipCombatAnimations; }
    void SetSkipCombatAnimations(bool skip) { m_skipCombatAnimations = skip; }
    const std::map<std::string, std::int32_t>& currentDisplayedStatuses() const { return m_currentDisplayedStatuses; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    class Relay;

    TeamPlacement::Scene PlacementScene();
    Engine::Routine LoadEnvironment(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                                    std::shared_ptr<EngineLib::AestheticData> roomAesthetic);
    void PlaceTeams();
    /// A side's leader visuals in placement order; a team without one is logged with `number`.
    static std::vector<Engine::Handle<EntityHandler>> LeaderVisuals(const std::vector<TeamInstance>& teams,
                                                                    const char* number);
    /// The HUD's leader lists, then each leader's health once its card is there.
    Engine::Routine ShowLeaders(std::vector<Engine::Handle<EntityHandler>> left,
                                std::vector<Engine::Handle<EntityHandler>> right);
    void ApplyPause();
    bool Running() const { return m_running.load(); }

    void OnTurnProgress(Core::ContextContainer& context);
    void OnTurnProgressInstant(Core::ContextContainer& context);
    void OnTurnStart();
    void OnAction(const std::string& aestheticName, Core::ContextContainer& context);
    void OnAbilityStarted(const std::string& aestheticName, Core::ContextContainer& context);
    void OnAbilityCompleted(Core::ContextContainer& context);
    void ProcessStat(Core::ContextContainer& context, const AestheticDictionary& aesthetic);
    void RecordStat(const std::string& statName, const Core::EntityInstance& entity, double value);
    void SetLeaderHealthContext(const Core::EntityPtr& leader);
    /// At the fight's end: every fighter at no health, and every leader whose units all are, is shown fallen.
    void ShowTheFallen();
    void AddHandlerLateUpdate(const Core::EntityPtr& entity);

    /// Works the action's timings out and posts its visuals; the result in seconds.
    float PlayTimeSensitiveVisuals(const Core::EntityPtr& target, const Core::EntityPtr& source,
                                   const AestheticDictionary& aesthetic, Core::ContextContainer& context);
    void ShowAction(std::shared_ptr<ActionRecord> record);
    void AttackStep(std::shared_ptr<ActionRecord> record);
    void HitTest(std::shared_ptr<ActionRecord> record);
    static Core::Task<> OnHitStep(Engine::Handle<CombatStage> self, std::shared_ptr<ActionRecord> record);
    /// Loads the look's sound item under `key` and plays its clip; nothing when there is none.
    static Core::Task<> PlaySound(AestheticDictionary aesthetic, std::string key);
    Core::Task<Engine::Handle<EngineLib::VFXObject>> PlayVFX(Engine::Handle<Engine::SceneObject> bone,
                                                             AestheticDictionary aesthetic);
    void After(float seconds, std::function<void()> step);
    void ShowFloatingText(EntityHandler& target, const std::string& text, const AestheticDictionary& aesthetic,
                          bool critical);
    void RefreshStatuses(const Core::EntityPtr& entity, bool wholeEntity);
    /// Writes the entity's display values (or only its statuses) into its visual, once converted.
    static Core::Task<> RefreshDisplay(Engine::Handle<CombatStage> self, Core::EntityPtr entity, bool wholeEntity);
    static bool ChangesHealth(const Core::Data::StatusDefinition& definition);

    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> m_quarrinCombatSim;
    Core::EntityPtr m_left;
    Core::EntityPtr m_right;
    std::atomic<bool> m_running = false;
    std::atomic<bool> m_skipCombat = false;
    bool m_skipCombatAnimations = false;
    std::atomic<std::int32_t> m_loadCount = 0;
    bool m_placementDone = true;
    Engine::Handle<CombatHUDScreen> m_combatHUDScreen;
    Core::Task<Core::ICombatSimulation*> m_combatSimTask;
    Dungeons::HeldFight m_fight;

    CombatPacing m_pacing;
    TurnGauges m_gauges;
    TeamPlacement m_placement;
    AestheticCache m_aesthetics;

    std::mutex m_resultsMutex;
    std::map<std::int64_t, std::int64_t> m_totalExperienceById;
    std::vector<std::pair<Core::EntityPtr, std::int64_t>> m_startingExperienceByEntity;
    std::map<std::int64_t, std::vector<Core::EntityPtr>> m_newEquipmentById;
    std::map<std::int64_t, std::map<std::string, UnitStat>> m_unitStatsById;
    /// A status's looping effect, with the effect's count of returns when the status got it.
    struct StatusEffect
    {
        Engine::Handle<EngineLib::VFXObject> effect;
        std::uint32_t returns = 0;
    };
    std::map<std::int64_t, StatusEffect> m_vfxByStatusId;
    std::map<std::string, std::int32_t> m_currentDisplayedStatuses;
    std::vector<Core::EntityPtr> m_lateUpdateEntities;
    std::string m_environmentSceneName;
    Engine::Handle<EngineLib::EnvironmentManager> m_environment;
};

} // namespace Scripts
