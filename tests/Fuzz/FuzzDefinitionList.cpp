// Game-data files: a top-level list of definitions, each through the definition root.

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Fuzz/FuzzDecoding.h"
#include "TypeModel/Definitions/NamedResource.h"

// libFuzzer calls this once, ahead of the first input, so the console is already quiet when
// rejected inputs start to arrive.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzzing::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The definition root is passed as a run-time type, since the list form takes no template
    // argument.
    const auto decode = [](std::span<const std::uint8_t> bytes)
    { return Core::ProtobufSerializer::DeserializeList(Core::Data::NamedResource::StaticType(), bytes); };
    const auto encode = [](const auto& items) { return Core::ProtobufSerializer::SerializeList(items); };
    Fuzzing::CheckSettles(std::span<const std::uint8_t>(data, size), decode, encode);
    return 0;
}
