#include "Scripts/Boot/GameLoader.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/ConnectionAlerts.h"
#include "ClientLib/PvP/PVPManager.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Content/Asset.h"
#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIPerformanceGraph.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/EngineFileLoader.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Logging/EngineDebugLogRouter.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Stages/FXManager.h"
#include "ModelBinding/Progression/EngineQuestManager.h"
#include "ModelBinding/Rewards/EngineRewardContainer.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/Variables/GameObjectVariableKinds.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SignIn/ISignInServices.h"
#include "Scripts/Boot/ApplicationDisplay.h"
#include "Scripts/Boot/BundledContentVersion.h"
#include "Scripts/Boot/PackTextSource.h"
#include "Scripts/Debug/FPSCounter.h"
#include "Scripts/Debug/TestLoopManager.h"
#include "Scripts/Flows/GameFlows.h"
#include "Scripts/Localization/LocalizationManager.h"
#include "Scripts/Stages/SceneTransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Combat/TargetPolicyLibrary.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Crafting/Crafting.h"
#include "SharedLib/Data/GameData.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Leaderboards/LeaderboardManager.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Rules/RulesSystem.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(GameLoader, "Scripts.GameLoader", Engine::Component,
                         QUARRIN_FIELDS(Field<&GameLoader::systemConfigDataFile>("systemConfigDataFile", 0),
                                        Field<&GameLoader::offlineSystemConfigDataFile>("offlineSystemConfigDataFile",
                                                                                        0),
                                        Field<&GameLoader::m_asyncLoadScenes>("m_asyncLoadScenes", 0),
                                        Field<&GameLoader::performanceGraphTemplate>("performanceGraphTemplate", 0)),
                         QUARRIN_OPERATIONS(Operation<&GameLoader::EnableFPSCounter>("EnableFPSCounter"),
                                            Operation<&GameLoader::EnablePerformanceGraph>("EnablePerformanceGraph")))

namespace
{
using Core::Systems::GameSystems;

/// Seconds of game time a loading cover stays up before its load starts and after it has ended.
constexpr float LOADING_COVER_PAUSE_SECONDS = 0.1F;

/// Ticks of 100 ns since the first day of year 1, of the local clock, as the log file's name counts them.
std::int64_t LocalTicks()
{
    constexpr std::int64_t UNIX_EPOCH_TICKS = 621355968000000000LL;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The zone's offset at this moment, summer time included; none when the zone cannot be read.
    const std::int64_t offsetSeconds = localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
    const std::int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return UNIX_EPOCH_TICKS + (micros + offsetSeconds * 1000000) * 10;
}

/// Loads the tables of the language the player chose, then tells the labels.
Core::Task<> ReadTheChosenLanguage()
{
    co_await Core::Data::GameText::LoadLanguageSettings();
    Core::Data::GameText::OnLanguageChanged().Invoke();
}

} // namespace

void KeepForTheProcess(Engine::SceneManager& scenes, Engine::SceneObject& object)
{
    if (&object.GetScene() != &scenes.PersistentScene() && object.Parent() == nullptr)
    {
        scenes.KeepAcrossScenes(object);
    }
}

