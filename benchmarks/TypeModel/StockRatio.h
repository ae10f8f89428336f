#pragma once
// Times the client's codec and the stock protocol-buffer runtime on the same
// work, turn about within every iteration so that both meet the same load, and
// prints their mean times and the ratio ours / stock as counters. The stock side
// decodes into an arena of its own each time and encodes from one decoded message.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

namespace Bench
{

template <typename Ours, typename Stock>
void CompareWithStock(benchmark::State& state, Ours&& ours, Stock&& stock)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration stockTime{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        stock();
        const auto end = Clock::now();
        oursTime += middle - start;
        stockTime += end - middle;
    }
    const auto milliseconds = [&](Clock::duration time)
    { return std::chrono::duration<double, std::milli>(time).count() / static_cast<double>(state.iterations()); };
    state.counters["ours_ms"] = milliseconds(oursTime);
    state.counters["stock_ms"] = milliseconds(stockTime);
    state.counters["ratio"] = milliseconds(oursTime) / milliseconds(stockTime);
}

/// Whether the stock runtime reads `bytes` as `Message`, writes them back to the same size, and
/// `check` holds for what it read: the comparison is void unless both sides read the same thing.
template <typename Message, typename Check>
bool StockReadsAsWritten(const std::vector<std::uint8_t>& bytes, Check&& check)
{
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<Message>(&arena);
    return message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())) &&
           message->ByteSizeLong() == bytes.size() && check(*message);
}

template <typename Message>
void StockDecode(const std::vector<std::uint8_t>& bytes)
{
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<Message>(&arena);
    benchmark::DoNotOptimize(message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
}

template <typename Message>
void StockEncode(const Message& message)
{
    std::string written;
    message.SerializeToString(&written);
    benchmark::DoNotOptimize(written);
}

} // namespace Bench
