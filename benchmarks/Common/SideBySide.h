#pragma once
// Times two ways of doing the same work turn about within every iteration, so that
// both meet the same load, and prints their mean times and the ratio of the first
// to the second as counters: "ours_ms", "<other>_ms" and "ratio".

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

namespace Bench
{

template <typename Ours, typename Other>
void CompareSideBySide(benchmark::State& state, const std::string& otherName, Ours&& ours, Other&& other)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration otherTime{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        other();
        const auto end = Clock::now();
        oursTime += middle - start;
        otherTime += end - middle;
    }
    const auto milliseconds = [&](Clock::duration time)
    { return std::chrono::duration<double, std::milli>(time).count() / static_cast<double>(state.iterations()); };
    state.counters["ours_ms"] = milliseconds(oursTime);
    state.counters[otherName + "_ms"] = milliseconds(otherTime);
    state.counters["ratio"] = milliseconds(oursTime) / milliseconds(otherTime);
}

} // namespace Bench
