#pragma once
/// The game-data file loader of the running client: a file is fetched as a
/// text asset of the content (by its address below "GameData/") on the main
/// thread and decoded as a list of definitions.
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

namespace EngineLib
{

class EngineFileLoader final : public Core::Data::IFileLoader
{
public:
    using Definitions = std::optional<std::vector<std::shared_ptr<Core::Data::NamedResource>>>;

    /// Starts the load and returns at once.
    Core::AwaitToken<Definitions> LoadFileAsync(std::string filePath);
    /// Waits for LoadFileAsync; from a worker only, since the load itself needs
    /// the main thread's frames. On the main thread it logs and gives nothing.
    Definitions LoadFile(const std::string& filePath) override;
};

} // namespace EngineLib
