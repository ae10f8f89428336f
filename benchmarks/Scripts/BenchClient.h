#pragma once
// The offline client the start, village and dungeon benchmarks run: made over an empty data folder of its own,
// drawn in memory, stepped a frame at a time as fast as frames run.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ResumeContext.h"
#include "CoreLib/Time/Clock.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Bench
{

constexpr float FRAME_SECONDS = 1.0F / 60.0F;
constexpr int FRAME_LIMIT = 2000;

inline bool VillageTakesInput()
{
    auto stages = Core::Systems::GameSystems::Get<Scripts::IStageManager>();
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    if (stages == nullptr || screens == nullptr || Scripts::GameLoader::State() != Scripts::LoadingState::Loaded)
    {
        return false;
    }
    Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
    return dynamic_cast<Scripts::VillageStage*>(stages->GetCurrentStage()) != nullptr && overlay != nullptr &&
           overlay->GetStackCount() == 0 && !screens->AnyScreenTransitioning();
}

/// The calling thread's processor time, in milliseconds: a frame's own work without the time that other
/// processes of a busy machine took the processor from it.
inline double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

/// Resident memory of this process, in megabytes.
inline double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.starts_with("VmRSS:"))
        {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

/// Bytes the allocator has handed out and not taken back, in megabytes.
inline double HeapMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

/// A clock that moves by one frame's length with every frame of a client that runs on it, so that what waits for
/// time (a fight's pacing, its animations) sees as much of it pass as a player would, however fast frames run.
class FrameClock final : public Core::IClock
{
public:
    static constexpr std::int64_t FRAME_MILLISECONDS = 17;

    std::int64_t UtcNowMilliseconds() const override { return m_utc.load(); }
    std::int64_t SteadyMilliseconds() const override { return m_steady.load(); }
    void Step()
    {
        m_utc += FRAME_MILLISECONDS;
        m_steady += FRAME_MILLISECONDS;
    }

private:
    std::atomic<std::int64_t> m_utc{Core::SystemClock::Instance().UtcNowMilliseconds()};
    std::atomic<std::int64_t> m_steady{0};
};

/// Which clock a benchmark's client runs on: the machine's, or one a frame long per frame.
enum class Time : std::uint8_t
{
    Machine,
    PerFrame,
};

/// A client over an empty data folder of its own, offline.
class BenchClient
{
public:
    /// `pixels`: the width of the picture (of the portrait shape); 0 for the client's own size. A client on a
    /// clock of its own, or one asked to, runs with the tutorials off.
    explicit BenchClient(const std::string& name, int pixels = 0, Time time = Time::Machine, bool tutorials = true)
        : m_folder(std::filesystem::temp_directory_path() / ("quarrin-bench-" + name)), m_time(time)
    {
        tutorials = tutorials && m_time != Time::PerFrame;
        if (m_time == Time::PerFrame)
        {
            Scripts::GameLoader::Environment().clock = &m_clock;
        }
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "settings.json") << (tutorials ? "{}" : R"({"tutorials": false})");
        Scripts::ClientOptions options;
        options.pack = QUARRIN_PACK_DIR;
        options.uiPack = QUARRIN_UI_PACK_DIR;
        options.dataFolder = m_folder;
        options.settingsFile = m_folder / "settings.json";
        options.window = false;
        if (pixels > 0)
        {
            options.width = pixels;
            options.height = pixels * 16 / 9;
        }
        m_client = std::make_unique<Scripts::Client>(options);
    }
    ~BenchClient()
    {
        Core::PendingWait::CancelAll();
        m_client->App().Frame(FRAME_SECONDS);
        m_client.reset();
        Scripts::GameLoader::Environment().clock = &Core::SystemClock::Instance();
        if (!m_keepFolder)
        {
            std::filesystem::remove_all(m_folder);
        }
    }

    /// The folder the client keeps its data in (its "offline" folder) and its settings file, left in place when
    /// the client goes if `KeepFolder` was called: a player's folder for the next start.
    const std::filesystem::path& Folder() const { return m_folder; }
    void KeepFolder() { m_keepFolder = true; }

    /// One frame, with the client's clock moved on by its length when it runs on a clock of its own.
    void Frame()
    {
        if (m_time == Time::PerFrame)
        {
            m_clock.Step();
        }
        m_client->App().Frame(FRAME_SECONDS);
    }

    Engine::Application& App() { return m_client->App(); }

private:
    std::filesystem::path m_folder;
    Time m_time;
    bool m_keepFolder = false;
    FrameClock m_clock;
    std::unique_ptr<Scripts::Client> m_client;
};

} // namespace Bench
