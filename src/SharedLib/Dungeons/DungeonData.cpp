/*
 * Loads the stored maps in the background and answers lookups from the last published dictionary.
 * Load reads the manifest, starts one ReadMap job per accepted entry, awaits them in order and
 * hands the finished dictionary to Publish. Published dictionaries are const and are replaced
 * rather than edited, so the lock guards only the pointer `m_current`, and a reader works on its
 * own snapshot from Current.
 */
#include "SharedLib/Dungeons/DungeonData.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/ThreadSwitch.h"

namespace Core
{

namespace
{

// "Data" and "Levels" give "Data/Levels", with forward slashes on every platform. An absolute
// entry would replace the folder instead of being appended, which is one reason MapNameOf refuses
// such entries first.
std::string JoinPath(std::string_view folder, std::string_view entry)
{
    if (folder.empty())
    {
        return std::string(entry);
    }
    return (std::filesystem::path(folder) / std::filesystem::path(entry)).generic_string();
}

} // namespace

std::optional<std::vector<std::uint8_t>> DungeonFolderLoader::LoadFile(const std::string& filePath)
{
    // Binary mode keeps the platform from translating line ends inside the data. A file that opens
    // but is empty gives an empty vector, not nullopt.
    std::ifstream file(JoinPath(m_rootFolder, filePath), std::ios::binary);
    if (!file)
    {
        Debug::LogError("Failed to load file at path : " + filePath);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct DungeonData::LoadedMap
{
    std::string path;
    std::shared_ptr<const Data::Dungeon> map;
};

// Both members start on the same empty dictionary, so lookups before the first load find a valid
// one. `m_current` must stay declared before `m_observed`, which is initialised from it.
DungeonData::DungeonData(std::string dungeonFilesPath, FileLoaderFactory fileLoaderMethodFactory)
    : DUNGEON_FILES_PATH(std::move(dungeonFilesPath)), m_fileLoaderMethodFactory(std::move(fileLoaderMethodFactory)),
      m_current(std::make_shared<const DungeonDictionary>()), m_observed(m_current)
{
    // Calling an empty std::function would throw during the load, so a folder loader without a
    // root takes its place.
    if (!m_fileLoaderMethodFactory)
    {
        m_fileLoaderMethodFactory = [] { return std::make_unique<DungeonFolderLoader>(); };
    }
}

std::optional<std::string> DungeonData::MapNameOf(std::string_view manifestEntry)
{
    const std::filesystem::path entry(manifestEntry);
    bool climbs = false;
    // Compared part by part: "a/../b" is refused, while a file name that merely contains two dots,
    // such as "a..b", passes.
    for (const auto& part : entry)
    {
        climbs = climbs || part == "..";
    }
    // The entry is joined under the levels folder; one that leaves it could read any file the game can.
    if (manifestEntry.empty() || entry.is_absolute() || entry.has_root_name() || entry.has_root_directory() || climbs)
    {
        Debug::LogError("The dungeon manifest entry [" + std::string(manifestEntry) +
                        "] does not name a file inside the levels folder and is skipped");
        return std::nullopt;
    }
    // "Caves/Deep.bytes" becomes "Deep", so files of one name in different folders compete for the
    // same key.
    return entry.stem().string();
}

Task<> DungeonData::LoadDungeonData()
{
    // The object must already be owned by a shared pointer, or shared_from_this throws. `self` is
    // passed as a parameter because a coroutine keeps its parameters in its own frame, while a
    // lambda's captures die with the lambda.
    return ThreadPool::Shared().Run([self = shared_from_this()] { return Load(self); });
}

// An unreadable, undecodable or refused file comes back as a null map, not as an exception, so it
// does not fail the load. Each call makes its own loader, so parallel reads share none.
DungeonData::LoadedMap DungeonData::ReadMap(const FileLoaderFactory& factory, std::string path)
{
    LoadedMap loaded{path, nullptr};
    const std::unique_ptr<IDungeonFileLoader> loader = factory();
    const std::optional<std::vector<std::uint8_t>> bytes = loader->LoadFile(path);
    if (!bytes.has_value())
    {
        return loaded;
    }
    std::shared_ptr<Data::Dungeon> map = ProtobufSerializer::Deserialize<Data::Dungeon>(*bytes);
    if (map == nullptr)
    {
        return loaded;
    }
    if (const std::optional<std::string> fault = DungeonMap::CheckStoredMap(*map))
    {
        Debug::LogError("The dungeon map at " + path + " is refused: " + *fault);
        return loaded;
    }
    loaded.map = std::move(map);
    return loaded;
}

Task<> DungeonData::Load(std::shared_ptr<DungeonData> self)
{
    std::optional<std::vector<std::string>> manifest;
    {
        const std::unique_ptr<IDungeonFileLoader> loader = self->m_fileLoaderMethodFactory();
        const std::optional<std::vector<std::uint8_t>> bytes =
            loader->LoadFile(JoinPath(self->DUNGEON_FILES_PATH, MANIFEST_FILE));
        if (bytes.has_value())
        {
            manifest = ProtobufSerializer::DeserializeStrings(*bytes);
        }
    }
    auto dictionary = std::make_shared<DungeonDictionary>();
    dictionary->reserve(32);
    if (!manifest.has_value())
    {
        // Listeners and lookups get the empty dictionary before the throw, so a failed reload also
        // drops the maps of an earlier load.
        self->Publish(dictionary);
        throw std::runtime_error("The dungeon manifest could not be read; no pre-made map exists");
    }

    const std::string levels = JoinPath(self->DUNGEON_FILES_PATH, LEVELS_FOLDER);
    std::vector<std::pair<std::string, Task<LoadedMap>>> reads;
    for (const std::string& entry : *manifest)
    {
        std::optional<std::string> name = MapNameOf(entry);
        if (!name.has_value())
        {
            continue;
        }
        const FileLoaderFactory factory = self->m_fileLoaderMethodFactory;
        std::string path = JoinPath(levels, entry);
        reads.emplace_back(
            std::move(*name),
            ThreadPool::Shared().Run([factory, path] { return ReadMap(factory, path); }, WorldAccess::Free));
    }

    // Added in manifest order, whatever order the reads finish in, so of two entries with one name the
    // earlier one is kept every time.
    std::exception_ptr firstFailure;
    for (auto& [name, read] : reads)
    {
        try
        {
            LoadedMap loaded = co_await read;
            // A null map is added too, which keeps the name known; a read that throws leaves its
            // name out.
            dictionary->try_emplace(name, std::move(loaded.map));
        }
        catch (const std::exception& error)
        {
            // The loop goes on after a failure so that the remaining reads are still awaited and
            // their maps kept. Only the first exception is passed on, after publishing.
            Debug::LogException(error);
            if (firstFailure == nullptr)
            {
                firstFailure = std::current_exception();
            }
        }
    }
    self->Publish(dictionary);
    if (firstFailure != nullptr)
    {
        std::rethrow_exception(firstFailure);
    }
}

std::shared_ptr<const DungeonDictionary> DungeonData::Current() const
{
    const std::lock_guard lock(m_dungeonRepositoryLock);
    return m_current;
}

void DungeonData::Publish(std::shared_ptr<const DungeonDictionary> dictionary)
{
    {
        const std::lock_guard lock(m_dungeonRepositoryLock);
        m_current = dictionary;
    }
    // Set outside the lock, because the mutex is not recursive and a listener that looks up a map
    // would otherwise block on it. `m_current` is already the new dictionary by then.
    m_observed.SetValue(std::move(dictionary));
}

bool DungeonData::TryGetDungeonByName(std::string_view name, std::shared_ptr<DungeonMap>& dungeon) const
{
    dungeon = nullptr;
    const std::shared_ptr<const DungeonDictionary> current = Current();
    const auto found = current->find(std::string(name));
    if (found == current->end())
    {
        return false;
    }
    if (found->second != nullptr)
    {
        dungeon = std::make_shared<DungeonMap>(Fields::Clone(*found->second));
    }
    return true;
}

std::shared_ptr<DungeonMap> DungeonData::GetDungeonByName(std::string_view name) const
{
    std::shared_ptr<DungeonMap> dungeon;
    // The result is ignored, so an unknown name and an unusable file both end as null here.
    TryGetDungeonByName(name, dungeon);
    return dungeon;
}

void DungeonData::Reset()
{
    {
        const std::lock_guard lock(m_dungeonRepositoryLock);
        m_current = std::make_shared<const DungeonDictionary>();
    }
    // The observed dictionary reads as empty too, as an emptied dictionary would; emptying is no new load, so
    // nobody is told.
    m_observed.Reset();
}

} // namespace Core
