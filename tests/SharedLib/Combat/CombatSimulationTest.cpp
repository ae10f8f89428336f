/*
 * Plays fights and checks how they run and end: equal traces for equal seeds, reactions that
 * change a hit, stalemates, giving up the world lock, pausing and a forced end. A test defines
 * kinds and loadouts in a FightWorld, asks it for a fight and plays it with RunHere on the calling
 * thread or with Start on a worker. It then counts events in the world's trace and reads the
 * outcome from the combat context. The Stalemate entry there is written when a fight is closed, so
 * it is absent after a failed opening.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Combat/KeptTraces.h"
#include "SharedLib/Combat/StalemateWatch.h"
#include "Support/LogExpectations.h"

namespace Quarrin::Simulation
{
namespace
{

using Core::EntityPtr;
using Testing::FightWorld;
namespace Consts = Core::Data::Consts;

// Plays one fight to its end and returns its trace with the outcome appended, so comparing two
// results covers the events and the final state alike. Callers pass a fresh world, because the
// trace belongs to the world and would still hold the lines of an earlier fight.
std::vector<std::string> PlayedHere(FightWorld& world, const std::string& player, const std::string& enemy,
                                    std::uint32_t seed)
{
    FightWorld::Parameters& fight = world.Fight(world.Party(player), enemy, seed);
    fight.simulator->RunHere();
    FightWorld::AddOutcome(*world.trace, fight);
    return world.trace->Lines();
}

TEST(CombatSimulationTest, KeptFightsReplayTheirTraces)
{
    struct Case
    {
        std::string player;
        std::string enemy;
        std::uint32_t seed;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"PlayerParty", "Horde", 7, "WarbandAgainstHorde-7.trace"},
        {"PlayerParty", "Horde", 424242, "WarbandAgainstHorde-424242.trace"},
        {"Skirmishers", "Horde", 99, "SkirmishersAgainstHorde-99.trace"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        FightWorld world;
        Testing::ExpectKeptTrace(PlayedHere(world, c.player, c.enemy, c.seed), c.file);
    }
}

TEST(CombatSimulationTest, OneSeedGivesOneFightOnAnyThread)
{
    FightWorld here;
    const std::vector<std::string> expected = PlayedHere(here, "PlayerParty", "Horde", 31337);

    // Its own worker, as the client starts it.
    FightWorld started;
    FightWorld::Parameters& fight = started.Fight(started.Party("PlayerParty"), "Horde", 31337);
    Core::Task<Core::ICombatSimulation*> task = fight.simulator->Start({});
    // Get waits until the worker is done and yields the simulation itself; only then is the trace
    // complete and ready for the outcome to be added.
    EXPECT_EQ(task.Get(), fight.simulator.get());
    FightWorld::AddOutcome(*started.trace, fight);
    EXPECT_EQ(started.trace->Lines(), expected);

    // A pool worker, as the server might run it.
    FightWorld pooled;
    // Get holds this thread until the pool worker has finished, so the lambda may refer to the
    // local world.
    const std::vector<std::string> onPool =
        Core::ThreadPool::Shared()
            .Run([&pooled] { return PlayedHere(pooled, "PlayerParty", "Horde", 31337); }, Core::WorldAccess::Free)
            .Get();
    EXPECT_EQ(onPool, expected);

    FightWorld other;
    // The neighbouring seed has to give another trace. Without this check, the equal traces above
    // could also mean that the seed has no influence.
    EXPECT_NE(PlayedHere(other, "PlayerParty", "Horde", 31338), expected);
}

TEST(CombatSimulationTest, BeforeEventsShapeAHit)
{
    struct Case
    {
        std::string reaction;
        double healthAfterSlash;
    };
    // A knight's slash deals 9 to a goblin of 18: halved by a shield, stopped by a ward.
    const std::vector<Case> cases = {{"", 9.0}, {"Shield", 13.5}, {"Ward", 18.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reaction.empty() ? "bare" : c.reaction);
        FightWorld world;
        // The shield multiplies the 9 of the slash by 0.5, so 4.5 get through and 18 - 4.5 = 13.5
        // remain. The ward cancels the hit before it lands, and all 18 remain.
        auto halve = FightWorld::Rule("Halve", "MultiplyValue", 0.5);
        halve->valueString.Set("Hit");
        auto stop = FightWorld::Rule("Stop", "SetRuleCancel", 3.0);
        stop->valueString.Set("Hit");
        // Both reactions are defined in each case, but only the one put into the list is carried
        // by the guard, so the cases differ in nothing else.
        const auto shield = world.Reaction("Shield", "BeforeHit", halve);
        const auto ward = world.Reaction("Ward", "BeforeHit", stop);
        std::vector<std::shared_ptr<Core::Data::StatusDefinition>> statuses;
        if (c.reaction == "Shield")
        {
            statuses.push_back(shield);
        }
        else if (c.reaction == "Ward")
        {
            statuses.push_back(ward);
        }
        world.Kind("Guarded", {"Unit"}, {{"Health", 18.0}}, statuses);
        world.Loadout("GuardedLoadout", "Guarded", {});
        world.Loadout("GuardBand", "Raiders", {"GuardedLoadout"});
        world.Loadout("Guards", "Horde", {"GuardBand"});
        // A lone knight against a lone guard leaves the slash a single enemy to hit, so the
        // outcome does not hang on the choice of a target.
        world.Loadout("LoneKnight", "Warband", {"KnightLoadout"});
        world.Loadout("KnightParty", "Party", {"LoneKnight"});

        FightWorld::Parameters& fight = world.Fight(world.Party("KnightParty"), "Guards", 5);
        const EntityPtr knight = fight.playerInstance->AllEquipment().front()->AllEquipment().front();
        const EntityPtr guard = fight.enemyInstance->AllEquipment().front()->AllEquipment().front();
        // A single turn is played instead of a whole fight, so the guard's health shows the effect
        // of one slash.
        EXPECT_TRUE(fight.simulator->InstantTurn(knight, *fight.combatContextContainer));
        EXPECT_DOUBLE_EQ(guard->health, c.healthAfterSlash);
    }
}

} // namespace
} // namespace Quarrin::Simulation

namespace Quarrin::Simulation
{
namespace
{

/// Mimes hit for nothing, so no frame of theirs ever makes progress.
void DefineMimes(FightWorld& world)
{
    const auto mock = world.Ability("Mock", 0.0, 1.0, 1);
    world.Kind("Mime", {"Unit"}, {{"Health", 10.0}}, {mock});
    world.Loadout("MimeLoadout", "Mime", {});
    world.Loadout("MimeBand", "Warband", {"MimeLoadout"});
    world.Loadout("MimeParty", "Party", {"MimeBand"});
    world.Loadout("MimeRaiders", "Raiders", {"MimeLoadout"});
    world.Loadout("MimeHorde", "Horde", {"MimeRaiders"});
    // This side has a leader without units under it, which is how a fight without opposition is
    // set up.
    world.Loadout("EmptyRaiders", "Raiders", {});
    world.Loadout("EmptyHorde", "Horde", {"EmptyRaiders"});
}

// Mimes on both sides make a fight that no blow can decide, so its end depends on the round limit
// or on what a test changes along the way.
FightWorld::Parameters& MimeFight(FightWorld& world)
{
    DefineMimes(world);
    return world.Fight(world.Party("MimeParty"), "MimeHorde", 11);
}

TEST(CombatSimulationTest, FightsThatGoNowhereEndAsStalemates)
{
    struct Case
    {
        const char* name;
        std::int32_t roundsLimit;
        // Turns of the player's leader before the limit is reached. As none of them costs anyone
        // health, the same number of stalemate steps is expected.
        std::size_t playerTurns;
    };
    const std::vector<Case> cases = {
        {"a limit of none plays no frame", 0, 0},
        {"every team-1 turn without a loss counts", 4, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FightWorld world(c.roundsLimit);
        FightWorld::Parameters& fight = MimeFight(world);
        fight.simulator->RunHere();
        EXPECT_TRUE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
        EXPECT_EQ(world.trace->Count("TurnStart WarbandLook"), c.playerTurns);
        EXPECT_EQ(world.trace->Count("StalemateIncrease"), c.playerTurns);
        // The opponents' turns do not count towards the limit, so there is only a lower bound for
        // them.
        EXPECT_GE(world.trace->Count("TurnStart RaidersLook"), c.playerTurns);
        // A stalemate goes through the ordinary closing, and so does the limit of 0, although no
        // frame was played.
        EXPECT_EQ(world.trace->Count("CombatOver"), 1U);
        EXPECT_EQ(world.trace->Count("CombatEnd Farewell"), 2U);
    }
}

TEST(CombatSimulationTest, ALossOnEitherSideIsProgress)
{
    // The player's mime only ever hurts itself; the opponents never lose a point, yet no round is counted, and
    // the fight ends when the mime has hurt itself to death.
    FightWorld world(3);
    DefineMimes(world);
    world.Kind("Penitent", {"Unit"}, {{"Health", 10.0}}, {world.Ability("Flagellate", 1.0, 1.0, 1, "Unit", "Ally")});
    world.Loadout("PenitentLoadout", "Penitent", {});
    world.Loadout("PenitentBand", "Warband", {"PenitentLoadout"});
    world.Loadout("PenitentParty", "Party", {"PenitentBand"});
    FightWorld::Parameters& fight = world.Fight(world.Party("PenitentParty"), "MimeHorde", 6);
    fight.simulator->RunHere();
    // Ten points of health lost one at a time last for ten turns. That is well past the limit of
    // 3, so the fight could not get this far if these rounds were counted.
    EXPECT_EQ(world.trace->Count("TurnStart WarbandLook"), 10U);
    EXPECT_EQ(world.trace->Count("StalemateIncrease"), 0U);
    EXPECT_FALSE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
}

TEST(CombatSimulationTest, AFightWithoutOppositionEndsAtOnce)
{
    FightWorld world;
    DefineMimes(world);
    // The opposing leader is present but has no units. The fight has to be over before anyone
    // takes a turn, and it must not pass for a stalemate.
    FightWorld::Parameters& fight = world.Fight(world.Party("MimeParty"), "EmptyHorde", 3);
    fight.simulator->RunHere();
    EXPECT_FALSE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
    EXPECT_EQ(world.trace->Count("TurnStart"), 0U);
    EXPECT_EQ(world.trace->Count("CombatOver"), 1U);
}

TEST(CombatSimulationTest, FightsThatCanNoLongerEndByThemselvesStop)
{
    // Speeds that drop to zero mid-fight leave no leader able to reach the gauge.
    {
        // The round limit is set far out of reach, so that something else has to end the fight.
        FightWorld world(1000000);
        FightWorld::Parameters& fight = MimeFight(world);
        fight.simulator->RunHere(
            [](Core::ICombatSimulation& simulation)
            {
                // The speeds are taken away while the fight is running. A leader that has speed 0
                // from the start would make the opening fail instead.
                for (const EntityPtr& leader : static_cast<QuarrinCombatSimulation&>(simulation).AllLeaders())
                {
                    leader->statByName.insert_or_assign("Speed", Core::Data::BoostableNumber(0.0));
                }
            });
        EXPECT_TRUE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
        EXPECT_EQ(world.trace->Count("CombatOver"), 1U);
    }
    // A leader whose turn always fails: every frame is logged, and the thousandth in a row ends the fight.
    {
        FightWorld world(1000000);
        DefineMimes(world);
        world.Kind("Sulker", {"Leader"}, {{"Speed", 30.0}},
                   {world.Reaction("Tantrum", "OnTurn", FightWorld::Rule("Stomp", "NoSuchAction", 1.0))}, "Unit",
                   "IsUnit");
        world.Loadout("SulkerBand", "Sulker", {"MimeLoadout"});
        world.Loadout("SulkerParty", "Party", {"SulkerBand"});
        FightWorld::Parameters& stuck = world.Fight(world.Party("SulkerParty"), "MimeHorde", 3);
        // The number of logs expected is the limit itself: each failed frame writes one, and the
        // fight is closed at the frame that reaches the limit.
        const Testing::ExpectLog failures("No action is registered under the name [NoSuchAction]",
                                          StalemateWatch::FRUITLESS_FRAME_LIMIT);
        stuck.simulator->RunHere();
        EXPECT_TRUE(stuck.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
    }
}

TEST(CombatSimulationTest, APassWithoutAnActingLeaderStillGivesUpTheWorldLock)
{
    // The speeds drop to zero at the first turn, so a thousand passes without an acting leader follow. One of
    // them finds another thread queued for the world lock: that thread is let in when this pass ends, long
    // before the fight does.
    FightWorld world(1000000);
    FightWorld::Parameters& fight = MimeFight(world);
    // Keeps the hook below quiet until the speeds are gone, so that the second thread queues up in
    // a pass without an acting leader.
    bool stilled = false;
    std::thread waiting;
    std::size_t overWhenLetIn = 0;
    std::size_t progressWhenQueued = 0;
    std::size_t progressWhenLetIn = 0;
    world.trace->onPlay = [&](std::string_view eventName)
    {
        // The thread becomes joinable as soon as it is started, so later progress events do not
        // start another one.
        if (stilled && !waiting.joinable() && eventName == "TurnProgress")
        {
            progressWhenQueued = world.trace->Count("TurnProgress");
            waiting = std::thread(
                [&]
                {
                    Core::WorldLock::Lock();
                    // Both counts are taken while the lock is held, which keeps the fight from
                    // adding to the trace at the same time.
                    overWhenLetIn = world.trace->Count("CombatOver");
                    progressWhenLetIn = world.trace->Count("TurnProgress");
                    Core::WorldLock::Unlock();
                });
            // The lock serves in the order it was asked for: once queued, the thread goes before this one's
            // next turn at it.
            while (Core::WorldLock::WaitingCount() == 0)
            {
                // The loop can rely on the count because this thread still holds the lock: the
                // other one cannot get past its Lock call and stays among the waiting.
                std::this_thread::yield();
            }
        }
    };
    // Taken before the fight starts, so the fight runs with the lock held and the second thread
    // really has to queue for it.
    Core::WorldLock::Lock();
    fight.simulator->RunHere(
        [&](Core::ICombatSimulation& simulation)
        {
            for (const EntityPtr& leader : static_cast<QuarrinCombatSimulation&>(simulation).AllLeaders())
            {
                leader->statByName.insert_or_assign("Speed", Core::Data::BoostableNumber(0.0));
            }
            stilled = true;
        });
    Core::WorldLock::Unlock();
    // Stops here if the hook never started the thread, since joining a thread that does not exist
    // would throw.
    ASSERT_TRUE(waiting.joinable());
    waiting.join();
    // No CombatOver had been played when the thread got in, so it was not kept waiting until the
    // fight was finished.
    EXPECT_EQ(overWhenLetIn, 0U);
    // Let in at the end of the pass it queued in: no more than the other leader's gauge moved since.
    EXPECT_LE(progressWhenLetIn, progressWhenQueued + 1);
    EXPECT_TRUE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
}

TEST(CombatSimulationTest, APausedFightWaitsAndAForcedEndStillClosesIt)
{
    struct Case
    {
        const char* name;
        const char* pauseAt;
        bool forced;
    };
    const std::vector<Case> cases = {
        {"forced while paused between frames", "PreCombat", true},
        {"forced while paused in a unit's turn", "AbilityStarted", true},
        {"resumed", "AbilityStarted", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FightWorld world;
        FightWorld::Parameters& fight = world.Fight(world.Party("PlayerParty"), "Horde", 8);
        QuarrinCombatSimulation& simulation = *fight.simulator;
        std::promise<void> paused;
        // An event of this name can come more than once. Only the first may pause the fight,
        // because fulfilling the promise a second time would throw.
        bool once = false;
        world.trace->onPlay = [&](std::string_view eventName)
        {
            if (!once && eventName == c.pauseAt)
            {
                once = true;
                // The pause is set before the promise is fulfilled, so the fight is already paused
                // when the test thread wakes up and asks.
                simulation.SetPaused(true);
                paused.set_value();
            }
        };
        Core::Task<Core::ICombatSimulation*> task = simulation.Start({});
        paused.get_future().wait();
        EXPECT_TRUE(simulation.IsPaused());
        if (c.forced)
        {
            simulation.ForceEnd();
            // After a forced end the simulation no longer offers a valid task, so the one returned
            // by Start is used for waiting.
            EXPECT_FALSE(simulation.GetTask().IsValid());
        }
        else
        {
            simulation.SetPaused(false);
        }
        task.Wait();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // A forced fight leaves out CombatOver but still sends both farewells and writes its
        // outcome, with Stalemate present and false.
        EXPECT_EQ(world.trace->Count("CombatOver"), c.forced ? 0U : 1U);
        EXPECT_EQ(world.trace->Count("CombatEnd Farewell"), 2U);
        EXPECT_TRUE(fight.combatContextContainer->Contains(Consts::Stalemate));
        EXPECT_FALSE(fight.combatContextContainer->GetValueAs<bool>(Consts::Stalemate));
    }
}

} // namespace
} // namespace Quarrin::Simulation

namespace Quarrin::Simulation
{
namespace
{

TEST(CombatSimulationTest, AFailingOpeningFaultsTheFightAndIsLogged)
{
    // A leader of speed 0 draws its gauge from an empty range.
    FightWorld world;
    world.Kind("Statue", {"Leader"}, {{"Speed", 0.0}}, {}, "Unit", "IsUnit");
    world.Loadout("StatueBand", "Statue", {"KnightLoadout"});
    world.Loadout("StatueParty", "Party", {"StatueBand"});
    FightWorld::Parameters& fight = world.Fight(world.Party("StatueParty"), "Horde", 2);
    const Testing::ExpectLog logged("n must be positive");
    Core::Task<Core::ICombatSimulation*> task = fight.simulator->Start({});
    // Wait returns although the fight has failed, so the fault can be read from the task on the
    // next line.
    task.Wait();
    EXPECT_TRUE(task.IsFaulted());
    // A fight that fails while opening gets no outcome, so the entry is absent and not merely
    // false.
    EXPECT_FALSE(fight.combatContextContainer->Contains(Consts::Stalemate));
}

} // namespace
} // namespace Quarrin::Simulation
