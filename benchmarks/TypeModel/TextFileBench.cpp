// Decoding a per-language text file: ten thousand texts with their names and
// ids, one field 1 per record, as the text service reads it at start-up and on
// every change of language.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace
{
using namespace Core::Data;

std::vector<std::uint8_t> TextFile(int texts)
{
    std::vector<std::shared_ptr<Core::Record>> records;
    records.reserve(static_cast<std::size_t>(texts) + 1);
    records.push_back(std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10));
    for (int i = 0; i < texts; ++i)
    {
        const std::string name = "Screen.Village.Building_" + std::to_string(i);
        records.push_back(std::make_shared<TextData>(name, "Collect {0} gold from the <b>" + std::to_string(i) +
                                                               "</b> mine before {1} ends."));
    }
    return *Core::ProtobufSerializer::SerializeList(records);
}

void BM_DecodeTextFile(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TextFile(10000);
    for (auto _ : state)
    {
        auto records = Core::ProtobufSerializer::DeserializeList<NamedResource>(bytes);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeTextFile)->Unit(benchmark::kMillisecond);

} // namespace
