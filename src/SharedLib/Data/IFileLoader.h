#pragma once
/// Reads one game-data file: a list of definitions, each through the
/// definition root. One loader serves one file, and may run on any thread.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

class IFileLoader
{
public:
    virtual ~IFileLoader() = default;

    /// The definitions of the file at `filePath`, or nothing when it could not be read or decoded; the loader
    /// logs why.
    virtual std::optional<std::vector<std::shared_ptr<NamedResource>>> LoadFile(const std::string& filePath) = 0;
};

/// Decodes a whole game-data file: one field 1 per definition. Nothing (and one log entry) when it does not
/// decode.
std::optional<std::vector<std::shared_ptr<NamedResource>>> DecodeDataFile(std::span<const std::uint8_t> bytes);

/// Reads the file from the file system and decodes it.
class DefaultFileLoader : public IFileLoader
{
public:
    static constexpr std::string_view DEBUG_FILTER = "DefaultFileLoader";

    std::optional<std::vector<std::shared_ptr<NamedResource>>> LoadFile(const std::string& filePath) override;
};

} // namespace Core::Data
