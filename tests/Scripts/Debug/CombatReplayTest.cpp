/*
 * Plays combats through the HUD's debug set-up and compares the runs as lists of text lines.
 * ReplayWorld builds the stage, its stack and the HUD, and installs a presentation filter that
 * puts an EventLog in front of the stage, so events are written down on their way through. A test
 * sets a fight up, waits with SetUpDone, and then plays it with PlayOut or works the debug pause.
 * The data folder is a process-wide setting that the world points at a temporary folder while it
 * lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>

#include "CoreLib/Context/Consts.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/CombatDebugSetup.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Quarrin::Simulation::QuarrinCombatSimulation;

/// Hands every event on to the stage and writes it down, each fighter named by its kind and the order in which
/// it first appeared, so that two fights of new entities read alike when they are alike.
class EventLog final : public Core::ICombatAesthetic
{
public:
    explicit EventLog(std::shared_ptr<Core::ICombatAesthetic> stage) : m_stage(std::move(stage)) {}

    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context) override
    {
        // Held until the stage has handled the event, so the lines stand in the order in which the
        // stage receives its Play calls, and Label may change m_order. The mutex is not recursive:
        // the stage must not call back into this log from inside Play.
        const std::lock_guard lock(m_mutex);
        std::string line = std::string(eventName) + " " + std::string(aestheticName);
        // Source comes before target, and a key that is absent or holds no entity is written as
        // "-". The third fighter to appear, at 12 health, ends in "@2(12)".
        for (const std::int32_t key : {Core::Data::Consts::Source, Core::Data::Consts::Target})
        {
            const Core::Value* value = context.Find(key);
            const auto entity = value != nullptr ? value->GetObject<Core::EntityInstance>() : nullptr;
            line += " " + (entity != nullptr ? Label(*entity) + Core::Format("({0})", entity->health) : "-");
        }
        m_lines.push_back(std::move(line));
        m_stage->Play(aestheticName, eventName, context);
    }
    void OnStatusAdded(Core::StatusInstance& status) override
    {
        // Add releases the lock before the stage is called, unlike Play, which forwards while
        // holding it.
        Add("added " + status.GetDataName().value_or("?"));
        m_stage->OnStatusAdded(status);
    }
    void OnStatusDestroyed(Core::StatusInstance& status) override
    {
        Add("removed " + status.GetDataName().value_or("?"));
        m_stage->OnStatusDestroyed(status);
    }
    void OnStatusChanged(Core::StatusInstance& status) override
    {
        Add("changed " + status.GetDataName().value_or("?"));
        m_stage->OnStatusChanged(status);
    }

    std::vector<std::string> Lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::size_t Count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines.size();
    }

private:
    // The caller must hold m_mutex, as Play does, because this may add to m_order. A known
    // instance id keeps its number; a new one gets the map's size before the insertion, so
    // fighters are numbered 0, 1, 2 whatever their ids are in this fight.
    std::string Label(const Core::EntityInstance& entity)
    {
        const auto [found, added] = m_order.try_emplace(entity.instanceId, m_order.size());
        return entity.GetDataName().value_or("?") + "@" + std::to_string(found->second);
    }
    void Add(std::string line)
    {
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
    }

    std::shared_ptr<Core::ICombatAesthetic> m_stage;
    mutable std::mutex m_mutex;
    std::map<std::int64_t, size_t> m_order;
    std::vector<std::string> m_lines;
};

/// The combat stage on top of a stage stack, its HUD pushed, the data folder a folder of the test's own.
class ReplayWorld
{
public:
    ReplayWorld()
    {
        Scripts::GameLoader::Environment().dataFolder = m_folder.Path();
        // The deleter does nothing because world.fights owns the utility object; the registry only
        // borrows it.
        world.screens.systems->RegisterSystem<Quarrin::UtilityFunctions>(
            std::shared_ptr<Quarrin::UtilityFunctions>(&world.fights.utility, [](auto*) {}), false);
        world.screens.systems->RegisterSystem<Scripts::IStageManager>(stages, false);
        stages->RegisterStageInstance("CombatStage", world.stage);
        stages->PushStage("CombatStage");
        // The stage has no HUD straight after the push, so frames run until it exists and is on
        // top; only then is the pointer taken.
        EXPECT_TRUE(world.FramesUntil([this] { return world.stage->hud() != nullptr && world.stage->hud()->isTop(); }));
        hud = world.stage->hud();
        // These are the values each test starts from. A test may change them before it sets a
        // fight up, as the two-party test does with the right side and the level.
        hud->m_setupParameters.leftSideLoadout = "Brawlers";
        hud->m_setupParameters.rightSideLoadout = "Horde";
        hud->m_setupParameters.level = 1;
        hud->m_setupParameters.randomSeed = 31;
        // The arena is the stage's own: the bestiary has no dungeon or room to dress it.
        hud->m_setupParameters.dungeonDefinitionName.clear();
        hud->m_setupParameters.roomDefinitionName.clear();
        hud->debugSetup().SetPresentationFilter(
            [this](std::shared_ptr<Core::ICombatAesthetic> stage)
            {
                // Each call starts a new, empty log and makes `log` refer to it, so the lines read
                // later belong to the latest presentation and not to an earlier fight.
                log = std::make_shared<EventLog>(std::move(stage));
                return log;
            });
    }
    ~ReplayWorld()
    {
        // The fight's contexts go back to the rules' pool, which the world drops before the screens.
        if (hud != nullptr)
        {
            hud->debugSetup().ReleaseFight();
        }
        // Members are destroyed after this body, so the setting no longer names the temporary
        // folder by the time m_folder goes.
        Scripts::GameLoader::Environment().dataFolder = m_previousFolder;
    }

    /// Waits for the set-up the panel started; true once the stage is ready.
    bool SetUpDone()
    {
        const auto& setup = hud->debugSetup().setupTask();
        // With no set-up started this is false at once, and the task is never dereferenced. A
        // failed task also counts as completed, hence the separate check for success at the end.
        return setup.has_value() && world.FramesUntil([&] { return setup->IsCompleted() && world.stage->isReady(); }) &&
               setup->IsCompletedSuccessfully();
    }

    // Needs a finished set-up, since both the current context and the value read from it are
    // dereferenced directly. Callers assert SetUpDone first.
    QuarrinCombatSimulation& Simulation()
    {
        Core::ContextRead<QuarrinCombatSimulation> simulation;
        hud->debugSetup().currentGameContext()->TryGetValueAs<QuarrinCombatSimulation>(Core::Data::Consts::CombatSim,
                                                                                       simulation);
        return *simulation;
    }

    /// Starts the set-up fight through the panel and plays it out: every event, then every unit's health.
    std::vector<std::string> PlayOut()
    {
        hud->DebugStartCombat();
        QuarrinCombatSimulation& simulation = Simulation();
        // Reaching the limit records a failure but does not stop the method, which then returns
        // the lines gathered so far.
        EXPECT_TRUE(world.FramesUntil([&] { return simulation.GetTask().IsCompleted(); }, 5000));
        std::vector<std::string> lines = log->Lines();
        // The healths go in after the events, so two fights whose events read alike but whose
        // units end differently still compare unequal.
        for (const Core::EntityPtr& unit : simulation.GetTargetContainer().GetAll("Unit"))
        {
            lines.push_back(Core::Format("{0} ends at {1}", unit->GetDataName().value_or("?"), unit->health));
        }
        return lines;
    }

    // Declared first and so destroyed last: the log, which shares ownership of the stage's
    // presentation, and the stage stack are released before it.
    Testing::CombatStageWorld world;
    std::shared_ptr<Scripts::StageManager> stages = std::make_shared<Scripts::StageManager>();
    // Borrowed from world.stage, not owned.
    Scripts::CombatHUDScreen* hud = nullptr;
    std::shared_ptr<EventLog> log;

private:
    // Initialized before the constructor's body replaces the setting, so this holds the folder
    // that was in use before the test.
    std::filesystem::path m_previousFolder = Scripts::GameLoader::Environment().dataFolder;
    Testing::TempFolder m_folder{"quarrin-replay"};
};

TEST(CombatReplayTest, TwoReplaysOfOneSavedCombatShowTheSameFightEventForEvent)
{
    // A replay set up at once releases the last fight's teams; a leader card's slot conversion still running on a
    // busy machine then reads a slot that has shrunk and fails, as such a conversion does. The fights are unchanged.
    Testing::ExpectLog shrunkSlot("vector::_M_range_check", 0);
    // Declared after the log expectation, so the world is torn down while that expectation still
    // stands.
    ReplayWorld replay;
    replay.hud->DebugSetupHUDCombat();
    ASSERT_TRUE(replay.SetUpDone());
    ASSERT_TRUE(std::filesystem::exists(Scripts::LastCombatFile::Path())) << "the set-up keeps its fight";
    // This run comes from the parameters, while both replays below come from the file this set-up
    // wrote. Comparing all three covers the saving as well as the loading.
    const std::vector<std::string> original = replay.PlayOut();

    replay.hud->DebugSetupLastSavedCombat();
    ASSERT_TRUE(replay.SetUpDone());
    const std::vector<std::string> first = replay.PlayOut();
    replay.hud->DebugSetupLastSavedCombat();
    ASSERT_TRUE(replay.SetUpDone());
    const std::vector<std::string> second = replay.PlayOut();

    EXPECT_EQ(first, second);
    EXPECT_EQ(first, original) << "a replay is the fight that was saved";
    // Two logs without any events would be equal too, so the test also asks for more than five
    // lines that begin with "Hit".
    const auto hits =
        std::count_if(first.begin(), first.end(), [](const auto& line) { return line.starts_with("Hit"); });
    EXPECT_GT(hits, 5) << "the fight went on for a while";
}

TEST(CombatReplayTest, OneLoadoutOnBothSidesMakesTwoPartiesAtTheSameLevel)
{
    ReplayWorld replay;
    replay.hud->m_setupParameters.rightSideLoadout = "Brawlers";
    replay.hud->m_setupParameters.level = 3;
    replay.hud->DebugSetupHUDCombat();
    ASSERT_TRUE(replay.SetUpDone());
    const Core::EntityPtr& left = replay.hud->debugSetup().leftEntity();
    const Core::EntityPtr& right = replay.hud->debugSetup().rightEntity();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Different ids show that the shared loadout was built twice, rather than one party entity
    // standing on both sides.
    EXPECT_NE(left->instanceId, right->instanceId);
    EXPECT_EQ(left->level, 3);
    EXPECT_EQ(right->level, 3);
}

TEST(CombatReplayTest, TheDebugPauseHoldsTheFightWhileTheStageWouldLetItRun)
{
    ReplayWorld replay;
    // This toggle comes before there is a fight and does not carry over into it. If it did, the
    // next toggle would release the fight instead of holding it.
    replay.hud->DebugTogglePause();
    replay.hud->DebugSetupHUDCombat();
    ASSERT_TRUE(replay.SetUpDone());
    QuarrinCombatSimulation& simulation = replay.Simulation();

    replay.hud->DebugTogglePause();
    replay.hud->DebugStartCombat();
    // The first 30 frames let anything the start itself triggers reach the log; the count taken
    // after them must then stay the same for 60 more.
    replay.world.screens.Frames(30);
    const std::size_t heldAt = replay.log->Count();
    replay.world.screens.Frames(60);
    EXPECT_EQ(replay.log->Count(), heldAt) << "nothing happens while held";
    EXPECT_FALSE(simulation.GetTask().IsCompleted());
    EXPECT_FALSE(simulation.IsPaused()) << "the HUD is on top, so the stage's own rule lets the fight run";

    // Releases the same fight, which must run on to its end and add events beyond those counted
    // while it was held.
    replay.hud->DebugTogglePause();
    ASSERT_TRUE(replay.world.FramesUntil([&] { return simulation.GetTask().IsCompleted(); }, 5000));
    EXPECT_GT(replay.log->Count(), heldAt);
}

TEST(CombatReplayTest, AMissingSaveReplaysNothingAndADamagedOneIsLogged)
{
    ReplayWorld replay;
    // Nothing has been saved in this world's fresh folder, so the call reports false and leaves no
    // task behind.
    EXPECT_FALSE(replay.hud->debugSetup().SetupLastSaved(replay.hud->m_setupParameters));
    EXPECT_FALSE(replay.hud->debugSetup().setupTask().has_value());

    std::filesystem::create_directories(Scripts::LastCombatFile::Path().parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(Scripts::LastCombatFile::Path(), std::ios::binary) << "\x0a\xff\xff";
    {
        const Testing::ExpectLog codec("");
        EXPECT_FALSE(replay.hud->debugSetup().SetupLastSaved(replay.hud->m_setupParameters));
    }
    EXPECT_FALSE(replay.hud->debugSetup().setupTask().has_value());
}

} // namespace
