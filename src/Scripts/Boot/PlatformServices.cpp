// The game's outside services, each over the platform's local stand-in: analytics and attribution write JSON
// lines in the data folder, crash reports too, cloud storage is a folder and adverts never have a video. Offline,
// the real-money store is the sandbox store over the pack's product catalogue, which charges nothing; with a game
// server there is no store to buy from, and the gem shop says so.

#include <stdexcept>

#include "ClientLib/Adverts/AdsManager.h"
#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Analytics/AppsFlyerManager.h"
#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Chat/ChatManager.h"
#include "ClientLib/Cloud/FirebaseManager.h"
#include "ClientLib/CrashReports/CrashlyticsManager.h"
#include "ClientLib/Inventory/QuarrinInventoryManager.h"
#include "ClientLib/Offers/RealMoneyPushManager.h"
#include "ClientLib/Purchases/IAPManager.h"
#include "ClientLib/PvP/PVPManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/FrameTime.h"
#include "EngineLib/Assets/CatalogAnalytics.h"
#include "EngineLib/Audio/AudioManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Platform/Adverts/IAdvertService.h"
#include "Platform/Analytics/IAnalyticsServices.h"
#include "Platform/Browser/WebBrowser.h"
#include "Platform/Chat/IChatDatabase.h"
#include "Platform/CloudStorage/ICloudBackend.h"
#include "Platform/CrashReports/ICrashReportService.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Purchases/IPurchaseStore.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/BuildVersion.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Services/EventBusCallbacks.h"
#include "Scripts/Services/OfferScreens.h"
#include "Scripts/Services/RewardScreens.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rooms/RoomLibrary.h"

namespace Scripts
{

namespace
{
/// The file of the sandbox store's unconfirmed transactions, in the data folder.
constexpr const char* SANDBOX_PENDING_FILE = "SandboxPurchases.json";

std::vector<Platform::CatalogProduct> ReadPackCatalog(const std::filesystem::path& pack)
{
    try
    {
        return Platform::LoadProductCatalog(pack / GameLoader::PRODUCT_CATALOG_FILE);
    }
    catch (const std::runtime_error& failure)
    {
        Core::Debug::LogError(std::string("The product catalogue cannot be read: ") + failure.what());
        return {};
    }
}

Core::Value EmptyTable()
{
    return Core::Value(std::make_shared<Core::ValueMap>());
}

std::string ServiceKey(const Platform::Settings& settings, std::string_view name)
{
    const auto found = settings.serviceKeys.find(name);
    return found != settings.serviceKeys.end() ? found->second : std::string();
}

/// The developer upload's light loading screen on the overlay, awaited until it is shown.
Core::Task<> ShowUploadLoading()
{
    IScreenStack* overlay = Alerts::Layer(ScreenManager::OVERLAY_LAYER_NAME);
    if (overlay == nullptr)
    {
        co_return;
    }
    co_await overlay->PushScreen(ScreenRequest::Named(Alerts::LIGHT_LOADING_SCREEN));
}

/// The developer upload's closing alert: texts shown as they are, one "OKAY" that pops it.
Core::Task<> ShowUploadAlert(std::string title, std::string text, std::function<void()> closed)
{
    IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
    if (layer == nullptr)
    {
        closed();
        co_return;
    }
    AlertScreen::SetupParameters alert(std::move(title), std::move(text));
    alert.AddButton("OKAY",
                    [closed]
                    {
                        Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME);
                        closed();
                    });
    co_await layer->PushScreen<AlertScreen>([alert](AlertScreen& shown) { shown.Setup(alert); });
}
} // namespace

