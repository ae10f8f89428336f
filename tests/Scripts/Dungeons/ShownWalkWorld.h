#pragma once
// A walk shown on a running engine: WalkWorld's rules and party, the screen manager over the built user
// interface pack, the frame scheduler, the stage stack with a combat stage that shows fights without drawing
// them, loading transitions without pauses, the session data and the client's room library.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "ClientLib/Dungeons/RoomPlayback.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Dungeons/HeadlessCombatPresenter.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Stages/SceneTransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace Testing
{

/// Gives the party of `walk` its band and adds the room "Ambush", a fight against the horde that grants
/// experience; the room.
inline std::shared_ptr<Core::Data::RoomDefinition> PrepareAmbush(WalkWorld& walk)
{
    walk.Enlist();
    auto tuning = std::const_pointer_cast<Core::Data::GlobalData>(walk.inventoryWorld.data.data->GetGlobalTuning());
    auto band = std::make_shared<Core::Data::DifficultyData>();
    band->SetName("Even");
    band->experience = Core::Data::BoostableNumber(10);
    tuning->difficulties = {band};
    return walk.Room("Ambush", "Combat", "Horde");
}

/// A room context as a walk makes one: the walk's context with its own generator from `seed`.
inline Core::ContextHandle RoomContext(WalkWorld& walk, std::uint32_t seed)
{
    Core::ContextHandle context = walk.context.CreateChild();
    context->Set(Core::Data::Consts::Random, Core::Value(std::make_shared<Core::CoreRandom>(seed)));
    context->Set(Core::Data::Consts::Source, Core::Value(walk.party));
    context->Set(Core::Data::Consts::Target, Core::Value(walk.party));
    return context;
}

/// A stage that stands for another one: it only writes its hooks down.
class StandInStage : public Scripts::IStage
{
public:
    StandInStage(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    std::string debugSceneName() const override { return m_name; }
    Core::ActionSet<>& safeCheckpoint() override { return m_checkpoint; }
    void Enable(bool) override {}
    void OnStagePushed() override { m_journal.push_back(m_name + " pushed"); }
    void OnStagePopped() override { m_journal.push_back(m_name + " popped"); }
    void OnStageReturned() override {}
    void ResetStage() override {}
    bool IsSafeToRunQueuedActions() override { return true; }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
    Core::ActionSet<> m_checkpoint;
};

/// The dungeon stage as the start flows and the expedition start see it: it shows every walk at once and
/// writes down what it was asked.
class StandInDungeonStage final : public StandInStage, public Scripts::Dungeons::IDungeonStage
{
public:
    explicit StandInDungeonStage(std::vector<std::string>& journal) : StandInStage("DungeonStage", journal) {}

    Core::AwaitToken<bool> Setup(std::shared_ptr<Quarrin::QuarrinDungeonSession> session) override
    {
        walk = session;
        session->OnEnterDungeon();
        m_playback = std::make_unique<Quarrin::RoomPlayback>(session);
        Core::AwaitToken<bool> shown;
        shown.SetResult(true);
        return shown;
    }
    Core::Task<bool> SimulateMove(std::int32_t tile) override
    {
        moves.push_back(tile);
        return Core::Tasks::FromResult(true);
    }
    Engine::Routine ForceUpdateState() override { co_return; }
    Quarrin::RoomPlayback& Playback() override { return *m_playback; }

    std::shared_ptr<Quarrin::QuarrinDungeonSession> walk;
    std::vector<std::int32_t> moves;

private:
    std::unique_ptr<Quarrin::RoomPlayback> m_playback = std::make_unique<Quarrin::RoomPlayback>(nullptr);
};

/// The combat stage as the loading routine sees it, showing the fight in quick mode and clearing it when popped or
/// reset; `faultFights` makes every fight it starts fault.
class QuickCombatStage final : public StandInStage, public Scripts::Dungeons::ICombatPresenter
{
public:
    QuickCombatStage(std::vector<std::string>& journal, Core::IBehaviourUtility* scheduler)
        : StandInStage("CombatStage", journal), presenter(Mode::Quick, scheduler)
    {
    }

    void OnStagePushed() override
    {
        StandInStage::OnStagePushed();
        if (whenPushed)
        {
            whenPushed();
        }
    }
    void OnStagePopped() override
    {
        StandInStage::OnStagePopped();
        presenter.Clear();
    }
    void ResetStage() override { presenter.Clear(); }
    void KeepFight(std::shared_ptr<FightSetUp> fight) override { presenter.KeepFight(std::move(fight)); }
    std::shared_ptr<FightSetUp> TakeFight() override { return presenter.TakeFight(); }
    Core::Task<> Setup(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                       std::shared_ptr<EngineLib::AestheticData> roomAesthetic,
                       std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                       Core::ContextContainer& context, Core::EntityPtr left, Core::EntityPtr right) override
    {
        ++setups;
        opponents = right;
        return presenter.Setup(std::move(dungeonAesthetic), std::move(roomAesthetic), std::move(simulation), context,
                               std::move(left), std::move(right));
    }
    bool isReady() const override { return presenter.isReady(); }
    Core::Task<Core::ICombatSimulation*> StartCombat() override
    {
        ++starts;
        if (faultFights)
        {
            return Core::Task<Core::ICombatSimulation*>::FromException(
                std::make_exception_ptr(std::runtime_error("The fight broke down")));
        }
        return presenter.StartCombat();
    }
    void Clear() override { presenter.Clear(); }
    std::shared_ptr<Core::ICombatAesthetic> Aesthetic() override { return presenter.Aesthetic(); }

    using Mode = Scripts::Dungeons::HeadlessCombatPresenter::Mode;
    Scripts::Dungeons::HeadlessCombatPresenter presenter;
    bool faultFights = false;
    /// Runs when the stage is pushed, as the combat stage pushes its HUD.
    std::function<void()> whenPushed;
    int setups = 0;
    int starts = 0;
    /// The side the party fought last.
    std::weak_ptr<Core::EntityInstance> opponents;
};

class ShownWalkWorld
{
public:
    ShownWalkWorld()
    {
        utility.StartSystem();
        Core::Systems::GameSystems& systems = walk.systems;
        systems.RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
        screens.systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
        // The screens and the flows find the game's systems through the process's registry.
        Core::Systems::GameSystems& process = *screens.systems;
        process.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(walk.inventoryWorld.data.reference, false);
        process.RegisterSystem<Core::Data::IGameData>(walk.inventoryWorld.data.data, false);
        process.RegisterSystem<Core::IRulesSystem>(Unowned<Core::IRulesSystem>(walk.scriptedRules), false);
        process.RegisterSystem<Core::IConditionLibrary>(Unowned<Core::IConditionLibrary>(walk.conditions), false);
        process.RegisterSystem<Core::IEntityManager>(Unowned<Core::IEntityManager>(walk.entities), false);
        process.RegisterSystem<Core::IInventoryManager>(Unowned<Core::IInventoryManager>(walk.inventoryWorld.inventory),
                                                        false);
        process.RegisterSystem<Quarrin::UtilityFunctions>(Unowned(walk.utility), false);
        systems.RegisterSystem<Scripts::IScreenManager>(screens.manager->AsShared(), false);
        systems.RegisterSystem<EngineLib::IAssetCatalogManager>(screens.catalog->AsShared(), false);
        stages->_behaviourUtility = &utility;
        stages->RegisterStageInstance("DungeonStage", &dungeonStage);
        stages->RegisterStageInstance("CombatStage", &combatStage);
        systems.RegisterSystem<Scripts::IStageManager>(stages, false);
        transitions.m_loadingDelay = 0.0F;
        screens.systems->RegisterSystem<Scripts::ITransitionManager>(transitions.AsShared(), true);
        screens.systems->InjectDependenciesIntoSystems();
        systems.RegisterSystem<Scripts::ITransitionManager>(transitions.AsShared(), false);
        systems.RegisterSystem<ModelBinding::SessionData>(session, false);
        process.RegisterSystem<ModelBinding::SessionData>(session, false);
        rooms->SetCollaborators(systems);
        systems.RegisterSystem<Core::IRoomLibrary>(rooms, false);

        ambush = PrepareAmbush(walk);
    }

    /// Pumps frames until `done` holds; false after `limit` frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 2000)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (done())
            {
                return true;
            }
            screens.Frames(1);
        }
        return done();
    }

    Core::ContextHandle RoomContext(std::uint32_t seed) { return Testing::RoomContext(walk, seed); }

    WalkWorld walk;
    ScreenWorld screens;
    EngineLib::BehaviourUtility& utility = EngineLib::BehaviourUtility::CreateInstance(screens.stage.app.Scenes());
    std::vector<std::string> journal;
    std::shared_ptr<Scripts::StageManager> stages = std::make_shared<Scripts::StageManager>();
    StandInDungeonStage dungeonStage{journal};
    QuickCombatStage combatStage{journal, &utility};
    Scripts::SceneTransitionManager& transitions =
        Scripts::SceneTransitionManager::CreateInstance(screens.stage.app.Scenes());
    std::shared_ptr<ModelBinding::SessionData> session = std::make_shared<ModelBinding::SessionData>();
    std::shared_ptr<Scripts::Dungeons::QuarrinRoomLibrary> rooms =
        std::make_shared<Scripts::Dungeons::QuarrinRoomLibrary>();
    std::shared_ptr<Core::Data::RoomDefinition> ambush;
};

} // namespace Testing
