// The game's own systems, created after the base ones in the order of the loader's table: the content, the
// actions, the sound, the real-money store, the connection with the stores of the player's state over it, the
// dungeons, the users and the tutorial, then the analytics and what the engine makes from templates.

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/ClientRequestHandler.h"
#include "ClientLib/Connection/DesktopNetworkReachability.h"
#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "ClientLib/Inventory/QuarrinInventoryManager.h"
#include "ClientLib/Objectives/EngineObjectiveSystem.h"
#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/Timers.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/EngineFileLoader.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/DeviceScaler/ConnectionDeviceReports.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Variables/ScriptableVariableManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Preferences/SecretStore.h"
#include "Platform/SignIn/ISignInServices.h"
#include "Scripts/Actions/QuarrinActionLibrary.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/Boot/BundledContentVersion.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Boot/OfflinePlayerSession.h"
#include "Scripts/Boot/SaveFailureAlert.h"
#include "Scripts/Connection/CatalogContentUpdates.h"
#include "Scripts/Connection/ScreenConnectionAlerts.h"
#include "Scripts/Dungeons/PlayerChoices.h"
#include "Scripts/Dungeons/QuarrinRoomLibrary.h"
#include "Scripts/Screens/SignIn/SocialLoginPopup.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Salvager/SalvagerStock.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(QuarrinGameLoader, "Scripts.QuarrinGameLoader", GameLoader, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

using Core::Systems::GameSystems;

void QuarrinGameLoader::CreateSystems()
{
    GameLoader::CreateSystems();
    GameSystems& systems = *m_gameSystems;
    Engine::SceneManager& scenes = Manager();

    EngineLib::AssetCatalogManager& catalog = EngineLib::AssetCatalogManager::CreateInstance(scenes);
    KeepForTheProcess(scenes, catalog.Engine::Component::Object());
    if (m_connectionSettings.debugOffline)
    {
        systems.RegisterSystem<EngineLib::IContentVersionSource>(std::make_shared<BundledContentVersion>(), false);
    }
    systems.RegisterSystem<EngineLib::IAssetCatalogManager>(catalog.AsShared(), true);
    systems.RegisterSystem<Core::Actions::IActionLibrary>(std::make_shared<QuarrinActionLibrary>(&systems), true);
    systems.RegisterSystem<Core::IRoomLibrary>(std::make_shared<Dungeons::QuarrinRoomLibrary>(), true);
    systems.RegisterSystem<EngineLib::IScriptableVariableManager>(
        std::make_shared<EngineLib::ScriptableVariableManager>(), true);
    auto audio = std::make_shared<EngineLib::AudioManager>();
    audio->stageChanges = StageNameChanges(systems);
    systems.RegisterSystem<EngineLib::IAudioManager>(audio, true);
    CreatePurchases(systems.GetSystem<Core::DataRef<Core::Data::IGameData>>());
    CreateConnection();
}

void QuarrinGameLoader::CreateDungeons()
{
    GameSystems& systems = *m_gameSystems;
    auto choices = std::make_shared<Quarrin::QuarrinChoiceLibrary>(&Dungeons::AddPlayerChoices);
    systems.RegisterSystem<Core::IPlayerChoiceLibrary>(choices, true);
    systems.RegisterSystem<Core::IClientRequestHandler>(std::make_shared<Core::QuarrinClientRequestHandler>(), true);
    // The pre-made maps and their manifest come through the content, as the game data does, downloads included.
    auto maps =
        std::make_shared<Core::DungeonData>("", [] { return std::make_unique<EngineLib::EngineDungeonFileLoader>(); });
    systems.RegisterSystem<Core::DataRef<Core::IDungeonData>>(std::make_shared<Core::DataRef<Core::IDungeonData>>(maps),
                                                              false);
    // Registered after the blobs, in which it keeps the walk in progress.
    systems.RegisterSystem<Core::IDungeonManager>(std::make_shared<Quarrin::QuarrinDungeonManager>(), true);
}