void QuarrinGameLoader::CreateReportSystems()
{
    using Core::Systems::GameSystems;
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    const std::filesystem::path& folder = environment.dataFolder;
    m_frameTime = std::make_shared<Core::ClockTime>(*environment.clock);
    m_cloud = std::make_shared<Platform::LocalCloudStorage>(
        ServiceKey(environment.settings, Platform::LocalCloudStorage::FOLDER_SETTING));
    auto crashService = std::make_shared<Platform::LocalCrashReports>(folder);
    // The hub of the game's messages, which the screens publish on and the analytics and sounds hear.
    auto hub = std::make_shared<Core::MessageHub>();
    m_systemHelpers.insert(m_systemHelpers.end(), {crashService, hub});

    // The connection whose player and session the reports carry is injected.
    Core::CrashlyticsManager::Services crash;
    crash.service = crashService.get();
    crash.preferences = systems.GetSystem<Platform::IPreferences>().get();
    crash.scheduler = systems.GetSystem<Core::IBehaviourUtility>().get();
    crash.systems = &systems;
    crash.clientVersion = BuildVersion::Text();
    crash.cloudBackend = m_cloud.get();
    crash.dataCenter = systems.GetSystem<Core::IDataCenter>().get();
    auto screens = systems.GetSystem<IScreenManager>();
    crash.subscribeScreenPushed = [screens](std::function<void(std::string)> pushed) -> std::function<void()>
    {
        if (screens == nullptr)
        {
            return {};
        }
        const auto key = screens->onScreenPushedEvent().Add(
            [pushed](UIScreen*, UIScreen* to, IScreenStack*)
            {
                if (to != nullptr)
                {
                    pushed(to->Object().Name());
                }
            });
        return [screens, key] { screens->onScreenPushedEvent().Remove(key); };
    };
    auto session = systems.GetSystem<ModelBinding::SessionData>();
    crash.playerLevel = [session] { return session->playerLevel.Value(); };
    crash.restartCount = [] { return BootLoader::restartCount(); };
    crash.runTime = [frameTime = m_frameTime] { return frameTime->RealTime(); };
    systems.RegisterSystem<Core::ICrashlyticsManager>(std::make_shared<Core::CrashlyticsManager>(std::move(crash)),
                                                      true);
    systems.RegisterSystem<Core::MessageHub>(hub, false);
    // The hub, the analytics and the audio come with the injection.
    systems.RegisterSystem(std::make_shared<EventBusCallbacks>(), true);
}

void QuarrinGameLoader::CreatePlatformServices(Core::IConnectionManager& connection)
{
    using Core::Systems::GameSystems;
    GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    const Platform::Settings& settings = environment.settings;
    const std::filesystem::path& folder = environment.dataFolder;
    Core::IBehaviourUtility& scheduler = *systems.GetSystem<Core::IBehaviourUtility>();
    Platform::IPreferences* preferences = systems.GetSystem<Platform::IPreferences>().get();
    auto gameData = systems.GetSystem<Core::DataRef<Core::Data::IGameData>>();
    auto hub = systems.GetSystem<Core::MessageHub>();

    auto analyticsService = std::make_shared<Platform::LocalAnalyticsServices>(folder);
    auto attributionService = std::make_shared<Platform::LocalAttribution>(folder);
    auto advertService = std::make_shared<Platform::LocalAdverts>();
    m_systemHelpers.insert(m_systemHelpers.end(), {analyticsService, attributionService, advertService});
    // The chat's database, with the tables the chat expects; only the developers' chat probe uses it.
    auto chatDatabase = std::make_shared<Platform::MemoryChatDatabase>();
    chatDatabase->UpdateChildren({{std::string(Core::ChatDBDefs::CHANNEL_INFO_TABLE_NAME), EmptyTable()},
                                  {std::string(Core::ChatDBDefs::MESSAGES_TABLE_NAME), EmptyTable()},
                                  {std::string(Core::ChatDBDefs::USER_TABLE_NAME), EmptyTable()}});
    systems.RegisterSystem<Platform::IChatDatabase>(chatDatabase, false);
    std::shared_ptr<Core::IUserGuideManager> registeredGuide;
    Core::Systems::GameSystems::TryGet(registeredGuide);
    if (auto* guide = dynamic_cast<UserGuideManager*>(registeredGuide.get()))
    {
        guide->messageHub = hub.get();
    }
    auto screens = systems.GetSystem<IScreenManager>();
    if (auto* manager = dynamic_cast<ScreenManager*>(screens.get()))
    {
        manager->messageHub = hub.get();
    }
    // Treasure rooms announce their finds there, and the expedition screen flies them to its shelf.
    if (auto* rooms = dynamic_cast<Core::RoomLibrary*>(systems.GetSystem<Core::IRoomLibrary>().get()))
    {
        rooms->SetMessageHub(hub.get());
    }

    // Every event first brings the summary of the player's holdings up to date; a change is sent as user
    // properties.
    std::weak_ptr<Quarrin::UtilityFunctions> utility = systems.GetSystem<Quarrin::UtilityFunctions>();
    auto analytics = std::make_shared<Core::AnalyticsManager>(
        *analyticsService, *hub, connection, scheduler, *environment.clock,
        [utility](Core::ValueMap& summary)
        {
            const auto utilities = utility.lock();
            return utilities != nullptr && utilities->GetCurrentUserData(summary);
        });
    analytics->Setup(*systems.GetSystem<Core::IDataCenter>());
    systems.RegisterSystem<Core::IAnalyticsManager>(analytics, true);
    systems.RegisterSystem<EngineLib::IAnalyticsEvents>(std::make_shared<EngineLib::CatalogAnalytics>(), true);

    auto offerScreens = std::make_shared<OfferScreens>(*screens, gameData);
    m_systemHelpers.insert(m_systemHelpers.end(), {offerScreens, std::make_shared<RewardScreens>(hub)});
    Core::RealMoneyPushManager::Services offers;
    offers.gameData = gameData;
    offers.conditions = systems.GetSystem<Core::IConditionLibrary>().get();
    offers.preferences = preferences;
    offers.scheduler = &scheduler;
    offers.clock = environment.clock;
    offers.screens = offerScreens.get();
    systems.RegisterSystem<Core::IRealMoneyPushManager>(std::make_shared<Core::RealMoneyPushManager>(std::move(offers)),
                                                        true);

    // The engine makes these three from templates that it loads while the others are made, so they come last:
    // attribution, the cloud backend and adverts.
    systems.RegisterSystem<Core::IAppsFlyerManager>(
        std::make_shared<Core::AppsFlyerManager>(*attributionService, connection,
                                                 ServiceKey(settings, "appsFlyerAppId"),
                                                 ServiceKey(settings, "appsFlyerDeveloperKey")),
        true);
    Core::FirebaseManager::Services backend;
    backend.backend = m_cloud.get();
    backend.clock = environment.clock;
    backend.dataFolder = folder;
    backend.showLoading = &ShowUploadLoading;
    backend.hideLoading = [] { Alerts::PopTop(ScreenManager::OVERLAY_LAYER_NAME); };
    backend.showAlert = &ShowUploadAlert;
    auto firebase = std::make_shared<Core::FirebaseManager>(std::move(backend));
    firebase->Setup(*systems.GetSystem<Core::IDataCenter>());
    systems.RegisterSystem<Core::IFirebaseManager>(firebase, true);
    systems.RegisterSystem<Core::IAdsManager>(
        std::make_shared<Core::AdsManager>(*advertService, scheduler, *m_frameTime, ServiceKey(settings, "adsAppKey")),
        true);
}