std::vector<std::string> GameLoader::GameDataFiles(const std::filesystem::path& pack)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pack, error))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".bytes" && !name.starts_with("Text_") && name != "LanguageData.bytes" &&
            name != "DungeonManifest.bytes")
        {
            files.push_back("GameData/" + name);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

ClientEnvironment& GameLoader::Environment()
{
    static ClientEnvironment environment;
    return environment;
}

GameLoader::~GameLoader()
{
    if (m_instance != this)
    {
        return;
    }
    // The loader goes with the program (or with a test's client): its registry, whose systems lived in the same
    // scenes, goes too, and the next loader of the process starts from nothing.
    m_instance = nullptr;
    if (m_gameSystems != nullptr && Core::Systems::GameSystems::StaticInstance() == m_gameSystems)
    {
        Core::Systems::GameSystems::ClearStaticInstance();
    }
    m_loadingState = LoadingState::None;
    m_startupScene.clear();
    EngineLib::PostLoad::ResetLoadingState();
}

void GameLoader::OnCreate()
{
    if (m_instance != nullptr && m_instance != this)
    {
        Manager().Destroy(*this);
        return;
    }
    if (m_startupScene.empty())
    {
        m_startupScene = Manager().ActiveScene().Name();
    }
    m_instance = this;
    KeepForTheProcess(Manager(), Object());
}

void GameLoader::OnStart()
{
    if (m_instance != this || State() != LoadingState::None)
    {
        return;
    }
    m_gameSystems = GameSystems::CreateStaticInstance();
    m_loadingState = LoadingState::Loading;
    StartRoutine(LoadRoutine({}));
}

Core::Dependency::DependencyLoader* GameLoader::dependencyLoader() const
{
    return m_gameSystems != nullptr ? &m_gameSystems->dependencyLoader() : nullptr;
}

void GameLoader::ResetLoadingState()
{
    m_loadingState = LoadingState::None;
    EngineLib::PostLoad::ResetLoadingState();
}

void GameLoader::RegisterPostLoadCallback(std::function<void()> callback)
{
    EngineLib::PostLoad::RegisterPostLoadCallback(std::move(callback));
}

void GameLoader::OpenErrorLog()
{
    Core::Debug::SetOutputRouter(std::make_shared<EngineLib::EngineDebugLogRouter>());
    m_debugLogOutputFileName = Core::Debug::MakeLogFileName(LocalTicks());
    Core::Debug::SetOutputTextFileLocation(Environment().dataFolder.string(), m_debugLogOutputFileName);
}

std::filesystem::path GameLoader::SystemConfigPath() const
{
    // Absolute, so that the streaming assets' folder is not put in front of a pack given as a relative path.
    return std::filesystem::absolute(
        Environment().pack / (m_connectionSettings.debugOffline ? offlineSystemConfigDataFile : systemConfigDataFile));
}

std::shared_ptr<Core::Dependency::SystemConfigData>
GameLoader::ParseSystemConfig(const EngineLib::Coroutines::StreamingAssetRequest& request)
{
    try
    {
        if (!request.succeeded)
        {
            throw std::runtime_error("The job file " + request.path + " cannot be read: " + request.error);
        }
        std::istringstream stream(std::string(request.bytes.begin(), request.bytes.end()));
        return Core::Dependency::SystemConfigData::Load(stream, request.path);
    }
    catch (const std::exception& error)
    {
        // Without the job file the jobs would wait for nothing they need; they start in registration order.
        Core::Debug::LogException(error);
        return std::make_shared<Core::Dependency::SystemConfigData>();
    }
}

void GameLoader::InstallScriptableVariables(const std::filesystem::path& pack)
{
    // The registry's resource is the pack's variable table. Without it every variable works on its own: screens
    // still open, but show no shared values.
    EngineLib::ScriptableVariableDatabase::SetResourceLoader(
        [pack](std::string_view name) -> std::shared_ptr<EngineLib::ScriptableVariableDatabase>
        {
            if (name != EngineLib::ScriptableVariableDatabase::RESOURCE_PATH)
            {
                return nullptr;
            }
            return ModelBinding::ReadScriptableVariables(pack);
        });
    EngineLib::ScriptableVariableDatabase::LoadInstance(nullptr);
    EngineLib::ScriptableVariableDatabase::Instance();
}

Engine::Routine GameLoader::LoadRoutine(std::function<void()> callback)
{
    OpenErrorLog();
    if (Environment().application != nullptr)
    {
        Environment().application->KeepAwake();
    }
    // The job file is read from the streaming assets while the systems are made; the jobs' order waits for it.
    auto configuration = std::make_shared<std::shared_ptr<Core::Dependency::SystemConfigData>>();
    StartRoutine(EngineLib::Coroutines::WaitForStreamingAssetsLoad(
        SystemConfigPath().string(), [configuration](const EngineLib::Coroutines::StreamingAssetRequest& request)
        { *configuration = ParseSystemConfig(request); }));
    CreateSystems();
    // The transition manager comes from a template that loads while the others are made: like the other systems
    // made from templates, it is registered once they all are, so it also stops after them.
    if (m_templateTransitions != nullptr)
    {
        m_gameSystems->RegisterSystem<ITransitionManager>(std::move(m_templateTransitions), true);
    }
    m_gameSystems->InjectDependenciesIntoSystems();
    co_yield Engine::Waits::NextFrame{};
    if (*configuration == nullptr)
    {
        co_yield Engine::Waits::Until{[configuration] { return *configuration != nullptr; }};
    }
    m_gameSystems->BuildDependencyMap(configuration->get());
    Core::Dependency::DependencyLoader& loader = m_gameSystems->dependencyLoader();
    loader.Start();
    co_yield Engine::Waits::Until{[&loader] { return loader.JobsFinishedCount() >= loader.JobCount(); }};
    for (const std::string& name : m_asyncLoadScenes)
    {
        if (Manager().FindScene(name) == nullptr)
        {
            StartRoutine(LoadSceneAdditive(name));
        }
    }
    co_yield Engine::Waits::EndOfFrame{};
    if (callback)
    {
        callback();
    }
    RunLoadCompleteCallbacks();
    LoadComplete();
}

Engine::Routine GameLoader::LoadSceneAdditive(std::string name, std::string templateAddress)
{
    // A scene is a template, by default at "scenes/<name>", made in a scene of its own name.
    auto catalog = GameSystems::Get<EngineLib::IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        co_return;
    }
    const std::string address =
        EngineLib::AssetAddress::GetValidatedAddress(templateAddress.empty() ? "Scenes/" + name : templateAddress);
    Core::Task<std::shared_ptr<Engine::TemplateAsset>> load = catalog->LoadAssetAsync<Engine::TemplateAsset>(address);
    co_yield EngineLib::Coroutines::Await(load);
    std::shared_ptr<Engine::TemplateAsset> asset = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    if (asset == nullptr)
    {
        Core::Debug::LogError("The scene " + name + " has no template at " + address);
        co_return;
    }
    if (Manager().FindScene(name) == nullptr)
    {
        asset->source.Instantiate(Manager().CreateScene(name, true));
    }
}

