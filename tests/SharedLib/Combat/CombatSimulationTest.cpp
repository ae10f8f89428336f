#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "CoreLib/Tasks/ThreadPool.h"
#include "SharedLib/Combat/FightWorld.h"
#include "Support/LogExpectations.h"

namespace Quarrin::Simulation
{
namespace
{

using Core::EntityPtr;
using Testing::FightWorld;
namespace Consts = Core::Data::Consts;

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
    EXPECT_EQ(task.Get(), fight.simulator.get());
    FightWorld::AddOutcome(*started.trace, fight);
    EXPECT_EQ(started.trace->Lines(), expected);

    // A pool worker, as the server might run it.
    FightWorld pooled;
    const std::vector<std::string> onPool =
        Core::ThreadPool::Shared()
            .Run([&pooled] { return PlayedHere(pooled, "PlayerParty", "Horde", 31337); }, Core::WorldAccess::Free)
            .Get();
    EXPECT_EQ(onPool, expected);

    FightWorld other;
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
        auto halve = FightWorld::Rule("Halve", "MultiplyValue", 0.5);
        halve->valueString.Set("Hit");
        auto stop = FightWorld::Rule("Stop", "SetRuleCancel", 3.0);
        stop->valueString.Set("Hit");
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
        world.Loadout("LoneKnight", "Warband", {"KnightLoadout"});
        world.Loadout("KnightParty", "Party", {"LoneKnight"});

        FightWorld::Parameters& fight = world.Fight(world.Party("KnightParty"), "Guards", 5);
        const EntityPtr knight = fight.playerInstance->AllEquipment().front()->AllEquipment().front();
        const EntityPtr guard = fight.enemyInstance->AllEquipment().front()->AllEquipment().front();
        EXPECT_TRUE(fight.simulator->InstantTurn(knight, *fight.combatContextContainer));
        EXPECT_DOUBLE_EQ(guard->health, c.healthAfterSlash);
    }
}

} // namespace
} // namespace Quarrin::Simulation
