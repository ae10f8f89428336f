// Compiling the shipped content into a pack, as the build does on every content change.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Authoring/ContentCompiler.h"

namespace
{

void BM_CompileContent(benchmark::State& state)
{
    // The compiler is built before the loop, so the timing covers the Compile calls alone.
    const Core::Data::ContentCompiler compiler(QUARRIN_CONTENT_DIR);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(compiler.Compile());
    }
}
BENCHMARK(BM_CompileContent)->Unit(benchmark::kMillisecond);

void BM_CompileAndSwapPack(benchmark::State& state)
{
    const Core::Data::ContentCompiler compiler(QUARRIN_CONTENT_DIR);
    const auto output = std::filesystem::temp_directory_path() / "quarrin-bench-pack";
    for (auto _ : state)
    {
        // The path stays the same and nothing is removed between iterations, so from the second on
        // a run meets whatever the one before left there.
        benchmark::DoNotOptimize(compiler.Run(output));
    }
    std::filesystem::remove_all(output);
}
BENCHMARK(BM_CompileAndSwapPack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