void GameLoader::OpenSceneAdditive(std::string name, std::string address)
{
    StartRoutine(LoadSceneAdditive(std::move(name), std::move(address)));
}

void GameLoader::RunLoadCompleteCallbacks()
{
    EngineLib::PostLoad::MarkLoaded();
    m_loadingState = LoadingState::Loaded;
}

Engine::Routine GameLoader::LoadDependenciesOnlyRoutine()
{
    m_loadingState = LoadingState::Loading;
    Core::Dependency::DependencyLoader& loader = m_gameSystems->dependencyLoader();
    loader.Start();
    co_yield Engine::Waits::Until{[&loader]
                                  { return loader.State() == Core::Dependency::DependencyLoaderState::Finished; }};
    co_yield Engine::Waits::EndOfFrame{};
    RunLoadCompleteCallbacks();
    LoadComplete();
}

void GameLoader::StopGameSystems(Core::ResetSettings resetSettings)
{
    if (m_gameSystems == nullptr)
    {
        return;
    }
    m_gameSystems->EndSystems(resetSettings);
    DisposeSystems();
    m_gameSystems->dependencyLoader().Reset();
}

void GameLoader::DisposeSystems()
{
    // The systems stay registered: a disposed one is made ready again by its start job. The disposable ones are the
    // game data and the frame scheduler.
    for (const auto& system : m_gameSystems->GetAllSystems())
    {
        if (auto* data = dynamic_cast<Core::Data::GameData*>(system.get()))
        {
            data->Dispose();
        }
        else if (auto* scheduler = dynamic_cast<Core::IBehaviourUtility*>(system.get()))
        {
            scheduler->Dispose();
        }
    }
}

void GameLoader::OnApplicationQuit()
{
    if (m_gameSystems == nullptr || m_quitHandled)
    {
        return;
    }
    m_quitHandled = true;
    // The game is no longer loaded once its systems start to stop: components that wait for a complete load (the
    // advisor, say) start nothing more on systems that are going.
    EngineLib::PostLoad::ResetLoadingState();
    m_gameSystems->EndSystems(Core::ResetSettings::Default | Core::ResetSettings::KeepPlayerID);
    DisposeSystems();
    Core::Debug::WriteLogHistoryToFile();
}

