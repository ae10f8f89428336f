#pragma once
// Times the client's codec and the stock protocol-buffer runtime on the same
// work, side by side (Common/SideBySide.h), with the ratio ours / stock. The stock side
// decodes into an arena of its own each time and encodes from one decoded message.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include "Common/SideBySide.h"

namespace Bench
{

template <typename Ours, typename Stock>
void CompareWithStock(benchmark::State& state, Ours&& ours, Stock&& stock)
{
    CompareSideBySide(state, "stock", std::forward<Ours>(ours), std::forward<Stock>(stock));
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
