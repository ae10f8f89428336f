// Saved dungeon maps of the level files, read through the dungeon root.

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Fuzz/FuzzDecoding.h"
#include "TypeModel/Dungeons/Dungeon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzzing::Quiet();
    return 0;
}

// Returns 0 for a rejected input as well as a settled one; a broken property never gets back here,
// because CheckSettles aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto decode = [](std::span<const std::uint8_t> bytes)
    { return Core::ProtobufSerializer::Deserialize<Core::Data::Dungeon>(bytes); };
    const auto encode = [](const auto& dungeon) { return Core::ProtobufSerializer::Serialize(dungeon); };
    // An empty input is not filtered out: it reaches the decoder as an empty span.
    Fuzzing::CheckSettles(std::span<const std::uint8_t>(data, size), decode, encode);
    return 0;
}
