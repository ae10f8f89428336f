#pragma once
// Times the client's codec and the stock protocol-buffer runtime on the same
// work, turn about within every iteration so that both meet the same load, and
// prints their mean times and the ratio ours / stock as counters.

#include <chrono>

#include <benchmark/benchmark.h>

namespace Bench
{

template <typename Ours, typename Stock>
void CompareWithStock(benchmark::State& state, Ours&& ours, Stock&& stock)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration stockTime{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        stock();
        const auto end = Clock::now();
        oursTime += middle - start;
        stockTime += end - middle;
    }
    const auto milliseconds = [&](Clock::duration time)
    { return std::chrono::duration<double, std::milli>(time).count() / static_cast<double>(state.iterations()); };
    state.counters["ours_ms"] = milliseconds(oursTime);
    state.counters["stock_ms"] = milliseconds(stockTime);
    state.counters["ratio"] = milliseconds(oursTime) / milliseconds(stockTime);
}

} // namespace Bench
