/*
 * Boots the game behind a loading screen and restarts it on demand. OnCreate starts
 * BootLoadingSequence, which shows the title screen, chooses a server, hands the setting to the
 * game loader before activating it, waits for the jobs and ends in PostLoadingComplete, where a
 * game flow starts. A reset request from the connection manager runs RestartGame, which stops
 * these routines and starts RestartRoutine; that reloads the systems and ends in the same
 * PostLoadingComplete. The loading screen polls functions that read the job counts, the download
 * and m_loadingCaption. The server choice falls back to DEFAULT_SERVER when the status file gives
 * no answer.
 */
#include "Scripts/Boot/BootLoader.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Inventory/QuarrinInventoryManager.h"
#include "ClientLib/Stores/DBUtils.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ResumeContext.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Logging/EngineDebugLogRouter.h"
#include "EngineLib/Materials/MaterialCache.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Http/HttpGet.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/Flows/DungeonFlows.h"
#include "Scripts/Screens/Account/ServerSelectionModalScreen.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

// No method below assigns m_gameLoaderInstance, and each one that reads it checks for null before
// using the loader.
QUARRIN_DEFINE_COMPONENT(BootLoader, "Scripts.BootLoader", Engine::Component,
                         QUARRIN_FIELDS(Field<&BootLoader::m_gameLoaderInstance>("m_gameLoaderInstance", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
using Core::Dependency::DependencyLoaderState;
using Core::Systems::GameSystems;

constexpr const char* DEFAULT_SERVER = "prod";
// The order here is also the order in which ServerSelection lists its options.
constexpr std::array<const char*, 4> SERVER_IDS = {"prod", "staging", "dev", "eval"};
constexpr double RESTART_PAUSE_SECONDS = 0.5;

// Null when there is no screen manager by either way, so callers check the result before they use
// the layer.
IScreenStack* Overlay()
{
    // The title screen is pushed before the game loader has made the systems: the screen manager is reached through
    // its own instance until it is registered.
    if (auto screens = GameSystems::Get<IScreenManager>())
    {
        return screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME);
    }
    ScreenManager* screens = ScreenManager::Instance().Get();
    return screens != nullptr ? screens->GetLayer(ScreenManager::OVERLAY_LAYER_NAME) : nullptr;
}

/// The topmost loading screen of the overlay, or null.
UIScreen* TopLoadingScreen(IScreenStack& overlay)
{
    std::vector<UIScreen*> screens;
    overlay.GetScreens(screens, nullptr);
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
    {
        if (dynamic_cast<LoadingScreen*>(*it) != nullptr)
        {
            return *it;
        }
    }
    return nullptr;
}

/// The online setting of the server `id`; a server this build has no address for falls back to production.
ConnectionSetting SettingOf(const std::map<std::string, std::string, std::less<>>& servers, std::string id)
{
    // For an id without an address both the id and the address switch to DEFAULT_SERVER, so the
    // two stay a pair: "dev" missing from the map gives "prod" with the address of "prod". The
    // address is empty if that entry is missing too.
    auto found = servers.find(id);
    if (found == servers.end())
    {
        found = servers.find(DEFAULT_SERVER);
        id = DEFAULT_SERVER;
    }
    return ConnectionSetting{false, std::move(id), found != servers.end() ? found->second : std::string()};
}

/// One fetch of the status file and the server it names; none when the attempt failed.
std::optional<std::string> FetchServerChoice(const std::string& address, const std::string& platform,
                                             std::int64_t build)
{
    Platform::HttpOptions options;
    options.timeoutSeconds = 0;
    const Platform::HttpResult result = Platform::HttpGet(address, options);
    if (!result.Ok())
    {
        nlohmann::json request = {{"url", address}, {"method", "GET"}};
        Core::Debug::LogError(
            Core::Format("NetworkError [{0}] {1}\n{2}", std::to_string(result.status), result.error, request.dump(2)));
        Core::Debug::LogError("Failed to download server status json " + address);
        return std::nullopt;
    }
    // A body that cannot be parsed throws. Caught here, it counts as one failed attempt and the
    // caller may try again; let through, it would leave the pool job before the job has set its
    // token, and the boot would go on waiting.
    try
    {
        const ServerConnection status = ServerConnection::Parse(
            std::string_view(reinterpret_cast<const char*>(result.body.data()), result.body.size()));
        // A status without an entry for this platform is treated like a failed download: none is
        // returned, and the file is fetched again while attempts remain.
        if (!status.serverRedirect.contains(platform))
        {
            return std::nullopt;
        }
        std::optional<std::string> chosen = BootLoader::RedirectOf(status, platform, build);
        // The platform is listed, but the build is below its first threshold. Fetching again would
        // not change that, so DEFAULT_SERVER is returned as a real answer, which ends the
        // attempts.
        if (!chosen.has_value())
        {
            Core::Debug::LogError("Could not redirect to server");
            return std::string(DEFAULT_SERVER);
        }
        return chosen;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        return std::nullopt;
    }
}
} // namespace

// Maps each server id to its address and leaves out the ids that have none, so an empty map means
// that there is no server at all, which ChooseConnection takes as offline play. Settings with
// nothing but a staging address give two entries, "staging" and "eval", with the same address.
std::map<std::string, std::string, std::less<>> BootLoader::SERVERS(const Platform::Settings& settings)
{
    std::map<std::string, std::string, std::less<>> servers;
    for (const char* id : SERVER_IDS)
    {
        // The evaluation server is the staging server under another id: it always has the staging address.
        std::string address = settings.ServerAddress(std::string_view(id) == "eval" ? "staging" : id);
        if (!address.empty())
        {
            servers.emplace(id, std::move(address));
        }
    }
    return servers;
}

// Walks the platform's entries in their stored order and keeps the last id whose threshold the
// build has reached. With thresholds 100 for A and 200 for B, build 150 gets A, build 200 gets B,
// and build 50 gets none.
std::optional<std::string> BootLoader::RedirectOf(const ServerConnection& status, std::string_view platform,
                                                  std::int64_t buildNumber)
{
    const auto found = status.serverRedirect.find(platform);
    if (found == status.serverRedirect.end())
    {
        return std::nullopt;
    }
    std::optional<std::string> chosen;
    for (const auto& [id, threshold] : found->second)
    {
        // The walk ends at the first threshold above the build, so the entries have to be in
        // ascending order: a lower threshold further on is not looked at.
        if (threshold > buildNumber)
        {
            break;
        }
        chosen = id;
    }
    return chosen;
}

// Completes serverRedirect with a server id: at once when the build number cannot be read,
// otherwise from a pool job, so that the download does not hold up the caller. Callers have to be
// ready for both cases.
void BootLoader::RetrieveServerAddress(Core::AwaitToken<std::string> serverRedirect,
                                       const ClientEnvironment& environment)
{
    const std::optional<std::int32_t> buildNumber = BuildVersion::Read();
    if (!buildNumber.has_value())
    {
        Core::Debug::LogError("Could not get build version number");
        serverRedirect.SetResult(DEFAULT_SERVER);
        return;
    }
    // The job can outlive this call, so it captures copies of these values and not the environment
    // reference.
    const std::string statusAddress = environment.settings.statusFileAddress;
    const std::string platform = environment.platform;
    const std::int64_t build = *buildNumber;
    // The boot waits on the token, not on the pool job.
    (void)Core::ThreadPool::Shared().Run(
        [serverRedirect, statusAddress, platform, build]() mutable
        {
            // An empty status address skips the loop, and DEFAULT_SERVER is set without a request.
            // Otherwise up to STATUS_ATTEMPTS fetches follow each other without a pause, and the
            // first answer ends the job; the return keeps the token from being set a second time
            // below.
            for (int attempt = 0; attempt < STATUS_ATTEMPTS && !statusAddress.empty(); ++attempt)
            {
                if (std::optional<std::string> chosen = FetchServerChoice(statusAddress, platform, build))
                {
                    serverRedirect.SetResult(std::move(*chosen));
                    return;
                }
            }
            serverRedirect.SetResult(DEFAULT_SERVER);
        },
        Core::WorldAccess::Free);
}

// Returns a token that may already be complete, as it is when no server has an address. The online
// path goes through a second token that carries the id alone, which SettingOf then turns into a
// full setting.
Core::AwaitToken<ConnectionSetting> BootLoader::ChooseConnection(const ClientEnvironment& environment)
{
    Core::AwaitToken<ConnectionSetting> token;
    const auto servers = SERVERS(environment.settings);
    if (servers.empty())
    {
        // No server to talk to: the client plays against its own offline server and asks nobody for a status.
        token.SetResult(ConnectionSetting{true, DEFAULT_SERVER, {}});
        return token;
    }
    Core::AwaitToken<std::string> serverRedirect;
    // Registered before the retrieval starts, because RetrieveServerAddress may set its result
    // before it returns. The map is captured by value, as the answer may come after this function
    // has ended.
    serverRedirect.RegisterOnComplete([token, servers](const std::string& id) mutable
                                      { token.SetResult(SettingOf(servers, id)); });
    RetrieveServerAddress(serverRedirect, environment);
    return token;
}

// Shows the servers in a modal screen, waits for a choice and passes it to handOver. The
// parameters are taken by value because the routine is suspended and resumed after the call that
// created it has returned.
Engine::Routine BootLoader::ServerSelection(Platform::Settings settings,
                                            std::function<void(const ConnectionSetting&)> handOver)
{
    IScreenStack* overlay = Alerts::Layer(ScreenManager::OVERLAY_LAYER_NAME);
    if (overlay == nullptr)
    {
        Core::Debug::LogError("The server selection needs the overlay layer");
        co_return;
    }
    // Shared between the option callbacks, which the screen keeps, and the wait below; it stays
    // empty until the player picks a server.
    auto chosen = std::make_shared<std::optional<ConnectionSetting>>();
    ServerSelectionModalScreen::SetupParameters parameters;
    parameters.headerLocId = "Server Selection";
    parameters.contentLocId = "Select an available server to connect to";
    const auto servers = SERVERS(settings);
    for (const char* id : SERVER_IDS)
    {
        // Ids without an address are offered as well. Choosing one gives a setting whose first
        // member is true, the same offline mark that ChooseConnection uses.
        const auto found = servers.find(id);
        const std::string address = found != servers.end() ? found->second : std::string();
        parameters.AddOption(id, {id, address, id}, [chosen](const ServerSelectionModalScreen::ServerOptions& option)
                             { *chosen = ConnectionSetting{option.address.empty(), option.serverID, option.address}; });
    }
    overlay->PushScreen<ServerSelectionModalScreen>(
        [parameters](ServerSelectionModalScreen& screen)
        {
            screen.transitioner().Skip();
            screen.Setup(parameters);
        });
    co_yield Engine::Waits::Until{[chosen] { return chosen->has_value(); }};
    Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME);
    if (handOver)
    {
        handOver(**chosen);
    }
}

