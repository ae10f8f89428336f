#pragma once
/// The registry of definitions at run time: it loads the game-data files,
/// merges their definitions and answers the look-ups of IGameData.
///
/// Files are read in parallel, each into a result of its own, and merged one
/// after another in the order of their addresses, so that of two definitions
/// of one kind and name the one from the later address wins, however the
/// reads were timed. A file that cannot be read or decoded adds the
/// definitions read before the failure, is logged, and does not stop the
/// others. Stopping empties the registry, global tuning included.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Data/IFileLoader.h"
#include "SharedLib/Data/IGameData.h"

namespace Core::Data
{

/// The definitions of one file, or of the whole registry, by exact kind.
struct DataFromFileResult
{
    using Kind = const Core::Fields::TypeInfo*;

    /// Hashes text and its views alike, so that a look-up by name allocates nothing.
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using ByName = tsl::ordered_map<std::string, DefinitionPtr<NamedResource>, NameHash, std::equal_to<>>;

    tsl::ordered_map<Kind, ByName> resourceByNameByType;
    tsl::ordered_map<Kind, tsl::ordered_map<std::int32_t, DefinitionPtr<NamedResource>>> resourceByIdByType;
};

class GameData : public IGameData, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(GameData, "Core.Data.GameData")

    static constexpr std::string_view LOG_FILTER = "GameData";

    using FileLoaderFactory = std::function<std::unique_ptr<IFileLoader>()>;

    /// An empty factory reads files from the file system (DefaultFileLoader).
    GameData(FileLoaderFactory fileLoaderFactory, std::vector<std::string> dataFilePaths,
             int maxSimultaneousLoads = INT_MAX);
    /// At most `maxSimultaneousLoads` files are read at once.
    GameData(FileLoaderFactory fileLoaderFactory, int maxSimultaneousLoads, std::vector<std::string> dataFilePaths)
        : GameData(std::move(fileLoaderFactory), std::move(dataFilePaths), maxSimultaneousLoads)
    {
    }

    Core::Task<> LoadFromAllProtoFiles() override;
    Core::Task<> LoadFromProtoFile(const std::string& filePath) override;

    DefinitionPtr<NamedResource> FindByName(const Core::Fields::TypeInfo& kind, std::string_view name,
                                            bool error = true) const override;
    DefinitionPtr<NamedResource> FindById(const Core::Fields::TypeInfo& kind, std::int32_t id,
                                          bool error = true) const override;
    void AppendAllOfType(const Core::Fields::TypeInfo& kind,
                         std::vector<DefinitionPtr<NamedResource>>& into) const override;
    std::vector<DefinitionPtr<NamedResource>> GetAll() const override;
    DefinitionPtr<GlobalData> GetGlobalTuning() const override;
    DefinitionPtr<NamedResource> GetNamedResource(std::int32_t majorType, std::int32_t subType) const override;

    /// The start job: nothing to do when data is loaded, else it ends on the main thread once every file is
    /// merged.
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    /// Empties the registry, whatever the reset.
    void StopSystem(Core::ResetSettings reset);
    void Dispose();

    bool HasData() const override;

    /// Reads one file into a result of its own, touching nothing shared: safe on any thread.
    DataFromFileResult ReadFile(const std::string& filePath) const;
    /// Merges one file's result; a later definition of a kind and name replaces the one held.
    void Merge(DataFromFileResult result);

private:
    struct PendingLoad;
    static void StartBatch(const std::shared_ptr<PendingLoad>& load, std::size_t first);

    FileLoaderFactory m_fileLoaderFactory;
    std::vector<std::string> m_dataFilePaths;
    int m_maxSimultaneousLoads;

    mutable std::mutex m_mergeLock;
    /// Callers on different threads that gather the definitions of a kind do so one after another.
    mutable std::recursive_mutex m_getAllOfTypeLock;
    DataFromFileResult m_data;
    /// The first GlobalData merged, kept from the merge on, forgotten by a stop.
    DefinitionPtr<GlobalData> m_tuning;
};

} // namespace Core::Data