void GameLoader::EnableFPSCounter()
{
    if (FPSCounter::Exists())
    {
        return;
    }
    Engine::SceneObject& counter = Object().CreateChild("FPSCounter");
    counter.AddComponent<FPSCounter>();
}

void GameLoader::EnablePerformanceGraph()
{
    if (Object().GetComponentInChildren<Engine::UIPerformanceGraph>(true) != nullptr)
    {
        return;
    }
    if (!performanceGraphTemplate.IsSet())
    {
        Core::Debug::LogError("The game loader names no performance graph template");
        return;
    }
    // A template that cannot be read is logged by the reference.
    performanceGraphTemplate.Instantiate(Object());
}

void GameLoader::LoadComplete()
{
    // The platforms' looks come from the catalog, which opens after the platforms start: the statuses are built
    // again now that it is open.
    std::shared_ptr<Core::ISocialAccountManager> social;
    if (GameSystems::TryGet(social))
    {
        if (const auto accounts = std::dynamic_pointer_cast<Core::SocialAccountManager>(social))
        {
            accounts->GenerateSocialAccountStates().Detach();
        }
    }
    std::shared_ptr<Core::IAnalyticsManager> analytics;
    if (GameSystems::TryGet(analytics) && analytics != nullptr)
    {
        analytics->LogEvent("game_loader_complete");
    }
}

