// Decoding a sync reply of 5,000 inventory rows, as the client reads one after
// every synchronisation: the profile, the rows with their stored data, a few
// blob changes and the tutorial progress.

#include <string>
#include <vector>

#include <TypeModel/Stock/wire_bench.pb.h>
#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "StockRatio.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Stored/StoredData.h"

namespace
{
using namespace Shared::NetMessages;

// Builds one large reply and times decoding and encoding it, first with the client's serializer
// alone and then beside the stock runtime. The bytes come from the client's own serializer and are
// the common input: the decoders read them, and the encoders write the objects read from them. The
// reply is written as a SyncResponse but read as its base message, which is how a client receives
// it before it knows the kind. Content depends only on the row index, so every run works on the
// same bytes.
std::vector<std::uint8_t> SyncReply(int rows)
{
    SyncResponse reply;
    reply.userDTO = std::make_shared<Shared::DTO::UserDTO>();
    reply.userDTO->userId = 4'711;
    reply.userDTO->userName = "Player";
    // The user id fills the upper 32 bits and the row index the lower ones, so the OR below works
    // as an addition: row 2 gets 20,233,590,931,458.
    const std::int64_t player = std::int64_t{4'711} << 32;
    for (int i = 0; i < rows; ++i)
    {
        auto row = std::make_shared<Core::Storage::InventoryInstance>();
        row->id = player | i;
        row->playerId = 4'711;
        // String ids, often negative, so ten-byte varints.
        row->type = Core::GetID(i % 3 == 0 ? "Entity" : "Item");
        // 97 names in rotation, so row 97 has the subtype of row 0 again.
        row->subType = Core::GetID("Definition" + std::to_string(i % 97));
        row->level = i % 30;
        // An entity row holds 1, and an item row a growing amount: row 4 holds 52.
        row->value = i % 3 == 0 ? 1 : i * 13;
        // Every third row carries stored data as well, which makes 1,667 of the 5,000.
        if (i % 3 == 0)
        {
            auto entity = std::make_shared<Core::Storage::EntityStoredData>();
            entity->experience = i * 1'000;
            entity->startLevel = 1;
            auto slot = std::make_shared<Core::Storage::EquipmentList>();
            // Points at the two rows that follow, which are items: row 3 refers to rows 4 and 5.
            slot->persistentIds = {player | (i + 1), player | (i + 2)};
            entity->equipment = {slot};
            row->SetMetaData(entity);
        }
        reply.inventoryItems.push_back(row);
    }
    for (int i = 0; i < 8; ++i)
    {
        auto operation = std::make_shared<Shared::DTO::BlobDataOperation>();
        operation->type = Shared::DTO::BlobDataOperationType::Modify;
        operation->dto = std::make_shared<Shared::DTO::BlobDTO>();
        operation->dto->storageKey = "Key" + std::to_string(i);
        // Parentheses matter: they make 64 bytes of value i, where braces would make a list of two
        // bytes.
        operation->dto->data = std::vector<std::uint8_t>(64, std::uint8_t(i));
        reply.blobData.push_back(operation);
    }
    return *Core::ProtobufSerializer::Serialize(reply);
}

void BM_DecodeSyncReply(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = SyncReply(5000);
    for (auto _ : state)
    {
        auto reply = Core::ProtobufSerializer::Deserialize<Core::BaseResponseMessage>(bytes);
        benchmark::DoNotOptimize(reply);
    }
    // Lets the library report bytes per second next to the time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeSyncReply)->Unit(benchmark::kMillisecond);

void BM_EncodeSyncReply(benchmark::State& state)
{
    // Encodes an object that came from decoding, through a pointer to the base type, so the
    // serializer has to find the real type itself.
    const auto reply = Core::ProtobufSerializer::Deserialize<Core::BaseResponseMessage>(SyncReply(5000));
    std::size_t size = 0;
    for (auto _ : state)
    {
        auto bytes = Core::ProtobufSerializer::Serialize(*reply);
        // Noted inside the loop because the encoded buffer is gone once the iteration ends.
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodeSyncReply)->Unit(benchmark::kMillisecond);

// The same bytes through the stock runtime.
void BM_DecodeSyncReplyAgainstStock(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = SyncReply(5000);
    // Runs once before any timing. The 5000 in the check must follow the row count passed to
    // SyncReply, or the comparison is skipped.
    if (!Bench::StockReadsAsWritten<quarrin::bench::BaseResponseMessage>(
            bytes, [](const auto& read) { return read.sync().inventoryitems_size() == 5000; }))
    {
        state.SkipWithError("the stock runtime does not read the reply as the client writes it");
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed.
        return;
    }
    Bench::CompareWithStock(
        state,
        [&]
        {
            // The reply is freed when the lambda ends, and the stock side frees its arena on
            // return, so both timings include the clean-up.
            auto reply = Core::ProtobufSerializer::Deserialize<Core::BaseResponseMessage>(bytes);
            benchmark::DoNotOptimize(reply);
        },
        [&] { Bench::StockDecode<quarrin::bench::BaseResponseMessage>(bytes); });
}
BENCHMARK(BM_DecodeSyncReplyAgainstStock)->Unit(benchmark::kMillisecond);

void BM_EncodeSyncReplyAgainstStock(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = SyncReply(5000);
    const auto reply = Core::ProtobufSerializer::Deserialize<Core::BaseResponseMessage>(bytes);
    quarrin::bench::BaseResponseMessage stock;
    // Filled from the same bytes, so both encoders write the same content.
    stock.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    Bench::CompareWithStock(
        state,
        [&]
        {
            auto written = Core::ProtobufSerializer::Serialize(*reply);
            benchmark::DoNotOptimize(written);
        },
        [&] { Bench::StockEncode(stock); });
}
BENCHMARK(BM_EncodeSyncReplyAgainstStock)->Unit(benchmark::kMillisecond);

} // namespace
