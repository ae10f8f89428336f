// Server replies, read through the response root.

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Fuzz/FuzzDecoding.h"
#include "TypeModel/Messages/Responses.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzzing::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs up to three times for one input: on the fuzzer's bytes, then on the first and on the
    // second written form.
    const auto decode = [](std::span<const std::uint8_t> bytes)
    { return Core::ProtobufSerializer::Deserialize<Core::BaseResponseMessage>(bytes); };
    // Takes the value already unwrapped, because CheckSettles calls it only after a decode that
    // gave a result.
    const auto encode = [](const auto& response) { return Core::ProtobufSerializer::Serialize(response); };
    Fuzzing::CheckSettles(std::span<const std::uint8_t>(data, size), decode, encode);
    return 0;
}
