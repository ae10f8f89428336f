// Inventory metadata, read through the stored-data root.

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Fuzz/FuzzDecoding.h"
#include "TypeModel/Stored/StoredData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzzing::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Captures nothing, so each decode depends on its bytes alone and the trips can be compared.
    const auto decode = [](std::span<const std::uint8_t> bytes)
    { return Core::ProtobufSerializer::Deserialize<Core::Storage::StoredData>(bytes); };
    const auto encode = [](const auto& record) { return Core::ProtobufSerializer::Serialize(record); };
    // The span only borrows the fuzzer's buffer, which is enough because the whole check ends
    // before this call returns.
    Fuzzing::CheckSettles(std::span<const std::uint8_t>(data, size), decode, encode);
    return 0;
}
