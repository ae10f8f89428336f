// Looking a system up by name, and reading a system configuration of the size start-up reads.

#include <benchmark/benchmark.h>

#include <sstream>

#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"

namespace
{

class IBenchSystem
{
    QUARRIN_SYSTEM_NAME(IBenchSystem, "Bench.IBenchSystem")

public:
    virtual ~IBenchSystem() = default;
};

class BenchSystem final : public Core::Object, public IBenchSystem
{
};

void GetSystemByInterface(benchmark::State& state)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    // Sixty systems under other names go in first, so the look-up has to find its entry among 61
    // rather than in a nearly empty registry.
    for (int i = 0; i < 60; ++i)
    {
        systems->RegisterSystem(std::make_shared<BenchSystem>(), "Bench.Other" + std::to_string(i), false);
    }
    systems->RegisterSystem<IBenchSystem>(std::make_shared<BenchSystem>());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Core::Systems::GameSystems::Get<IBenchSystem>());
    }
    // The instance is static and outlives this function, which the library may call several times
    // while it settles the iteration count. Clearing it keeps these systems from staying behind
    // for whatever runs next.
    Core::Systems::GameSystems::ClearStaticInstance();
}
BENCHMARK(GetSystemByInterface);

void ReadSystemConfiguration(benchmark::State& state)
{
    std::string text = "<SystemConfigData>\n";
    // Gives 100 functions, System0.StartSystem to System99.StartSystem, with two dependencies
    // each.
    for (int i = 0; i < 100; ++i)
    {
        text += "  <function name=\"System" + std::to_string(i) + ".StartSystem\">\n";
        text += "    <dependency>CONNECT</dependency>\n    <dependency>GameData.StartSystem</dependency>\n";
        text += "  </function>\n";
    }
    text += "</SystemConfigData>\n";
    for (auto _ : state)
    {
        // Reading uses the stream up, so each iteration needs a new one; copying the text into it
        // is therefore timed as well.
        std::istringstream stream(text);
        benchmark::DoNotOptimize(Core::Dependency::SystemConfigData::Load(stream, "SystemConfig.xml"));
    }
}
BENCHMARK(ReadSystemConfiguration)->Unit(benchmark::kMicrosecond);

} // namespace