void GameLoader::CreateSystems()
{
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    Engine::SceneManager& scenes = Manager();

    auto preferences = std::make_shared<Platform::FilePreferences>(Platform::PreferencesFile(environment.dataFolder));
    systems.RegisterSystem<Platform::IPreferences>(preferences, false);
    if (ScreenManager* screens = ScreenManager::Instance().Get())
    {
        systems.RegisterSystem<IScreenManager>(screens->AsShared(), true);
    }
    // The scene's localisation manager hands the text service the tables it names; without one, the service
    // reads them from the pack itself.
    if (LocalizationManager* localization = LocalizationManager::Instance().Get())
    {
        systems.RegisterSystem<ILocalizationManager>(localization->AsShared(), true);
    }
    else
    {
        Core::Data::GameText::SetSource(std::make_shared<PackTextSource>(environment.pack, preferences, true));
    }
    if (Core::Data::GameText::IsInitialized())
    {
        // The scene's localisation manager loads its first texts a frame after it starts, which may come before
        // the preferences are here: those texts are in the device's language, and the player's choice, kept with
        // the preferences, takes over now.
        ReadTheChosenLanguage().Detach();
    }
    Core::Data::GameText::Init().Detach();

    EngineLib::BehaviourUtility& utility = EngineLib::BehaviourUtility::CreateInstance(scenes);
    KeepForTheProcess(scenes, utility.Engine::Component::Object());
    SceneTransitionManager& transitions = SceneTransitionManager::CreateInstance(scenes);
    // The cover only has to be seen to come and go: a whole second on either side of the load made every fight,
    // merge and forge a wait of several seconds behind a bar that had nothing more to show.
    transitions.m_loadingDelay = LOADING_COVER_PAUSE_SECONDS;
    KeepForTheProcess(scenes, transitions.Engine::Component::Object());
    systems.RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), true);
    m_templateTransitions = transitions.AsShared();

    systems.RegisterSystem(std::make_shared<ModelBinding::SessionData>(), true);
    auto dataCenter = std::make_shared<Core::DataCenter>();
    systems.RegisterSystem<Core::IDataCenter>(dataCenter, true);
    auto gameData = std::make_shared<Core::Data::GameData>(
        [] { return std::make_unique<EngineLib::EngineFileLoader>(); }, GameDataFiles(environment.pack));
    systems.RegisterSystem<Core::Data::IGameData>(gameData, true);
    auto gameDataRef = std::make_shared<Core::DataRef<Core::Data::IGameData>>(gameData);
    systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(gameDataRef, false);
    if (environment.application != nullptr)
    {
        systems.RegisterSystem<EngineLib::IDeviceScalerManager>(
            std::make_shared<EngineLib::DeviceScalerManager>(
                std::make_shared<ApplicationDisplay>(*environment.application)),
            true);
    }
    systems.RegisterSystem<Core::IRulesSystem>(std::make_shared<Core::RulesSystem>(), true);
    systems.RegisterSystem<Core::IConditionLibrary>(std::make_shared<Core::ConditionLibrary>(), true);
    systems.RegisterSystem<Core::ITargetPolicyLibrary>(std::make_shared<Quarrin::Simulation::TargetPolicyLibrary>(),
                                                       true);
    systems.RegisterSystem<IStageManager>(std::make_shared<StageManager>(), true);
    systems.RegisterSystem<EngineLib::IFXManager>(std::make_shared<EngineLib::FXManager>(scenes), true);
    // The connection that the blobs keep in step with is made later and injected.
    systems.RegisterSystem<Core::IBlobManager>(
        std::make_shared<Core::BlobManager>(*dataCenter,
                                            std::make_shared<Core::EngineBlobStorage>(environment.dataFolder)),
        true);
    systems.RegisterSystem<Core::IProbability>(std::make_shared<Core::Probability>(), true);
    systems.RegisterSystem<IGameFlowManager>(std::make_shared<GameFlowManager>(), true);
    systems.RegisterSystem<Core::ICrafting>(std::make_shared<Core::Crafting>(), true);
    systems.RegisterSystem<Core::IRewardContainer>(std::make_shared<ModelBinding::EngineRewardContainer>(), true);
    systems.RegisterSystem(std::make_shared<Quarrin::UtilityFunctions>(), true);
    systems.RegisterSystem<Core::Calendar::ICalendarService>(
        std::make_shared<Core::Calendar::CalendarService>(*environment.clock), true);
    systems.RegisterSystem(std::make_shared<ModelBinding::EngineQuestManager>(), QUEST_MANAGER, true);
    systems.RegisterSystem<Core::ILeaderboardManager>(std::make_shared<Core::LeaderboardManager>(dataCenter.get()),
                                                      true);
    systems.RegisterSystem(std::make_shared<Core::CoreLeaderboardObjectiveManager>(), LEADERBOARD_OBJECTIVES, true);
    // The connection, the inventory and the blobs that PvP works through are injected.
    systems.RegisterSystem<Core::IPVPManager>(std::make_shared<Core::PVPManager>(gameDataRef, *environment.clock),
                                              true);
    systems.RegisterSystem(std::make_shared<Core::SyncManager>((environment.dataFolder / "ClientSyncLogs").string()),
                           true);
    systems.RegisterSystem<Core::IEntityManager>(std::make_shared<Core::EntityManager>(*dataCenter), true);
    // The platforms' sign-in on this device, which also takes the achievements; the mapping is handed to it.
    auto signIn = std::make_shared<Platform::LocalSignInServices>(
        std::vector<std::string>{std::string(Core::SocialPlatformName(Core::SocialPlatform::GooglePlayGames)),
                                 std::string(Core::SocialPlatformName(Core::SocialPlatform::Facebook))});
    systems.RegisterSystem<Platform::ISignInServices>(signIn, false);
    auto achievements =
        std::make_shared<ModelBinding::EngineAchievementManager>(Core::ObjectiveOwnerServices{}, nullptr, signIn.get());
    if (std::ifstream mapping(environment.pack / ACHIEVEMENT_MAPPING_FILE); mapping)
    {
        achievements->Initialize(std::string(std::istreambuf_iterator<char>(mapping), {}));
    }
    systems.RegisterSystem(achievements, ACHIEVEMENT_OBJECTIVES, true);
    CreateReportSystems();
    if (environment.testLabScenario >= 0)
    {
        auto harness = std::make_unique<FileTestLabHarness>(environment.testLabScenario, environment.testLabResults,
                                                            environment.quitApplication);
        systems.RegisterSystem<ITestLoopManager>(
            std::make_shared<TestLoopManager>(std::move(harness), scenes.Clock(), [] { return State(); }), true);
    }
}

} // namespace Scripts
