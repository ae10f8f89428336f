// The client's start and its village: from making the client to a village that takes input, with a fresh data
// folder each time (the first run's grant and store creation included), the resident memory once it is there,
// and the frames of the idle village after that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ResumeContext.h"
#include "Scripts/Boot/ClientProgram.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/VillageStage.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace
{

constexpr float FRAME_SECONDS = 1.0F / 60.0F;
constexpr int FRAME_LIMIT = 2000;

bool VillageTakesInput()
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

/// Resident memory of this process, in megabytes.
double ResidentMegabytes()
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

/// A client over an empty data folder of its own, offline.
class BenchClient
{
public:
    /// `pixels`: the width of the picture (of the portrait shape); 0 for the client's own size.
    explicit BenchClient(const std::string& name, int pixels = 0)
        : m_folder(std::filesystem::temp_directory_path() / ("quarrin-bench-" + name))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "settings.json") << "{}";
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
        std::filesystem::remove_all(m_folder);
    }

    /// Frames until the village takes input; how many.
    int RunToVillage()
    {
        int frames = 0;
        while (!VillageTakesInput() && frames < FRAME_LIMIT)
        {
            m_client->App().Frame(FRAME_SECONDS);
            ++frames;
        }
        return frames;
    }
    Engine::Application& App() { return m_client->App(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<Scripts::Client> m_client;
};

void BM_StartToVillage(benchmark::State& state)
{
    int frames = 0;
    double resident = 0.0;
    for (auto _ : state)
    {
        auto client = std::make_unique<BenchClient>("start");
        frames = client->RunToVillage();
        state.PauseTiming();
        resident = std::max(resident, ResidentMegabytes());
        // The client's teardown is not part of the start.
        client.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_StartToVillage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole frame at the client's own size, and at 9 by 16 pixels, where the software rasteriser has next to
// nothing to fill: what is left is the client's own work (the scene's update, the routines, the views, the sorted
// list of triangles and its hand-over).
void BM_VillageFrame(benchmark::State& state)
{
    BenchClient client("village", static_cast<int>(state.range(0)));
    client.RunToVillage();
    std::vector<double> milliseconds;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        client.App().Frame(FRAME_SECONDS);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_VillageFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
