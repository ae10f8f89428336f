/*
 * Registers the connection manager and the blob manager in a system container and checks what the
 * container hands to a third system and which jobs it collects from them. A second test builds the
 * manager over a data center, compares the published records with the manager's own by address,
 * then swaps one and starts a session to see where the write lands. Preferences and secrets are
 * held in memory, and the alerts do nothing.
 */
#include <gtest/gtest.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/SecretStore.h"
#include "Support/TempFolder.h"

using namespace Core;

namespace
{
/// A system that reaches the road and the blobs only through injection, as the session data does.
class Consumer final : public Systems::GameSystem
{
public:
    // Describe is defined below without a visible declaration, so this macro has to supply it
    // along with the system's name.
    QUARRIN_SYSTEM(Consumer, "Testing.Consumer")
    IConnectionManager* connection = nullptr;
    IBlobManager* blobs = nullptr;
};

void Consumer::Describe(Systems::SystemDescription& description)
{
    // The field's interface type matches the type its system is registered under in the test; the
    // concrete class is named nowhere here.
    description.Inject(&Consumer::connection);
    description.Inject(&Consumer::blobs);
}

struct Alerts final : IConnectionAlerts
{
    void Push(ConnectionAlert) override {}
    void PopTop() override {}
    // With no top screen reported and an empty Push, an alert leaves no trace that a later call
    // could observe.
    bool HasTopScreen() const override { return false; }
    void OpenStorePageAndQuit() override {}
};
} // namespace

TEST(ConnectionSystemsTest, TheOnlineRoadAndTheBlobsAreInjectedAndStartUnderTheirJobNames)
{
    // Declared first and so destroyed last: the blob storage is given this folder's path, and the
    // manager gets raw pointers to the locals that follow.
    Testing::TempFolder folder;
    Platform::MemoryPreferences preferences;
    Platform::MemorySecretStore secrets;
    Alerts alerts;
    QuarrinClientConnectionManager::Services services;
    services.preferences = &preferences;
    services.secrets = &secrets;
    services.alerts = &alerts;
    auto road = std::make_shared<QuarrinClientConnectionManager>(
        services, ConnectionSetting{false, "prod", "http://127.0.0.1:1"}, "");
    auto blobs = std::make_shared<BlobManager>(*road, std::make_shared<EngineBlobStorage>(folder.Path()));
    auto consumer = std::make_shared<Consumer>();

    Systems::GameSystems systems;
    systems.RegisterSystem<IConnectionManager>(road, true);
    systems.RegisterSystem<IBlobManager>(blobs, true);
    systems.RegisterSystem<Consumer>(consumer, true);
    systems.InjectDependenciesIntoSystems();
    EXPECT_EQ(consumer->connection, static_cast<IConnectionManager*>(road.get()));
    EXPECT_EQ(consumer->blobs, static_cast<IBlobManager*>(blobs.get()));

    // Vectors compare element by element, so the order of the jobs counts as much as their names
    // and flags. Consumer is registered too but adds no entry.
    const std::vector<std::pair<std::string, std::uint32_t>> expected{
        {"ConnectionManager.StartSystem", Dependency::RequireLoadingScreen},
        {"ConnectionManager.RegisterResponsePostProcessors", Dependency::RequireLoadingScreen},
        {"CHECK_CLIENT_VERSION", Dependency::RequireLoadingScreen},
        {"CONNECT", Dependency::RequireLoadingScreen},
        {"ListenForApplicationFocusEvent", Dependency::NonBlocking},
        {"PROMPT_SOCIAL_LOGIN", Dependency::RequireLoadingScreen},
        {"BlobManager.StartSystem", Dependency::RequireLoadingScreen},
    };
    const Dependency::SystemConfigData configuration;
    systems.BuildDependencyMap(&configuration);
    std::vector<std::pair<std::string, std::uint32_t>> jobs;
    for (const auto& job : systems.dependencyLoader().GetJobData())
    {
        jobs.emplace_back(job->Name(), job->Flags());
    }
    EXPECT_EQ(jobs, expected);
}

TEST(ConnectionSystemsTest, TheRecordsThatTheDataCenterPublishesAreTheRoadsOwnAndASwapReachesIt)
{
    Platform::MemoryPreferences preferences;
    Platform::MemorySecretStore secrets;
    Alerts alerts;
    DataCenter dataCenter;
    QuarrinClientConnectionManager::Services services;
    services.dataCenter = &dataCenter;
    services.preferences = &preferences;
    services.secrets = &secrets;
    services.alerts = &alerts;
    QuarrinClientConnectionManager road(services, ConnectionSetting{false, "prod", "http://127.0.0.1:1"}, "");

    const auto session = dataCenter.RetrieveData<IConnectionSessionData>();
    const auto storage = dataCenter.RetrieveData<EngineInternalConnectionStorageData>();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(storage, nullptr);
    // Comparing addresses rather than contents proves that the data center hands out the manager's
    // own record, not an equal copy.
    EXPECT_EQ(session->Ref().get(), &road.sessionData());
    EXPECT_EQ(storage->Ref().get(), &road.storageData());
    EXPECT_EQ(session->Ref()->serverAddress.Value(), "http://127.0.0.1:1");

    auto replacement = std::make_shared<EngineInternalConnectionStorageData>(preferences, secrets);
    dataCenter.ChangeReference<EngineInternalConnectionStorageData, EngineInternalConnectionStorageData>(replacement);
    // The session starts after the swap, so finding 42 in the replacement shows that the manager
    // writes to the current record and not to one it kept from construction.
    road.StartSession(42, "token");
    EXPECT_EQ(&road.storageData(), replacement.get());
    EXPECT_EQ(replacement->userId.Value(), 42);
}