// Gives the text key for a job that has a caption of its own. Other jobs give none, and the caller
// then leaves the current caption standing. The map's std::less<> lets find take the string_view
// without building a string.
std::optional<std::string> BootLoader::CaptionOfJob(std::string_view jobName)
{
    static const std::map<std::string, std::string, std::less<>> CAPTIONS = {
        {"PROMPT_SOCIAL_LOGIN", "ASKING_TO_LOGIN"},
        {"CONNECT", "ConnectingToGameServer"},
        {"CHECK_CLIENT_VERSION", "VALIDATING_VERSION"},
        {"DungeonManager.StartSystem", "READYING_DUNGEONS"},
    };
    const auto found = CAPTIONS.find(jobName);
    if (found == CAPTIONS.end())
    {
        return std::nullopt;
    }
    return found->second;
}

void BootLoader::OnCreate()
{
    // The router is set first, so that messages logged by the boot sequence already go through it.
    Core::Debug::SetOutputRouter(std::make_shared<EngineLib::EngineDebugLogRouter>());
    if (Object().Parent() == nullptr)
    {
        Manager().KeepAcrossScenes(Object());
    }
    StartRoutine(BootLoadingSequence());
}

// Builds the two functions that the loading screen calls for its progress and its caption. The
// screen may still hold them when the boot loader is gone, so they capture a handle and look the
// component up on each call; without it the progress comes from a running download or is 0, and
// the job caption is empty.
LoadingScreen::SetupParameters BootLoader::BuildLoadingScreenParameters()
{
    LoadingScreen::SetupParameters parameters;
    Engine::Handle<Engine::Component> life = GetHandle();
    const auto downloadProgress = []() -> std::optional<float>
    {
        auto catalog = GameSystems::Get<EngineLib::IAssetCatalogManager>();
        if (catalog == nullptr || !catalog->IsDownloading() || catalog->DownloadDependenciesOp() == nullptr)
        {
            return std::nullopt;
        }
        const float percent = catalog->DownloadDependenciesOp()->PercentComplete();
        // NaN compares unequal to 0, so it would pass the caption's check below and be printed as
        // a percentage.
        return std::isnan(percent) ? 0.0F : percent;
    };
    parameters.progressProviderFunction = [life, downloadProgress]() -> float
    {
        // A running download takes precedence over the job count, so the value can jump when a
        // download starts or ends. Otherwise it is finished jobs over all jobs: 3 of 12 gives
        // 0.25. The check for zero jobs avoids dividing 0 by 0.
        if (std::optional<float> downloading = downloadProgress())
        {
            return *downloading;
        }
        auto* boot = dynamic_cast<BootLoader*>(life.Get());
        GameLoader* loader = boot != nullptr ? boot->m_gameLoaderInstance.Get() : nullptr;
        auto* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr;
        if (jobs == nullptr || jobs->JobCount() == 0)
        {
            return 0.0F;
        }
        return static_cast<float>(jobs->JobsFinishedCount()) / static_cast<float>(jobs->JobCount());
    };
    parameters.progressNameProviderFunction = [life, downloadProgress]() -> std::string
    {
        std::optional<float> downloading = downloadProgress();
        // At exactly 0 the ordinary caption stays, so the download text appears only once
        // something has arrived. A fraction of 0.256 is shown as 25.6.
        if (downloading.has_value() && *downloading != 0.0F)
        {
            const tsl::ordered_map<std::string, std::string> pairs = {
                {"{progressPercentage}", Core::Format("{0:0.0}", static_cast<double>(*downloading) * 100.0)}};
            return Core::Data::GameText::GetSubstitution("DownloadingGameData", pairs);
        }
        auto* boot = dynamic_cast<BootLoader*>(life.Get());
        return boot != nullptr ? boot->m_loadingCaption : std::string();
    };
    return parameters;
}