void QuarrinGameLoader::CreatePurchases(const std::shared_ptr<Core::DataRef<Core::Data::IGameData>>& gameData)
{
    Core::Systems::GameSystems& systems = *m_gameSystems;
    const ClientEnvironment& environment = Environment();
    std::shared_ptr<Platform::IPurchaseStore> store;
    if (m_connectionSettings.debugOffline)
    {
        store = std::make_shared<Platform::SandboxPurchaseStore>(ReadPackCatalog(environment.pack),
                                                                 environment.dataFolder / SANDBOX_PENDING_FILE);
    }
    else
    {
        store = std::make_shared<Platform::UnavailablePurchaseStore>();
    }
    m_systemHelpers.push_back(store);

    auto session = systems.GetSystem<ModelBinding::SessionData>();
    auto screens = systems.GetSystem<IScreenManager>();
    Core::IAPManager::Services purchases;
    purchases.store = store.get();
    purchases.gameData = gameData;
    purchases.preferences = systems.GetSystem<Platform::IPreferences>().get();
    purchases.scheduler = systems.GetSystem<Core::IBehaviourUtility>().get();
    purchases.applicationId = environment.applicationId;
    // Offline the player's id is the same before and after the load, so the load's end is what counts. The
    // inventory is made after the store, over the connection.
    purchases.ready = [gameData]
    {
        std::shared_ptr<Core::IInventoryManager> inventory;
        Core::Systems::GameSystems::TryGet(inventory);
        const auto* rows = dynamic_cast<const Core::QuarrinInventoryManager*>(inventory.get());
        return gameData->Ref() != nullptr && rows != nullptr &&
               rows->loadState.Value() == Core::InventoryLoadState::Loaded;
    };
    purchases.showGranted = [session](const std::vector<Core::Data::Obtainable>& granted)
    {
        session->rewards.SetValue(std::make_shared<std::vector<Core::Data::Obtainable>>(granted));
        (void)session->UpdateInventoryScriptables();
    };
    purchases.pushScreen = [screens](const std::string& screenName)
    {
        if (IScreenStack* layer = screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME))
        {
            layer->PushScreen(screenName);
        }
    };
    purchases.loadSceneAdditive = [this](const std::string& sceneName)
    { OpenSceneAdditive(sceneName, GameLoader::TEST_SCENE_FOLDER + sceneName); };
    systems.RegisterSystem<Core::IIAPManager>(std::make_shared<Core::IAPManager>(std::move(purchases)), true);
}

} // namespace Scripts
