#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Play/LoopbackGameServer.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "Support/TempFolder.h"

namespace
{

// Real network waits take many fake frames.
constexpr int NETWORK_FRAME_LIMIT = 200000;

// Every system of the game loader's table, by the name it is registered under, in the table's order.
constexpr const char* SYSTEMS[] = {
    "Scripts.IScreenManager",
    "Scripts.ILocalizationManager",
    "EngineLib.IBehaviourUtility",
    "Scripts.ITransitionManager",
    "Core.IAppsFlyerManager",
    "SessionData",
    "Core.IDataCenter",
    "Core.Data.IGameData",
    "EngineLib.IDeviceScalerManager",
    "Core.IRulesSystem",
    "Core.IConditionLibrary",
    "Core.ITargetPolicyLibrary",
    "Scripts.IStageManager",
    "EngineLib.IFXManager",
    "Core.IBlobManager",
    "Core.IProbability",
    "Scripts.IGameFlowManager",
    "Core.ICrafting",
    "IRewardContainer",
    "Quarrin.UtilityFunctions",
    "Core.Calendar.ICalendarService",
    Scripts::GameLoader::QUEST_MANAGER.data(),
    "Core.ILeaderboardManager",
    Scripts::GameLoader::LEADERBOARD_OBJECTIVES.data(),
    "Core.IPVPManager",
    "Core.SyncManager",
    "IEntityManager",
    Scripts::GameLoader::ACHIEVEMENT_OBJECTIVES.data(),
    "Core.IFirebaseManager",
    "Core.ICrashlyticsManager",
    "Core.MessageHub",
    "Scripts.EventBusCallbacks",
    "EngineLib.IAssetCatalogManager",
    "Core.Actions.IActionLibrary",
    "Core.IRoomLibrary",
    "EngineLib.IScriptableVariableManager",
    "EngineLib.IAudioManager",
    "Core.IIAPManager",
    "Core.ISocialAccountManager",
    "Core.IInventoryManager",
    "Core.IObjectiveSystem",
    "Core.IConnectionManager",
    "Core.IPlayerChoiceLibrary",
    "Core.IClientRequestHandler",
    "Core.IDungeonManager",
    "Core.IUserManager",
    "Core.IAnalyticsManager",
    "Core.IRealMoneyPushManager",
    "Core.IAdsManager",
};

// Where the device scaler sends its report: registered on a game server's road only.
constexpr const char* DEVICE_REPORTS = "EngineLib.IDeviceReportSink";

// The sync log lies in the player's data folder under the player's id, and knows the inventory as its one debuggable.
void ExpectTheSyncLogOfThePlayer(Testing::PlayClient& client, const std::filesystem::path& dataFolder)
{
    const auto systems = client.Systems();
    const auto sync = systems->GetSystem<Core::SyncManager>();
    const auto inventory = systems->GetSystem<Core::IInventoryManager>();
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(inventory, nullptr);
    const std::int64_t playerId = inventory->SessionData()->PlayerId();
    EXPECT_NE(playerId, 0);
    const std::filesystem::path path = sync->OutputPath();
    EXPECT_EQ(path.filename().string(), "ClientSyncLogs_" + std::to_string(playerId) + ".txt");
    EXPECT_TRUE(path.string().starts_with(dataFolder.string())) << path;
    EXPECT_TRUE(std::filesystem::is_directory(path.parent_path())) << path;
    ASSERT_EQ(sync->DebuggableSystems().size(), 1U);
    EXPECT_EQ(dynamic_cast<Core::IInventoryManager*>(sync->DebuggableSystems()[0].get()), inventory.get());
    EXPECT_EQ(inventory->GetContext().syncManager(), sync.get()) << "the inventory hands its save scopes the log";
}

void ExpectTheLoadersSystems(Testing::PlayClient& client)
{
    const auto systems = client.Systems();
    ASSERT_NE(systems, nullptr);
    for (const char* name : SYSTEMS)
    {
        EXPECT_TRUE(systems->HasSystem(name)) << name;
    }
    // The blob manager's cache and store are the ones the data centre publishes.
    const auto blobs = systems->GetSystem<Core::IBlobManager>();
    const auto dataCenter = systems->GetSystem<Core::IDataCenter>();
    ASSERT_TRUE(blobs != nullptr && dataCenter != nullptr);
    const auto blobSession = dataCenter->RetrieveData<Core::IBlobManagerSessionData>();
    const auto blobStorage = dataCenter->RetrieveData<Core::IBlobManagerStorageData>();
    ASSERT_TRUE(blobSession != nullptr && blobStorage != nullptr);
    EXPECT_TRUE(blobSession->Ref() != nullptr && blobSession->Ref() == blobs->SessionData());
    EXPECT_TRUE(blobStorage->Ref() != nullptr && blobStorage->Ref() == blobs->StorageData());
    // Registered in the table's order, except the transition manager, attribution and the cloud backend: the
    // engine makes them from templates that load while the others are made, so they come after the others, with
    // the adverts (the transition manager once the loader's list has been made).
    std::vector<std::string> order(std::begin(SYSTEMS), std::end(SYSTEMS));
    for (const char* late : {"Core.IAppsFlyerManager", "Core.IFirebaseManager"})
    {
        order.erase(std::find(order.begin(), order.end(), late));
        order.insert(order.end() - 1, late);
    }
    order.erase(std::find(order.begin(), order.end(), "Scripts.ITransitionManager"));
    order.emplace_back("Scripts.ITransitionManager");
    const std::vector<std::shared_ptr<Core::Object>> registered = systems->GetAllSystems();
    std::ptrdiff_t previous = -1;
    for (const std::string& name : order)
    {
        const auto at = std::find(registered.begin(), registered.end(), systems->GetSystemObject(name));
        EXPECT_GT(at - registered.begin(), previous) << name << " is registered out of the table's order";
        previous = at - registered.begin();
    }
    EXPECT_TRUE(systems->SystemExists<Core::DataRef<Core::Data::IGameData>>());
    EXPECT_TRUE(systems->SystemExists<Core::DataRef<Core::IDungeonData>>());
    // The jobs wait for what the pack's job file names: it was read from the streaming assets.
    const auto inventoryJob = systems->dependencyLoader().GetJobData("InventoryManager.StartSystem");
    ASSERT_NE(inventoryJob, nullptr);
    EXPECT_EQ(inventoryJob->Dependencies(),
              (std::vector<std::string>{"BehaviourUtility.StartSystem", "CONNECT", "RealMoneyPushManager.StartSystem",
                                        "RulesSystem.StartSystem", "ConditionLibrary.StartSystem",
                                        "EntityManager.StartSystem", "RewardContainer.StartSystem"}));
    // The pre-made maps of the pack are loaded by the dungeon manager's start.
    const auto maps = systems->GetSystem<Core::DataRef<Core::IDungeonData>>()->Ref();
    ASSERT_NE(maps, nullptr);
    std::shared_ptr<Core::DungeonMap> map;
    EXPECT_TRUE(maps->TryGetDungeonByName("OldQuarry", map));
    EXPECT_NE(map, nullptr);
}

TEST(LoaderSystemsTest, EverySystemOfTheLoadersTableIsRegisteredOfflineAndOnline)
{
    {
        SCOPED_TRACE("offline");
        Testing::TempFolder data;
        Testing::PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        ExpectTheLoadersSystems(client);
        ExpectTheSyncLogOfThePlayer(client, data.Path());
        EXPECT_FALSE(client.Systems()->HasSystem(DEVICE_REPORTS)) << "only a game server hears of the device";
    }
    {
        SCOPED_TRACE("online");
        Testing::LoopbackGameServer server;
        Testing::TempFolder data;
        Testing::PlayClient client(data.Path(), server.Address(), server.StatusFileAddress());
        // A first run asks the player to sign in with a platform; the cross goes on without.
        ASSERT_TRUE(client.RunUntilScreen("SocialLoginPopup", Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME,
                                          NETWORK_FRAME_LIMIT));
        ASSERT_TRUE(client.Tap("SocialLoginPopup/Window/Close"));
        ASSERT_TRUE(client.BootToVillage(NETWORK_FRAME_LIMIT)) << client.DescribeState();
        ExpectTheLoadersSystems(client);
        EXPECT_TRUE(client.Systems()->HasSystem(DEVICE_REPORTS));
    }
}

TEST(LoaderSystemsTest, EachPlatformsStatusCarriesTheLookThePackHasForIt)
{
    Testing::TempFolder data;
    Testing::PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const auto accounts = client.Systems()->GetSystem<Core::ISocialAccountManager>();
    ASSERT_NE(accounts, nullptr);
    const auto statuses = accounts->SessionData().socialAccountStatuses.Value();
    ASSERT_TRUE(statuses != nullptr && statuses->contains("socialPlatformStatuses"));
    std::vector<std::string> names;
    for (const Core::Value& entry : **statuses->at("socialPlatformStatuses").GetList())
    {
        const Core::ValueMap& status = **entry.GetMap();
        const std::string name = *status.at("PlatformName").GetText();
        names.push_back(name);
        ASSERT_TRUE(status.contains("Aesthetic")) << name;
        const Core::ValueMap& look = **status.at("Aesthetic").GetMap();
        EXPECT_EQ(*look.at("locNameId").GetText(), "SocialPlatform" + name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"GooglePlayGames", "Facebook"}));
}

} // namespace