// Ends only when the push has completed, so a routine that yields it goes on with the screen on
// the overlay. Without an overlay it ends at once and pushes nothing.
Engine::Routine BootLoader::PushTitleScreen()
{
    IScreenStack* overlay = Overlay();
    if (overlay == nullptr)
    {
        co_return;
    }
    Core::AwaitToken<Engine::Handle<LoadingScreen>> push = overlay->PushScreen<LoadingScreen>(
        TITLE_SCREEN,
        [parameters = BuildLoadingScreenParameters()](LoadingScreen& screen) { screen.Setup(parameters); });
    co_yield Engine::Waits::Until{[push] { return push.IsComplete(); }};
}

void BootLoader::OnDependencyLoaderJobStarted(const std::string& jobName)
{
    if (std::optional<std::string> caption = CaptionOfJob(jobName))
    {
        m_loadingCaption = Core::Data::GameText::Get(*caption);
    }
}

// Nothing to update here: the progress function reads JobsFinishedCount itself each time it is
// asked.
void BootLoader::OnDependencyLoaderJobFinished(const std::string& /*jobName*/) {}

void BootLoader::SubscribeJobs(Core::Dependency::IDependencyLoader& loader)
{
    // Dropping an earlier subscription first keeps one pair of handlers at a time. The loader is
    // remembered beside the two tokens because they have to be removed from the loader that issued
    // them.
    UnsubscribeJobs();
    m_subscribedLoader = &loader;
    Engine::Handle<Engine::Component> life = GetHandle();
    m_jobStarted = loader.AddJobStarted(
        [life](const std::string& jobName)
        {
            if (auto* boot = dynamic_cast<BootLoader*>(life.Get()))
            {
                boot->OnDependencyLoaderJobStarted(jobName);
            }
        });
    m_jobFinished = loader.AddJobFinished(
        [life](const std::string& jobName)
        {
            if (auto* boot = dynamic_cast<BootLoader*>(life.Get()))
            {
                boot->OnDependencyLoaderJobFinished(jobName);
            }
        });
}

