#pragma once
/// The repository of pre-made dungeon maps: maps stored as data files rather
/// than generated for each walk, found by name.
///
/// A load reads the manifest (a list of file names under the "Levels" folder),
/// decodes every listed map side by side on the thread pool, and adds them in
/// manifest order; the load ends once all of them are in. The new dictionary
/// replaces the old one whole when it is complete, so a lookup sees one load
/// or the other, never half of one.
///
/// A lookup hands out a map of its own: a copy of the stored record with a
/// fresh context and generator, so no walk sees what an earlier one left in
/// its map's context. Lookups may come from any thread. The repository is held
/// by a shared pointer (a load keeps it alive until it ends); the observed
/// dictionary is for listeners, and lookups answer from the last completed load.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"
#include "SharedLib/Dungeons/DungeonMap.h"

namespace Core
{

/// Reads one file of the dungeon data as bytes; nothing when it cannot be read (the loader logs why).
class IDungeonFileLoader
{
public:
    virtual ~IDungeonFileLoader() = default;
    virtual std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) = 0;
};

/// Reads the files from a folder of the file system.
class DungeonFolderLoader final : public IDungeonFileLoader
{
public:
    explicit DungeonFolderLoader(std::string rootFolder = {}) : m_rootFolder(std::move(rootFolder)) {}
    std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) override;

private:
    std::string m_rootFolder;
};

/// The stored maps by name, in the order they were added; a name whose file could not be used holds null.
using DungeonDictionary = tsl::ordered_map<std::string, std::shared_ptr<const Data::Dungeon>>;

class IDungeonData
{
public:
    QUARRIN_SYSTEM_NAME(IDungeonData, "Core.IDungeonData")

    virtual ~IDungeonData() = default;

    /// The current dictionary, observed: every completed load sets a new one.
    virtual ObservedVariable<std::shared_ptr<const DungeonDictionary>>& dungeonDataByName() = 0;
    /// Loads the manifest and every map it lists on the thread pool; the task ends once they are all added.
    /// It fails when the manifest cannot be read, or with the first map load that failed outright.
    virtual Task<> LoadDungeonData() = 0;
    /// True when the name is held; `dungeon` is then a new map over a copy of the stored one, or null when
    /// the name's file could not be used.
    virtual bool TryGetDungeonByName(std::string_view name, std::shared_ptr<DungeonMap>& dungeon) const = 0;
    /// A new map over a copy of the stored one, or null.
    virtual std::shared_ptr<DungeonMap> GetDungeonByName(std::string_view name) const = 0;
    /// Forgets every map until the next load.
    virtual void Reset() = 0;
};

class DungeonData final : public Core::Object, public IDungeonData, public std::enable_shared_from_this<DungeonData>
{
public:
    using FileLoaderFactory = std::function<std::unique_ptr<IDungeonFileLoader>()>;

    static constexpr std::string_view MANIFEST_FILE = "DungeonManifest.bytes";
    static constexpr std::string_view LEVELS_FOLDER = "Levels";

    /// `dungeonFilesPath` is the folder of the manifest and of "Levels", relative to the loader's root ("" for
    /// the root itself). The factory is called once for the manifest and once per map file.
    DungeonData(std::string dungeonFilesPath, FileLoaderFactory fileLoaderMethodFactory);

    ObservedVariable<std::shared_ptr<const DungeonDictionary>>& dungeonDataByName() override { return m_observed; }
    Task<> LoadDungeonData() override;
    bool TryGetDungeonByName(std::string_view name, std::shared_ptr<DungeonMap>& dungeon) const override;
    std::shared_ptr<DungeonMap> GetDungeonByName(std::string_view name) const override;
    void Reset() override;

    /// The name a manifest entry is stored under: its file name without folders and extension; none, logged,
    /// for an entry that is absolute or climbs out of the folder with "..".
    static std::optional<std::string> MapNameOf(std::string_view manifestEntry);

private:
    struct LoadedMap;

    static Task<> Load(std::shared_ptr<DungeonData> self);
    static LoadedMap ReadMap(const FileLoaderFactory& factory, std::string path);
    std::shared_ptr<const DungeonDictionary> Current() const;
    void Publish(std::shared_ptr<const DungeonDictionary> dictionary);

    const std::string DUNGEON_FILES_PATH;
    FileLoaderFactory m_fileLoaderMethodFactory;
    mutable std::mutex m_dungeonRepositoryLock;
    std::shared_ptr<const DungeonDictionary> m_current;
    ObservedVariable<std::shared_ptr<const DungeonDictionary>> m_observed;
};

} // namespace Core
