// Costs of the task runtime that sit on frequent paths: raising an event set,
// awaiting something already complete, a round trip through the pool, and
// bringing a result back to the main thread.

#include <benchmark/benchmark.h>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Tasks/ThreadPool.h"

namespace
{
struct Counter
{
    int count = 0;
    void Hit() { ++count; }
};

Core::Task<int> AwaitCompleted(Core::AwaitToken<int> token)
{
    co_return co_await token;
}

void BM_ActionSetInvokeEightMembers(benchmark::State& state)
{
    Counter counters[8];
    Core::ActionSet<> set;
    for (Counter& counter : counters)
    {
        set += {&counter, &Counter::Hit};
    }
    for (auto _ : state)
    {
        set.Invoke();
    }
    benchmark::DoNotOptimize(counters[0].count);
}
BENCHMARK(BM_ActionSetInvokeEightMembers);

void BM_AwaitCompletedToken(benchmark::State& state)
{
    Core::AwaitToken<int> token;
    token.SetResult(3);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(AwaitCompleted(token).Get());
    }
}
BENCHMARK(BM_AwaitCompletedToken);

void BM_PoolRoundTrip(benchmark::State& state)
{
    Core::ThreadPool& pool = Core::ThreadPool::Shared();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pool.Run([] { return 1; }, Core::WorldAccess::Free).Get());
    }
}
BENCHMARK(BM_PoolRoundTrip);

void BM_PostAndPumpMainThread(benchmark::State& state)
{
    Core::MainThreadContext::BindCurrentThread();
    int ran = 0;
    for (auto _ : state)
    {
        Core::MainThreadContext::Post([&ran] { ++ran; });
        Core::MainThreadContext::RunPending();
    }
    benchmark::DoNotOptimize(ran);
    Core::MainThreadContext::Unbind();
}
BENCHMARK(BM_PostAndPumpMainThread);
} // namespace