// Can be called repeatedly: clearing m_subscribedLoader turns a second call into a no-op. The
// loader must still exist when this runs, as it is reached through a plain pointer.
void BootLoader::UnsubscribeJobs()
{
    if (m_subscribedLoader != nullptr)
    {
        m_subscribedLoader->RemoveJobStarted(m_jobStarted);
        m_subscribedLoader->RemoveJobFinished(m_jobFinished);
        m_subscribedLoader = nullptr;
    }
}

Engine::Routine BootLoader::BootLoadingSequence()
{
    co_yield Engine::Waits::Until{[] { return ScreenManager::Instance().Get() != nullptr; }};
    co_yield PushTitleScreen();

    Core::AwaitToken<ConnectionSetting> connection = ChooseConnection(GameLoader::Environment());
    co_yield Engine::Waits::Until{[connection] { return connection.IsComplete(); }};
    GameLoader* loader = m_gameLoaderInstance.Get();
    if (loader == nullptr)
    {
        Core::Debug::LogError("The boot loader has no game loader to wake");
        co_return;
    }
    // The settings go in before the object is activated, so the loader has its server when it
    // wakes. The wait that follows is for the dependency loader, which may not exist yet at this
    // point.
    loader->SetConnectionSettings(connection.Get());
    loader->Object().SetActive(true);

    co_yield Engine::Waits::Until{[loader] { return loader->dependencyLoader() != nullptr; }};
    Core::Dependency::DependencyLoader& jobs = *loader->dependencyLoader();
    m_loadingCaption = Core::Data::GameText::Get("Loading");
    SubscribeJobs(jobs);

    std::shared_ptr<Core::IConnectionManager> connectionManager;
    // Capturing the local by reference works because the coroutine's frame keeps it alive while
    // the routine is suspended.
    co_yield Engine::Waits::Until{[&connectionManager]
                                  { return GameSystems::TryGet(connectionManager) && connectionManager != nullptr; }};
    // The flag keeps this to one subscription per boot loader; with a second one, a single reset
    // request would call RestartGame twice.
    if (!m_resetSubscribed)
    {
        m_resetSubscribed = true;
        // The boot loader lives for the process, as the subscription does.
        connectionManager->askedToResetGame.Add(
            Core::Delegate<void(Core::ResetSettings)>(this, &BootLoader::RestartGame));
    }
    // A loader whose jobs all ended within the frame that started them is already finished, never seen running.
    co_yield Engine::Waits::Until{
        [&jobs]
        { return jobs.State() == DependencyLoaderState::Running || jobs.State() == DependencyLoaderState::Finished; }};
    // The wait asks about RequireLoadingScreen and not for the Finished state. The two counts are
    // there because the call takes them; their values are not used.
    co_yield Engine::Waits::Until{[&jobs]
                                  {
                                      int remaining = 0;
                                      int total = 0;
                                      return jobs.IsLoadingComplete(remaining, total,
                                                                    Core::Dependency::RequireLoadingScreen);
                                  }};
    m_loadingCaption = Core::Data::GameText::Get("STARTING_SESSION");
    // From here on a job that starts can no longer replace the caption set above.
    UnsubscribeJobs();
    co_yield PostLoadingComplete();
}

