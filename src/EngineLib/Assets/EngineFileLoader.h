#pragma once
/// The game-data file loader of the running client: a file is fetched as a
/// text asset of the content (by its address below "GameData/") on the main
/// thread and decoded as a list of definitions; the dungeon maps are fetched
/// the same way and handed on as bytes.
///
/// Callers may ask from any thread. The token always completes: with the
/// definitions, or with nothing when the file fails to load or to decode (the
/// reason is logged); an empty file is an empty list.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Tasks/AwaitToken.h"
#include "SharedLib/Data/IFileLoader.h"
#include "SharedLib/Dungeons/DungeonData.h"

namespace EngineLib
{

class EngineFileLoader final : public Core::Data::IFileLoader
{
public:
    using Definitions = std::optional<std::vector<std::shared_ptr<Core::Data::NamedResource>>>;
    using Bytes = std::optional<std::vector<std::uint8_t>>;

    /// Starts the load and returns at once.
    Core::AwaitToken<Definitions> LoadFileAsync(std::string filePath);
    /// Waits for LoadFileAsync; from a worker only, since the load itself needs
    /// the main thread's frames. On the main thread it logs and gives nothing.
    Definitions LoadFile(const std::string& filePath) override;

    /// The file's bytes as the content holds them; nothing (logged) when it fails to load.
    static Core::AwaitToken<Bytes> LoadBytesAsync(std::string filePath);
    /// Waits for LoadBytesAsync, from a worker only, as LoadFile does.
    static Bytes LoadBytes(const std::string& filePath);
};

/// The dungeon maps and their manifest, read through the content as the game-data files are, so that a download
/// reaches them too.
class EngineDungeonFileLoader final : public Core::IDungeonFileLoader
{
public:
    std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) override
    {
        return EngineFileLoader::LoadBytes(filePath);
    }
};

} // namespace EngineLib
