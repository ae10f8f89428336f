/*
 * Answers requests for assets by address from its caches, from running loads or with a new load in
 * the content store, and brings that content up to date at start-up. The Initialize job runs
 * ContentCheck, which waits for the download cache, fetches new content if there is any, records
 * the version, installs the packs and preloads labelled assets. Until it has set m_initialized,
 * LoadAnyAssetAsync and LoadAssetsAsync refuse to start new loads. Load callbacks hold a handle to
 * the manager and leave its members alone once that handle is empty. OnUpdate steps the store.
 */
#include "EngineLib/Assets/AssetCatalogManager.h"

#include "EngineLib/Assets/AssetSelections.h"

#include <algorithm>
#include <fstream>

#include "CoreLib/Log/Debug.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Render/MaterialAssets.h"
#include "Engine/Render/Renderer.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Audio/AudioAssets.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "Platform/Preferences/Preferences.h"

namespace EngineLib
{

using Core::Dependency::JobExecutionState;
using Core::Dependency::JobStateArea;

// The three injected services are optional and may be null: without a version source the server's
// version counts as unknown, without analytics events are dropped, and without preferences an
// in-memory store takes over.
void AssetCatalogManager::Describe(Core::Systems::SystemDescription& description)
{
    description.InjectOptional(&AssetCatalogManager::m_versionSource);
    description.InjectOptional(&AssetCatalogManager::m_analytics);
    description.InjectOptional(&AssetCatalogManager::m_preferences);
    description.Start("StaticAssetCache", &AssetCatalogManager::StaticAssetCache,
                      {.jobName = "StaticAssetCache", .flags = Core::Dependency::RequireLoadingScreen});
    description.Start("Initialize", &AssetCatalogManager::Initialize,
                      {.jobName = "AssetCatalogManager.Initialize", .flags = Core::Dependency::RequireLoadingScreen});
    description.Start("LoadBackgroundAssets", &AssetCatalogManager::LoadBackgroundAssets,
                      {.jobName = "AssetCatalogManager.LoadBackgroundAssets", .flags = Core::Dependency::NonBlocking});
    description.Stop("StopSystem", &AssetCatalogManager::StopSystem);
}

// The store derives its addresses with FromLocation, so requests must be normalised with
// GetValidatedAddress to meet them. Each reader turns one file of its kind into a list of assets,
// and throws when the file cannot be opened.
AssetCatalogManager::AssetCatalogManager() : m_content(&AssetAddress::FromLocation)
{
    Engine::ServeAnimationAssets(m_content);
    Engine::ServeMaterialAssets(m_content);
    ServeAudioAssets(m_content);
    ServeAssetSelections(m_content);
    m_content.AddReader("GameColorDefinition",
                        [](const Engine::ContentLocation& location)
                        {
                            std::ifstream in(location.file, std::ios::binary);
                            if (!in)
                            {
                                throw std::runtime_error("cannot read " + location.file.string());
                            }
                            const std::string text((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>());
                            return std::vector<std::shared_ptr<Engine::Asset>>{
                                GameColorDefinition::Parse(location.file.stem().string(), text)};
                        });
    m_content.AddReader("AestheticData",
                        [this](const Engine::ContentLocation& location)
                        {
                            // Counts how many presentation files are being read inside one
                            // another, since reading a parent below comes back into this reader.
                            // Leave lowers the count on every way out, including an exception.
                            ++m_aestheticDepth;
                            struct Leave
                            {
                                int& depth;
                                ~Leave() { --depth; }
                            } leave{m_aestheticDepth};
                            std::ifstream in(location.file, std::ios::binary);
                            if (!in)
                            {
                                throw std::runtime_error("cannot read " + location.file.string());
                            }
                            const std::string text((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>());
                            std::string parent;
                            auto data = AestheticData::Parse(location.file.stem().string(), text, &parent);
                            if (parent.empty())
                            {
                                return std::vector<std::shared_ptr<Engine::Asset>>{data};
                            }
                            // A ring of parents would read forever; deep chains are cut and logged.
                            if (m_aestheticDepth > 16)
                            {
                                // The count is already raised for this file, so 16 nested files
                                // may follow their parents and the 17th is returned without one.
                                // In a ring of two files the reading therefore ends at the 17th
                                // step.
                                Core::Debug::LogError("Presentation data " + data->name +
                                                      " inherits too deeply (a ring?); its parent is left out");
                                return std::vector<std::shared_ptr<Engine::Asset>>{data};
                            }
                            // The parent is read at once, so the data is returned with its
                            // inheritance in place. The first presentation asset found at the
                            // address is taken; if there is none, no parent is set.
                            for (const auto& asset : m_content.ReadNow(AssetAddress::GetValidatedAddress(parent)))
                            {
                                if (auto typed = std::dynamic_pointer_cast<AestheticData>(asset))
                                {
                                    data->m_inheritFrom = typed;
                                    break;
                                }
                            }
                            return std::vector<std::shared_ptr<Engine::Asset>>{data};
                        });
}

AssetCatalogManager::~AssetCatalogManager()
{
    // Loads still waiting finish now, as failures, so nobody waits forever.
    m_content.FailPending("the asset catalog manager was destroyed");
}

// The deleter does nothing, so the pointer shares access but not ownership. It does not keep the
// manager alive and must not be used after the manager is gone.
std::shared_ptr<AssetCatalogManager> AssetCatalogManager::AsShared()
{
    return std::shared_ptr<AssetCatalogManager>(this, [](AssetCatalogManager*) {});
}

// The fallback store is made on first use and then kept, so values written earlier in the run can
// be read back; they are lost with the manager.
Platform::IPreferences& AssetCatalogManager::Preferences()
{
    if (m_preferences != nullptr)
    {
        return *m_preferences;
    }
    if (m_ownPreferences == nullptr)
    {
        m_ownPreferences = std::make_unique<Platform::MemoryPreferences>();
    }
    return *m_ownPreferences;
}

int AssetCatalogManager::TrackedDataVersion() const
{
    // The cast is needed because Preferences may create the fallback store. A result of 0 means
    // that no version is tracked, which ContentCheck takes as a first download.
    return const_cast<AssetCatalogManager*>(this)->Preferences().GetInt(DATA_VERSION_KEY, 0);
}

bool AssetCatalogManager::ForceDownloadRequested() const
{
    return const_cast<AssetCatalogManager*>(this)->Preferences().GetInt(FORCE_DOWNLOAD_KEY, 0) == 1;
}

Core::Subscription AssetCatalogManager::SubscribeGameDataVersion(std::function<void(int)> handler)
{
    return m_versionChanged.Subscribe(std::move(handler));
}

Core::Subscription AssetCatalogManager::SubscribeAssetCountChanged(std::function<void(int)> handler)
{
    return m_assetCountChanged.Subscribe(std::move(handler));
}

// Adds the open part of the foreground preload to the single loads. With 10 preloads started, 7
// completed and 2 single loads waiting, the answer is 5. Background preloads are not counted, and
// the change event carries the single loads alone.
int AssetCatalogManager::GetPendingLoadCount() const
{
    return m_preloadStarted - m_preloadCompleted + m_pendingLoads;
}

void AssetCatalogManager::ChangePending(int delta)
{
    m_pendingLoads += delta;
    m_assetCountChanged.Raise(m_pendingLoads);
}

void AssetCatalogManager::OnUpdate()
{
    // Looked up again each update until a renderer is registered, as the service may appear later
    // than this manager.
    if (m_content.Renderer() == nullptr)
    {
        m_content.SetRenderer(Manager().Services().Find<Engine::Renderer>());
    }
    m_content.Step();
}

// Tries the cache, then a running load of the same kind, and then starts a new one. An empty
// `kind` accepts whatever asset comes first. Failure is reported as a null asset, not as an
// exception.
Core::Task<std::shared_ptr<Engine::Asset>> AssetCatalogManager::LoadAnyAssetAsync(std::string address,
                                                                                  std::string_view kind)
{
    if (!address.empty())
    {
        address = AssetAddress::GetValidatedAddress(address);
    }
    if (auto cached = _assetsByAddress.find(address); cached != _assetsByAddress.end())
    {
        // A failed load stays cached as none; an asset of another kind is loaded again as the kind asked.
        if (cached->second == nullptr || kind.empty() || cached->second->Kind() == kind)
        {
            return Core::Tasks::FromResult(cached->second);
        }
    }
    // The kind must match as well, because the running task will deliver an asset picked for the
    // kind it was started with. There is one entry per address, so a load for another kind
    // replaces it.
    if (auto running = m_asyncLoadingTasks.find(address);
        running != m_asyncLoadingTasks.end() && running->second.kind == kind)
    {
        return running->second.task;
    }
    if (!m_initialized)
    {
        Core::Debug::LogError("Asset Catalog Manager hasn't been initialized yet before attempting to load [" +
                              address + "]");
        return Core::Tasks::FromResult(std::shared_ptr<Engine::Asset>());
    }
    Core::TaskSource<std::shared_ptr<Engine::Asset>> source;
    // Recorded before ChangePending raises its event, so a handler that asks for the same address
    // and kind joins this task instead of starting a second load.
    m_asyncLoadingTasks.insert_or_assign(address, InFlight{std::string(kind), source.GetTask()});
    ChangePending(+1);
    Engine::Handle<Engine::Component> life = GetHandle();
    m_content.Load(address)->OnCompleted(
        [this, life, source, address, kind = std::string(kind)](Engine::LoadOperation& operation) mutable
        {
            std::shared_ptr<Engine::Asset> result;
            for (const auto& asset : operation.Results())
            {
                if (kind.empty() || asset->Kind() == kind)
                {
                    result = asset;
                    break;
                }
            }
            // The operation can outlive the manager, so its members are touched only while the
            // handle still resolves. The task is completed either way, so waiting callers go on.
            if (life.Get() != nullptr)
            {
                ChangePending(-1);
                if (operation.Status() != Engine::LoadStatus::Succeeded)
                {
                    Core::Debug::LogError("Failed to load asset at [" + address + "]: " + operation.Error());
                }
                // Stored before the task completes, so code that resumes from the task already
                // finds the asset in the cache. A null result is stored too, and later requests
                // then get null without a new load.
                _assetsByAddress.insert_or_assign(address, result);
            }
            source.TrySetResult(result);
        });
    return source.GetTask();
}

// Delivers everything found at the address, whatever its kind. The finished task stays in
// m_listLoads, so later calls get the same list until ClearDownloads or StopSystem empties the
// map. The single-asset cache is neither read nor filled.
Core::Task<std::vector<std::shared_ptr<Engine::Asset>>> AssetCatalogManager::LoadAssetsAsync(std::string address)
{
    using List = std::vector<std::shared_ptr<Engine::Asset>>;
    if (!address.empty())
    {
        address = AssetAddress::GetValidatedAddress(address);
    }
    if (auto running = m_listLoads.find(address); running != m_listLoads.end())
    {
        return running->second;
    }
    if (!m_initialized)
    {
        Core::Debug::LogError("Asset Catalog Manager hasn't been initialized yet before attempting to load [" +
                              address + "]");
        return Core::Tasks::FromResult(List());
    }
    Core::TaskSource<List> source;
    m_listLoads.insert_or_assign(address, source.GetTask());
    ChangePending(+1);
    Engine::Handle<Engine::Component> life = GetHandle();
    m_content.Load(address)->OnCompleted(
        [this, life, source, address](Engine::LoadOperation& operation) mutable
        {
            if (life.Get() != nullptr)
            {
                ChangePending(-1);
                if (operation.Status() != Engine::LoadStatus::Succeeded)
                {
                    Core::Debug::LogError("Failed to load assets at [" + address + "]: " + operation.Error());
                }
            }
            source.TrySetResult(operation.Results());
        });
    return source.GetTask();
}

// Gives the same operation to every caller for an address until the handlers are cleared. It does
// not look at m_initialized but passes the request straight to the store.
std::shared_ptr<Engine::LoadOperation> AssetCatalogManager::LoadAsyncOperation(std::string address)
{
    if (!address.empty())
    {
        address = AssetAddress::GetValidatedAddress(address);
    }
    if (auto known = _loadHandlersByAddress.find(address); known != _loadHandlersByAddress.end())
    {
        return known->second;
    }
    std::shared_ptr<Engine::LoadOperation> operation = m_content.Load(address);
    // Raised before the callback is attached, so the count cannot drop below zero even if the
    // operation has already completed.
    ++m_pendingLoads;
    Engine::Handle<Engine::Component> life = GetHandle();
    operation->OnCompleted(
        [this, life](Engine::LoadOperation&)
        {
            if (life.Get() != nullptr)
            {
                ChangePending(-1);
            }
        });
    m_assetCountChanged.Raise(m_pendingLoads);
    _loadHandlersByAddress.emplace(address, operation);
    // A task that is already recorded is left in place, since other callers may be joining it
    // under its own kind.
    if (m_asyncLoadingTasks.find(address) == m_asyncLoadingTasks.end())
    {
        // An untyped load of the address joins this operation instead of starting its own.
        Core::TaskSource<std::shared_ptr<Engine::Asset>> result;
        operation->OnCompleted([result](Engine::LoadOperation& done) mutable
                               { result.TrySetResult(done.Results().empty() ? nullptr : done.Results().front()); });
        m_asyncLoadingTasks.emplace(address, InFlight{std::string(), result.GetTask()});
    }
    return operation;
}

// Forgets the loaded assets and tasks first, also when the clearing then fails. Without a
// downloader there is nothing on disk to clear and the call counts as a success.
bool AssetCatalogManager::ClearDownloads()
{
    _assetsByAddress.clear();
    _loadHandlersByAddress.clear();
    m_asyncLoadingTasks.clear();
    m_listLoads.clear();
    const bool cleared = downloader == nullptr || downloader->ClearCache();
    if (cleared)
    {
        Preferences().SetInt(CLEAR_CACHE_KEY, 0);
        Preferences().Save();
        return true;
    }
    Core::Debug::LogError("Cache is being used, failed to clean");
    // Remembers the unfinished clearing across runs: ContentCheck sees the 1 and calls this again,
    // and a success puts it back to 0.
    Preferences().SetInt(CLEAR_CACHE_KEY, 1);
    Preferences().Save();
    return false;
}

// The version is saved before the event is raised, so a handler that reads TrackedDataVersion gets
// the new value.
void AssetCatalogManager::SetTracked(int version)
{
    m_gameDataVersion = version;
    Preferences().SetInt(DATA_VERSION_KEY, version);
    Preferences().Save();
    m_versionChanged.Raise(version);
}

// Two versions are kept: the installed one names the content in place, while the tracked one may
// run ahead of it through SetTrackedDataVersion. Here both become equal.
void AssetCatalogManager::SetInstalled(int version)
{
    Preferences().SetInt(INSTALLED_VERSION_KEY, version);
    SetTracked(version);
}

// Names a version that is wanted but not yet in place: the installed version stays as it was, and
// a forced download is requested. ContentCheck withdraws that request when it runs.
void AssetCatalogManager::SetTrackedDataVersion(int version)
{
    SetTracked(version);
    Preferences().SetInt(FORCE_DOWNLOAD_KEY, 1);
    Preferences().Save();
}

void AssetCatalogManager::ClearTrackedDataVersion()
{
    SetTracked(0);
}

std::shared_ptr<JobExecutionState> AssetCatalogManager::StaticAssetCache()
{
    for (const StaticAssetData& entry : _staticAssets)
    {
        // An address that is already cached keeps its asset. An empty entry added here has an
        // effect as well: LoadAnyAssetAsync answers null for that address without trying to load.
        if (entry.isAesthetic && _assetsByAddress.find(entry.address) == _assetsByAddress.end())
        {
            // Only presentation data is kept; another asset leaves an empty entry under its address.
            _assetsByAddress.emplace(entry.address, std::dynamic_pointer_cast<AestheticData>(entry.asset));
        }
    }
    return JobExecutionState::Completed();
}

std::shared_ptr<JobExecutionState> AssetCatalogManager::Initialize()
{
    auto state = std::make_shared<JobExecutionState>();
    // The routines run on the manager itself, so that they end with it.
    StartRoutine(ContentCheck(state));
    return state;
}

std::shared_ptr<JobExecutionState> AssetCatalogManager::LoadBackgroundAssets()
{
    auto state = std::make_shared<JobExecutionState>();
    // Without labels the job is finished by hand, because no routine will be started that could
    // end it.
    if (!_backgroundLoadLabels.has_value() || _backgroundLoadLabels->empty())
    {
        state->Finish();
        return state;
    }
    // Captures nothing and takes what it needs as parameters: a coroutine copies its parameters
    // into its frame, while captures belong to the lambda object, which is gone once this function
    // returns.
    auto routine = [](AssetCatalogManager* self, std::vector<std::string> labels,
                      std::shared_ptr<JobExecutionState> job) -> Engine::Routine
    {
        // The job ends when this frame ends, also when the manager is destroyed first.
        const JobStateArea area(job);
        co_yield self->Preload(std::move(labels), true, {});
    };
    StartRoutine(routine(this, *_backgroundLoadLabels, state));
    return state;
}

// Clearing m_initialized makes new task loads fail with a logged error until ContentCheck has run
// again. The store keeps its packs until InstallCatalog replaces them.
void AssetCatalogManager::StopSystem(Core::ResetSettings /*reset*/)
{
    m_initialized = false;
    m_isDownloading = false;
    _assetsByAddress.clear();
    _loadHandlersByAddress.clear();
    m_asyncLoadingTasks.clear();
    m_listLoads.clear();
}

// A count of 1 means that the cache is the last holder. Empty entries have a count of 0 and are
// kept, so failed loads stay remembered. The result is the number of entries removed.
int AssetCatalogManager::ReleaseUnusedAssets()
{
    return static_cast<int>(
        std::erase_if(_assetsByAddress, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

// Rebuilds the store in a fixed order: the bundled pack, the further bundled packs, then the
// downloaded one. If a pack throws, those added before it stay, the ones after it are skipped, and
// the store is marked initialised all the same.
void AssetCatalogManager::InstallCatalog()
{
    m_content.Clear();
    try
    {
        if (!bundledPack.empty())
        {
            m_content.AddPack(bundledPack);
        }
        for (const std::filesystem::path& pack : furtherBundledPacks)
        {
            m_content.AddPack(pack);
        }
        if (downloader != nullptr && !downloader->InstalledPack().empty())
        {
            m_content.AddPack(downloader->InstalledPack());
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
    }
    m_content.MarkInitialized();
}

// Goes label by label, so the order of the labels decides the order of the addresses. A location
// that carries two of the labels is listed twice, and Preload counts it twice on both sides of its
// progress.
std::vector<std::string> AssetCatalogManager::AddressesOf(const std::vector<std::string>& labels) const
{
    std::vector<std::string> addresses;
    for (const std::string& label : labels)
    {
        for (const Engine::ContentLocation& location : m_content.Locations())
        {
            if (std::find(location.labels.begin(), location.labels.end(), label) != location.labels.end())
            {
                addresses.push_back(location.address);
            }
        }
    }
    return addresses;
}

// Order matters here: a pending cache clearing comes first, then the wait for the cache, the
// version, the download, the catalog and the preload. The job state is tied to this coroutine's
// frame, so the job lasts until the last step is through.
Engine::Routine AssetCatalogManager::ContentCheck(std::shared_ptr<JobExecutionState> state)
{
    const JobStateArea area(state);
    if (Preferences().GetInt(CLEAR_CACHE_KEY, 0) == 1)
    {
        ClearDownloads();
    }
    m_isDownloading = false;
    while (downloader != nullptr && !downloader->IsCacheReady())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    const std::optional<int> expected =
        m_versionSource != nullptr ? m_versionSource->GetServerGameDataVersion() : std::nullopt;
    int serverVersion = 0;
    // An absent version and a version of 0 are treated alike: the error is logged and the start-up
    // goes on with 0.
    if (!expected.has_value() || *expected == 0)
    {
        Core::Debug::LogError("Could not extract server's expected game data version");
    }
    else
    {
        serverVersion = *expected;
    }
    // Read before anything below changes the tracked version, because the closing event must judge
    // a first download by the same value as the opening one.
    const int previous = TrackedDataVersion();
    auto analytics = [this](const char* name)
    {
        if (m_analytics != nullptr)
        {
            m_analytics->LogEvent(name);
        }
    };
    if (previous == 0)
    {
        analytics("first_time_assetbundle_download_start");
    }
    Preferences().SetInt(FORCE_DOWNLOAD_KEY, 0);
    Preferences().Save();
    analytics("assetbundle_download_start");

    // Without a downloader the size is 0, so the bundled content is used and the version is
    // recorded at once.
    const int64_t size = downloader != nullptr ? downloader->GetDownloadSize(DEFAULT_LABEL) : 0;
    if (size > 0)
    {
        // The version is recorded only once the new content is in place: an
        // interrupted or corrupt download leaves the old content and its version.
        ClearDownloads();
        m_download = downloader->DownloadDependencies(DEFAULT_LABEL);
        // A download that is done within this second never sets m_isDownloading, so a short one
        // does not show up as a download in progress.
        co_yield Engine::Waits::Seconds{1.0, true};
        if (!m_download->IsDone())
        {
            m_isDownloading = true;
            // The wait holds its own reference, so the download stays alive while it is polled,
            // even if m_download is replaced.
            std::shared_ptr<ContentDownload> download = m_download;
            co_yield Engine::Waits::Until{[download] { return download->IsDone(); }};
            m_isDownloading = false;
            ReleaseUnusedAssets();
        }
        if (m_download->Succeeded())
        {
            SetInstalled(serverVersion);
        }
        else
        {
            // The tracked version may already name the content that failed to
            // arrive; requests must carry the version of what is installed.
            const int installed = Preferences().GetInt(INSTALLED_VERSION_KEY, previous);
            Core::Debug::LogError("Content download failed; the installed content (version " +
                                  std::to_string(installed) + ") stays in use: " + m_download->Error());
            // If 42 was tracked while 41 is installed, a failed download puts the tracked version
            // back to 41. If no installed version was ever stored, the previously tracked one is
            // used.
            SetTracked(installed);
        }
    }
    else
    {
        SetInstalled(serverVersion);
    }
    analytics("assetbundle_download_finished");
    if (previous == 0)
    {
        analytics("first_time_assetbundle_download_finished");
    }

    // Must come before the flag and the preload: the flag lets new loads through to the store, and
    // Preload finds its addresses among the installed locations.
    InstallCatalog();
    m_initialized = true;
    if (_preloadLabels.has_value())
    {
        // Waits for the preload, so the Initialize job does not end before the labelled assets
        // have been loaded or have failed.
        co_yield Preload(*_preloadLabels, false, {});
    }
}

// Starts a load for each address, waits until the last has completed and then fills the cache. A
// foreground run also feeds the progress behind GetPendingLoadCount; a background run logs its
// failures instead.
Engine::Routine AssetCatalogManager::Preload(std::vector<std::string> labels, bool background,
                                             std::function<void()> done)
{
    const std::vector<std::string> addresses = AddressesOf(labels);
    std::vector<std::pair<std::string, std::shared_ptr<Engine::LoadOperation>>> operations;
    // Held by a shared pointer because the callbacks may run after this coroutine has been
    // destroyed together with its locals.
    auto completed = std::make_shared<int>(0);
    if (!background)
    {
        m_preloadStarted = static_cast<int>(addresses.size());
        m_preloadCompleted = 0;
    }
    for (const std::string& address : addresses)
    {
        std::shared_ptr<Engine::LoadOperation> operation = m_content.Load(address);
        Engine::Handle<Engine::Component> life = GetHandle();
        operation->OnCompleted(
            [this, life, completed, background](Engine::LoadOperation& op)
            {
                // Counted before the check of the handle, as it touches the shared counter and not
                // the manager. Failures count as well; otherwise one failed load would keep the
                // loop below waiting forever.
                ++*completed;
                if (life.Get() == nullptr)
                {
                    return;
                }
                if (background && op.Status() != Engine::LoadStatus::Succeeded)
                {
                    Core::Debug::LogError("Load Operation Failed! Handle: " + op.DebugName());
                }
                if (!background)
                {
                    ++m_preloadCompleted;
                }
            });
        operations.emplace_back(address, std::move(operation));
    }
    const int started = static_cast<int>(operations.size());
    // With no matching address this is 0 < 0, so the routine goes on without waiting a frame.
    while (*completed < started)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    for (const auto& [address, operation] : operations)
    {
        if (operation->Status() == Engine::LoadStatus::Succeeded)
        {
            // An entry that arrived in the meantime wins, so callers that already hold that asset
            // and later ones share the same object. Failed addresses get no entry, which leaves
            // them open to a later LoadAnyAssetAsync.
            if (_assetsByAddress.find(address) == _assetsByAddress.end())
            {
                _assetsByAddress.emplace(address, operation->Result());
            }
        }
        else if (background)
        {
            Core::Debug::LogError("Load Operation Failed for handle: " + operation->DebugName());
        }
    }
    if (done)
    {
        done();
    }
}

} // namespace EngineLib