// The first match wins: the intro scroll in the inventory gives the first-time flow, then a
// dungeon flow is tried, and the default flow is left for the rest. It is also the answer when
// there is no inventory to ask, so the result is never null.
std::shared_ptr<IGameFlow> BootLoader::ChooseFlow()
{
    std::shared_ptr<IGameFlow> flow = std::make_shared<DefaultFlow>();
    std::shared_ptr<Core::IInventoryManager> inventory;
    if (!GameSystems::TryGet(inventory) || inventory == nullptr)
    {
        return flow;
    }
    if (!inventory->GetInstances(Core::GetID("Scroll"), Core::GetID("ScrollVillageIntro"))->empty())
    {
        return std::make_shared<FirstTimeFlow>();
    }
    // The dungeon flows need the client's dungeon manager; without one the player starts in the village.
    auto systems = GameSystems::StaticInstance();
    if (systems == nullptr || !systems->HasSystem("Core.IDungeonManager"))
    {
        return flow;
    }
    if (std::shared_ptr<IGameFlow> dungeon = ChooseDungeonFlow(*inventory))
    {
        return dungeon;
    }
    return flow;
}

// Returns true when the question is on screen, and PostLoadingComplete then starts no flow. It
// returns false when the store did not fail to load, and also when the inventory is of another
// type or the connection or message layer is missing, since the question could then not be shown
// or acted on.
bool BootLoader::AskAboutAnUnreadableSave()
{
    std::shared_ptr<Core::IInventoryManager> inventory;
    GameSystems::TryGet(inventory);
    auto* rows = dynamic_cast<Core::QuarrinInventoryManager*>(inventory.get());
    auto connection = GameSystems::Get<Core::IConnectionManager>();
    auto screens = GameSystems::Get<IScreenManager>();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME) : nullptr;
    if (rows == nullptr || rows->loadState.Value() != Core::InventoryLoadState::StoreFailed || connection == nullptr ||
        layer == nullptr)
    {
        return false;
    }
    // Playing on would start a new game over a save that is only unreadable here: the player decides. Quitting
    // leaves the file where it is, so the next start asks again; a new game sets it aside, never deletes it, and
    // with it the blobs of that save, whose stored walk the new player could never have made.
    const std::filesystem::path blobs =
        Core::DBUtils::DirectoryPath(GameLoader::Environment().dataFolder) / Core::DBUtils::BLOB_DB_NAME;
    AlertScreen::SetupParameters alert(Core::Data::GameText::Get("SaveUnreadableTitle"),
                                       Core::Data::GameText::Get("SaveUnreadableDesc"));
    alert.AddButton("SaveUnreadableQuit",
                    []
                    {
                        if (GameLoader::Environment().quitApplication)
                        {
                            GameLoader::Environment().quitApplication();
                        }
                    });
    alert.AddButton("SaveUnreadableStartAgain",
                    [rows, connection, blobs]
                    {
                        // The store and its blobs are set aside before the reset, because the
                        // reset is asked to wipe client data and the old files are meant to be
                        // kept.
                        rows->SetAsideUnreadableStore();
                        std::error_code error;
                        // The overload with an error code does not throw; if the check itself
                        // fails it gives false, and the blobs are left where they are.
                        if (std::filesystem::exists(blobs, error))
                        {
                            Platform::SetAsideDamaged(blobs, "of-damaged-save");
                        }
                        connection->ResetGame(Core::ResetSettings::WipeClientData | Core::ResetSettings::KeepPlayerID);
                    });
    layer->PushScreen<AlertScreen>("AlertScreen", [alert](AlertScreen& screen) { screen.Setup(alert); });
    return true;
}

