// String ids are made on every definition look-up and context key, and texts
// are substituted whenever a screen fills a label: both must stay cheap.

#include <benchmark/benchmark.h>

#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringUtil.h"

namespace
{
// Returns one fixed text whatever the key, so the provider adds little to the time of the
// substitution itself.
class OneText : public Core::StringUtil::IGameTextProvider
{
public:
    std::string GetText(std::string_view) const override { return "the Sunken Caves"; }
    bool HasText(std::string_view key) const override { return key == "CAVES"; }
};

void BM_GetID(benchmark::State& state)
{
    const std::string name = "EntityDefinition_Slime";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Core::GetID(name));
    }
}
BENCHMARK(BM_GetID);

void BM_SubstituteWithoutPlaceholder(benchmark::State& state)
{
    const std::string text = "A label with nothing to fill in it at all";
    for (auto _ : state)
    {
        // The text holds no reference to look up, so no provider is passed.
        benchmark::DoNotOptimize(Core::StringUtil::SubstituteString(text, nullptr));
    }
}
BENCHMARK(BM_SubstituteWithoutPlaceholder);

void BM_SubstituteKeyAndReference(benchmark::State& state)
{
    const OneText provider;
    const std::string text = "{playerName} enters {LocId;CAVES} at level {level}";
    for (auto _ : state)
    {
        // Keys are given with their braces, each followed by its value, and the provider comes
        // last. The expected text is "Ann enters the Sunken Caves at level 12".
        benchmark::DoNotOptimize(
            Core::StringUtil::SubstituteString(text, "{playerName}", "Ann", "{level}", "12", &provider));
    }
}
BENCHMARK(BM_SubstituteKeyAndReference);

void BM_FormatN2(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Core::FormatValue(value, "N2"));
        // Moves the second decimal, so successive calls format different numbers: 1234.5678, then
        // 1234.5778.
        value += 0.01;
    }
}
BENCHMARK(BM_FormatN2);
} // namespace
