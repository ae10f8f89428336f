// Decoding a per-language text file: ten thousand texts with their names and
// ids, one field 1 per record, as the text service reads it at start-up and on
// every change of language.

#include <string>
#include <vector>

#include <TypeModel/Stock/wire_bench.pb.h>
#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "StockRatio.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace
{
using namespace Core::Data;

// Builds a text file of one language record followed by the requested number of texts, then times
// reading and writing it with the client's serializer, alone and beside the stock runtime. The
// decode benchmarks work from the bytes, while the encode benchmarks first turn them back into
// records through Decoded. Building and that first decoding stay outside the timed loops.
std::vector<std::uint8_t> TextFile(int texts)
{
    std::vector<std::shared_ptr<Core::Record>> records;
    // One more than the number of texts, for the language record that goes in first.
    records.reserve(static_cast<std::size_t>(texts) + 1);
    records.push_back(std::make_shared<LanguageData>("English", "English", "EN", "", 1, "en", 10));
    for (int i = 0; i < texts; ++i)
    {
        const std::string name = "Screen.Village.Building_" + std::to_string(i);
        // The index is in both the name and the text, so no two records are alike: text 7 is named
        // Screen.Village.Building_7 and has a 7 in its sentence.
        records.push_back(std::make_shared<TextData>(name, "Collect {0} gold from the <b>" + std::to_string(i) +
                                                               "</b> mine before {1} ends."));
    }
    return *Core::ProtobufSerializer::SerializeList(records);
}

// Turns bytes into the list type that SerializeList is given here. The decoded list has
// NamedResource elements, and a vector of one pointer type does not convert to a vector of
// another, so the elements are copied across one by one.
std::vector<std::shared_ptr<Core::Record>> Decoded(const std::vector<std::uint8_t>& bytes)
{
    auto items = Core::ProtobufSerializer::DeserializeList<NamedResource>(bytes);
    return {items->begin(), items->end()};
}

void BM_DecodeTextFile(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TextFile(10000);
    for (auto _ : state)
    {
        // Reads through NamedResource, the type under which the language record and the texts can
        // share one list.
        auto records = Core::ProtobufSerializer::DeserializeList<NamedResource>(bytes);
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeTextFile)->Unit(benchmark::kMillisecond);

void BM_EncodeTextFile(benchmark::State& state)
{
    // The byte buffer is a temporary and is gone before the loop starts; what gets timed is
    // writing records as a reader would hold them.
    const std::vector<std::shared_ptr<Core::Record>> records = Decoded(TextFile(10000));
    std::size_t size = 0;
    for (auto _ : state)
    {
        auto bytes = Core::ProtobufSerializer::SerializeList(records);
        // The size is the same on every pass, since the records don't change, so the last one
        // serves for the total below.
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodeTextFile)->Unit(benchmark::kMillisecond);

// The same bytes through the stock runtime.
void BM_DecodeTextFileAgainstStock(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TextFile(10000);
    // 10001 is the 10,000 texts and the language record. A change to the count passed to TextFile
    // has to be made here too.
    if (!Bench::StockReadsAsWritten<quarrin::bench::TextFile>(bytes, [](const auto& read)
                                                              { return read.items_size() == 10001; }))
    {
        state.SkipWithError("the stock runtime does not read the file as the client writes it");
        // Leaves before the comparison, since marking the run as failed does not end the function.
        return;
    }
    Bench::CompareWithStock(
        state,
        [&]
        {
            auto records = Core::ProtobufSerializer::DeserializeList<NamedResource>(bytes);
            benchmark::DoNotOptimize(records);
        },
        [&] { Bench::StockDecode<quarrin::bench::TextFile>(bytes); });
}
BENCHMARK(BM_DecodeTextFileAgainstStock)->Unit(benchmark::kMillisecond);

void BM_EncodeTextFileAgainstStock(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = TextFile(10000);
    // Both sides start from one buffer: these records for the client's serializer, and the message
    // below for the stock runtime.
    const std::vector<std::shared_ptr<Core::Record>> records = Decoded(bytes);
    quarrin::bench::TextFile stock;
    stock.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    Bench::CompareWithStock(
        state,
        [&]
        {
            // Each call produces a new buffer and frees it, as StockEncode does with its string,
            // so allocation counts on both sides.
            auto written = Core::ProtobufSerializer::SerializeList(records);
            benchmark::DoNotOptimize(written);
        },
        [&] { Bench::StockEncode(stock); });
}
BENCHMARK(BM_EncodeTextFileAgainstStock)->Unit(benchmark::kMillisecond);

} // namespace
