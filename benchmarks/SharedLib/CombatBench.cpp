// Whole fights as a dungeon room runs them: a party of one leader with three units against a loadout of the
// same shape, set up from the loadouts, played to the end with nothing shown, and let go.

#include <benchmark/benchmark.h>

#include <ctime>

#include <malloc.h>

#include "SharedLib/Combat/FightWorld.h"

namespace
{

constexpr double FIGHTS_A_SECOND_GOAL = 25000.0;

void PlayOneFight(Testing::FightWorld& world, std::uint32_t seed)
{
    Testing::FightWorld::Parameters& fight = world.Fight(world.Party("PlayerParty"), "Horde", seed);
    fight.simulator->RunHere();
    benchmark::DoNotOptimize(fight.combatContextContainer->Count());
    world.Discard();
}

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_FightLeaderWithThreeUnitsASide(benchmark::State& state)
{
    Testing::FightWorld world;
    world.aesthetic = std::make_shared<Core::DummyCombatAesthetic>();
    std::uint32_t seed = 1;
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        PlayOneFight(world, seed++);
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const auto fights = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    // On one core: the goal is 25,000 fights a second.
    state.counters["fights_per_second"] = benchmark::Counter(fights, benchmark::Counter::kIsRate);
    // The goal over the figure, from the processor time of the same loop: above 1 the goal is missed.
    state.counters["goal_ratio"] = FIGHTS_A_SECOND_GOAL * seconds / fights;
}
BENCHMARK(BM_FightLeaderWithThreeUnitsASide);

// The same fight on a thread of its own, as the client starts it: the thread and the waits added.
void BM_FightOnItsOwnThread(benchmark::State& state)
{
    Testing::FightWorld world;
    world.aesthetic = std::make_shared<Core::DummyCombatAesthetic>();
    std::uint32_t seed = 1;
    for (auto _ : state)
    {
        Testing::FightWorld::Parameters& fight = world.Fight(world.Party("PlayerParty"), "Horde", seed++);
        fight.simulator->Start({}).Wait();
        world.Discard();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FightOnItsOwnThread);

// The heap in use after the first thousand fights and after ten thousand more: it must not grow with them.
void BM_HeapOverTenThousandFights(benchmark::State& state)
{
    Testing::FightWorld world;
    world.aesthetic = std::make_shared<Core::DummyCombatAesthetic>();
    for (auto _ : state)
    {
        std::uint32_t seed = 1;
        for (int i = 0; i < 1000; ++i)
        {
            PlayOneFight(world, seed++);
        }
        const std::size_t before = HeapInUse();
        for (int i = 0; i < 10000; ++i)
        {
            PlayOneFight(world, seed++);
        }
        const std::size_t after = HeapInUse();
        state.counters["heapBefore"] = static_cast<double>(before);
        state.counters["heapGrowth"] = static_cast<double>(after) - static_cast<double>(before);
    }
}
BENCHMARK(BM_HeapOverTenThousandFights)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
