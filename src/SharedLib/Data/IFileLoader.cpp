/*
 * Reads a data file into memory whole and decodes its bytes, with the decoding kept free of file
 * access so that bytes from elsewhere can use it.
 */
#include "SharedLib/Data/IFileLoader.h"

#include <fstream>
#include <iterator>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{

std::optional<std::vector<std::shared_ptr<NamedResource>>> DecodeDataFile(std::span<const std::uint8_t> bytes)
{
    return Core::ProtobufSerializer::DeserializeList<NamedResource>(bytes);
}

std::optional<std::vector<std::shared_ptr<NamedResource>>> DefaultFileLoader::LoadFile(const std::string& filePath)
{
    // Binary mode keeps the encoded bytes exact; text mode would translate line endings on some
    // platforms.
    std::ifstream file(filePath, std::ios::binary);
    if (!file)
    {
        Core::Debug::LogError("Failed to load file at path : " + filePath);
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodeDataFile(bytes);
}

} // namespace Core::Data