void QuarrinGameLoader::CreateConnection()
{
    GameSystems& systems = *m_gameSystems;
    ListenForFailedSaves();
    std::shared_ptr<Core::IConnectionManager> connection =
        m_connectionSettings.debugOffline ? CreateOfflineServer() : CreateOnlineRoad();
    // The connection's session takes the build's number from its scriptable variable, 0 when there is none.
    if (const std::optional<std::int32_t> build = BuildVersion::Read())
    {
        connection->sessionData().buildVersion = *build;
    }
    // The player's stores are made over the connection and registered before it; the blobs were made earlier.
    CreatePlayerState(*connection);
    systems.RegisterSystem<Core::IConnectionManager>(connection, true);
    // The choices, the request handler and the dungeons follow the connection, then the users, whose cache is a
    // blob, and the tutorial service.
    CreateDungeons();
    auto userStore = std::make_shared<Core::BlobUserInformationStore>(*systems.GetSystem<Core::IBlobManager>());
    m_systemHelpers.push_back(userStore);
    systems.RegisterSystem<Core::IUserManager>(
        std::make_shared<Core::UserManager>(*connection, *userStore, systems.GetSystem<Core::IDataCenter>().get()),
        true);
    CreateUserGuide(*connection);
    CreatePlatformServices(*connection);
}

void QuarrinGameLoader::CreateUserGuide(Core::IConnectionManager& connection)
{
    // The tutorial service is an object of the loader's template, so that its manifest names the tutorials.
    UserGuideManager* guide = Object().GetComponentInChildren<UserGuideManager>(true);
    if (guide == nullptr)
    {
        return;
    }
    guide->Object().SetName("[UserGuideManager]");
    guide->Init(Environment().settings.tutorials, &connection, Environment().dataFolder);
    m_gameSystems->RegisterSystem<Core::IUserGuideManager>(guide->AsShared(), true);
}

std::shared_ptr<Core::IConnectionManager> QuarrinGameLoader::CreateOfflineServer()
{
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    auto player = std::make_shared<OfflinePlayerSession>(*systems.GetSystem<ModelBinding::SessionData>());
    m_systemHelpers.push_back(player);
    Core::DebugOfflineConnectionManager::Services services;
    services.gameSystems = &systems;
    services.dataCenter =
        systems.SystemExists<Core::IDataCenter>() ? systems.GetSystem<Core::IDataCenter>().get() : nullptr;
    services.preferences = systems.GetSystem<Platform::IPreferences>().get();
    services.gameData = systems.GetSystem<Core::DataRef<Core::Data::IGameData>>();
    services.calendars = systems.GetSystem<Core::Calendar::ICalendarService>().get();
    services.clock = environment.clock;
    services.player = player.get();
    services.dataFolder = environment.dataFolder;
    services.bundledDataVersion = BundledContentVersion::VERSION;
    auto server = std::make_shared<Core::DebugOfflineConnectionManager>(std::move(services));
    // Offline nobody asks the player to sign in, but the account screens still find the platforms' states.
    CreateSocialAccounts(*server, {});
    return server;
}

std::shared_ptr<Core::IConnectionManager> QuarrinGameLoader::CreateOnlineRoad()
{
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    auto alerts = std::make_shared<ScreenConnectionAlerts>();
    auto content = std::make_shared<CatalogContentUpdates>();
    auto secrets = std::make_shared<Platform::FileSecretStore>(environment.dataFolder / "Secrets");
    auto timers = std::make_shared<Core::Timers>(*environment.clock);
    auto network = std::make_shared<Core::DesktopNetworkReachability>(m_connectionSettings.serverAddress);
    // The connect job's waits and polls run on these timers, pumped once per frame.
    auto pump = std::make_shared<Core::Subscription>(
        systems.GetSystem<Core::IBehaviourUtility>()->SubscribeUpdate([timers] { timers->RunDue(); }));
    m_systemHelpers.insert(m_systemHelpers.end(), {alerts, content, secrets, timers, network, pump});

    Core::QuarrinClientConnectionManager::Services services;
    services.dataCenter = systems.GetSystem<Core::IDataCenter>().get();
    services.preferences = systems.GetSystem<Platform::IPreferences>().get();
    services.secrets = secrets.get();
    services.alerts = alerts.get();
    services.content = content.get();
    services.dataFolder = environment.dataFolder;
    services.timers = timers.get();
    services.behaviour = systems.GetSystem<Core::IBehaviourUtility>().get();
    services.network = network.get();
    services.probeAddress = environment.settings.connectivityProbeAddress;
    auto road = std::make_shared<Core::QuarrinClientConnectionManager>(services, m_connectionSettings,
                                                                       environment.settings.statusFileAddress);
    systems.RegisterSystem<EngineLib::IContentVersionSource>(std::make_shared<ConnectionContentVersion>(*road), false);
    // Only a game server hears of the device; the offline server has no use for it.
    systems.RegisterSystem<EngineLib::IDeviceReportSink>(std::make_shared<EngineLib::ConnectionDeviceReports>(road));

    road->SetSocialLogin(
        &CreateSocialAccounts(*road, [](std::function<void()> onClosed) { PromptSocialLogin(std::move(onClosed)); }));
    return road;
}

