// The program's start as a player meets it: the real client started as a process, on the dummy video and audio
// drivers, timed from its start to the first frame that takes input (the client writes "ready in STAGE" and
// quits there). A fresh data folder starts a new player, whose first screen is the first walk; a kept one is the
// folder of a player who has been home to the village. The floor is the same program answering `--version`: what
// loading the program itself costs, against which both starts are given as ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchWalk.h"

extern char** environ;

namespace
{

constexpr int STARTS = 5;
constexpr int FRESH_GOAL = 6;
constexpr int KEPT_GOAL = 4;
constexpr int GIVE_UP_MS = 30000;

struct Start
{
    double milliseconds = 0.0;
    /// The line the client wrote at its first frame that takes input; empty when it never wrote one.
    std::string ready;
};

/// The environment of this process with the dummy drivers, for a client that needs no display.
std::vector<std::string> DummyDriverEnvironment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string variable = *entry;
        if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("SDL_AUDIODRIVER="))
        {
            variables.push_back(variable);
        }
    }
    variables.emplace_back("SDL_VIDEODRIVER=dummy");
    variables.emplace_back("SDL_AUDIODRIVER=dummy");
    return variables;
}

/// Starts the client with `arguments` and times it until it writes its ready line, or until it ends when it
/// writes none (as for `--version`). Its own log goes nowhere.
Start TimeProgram(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{QUARRIN_CLIENT_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = DummyDriverEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : variables)
    {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
    {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
    {
        close(out[0]);
        return {};
    }
    Start start;
    std::string written;
    std::optional<std::chrono::steady_clock::time_point> ready;
    for (;;)
    {
        pollfd wait{out[0], POLLIN, 0};
        if (poll(&wait, 1, GIVE_UP_MS) <= 0)
        {
            kill(child, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t count = read(out[0], buffer, sizeof buffer);
        if (count <= 0)
        {
            break;
        }
        written.append(buffer, static_cast<size_t>(count));
        // The ready line is a line of its own; the log's console lines may come before it on the same stream.
        const size_t at = written.starts_with("ready in ") ? 0 : written.find("\nready in ");
        if (at != std::string::npos)
        {
            const size_t begin = at == 0 ? 0 : at + 1;
            if (const size_t end = written.find('\n', begin); end != std::string::npos)
            {
                ready = std::chrono::steady_clock::now();
                start.ready = written.substr(begin, end - begin);
                break;
            }
        }
    }
    const auto end = ready.value_or(std::chrono::steady_clock::now());
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    start.milliseconds = std::chrono::duration<double, std::milli>(end - begin).count();
    return start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Runs `STARTS` starts of one kind, printing each; the median, or none when a start never took input.
std::optional<double> TimeStarts(const char* kind, const std::function<std::vector<std::string>()>& arguments)
{
    std::vector<double> times;
    for (int run = 0; run < STARTS; ++run)
    {
        const Start start = TimeProgram(arguments());
        std::printf("  %s start %d: %.1f ms, %s\n", kind, run + 1, start.milliseconds,
                    start.ready.empty() ? "never took input" : start.ready.c_str());
        if (start.ready.empty())
        {
            return std::nullopt;
        }
        times.push_back(start.milliseconds);
    }
    return Median(times);
}

void BM_ProgramStart(benchmark::State& state)
{
    const std::filesystem::path fresh = std::filesystem::temp_directory_path() / "quarrin-bench-fresh-start";
    // A player who has been home: the first walk given up and the village reached once, by a client in this
    // process, whose folder is kept for the program's starts.
    std::filesystem::path kept;
    {
        Bench::BenchClient player("kept-start");
        if (!Bench::RunToVillagePastFirstWalk(player))
        {
            state.SkipWithError("the kept player never reached the village");
            return;
        }
        player.KeepFolder();
        kept = player.Folder();
    }
    for (auto _ : state)
    {
        std::vector<double> floors;
        for (int run = 0; run < STARTS; ++run)
        {
            floors.push_back(TimeProgram({"--version"}).milliseconds);
            std::printf("  floor %d: %.1f ms\n", run + 1, floors.back());
        }
        const double floor = Median(floors);
        const auto freshStart =
            TimeStarts("fresh",
                       [&]
                       {
                           // The settings beside the data folder, which starts empty.
                           std::filesystem::remove_all(fresh);
                           std::filesystem::create_directories(fresh / "data");
                           std::ofstream(fresh / "settings.json") << "{}";
                           return std::vector<std::string>{"--data-dir", (fresh / "data").string(), "--settings",
                                                           (fresh / "settings.json").string(), "--quit-when-ready"};
                       });
        const auto keptStart =
            TimeStarts("kept",
                       [&]
                       {
                           return std::vector<std::string>{"--data-dir", kept.string(), "--settings",
                                                           (kept / "settings.json").string(), "--quit-when-ready"};
                       });
        std::fflush(stdout);
        if (!freshStart || !keptStart)
        {
            state.SkipWithError("a start never took input");
            break;
        }
        state.counters["floor_ms"] = floor;
        state.counters["fresh_ms"] = *freshStart;
        state.counters["kept_ms"] = *keptStart;
        state.counters["fresh_ratio"] = *freshStart / floor;
        state.counters["kept_ratio"] = *keptStart / floor;
        // At most 1 where the goal is met: 6 times the floor for a fresh start, 4 for a kept one.
        state.counters["fresh_goal"] = *freshStart / floor / FRESH_GOAL;
        state.counters["kept_goal"] = *keptStart / floor / KEPT_GOAL;
    }
    std::filesystem::remove_all(fresh);
    std::filesystem::remove_all(kept);
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