// The common end of a first boot and of a restart. The local flow pointer lives in the routine's
// frame, so the flow lasts through ApplicationStart even if no flow manager took it.
Engine::Routine BootLoader::PostLoadingComplete()
{
    if (AskAboutAnUnreadableSave())
    {
        co_return;
    }
    std::shared_ptr<IGameFlow> flow = ChooseFlow();
    if (auto flows = GameSystems::Get<IGameFlowManager>())
    {
        flows->SetFlow(flow);
    }
    // Both caches are emptied before the catalog releases unused assets; the other way round,
    // anything they still held would count as in use.
    ModelBinding::ToModeContextConversions::ClearCache();
    EngineLib::MaterialCache::Clear();
    if (EngineLib::AssetCatalogManager* catalog = EngineLib::AssetCatalogManager::Instance().Get())
    {
        catalog->ReleaseUnusedAssets();
    }
    co_yield flow->ApplicationStart();
}

void BootLoader::RestartGame(Core::ResetSettings resetSettings)
{
    // Ends a boot sequence or an earlier restart that is still under way, so that two routines do
    // not drive the same loader. It has to come before StartRoutine below, or it would stop the
    // new routine as well.
    StopAllRoutines();
    GameLoader* loader = m_gameLoaderInstance.Get();
    Core::Dependency::DependencyLoader* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr;
    if (jobs != nullptr && jobs->State() == DependencyLoaderState::Running)
    {
        // This only asks for the pause. RestartRoutine waits until the state has left Pausing
        // before it resets the jobs.
        jobs->Pause();
    }
    // A running job may wait for something that only the restart would end (an alert asking for this very
    // restart): every suspended wait is cancelled, so that the jobs end and the loader can pause.
    Core::PendingWait::CancelAll();
    // The connection's alerts belong to the session that ends here; one left on screen would also hold the next
    // connection job, which waits until no alert shows.
    if (auto screens = GameSystems::Get<IScreenManager>())
    {
        if (IScreenStack* messages = screens->GetLayer(ScreenManager::SERVER_MESSAGE_LAYER_NAME))
        {
            messages->PopAllScreens();
        }
    }
    StartRoutine(RestartRoutine(resetSettings));
}

