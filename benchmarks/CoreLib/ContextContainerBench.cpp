// The hottest path of combat: a rule step takes a child of its context, reads
// a few entries and gives the child back. It must not touch the heap.

#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"

namespace
{
// Constant-initialised, so allocations made by static constructors before main already find a
// valid counter. It is atomic because operator new can be called from several threads at once.
std::atomic<std::int64_t> s_allocations{0};
} // namespace

// Replaces the global operator new of the whole program. The library's default array form forwards
// here, so arrays are counted too; the forms for over-aligned types are not replaced and stay out
// of the count.
void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, which would look like exhausted memory here, so such
    // a request asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}

// Has to stay paired with the malloc above: memory from one allocator must not be given back to
// another. free accepts null, as delete requires.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
using Core::ContextContainerPool;
using Core::ContextHandle;
namespace Consts = Core::Data::Consts;

struct Combatant : Core::Object
{
    std::int64_t health = 100;
};

/// A combat turn's context: the actors, the generator and the combat's objects, and the numbers of the step.
void FillTwentyEntries(Core::ContextContainer& context)
{
    context.Set(Consts::Source, std::make_shared<Combatant>());
    context.Set(Consts::Target, std::make_shared<Combatant>());
    context.Set(Consts::Random, std::make_shared<Core::CoreRandom>(42));
    context.Set(Consts::CombatSim, std::make_shared<Combatant>());
    context.Set(Consts::Aesthetic, std::make_shared<Combatant>());
    context.Set(Consts::BoostMap, std::make_shared<Combatant>());
    context.Set(Consts::Origin, std::make_shared<Combatant>());
    context.Set(Consts::Ability, std::make_shared<Combatant>());
    context.Set(Consts::Level, 12);
    context.Set(Consts::Value, 250.5);
    context.Set(Consts::Seed, 77u);
    context.Set(Consts::Critical, false);
    context.Set(Consts::Dead, false);
    context.Set(Consts::TurnProgress, 0.25);
    context.Set(Consts::TargetNum, 2);
    context.Set(Consts::RewardMultiplier, 1.0f);
    context.Set(Consts::Success, 1);
    context.Set(Consts::Cost, std::int64_t{30});
    context.Set(Consts::RuleName, "Strike");
    context.Set(Consts::Stalemate, false);
}

/// The same shape with numbers only: the difference to the mixed context is the cost of sharing objects.
void FillTwentyNumbers(Core::ContextContainer& context)
{
    // The nine ids set again below held eight shared objects and a text. The other eleven entries
    // are plain numbers or flags already, so the two shapes use the same twenty ids.
    FillTwentyEntries(context);
    for (const Core::StringId id :
         {Consts::Source, Consts::Target, Consts::Random, Consts::CombatSim, Consts::Aesthetic, Consts::BoostMap,
          Consts::Origin, Consts::Ability, Consts::RuleName})
    {
        context.Set(id, std::int64_t{1});
    }
}

template <void (*FILL)(Core::ContextContainer&)>
void BM_ChildOfTwentyEntryContext(benchmark::State& state)
{
    ContextContainerPool pool(32);
    pool.Stock(32);
    ContextHandle parent = pool.Request();
    FILL(*parent);
    {
        // One child is taken and given back at the end of this scope before the count starts, so
        // what only the first child costs is not charged to the loop.
        ContextHandle warm = parent->CreateChild();
    }

    const std::int64_t allocationsBefore = s_allocations.load();
    for (auto _ : state)
    {
        // The handle and the shared pointer below end with each iteration, so giving the child
        // back and dropping the reference are part of the measured time.
        ContextHandle child = parent->CreateChild();
        std::shared_ptr<Combatant> source;
        // With FillTwentyNumbers the Source entry holds an integer, so this asks for a type the
        // entry does not have. The result is not checked, only kept from being optimised away.
        benchmark::DoNotOptimize(child->TryGetValueAs<Combatant>(Consts::Source, source));
        benchmark::DoNotOptimize(source.get());
        benchmark::DoNotOptimize(child->GetValueAs<std::int32_t>(Consts::Level));
        benchmark::DoNotOptimize(child->GetValueAs<double>(Consts::Value));
        benchmark::DoNotOptimize(child->GetValueAs<bool>(Consts::Critical));
    }
    const std::int64_t allocations = s_allocations.load() - allocationsBefore;
    // kAvgIterations divides the total by the number of iterations: 2,000 allocations over 1,000
    // iterations are reported as 2.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChildOfTwentyEntryContext<FillTwentyEntries>)->Name("BM_ChildOfTwentyEntryContext");
BENCHMARK(BM_ChildOfTwentyEntryContext<FillTwentyNumbers>)->Name("BM_ChildOfTwentyNumberContext");

void BM_CoreRandomNextDouble(benchmark::State& state)
{
    Core::CoreRandom random(42);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(random.NextDouble());
    }
}
BENCHMARK(BM_CoreRandomNextDouble);

} // namespace

BENCHMARK_MAIN();
