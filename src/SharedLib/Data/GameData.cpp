/*
 * Loads game definitions from files and answers lookups by kind and name or by kind and id. Files
 * are read on pool threads in batches, each into its own result, and the last read of a batch
 * merges all its results in path order under the merge lock before the next batch starts. Both
 * indexes are filled from the same definitions, and the global tuning entry is picked out again
 * after each merge. Lookups read the maps without the merge lock, so they belong after the load
 * has ended, which the state returned by StartSystem signals.
 */
#include "SharedLib/Data/GameData.h"

#include <atomic>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Tasks/TaskContinuations.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Text/StringId.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core::Data
{

namespace
{

// Both sizes only reserve room to spare rehashing while loading; larger data still fits.
constexpr std::size_t KIND_CAPACITY = 32;
constexpr std::size_t RESOURCE_CAPACITY = 512;

// Keeps what follows the last point, so "A.B.Foo" gives "Foo"; a name without a point stays whole.
// Used for log messages, never as a key.
std::string_view ShortName(const Core::Fields::TypeInfo& kind)
{
    const auto point = kind.name.rfind('.');
    return point == std::string_view::npos ? kind.name : kind.name.substr(point + 1);
}

// A definition merged later replaces an earlier one with the same key, so the order of the merge
// calls decides which one stays. Kinds and keys found only in the target are left alone.
template <typename Inner>
void MergeKinds(tsl::ordered_map<DataFromFileResult::Kind, Inner>& into,
                tsl::ordered_map<DataFromFileResult::Kind, Inner>& from)
{
    for (auto kind = from.begin(); kind != from.end(); ++kind)
    {
        auto [target, created] = into.try_emplace(kind->first);
        if (created)
        {
            target.value().reserve(RESOURCE_CAPACITY);
        }
        for (auto& [key, definition] : kind.value())
        {
            target.value()[key] = std::move(definition);
        }
    }
}

} // namespace

void GameData::Describe(Core::Systems::SystemDescription& description)
{
    description.Start("StartSystem", &GameData::StartSystem);
    description.Stop("StopSystem", &GameData::StopSystem);
}

// Without a loader factory the default file loader is used. The batch size is raised to at least
// 1, because a batch of 0 files would start no read and the load would never end.
GameData::GameData(FileLoaderFactory fileLoaderFactory, std::vector<std::string> dataFilePaths,
                   int maxSimultaneousLoads)
    : m_fileLoaderFactory(std::move(fileLoaderFactory)), m_dataFilePaths(std::move(dataFilePaths)),
      m_maxSimultaneousLoads(maxSimultaneousLoads < 1 ? 1 : maxSimultaneousLoads)
{
    if (!m_fileLoaderFactory)
    {
        m_fileLoaderFactory = [] { return std::make_unique<DefaultFileLoader>(); };
    }
    m_data.resourceByNameByType.reserve(KIND_CAPACITY);
}

// Runs on several pool threads at once, so it writes only to its local result and makes its own
// loader. A std::exception is logged and not passed on, so one bad file does not stop the load.
DataFromFileResult GameData::ReadFile(const std::string& filePath) const
{
    DataFromFileResult result;
    result.resourceByNameByType.reserve(KIND_CAPACITY);
    try
    {
        const std::unique_ptr<IFileLoader> loader = m_fileLoaderFactory();
        auto definitions = loader->LoadFile(filePath);
        if (!definitions.has_value())
        {
            throw std::runtime_error("No definitions were read from " + filePath);
        }
        for (std::shared_ptr<NamedResource>& definition : *definitions)
        {
            // Both indexes need the name. The throw ends the reading of this file, so the
            // definitions after the nameless one are not taken.
            if (definition == nullptr || definition->name.IsAbsent())
            {
                throw std::runtime_error("A definition without a name in " + filePath);
            }
            // Kinds are told apart by the address of their type information, and definitions are
            // filed under their exact type. A lookup by a base type therefore does not find
            // derived ones.
            const DataFromFileResult::Kind kind = &definition->Type();
            const std::string& name = definition->name.str();
            const std::int32_t id = Core::GetID(name);
            auto [byName, newKind] = result.resourceByNameByType.try_emplace(kind);
            if (newKind)
            {
                byName.value().reserve(RESOURCE_CAPACITY);
                result.resourceByIdByType[kind].reserve(RESOURCE_CAPACITY);
            }
            // The name index takes a copy of the pointer first and the id index then takes the
            // original; the other way round the name index would store null.
            byName.value()[name] = definition;
            result.resourceByIdByType[kind][id] = std::move(definition);
        }
    }
    catch (const std::exception& error)
    {
        // What was read before the failure stays: one broken definition must not cost the whole file.
        Core::Debug::LogException(error);
    }
    return result;
}

void GameData::Merge(DataFromFileResult result)
{
    const std::lock_guard lock(m_mergeLock);
    MergeKinds(m_data.resourceByNameByType, result.resourceByNameByType);
    MergeKinds(m_data.resourceByIdByType, result.resourceByIdByType);

    // Looked up anew after each merge, since the merge may have replaced the definition that was
    // held. The cast is sound because this kind's map holds only objects of exactly that type.
    m_tuning = nullptr;
    const auto tuning = m_data.resourceByNameByType.find(&GlobalData::StaticType());
    if (tuning != m_data.resourceByNameByType.end() && !tuning->second.empty())
    {
        m_tuning = std::static_pointer_cast<const GlobalData>(tuning->second.begin()->second);
    }
}

// What one load carries from batch to batch. The callbacks share its ownership, so it outlives the
// call that started it, but the registry is a plain pointer and must itself live until the load
// ends.
struct GameData::PendingLoad
{
    GameData* registry = nullptr;
    std::vector<std::string> paths;
    std::size_t batch = 1;
    Core::TaskSource<> done;
};

// With five paths and a batch of 2 it reads files 0 and 1, then 2 and 3, then 4, and the call with
// first = 5 completes the task. An empty path list completes at once.
void GameData::StartBatch(const std::shared_ptr<PendingLoad>& load, std::size_t first)
{
    if (first >= load->paths.size())
    {
        load->done.TrySetResult();
        return;
    }
    // The reads of a batch run side by side; the last one to end merges the batch in address order, so
    // timing never decides which of two same-named definitions is kept. Reading touches no live state.
    const std::size_t end = std::min(load->paths.size(), first + load->batch);
    auto reads = std::make_shared<std::vector<Core::Task<DataFromFileResult>>>();
    auto remaining = std::make_shared<std::atomic<std::size_t>>(end - first);
    for (std::size_t i = first; i < end; ++i)
    {
        reads->push_back(Core::ThreadPool::Shared().Run([registry = load->registry, path = load->paths[i]]
                                                        { return registry->ReadFile(path); }, Core::WorldAccess::Free));
    }
    // Callbacks are attached only once all reads are in the list, because a read may already have
    // ended and the last callback walks the whole list.
    for (const auto& read : *reads)
    {
        read.OnEnded(
            [load, reads, remaining, end]
            {
                // The subtraction returns the count before it, so exactly one callback sees 1, and
                // by then every read of the batch has ended.
                if (remaining->fetch_sub(1) != 1)
                {
                    return;
                }
                try
                {
                    for (const auto& finished : *reads)
                    {
                        load->registry->Merge(finished.Get());
                    }
                }
                catch (...)
                {
                    // A failure while collecting or merging ends the whole load with that
                    // exception; results merged before it stay in the registry.
                    load->done.TrySetException(std::current_exception());
                    return;
                }
                // Started only after the merge, so files of later batches also win over earlier
                // ones with the same names.
                StartBatch(load, end);
            });
    }
}

Core::Task<> GameData::LoadFromAllProtoFiles()
{
    auto load = std::make_shared<PendingLoad>();
    load->registry = this;
    load->paths = m_dataFilePaths;
    load->batch = static_cast<std::size_t>(m_maxSimultaneousLoads);
    StartBatch(load, 0);
    return load->done.GetTask();
}

// Adds to the data already loaded: definitions of the same kind and name are replaced, the rest
// stays.
Core::Task<> GameData::LoadFromProtoFile(const std::string& filePath)
{
    auto load = std::make_shared<PendingLoad>();
    load->registry = this;
    load->paths = {filePath};
    StartBatch(load, 0);
    return load->done.GetTask();
}

// A miss gives null. The flag only decides whether it is logged, so callers for whom a miss is
// normal pass false. An unknown kind and an unknown name get different messages.
DefinitionPtr<NamedResource> GameData::FindByName(const Core::Fields::TypeInfo& kind, std::string_view name,
                                                  bool error) const
{
    const auto byName = m_data.resourceByNameByType.find(&kind);
    if (byName == m_data.resourceByNameByType.end())
    {
        if (error)
        {
            Core::Debug::LogErrorF("Could not find resources of type [{}]", ShortName(kind));
        }
        return nullptr;
    }
    const auto found = byName->second.find(name);
    if (found == byName->second.end())
    {
        if (error)
        {
            Core::Debug::LogErrorF("Could not find resource of type [{}] and name [{}]", ShortName(kind), name);
        }
        return nullptr;
    }
    return found->second;
}

DefinitionPtr<NamedResource> GameData::FindById(const Core::Fields::TypeInfo& kind, std::int32_t id, bool error) const
{
    const auto byId = m_data.resourceByIdByType.find(&kind);
    if (byId == m_data.resourceByIdByType.end())
    {
        if (error)
        {
            Core::Debug::LogErrorF("Could not find resources of type [{}]", ShortName(kind));
        }
        return nullptr;
    }
    const auto found = byId->second.find(id);
    if (found == byId->second.end())
    {
        if (error)
        {
            // The id is turned back into text for the message, since the bare number says little
            // to a reader.
            Core::Debug::LogErrorF("Could not find resource of type [{}] and id [{}]", ShortName(kind),
                                   Core::StringExtensions::GetFromID(id));
        }
        return nullptr;
    }
    return found->second;
}

// Appends without clearing, so the caller can gather several kinds in one list. A kind with no
// definitions leaves the list as it was and logs nothing.
void GameData::AppendAllOfType(const Core::Fields::TypeInfo& kind,
                               std::vector<DefinitionPtr<NamedResource>>& into) const
{
    const auto byName = m_data.resourceByNameByType.find(&kind);
    if (byName == m_data.resourceByNameByType.end())
    {
        return;
    }
    const std::lock_guard lock(m_getAllOfTypeLock);
    for (const auto& [name, definition] : byName->second)
    {
        into.push_back(definition);
    }
}

// Walks only the name index; going through the id index as well would list definitions twice.
std::vector<DefinitionPtr<NamedResource>> GameData::GetAll() const
{
    std::vector<DefinitionPtr<NamedResource>> all;
    for (const auto& [kind, byName] : m_data.resourceByNameByType)
    {
        for (const auto& [name, definition] : byName)
        {
            all.push_back(definition);
        }
    }
    return all;
}

// Throws instead of returning null, so callers may use the result unchecked, but only once a file
// with a GlobalData definition has been merged.
DefinitionPtr<GlobalData> GameData::GetGlobalTuning() const
{
    if (m_tuning == nullptr)
    {
        throw std::out_of_range("The game data holds no GlobalData: there are no global tuning values");
    }
    return m_tuning;
}

// Maps an inventory type to the definition class that describes it; the names differ for Scroll,
// which uses dungeon definitions, and Merchant, which uses store definitions. A type not listed
// gives null silently, while a listed type with an unknown id is also logged.
DefinitionPtr<NamedResource> GameData::GetNamedResource(std::int32_t majorType, std::int32_t subType) const
{
    const Core::Fields::TypeInfo* kind = nullptr;
    if (majorType == Consts::ChoiceBox)
    {
        kind = &ChoiceBoxDefinition::StaticType();
    }
    else if (majorType == Consts::BuildingUpgrade)
    {
        kind = &BuildingUpgradeDefinition::StaticType();
    }
    else if (majorType == Consts::Merchant)
    {
        kind = &StoreDefinition::StaticType();
    }
    else if (majorType == Consts::Scroll)
    {
        kind = &DungeonDefinition::StaticType();
    }
    else if (majorType == Consts::Entity)
    {
        kind = &EntityDefinition::StaticType();
    }
    else if (majorType == Consts::Building)
    {
        kind = &BuildingDefinition::StaticType();
    }
    else if (majorType == Consts::Objective)
    {
        kind = &ObjectiveDefinition::StaticType();
    }
    return kind != nullptr ? FindById(*kind, subType, true) : nullptr;
}

std::shared_ptr<Core::Dependency::JobExecutionState> GameData::StartSystem()
{
    // Data that is already there is kept and no file is read again; a fresh load needs Dispose
    // first.
    if (HasData())
    {
        return Core::Dependency::JobExecutionState::Completed();
    }
    auto state = std::make_shared<Core::Dependency::JobExecutionState>();
    // The pending task is added before the load begins, so the state cannot look complete too
    // early. It is removed on the main thread.
    state->AddPendingTask();
    Core::ContinueWithInMainThread(LoadFromAllProtoFiles(), [state] { state->RemovePendingTask(); });
    return state;
}

void GameData::StopSystem(Core::ResetSettings)
{
    Dispose();
}

// Afterwards HasData is false, so the next StartSystem reads the files again. The tuning pointer
// is dropped too, as it would otherwise keep a definition of the old data.
void GameData::Dispose()
{
    const std::lock_guard lock(m_mergeLock);
    m_data.resourceByNameByType.clear();
    m_data.resourceByIdByType.clear();
    m_tuning = nullptr;
}

bool GameData::HasData() const
{
    const std::lock_guard lock(m_mergeLock);
    return !m_data.resourceByNameByType.empty() || !m_data.resourceByIdByType.empty();
}

} // namespace Core::Data