Engine::Routine BootLoader::RestartRoutine(Core::ResetSettings resetSettings)
{
    // Counted before the check for a loader, so a restart that ends early below is counted too.
    ++s_restartCount;
    GameLoader::ResetLoadingState();
    GameLoader* loader = m_gameLoaderInstance.Get();
    Core::Dependency::DependencyLoader* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr;
    // A dependency loader can only come from a game loader, so past this check loader is known to
    // be non-null as well.
    if (jobs == nullptr)
    {
        co_return;
    }
    // Resetting while a job is still coming to its end would pull the loader's state from under
    // it.
    co_yield Engine::Waits::Until{[jobs] { return jobs->State() != DependencyLoaderState::Pausing; }};
    jobs->Reset();

    if (IScreenStack* overlay = Overlay())
    {
        if (UIScreen* loading = TopLoadingScreen(*overlay))
        {
            // Clears what lies above a loading screen that is already there, so that the check
            // after the pause can find it on top and use it again.
            overlay->PopAllScreensAbove(*loading, false);
        }
    }
    co_yield Engine::Waits::Seconds{RESTART_PAUSE_SECONDS};
    IScreenStack* overlay = Overlay();
    // With the loading screen on top, a second pause follows, 1 second in all. Otherwise a new
    // title screen is pushed and must have finished its transition before the same second pause,
    // so the teardown starts behind a screen that is fully shown.
    if (overlay != nullptr && dynamic_cast<LoadingScreen*>(overlay->GetTop()) != nullptr)
    {
        co_yield Engine::Waits::Seconds{RESTART_PAUSE_SECONDS};
    }
    else
    {
        co_yield PushTitleScreen();
        co_yield Engine::Waits::Until{[]
                                      {
                                          IScreenStack* layer = Overlay();
                                          UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
                                          return top == nullptr ||
                                                 (top->isPushed() && !top->transitioner().isTransitioning());
                                      }};
        co_yield Engine::Waits::Seconds{RESTART_PAUSE_SECONDS};
    }
    co_yield Engine::Waits::NextFrame{};
    auto screens = GameSystems::Get<IScreenManager>();
    if (screens != nullptr)
    {
        screens->GetLayer({})->PopAllScreens();
        // The systems are stopped only after the screen transitions have ended, so no screen is
        // still moving while they go away.
        co_yield Engine::Waits::Until{[screens] { return !screens->AnyScreenTransitioning(); }};
    }
    // Stop, wait a frame, load again: the reset settings are used up by the stop, and the loading
    // that follows runs the dependency jobs anew before the flow is chosen from the fresh state.
    loader->StopGameSystems(resetSettings);
    co_yield Engine::Waits::NextFrame{};
    co_yield loader->LoadDependenciesOnlyRoutine();
    co_yield PostLoadingComplete();
}

// Pauses a running loader and returns without waiting for the pause to take hold. In other states
// there is nothing to pause.
void BootLoader::OnApplicationQuit()
{
    GameLoader* loader = m_gameLoaderInstance.Get();
    Core::Dependency::DependencyLoader* jobs = loader != nullptr ? loader->dependencyLoader() : nullptr;
    if (jobs != nullptr && jobs->State() == DependencyLoaderState::Running)
    {
        jobs->Pause();
    }
}

} // namespace Scripts