Core::SocialAccountManager& QuarrinGameLoader::CreateSocialAccounts(Core::IConnectionManager& connection,
                                                                    std::function<void(std::function<void()>)> prompt)
{
    // The sign-in services the game loader registered, which the achievements report to as well.
    Core::SocialAccountManager::Services social;
    social.signIn = m_gameSystems->GetSystem<Platform::ISignInServices>().get();
    social.connection = &connection;
    social.prompt = std::move(prompt);
    social.retroactiveAchievements = &GrantRetroactiveAchievements;
    // A platform's look, when the pack has one at that address; none before the catalog has opened (the loader
    // builds the statuses again at the end of each load).
    social.loadAesthetic = [](std::string address) -> Core::Task<std::shared_ptr<Core::ValueMap>>
    {
        const auto catalog = std::dynamic_pointer_cast<EngineLib::AssetCatalogManager>(
            GameSystems::Get<EngineLib::IAssetCatalogManager>());
        if (catalog == nullptr || !catalog->Initialized())
        {
            co_return nullptr;
        }
        const std::shared_ptr<EngineLib::AestheticData> look =
            co_await catalog->LoadAssetAsync<EngineLib::AestheticData>(std::move(address));
        co_return look != nullptr ? std::make_shared<Core::ValueMap>(look->ToDictionary()) : nullptr;
    };
    auto accounts = std::make_shared<Core::SocialAccountManager>(std::move(social));
    accounts->Setup(*m_gameSystems->GetSystem<Core::IDataCenter>());
    m_gameSystems->RegisterSystem<Core::ISocialAccountManager>(accounts, true);
    return *accounts;
}

void QuarrinGameLoader::CreatePlayerState(Core::IConnectionManager& connection)
{
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    auto dataCenter = systems.GetSystem<Core::IDataCenter>();
    auto gameData = systems.GetSystem<Core::DataRef<Core::Data::IGameData>>();

    auto inventory = std::make_shared<Core::QuarrinInventoryManager>(
        *dataCenter, std::make_shared<Core::EngineInventoryStorage>(environment.dataFolder), connection,
        m_connectionSettings.debugOffline);
    auto objectives = std::make_shared<Core::EngineObjectiveSystem>(dataCenter.get());

    Core::BuildingServices buildings;
    buildings.gameDataRef = gameData;
    buildings.inventory = inventory.get();
    buildings.objectives = objectives.get();
    buildings.conditions = systems.GetSystem<Core::IConditionLibrary>().get();
    buildings.probability = systems.GetSystem<Core::IProbability>().get();
    buildings.leaderboardObjectives =
        systems.GetSystem<Core::CoreLeaderboardObjectiveManager>(GameLoader::LEADERBOARD_OBJECTIVES).get();
    buildings.clock = environment.clock;
    inventory->SetBuildingFactory(Core::MakeBuildingFactory(buildings));
    if (const auto session = systems.GetSystem<ModelBinding::SessionData>())
    {
        std::weak_ptr<ModelBinding::SessionData> views = session;
        inventory->updateInventoryViews = [views]
        {
            if (const auto held = views.lock())
            {
                static_cast<void>(held->UpdateInventoryScriptables());
            }
        };
    }

    // The sync log is written per player, once the inventory knows who plays.
    if (auto sync = systems.GetSystem<Core::SyncManager>())
    {
        std::weak_ptr<Core::QuarrinInventoryManager> reader = inventory;
        sync->SetPlayerIdSource(
            [reader]() -> std::int64_t
            {
                auto held = reader.lock();
                auto session = held != nullptr ? held->SessionData() : nullptr;
                return session != nullptr ? session->PlayerId() : 0;
            });
        sync->SetDebuggables({inventory});
    }
    systems.RegisterSystem<Core::IInventoryManager>(inventory, true);
    systems.RegisterSystem<Core::IObjectiveSystem>(objectives, true);
    systems.RegisterSystem<Core::ISalvagerStock>(
        std::make_shared<Core::SalvagerStock>(gameData, *inventory, *buildings.conditions), false);
}

} // namespace Scripts
