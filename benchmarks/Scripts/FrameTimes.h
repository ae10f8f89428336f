#pragma once
// The times of the frames a benchmark measures, and the counters they are reported as: the mean, the 99th
// percentile and the longest, of wall time and of the main thread's processor time, and the frame goal's ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "BenchClient.h"

namespace Bench
{

/// The goal of a frame at the client's own size (0) on the software renderer, and of the client's own work, which
/// the 9-by-16 runs measure: the 99th percentile under one display refresh at 60 Hz, and under 1 ms.
inline double FrameGoalMilliseconds(int pixels)
{
    return pixels == 0 ? 16.7 : 1.0;
}

class FrameTimes
{
public:
    /// Runs `frame`, keeping how long it took.
    template <typename Frame>
    void Measure(Frame&& frame)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMilliseconds();
        frame();
        m_cpu.push_back(ThreadMilliseconds() - cpuStart);
        m_wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    size_t Count() const { return m_wall.size(); }

    /// `wall_…` and `cpu_…` counters of the mean, the 99th percentile and the longest, and `goal_ratio`: the 99th
    /// percentile of the processor time over `goalMilliseconds`. The processor time is the frame's own work,
    /// whatever the shared machine's other load took from it; 1 or more is a missed goal.
    void Report(benchmark::State& state, double goalMilliseconds) const
    {
        if (m_wall.empty())
        {
            return;
        }
        state.counters["frames"] = static_cast<double>(m_wall.size());
        Percentiles(state, "wall", m_wall);
        const double cpuP99 = Percentiles(state, "cpu", m_cpu);
        state.counters["goal_ratio"] = cpuP99 / goalMilliseconds;
    }

private:
    /// Writes the three counters of `frames`; returns the 99th percentile.
    static double Percentiles(benchmark::State& state, const std::string& what, std::vector<double> frames)
    {
        std::sort(frames.begin(), frames.end());
        const double p99 = frames[frames.size() * 99 / 100];
        state.counters[what + "_mean_ms"] =
            std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
        state.counters[what + "_p99_ms"] = p99;
        state.counters[what + "_max_ms"] = frames.back();
        return p99;
    }

    std::vector<double> m_wall;
    std::vector<double> m_cpu;
};

} // namespace Bench
