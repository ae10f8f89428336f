#include <gtest/gtest.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/Object.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Widgets/UILoadStatus.h"

namespace
{

/// A catalog whose count of pending loads the test sets.
class CountingCatalog final : public EngineLib::IAssetCatalogManager, public Core::Object
{
public:
    // The count is stored before the handlers run, so one that asks GetPendingLoadCount sees the
    // same number it was given. The list is walked in place, so a handler must not subscribe or
    // unsubscribe during the call.
    void SetPending(int count)
    {
        m_pending = count;
        for (const auto& [key, handler] : m_handlers)
        {
            handler(count);
        }
    }

    int GameDataVersion() const override { return 0; }
    Core::Subscription SubscribeGameDataVersion(std::function<void(int)> /*handler*/) override { return {}; }
    std::shared_ptr<EngineLib::DownloadOperation> DownloadDependenciesOp() const override { return nullptr; }
    // Each subscription erases its own entry by a key that is never reused, so dropping one leaves
    // the others alone. The eraser holds a plain pointer to the catalog, which therefore has to
    // outlive every subscription.
    Core::Subscription SubscribeAssetCountChanged(std::function<void(int)> handler) override
    {
        const int key = m_nextKey++;
        m_handlers.emplace_back(key, std::move(handler));
        return Core::Subscription(
            [this, key] { std::erase_if(m_handlers, [key](const auto& entry) { return entry.first == key; }); });
    }
    bool IsDownloading() const override { return false; }
    int GetPendingLoadCount() const override { return m_pending; }
    Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAssetAsync(std::string /*address*/,
                                                                 std::string_view /*kind*/) override
    {
        co_return nullptr;
    }
    Core::Task<std::vector<std::shared_ptr<Engine::Asset>>> LoadAssetsAsync(std::string /*address*/) override
    {
        co_return std::vector<std::shared_ptr<Engine::Asset>>{};
    }
    std::shared_ptr<Engine::LoadOperation> LoadAsyncOperation(std::string /*address*/) override { return nullptr; }
    bool ClearDownloads() override { return false; }
    void SetTrackedDataVersion(int /*version*/) override {}
    void ClearTrackedDataVersion() override {}

    // Lets a test see that disabled widgets have really unsubscribed, which their output alone
    // would not show.
    int Listeners() const { return static_cast<int>(m_handlers.size()); }

private:
    int m_pending = 0;
    int m_nextKey = 1;
    std::vector<std::pair<int, std::function<void(int)>>> m_handlers;
};

/// The request count is all the status widget reads of the connection.
class CountingConnection final : public Core::IConnectionManager, public Core::Object
{
public:
    Core::Task<Core::ResponsePtr> SendRequest(Core::RequestPtr /*request*/) override { co_return nullptr; }
    void StartSession(std::int64_t /*userId*/, const std::string& /*sessionToken*/) override {}
    void ResetGame(Core::ResetSettings /*flags*/) override {}
    // A reference cannot be null, so an unexpected use throws and fails the test instead of
    // passing unnoticed.
    Core::IConnectionSessionData& sessionData() override { throw std::logic_error("not used"); }
    Core::IConnectionStorageData& storageData() override { throw std::logic_error("not used"); }
};

class LoadStatusTest : public ::testing::Test
{
protected:
    // Both systems are registered before the widgets exist, and each widget's object is made
    // inactive before its component is added. A test can thus set the pending count first and then
    // choose when to enable them.
    LoadStatusTest()
    {
        systems->RegisterSystem<EngineLib::IAssetCatalogManager>(catalog, false);
        systems->RegisterSystem<Core::IConnectionManager>(connection, false);
        EngineLib::PostLoad::MarkLoaded();
        Engine::SceneObject& indicator = stage.root->CreateChild("Indicator");
        widgetObject = &stage.root->CreateChild("Widget");
        widgetObject->SetActive(false);
        widget = &widgetObject->AddComponent<Scripts::UILoadingWidget>();
        widget->m_root = indicator.GetHandle();
        statusObject = &stage.root->CreateChild("Status");
        statusObject->SetActive(false);
        context = &statusObject->AddComponent<EngineLib::ModelContext>();
        statusObject->AddComponent<Scripts::UIAppStatus>();
    }
    // This body runs before the members are destroyed, so the static instance is already cleared
    // when the fixture's systems, its fakes and finally the stage go.
    ~LoadStatusTest() override
    {
        EngineLib::PostLoad::ResetLoadingState();
        Core::Systems::GameSystems::ClearStaticInstance();
    }

    bool Shown() const { return widget->m_root->ActiveSelf(); }
    std::string Flag(const char* key) const { return Testing::Text((*context)[key]); }

    // Declared first and so destroyed last: the raw object and widget pointers below refer to
    // things in this stage.
    Testing::UiStage stage;
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    std::shared_ptr<CountingCatalog> catalog = std::make_shared<CountingCatalog>();
    std::shared_ptr<CountingConnection> connection = std::make_shared<CountingConnection>();
    Engine::SceneObject* widgetObject = nullptr;
    Engine::SceneObject* statusObject = nullptr;
    Scripts::UILoadingWidget* widget = nullptr;
    EngineLib::ModelContext* context = nullptr;
};

} // namespace

TEST_F(LoadStatusTest, TheIndicatorFollowsPendingLoadsThreeFramesLateAndOnlyWhenEnabledDuringALoad)
{
    // The count is set before the widgets are enabled; they follow loads only if some are pending
    // at that moment.
    catalog->SetPending(2);
    widgetObject->SetActive(true);
    statusObject->SetActive(true);
    // After two frames the indicator is still hidden and after four it shows, which brackets the
    // delay of three frames.
    stage.Frames(2);
    EXPECT_FALSE(Shown());
    stage.Frames(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Flag("IsLoadingAssets"), "True");

    // A burst of changes is folded into one evaluation.
    catalog->SetPending(1);
    catalog->SetPending(0);
    catalog->SetPending(3);
    catalog->SetPending(0);
    // The burst 1, 0, 3, 0 ends at zero, so the late evaluation sees nothing pending; the 3 in
    // between must not bring the indicator back.
    stage.Frames(4);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Flag("IsLoadingAssets"), "False");

    // Enabled with nothing pending, the widgets do not follow loads that start later.
    widgetObject->SetActive(false);
    statusObject->SetActive(false);
    // Both widgets had subscribed while loads were pending, and disabling them has to remove both
    // subscriptions.
    EXPECT_EQ(catalog->Listeners(), 0);
    widgetObject->SetActive(true);
    statusObject->SetActive(true);
    catalog->SetPending(2);
    stage.Frames(5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Flag("IsLoadingAssets"), "False");
}

// No frames run in this test: the flag is written inside the count's own change notification, and
// already right when the status object is enabled.
TEST_F(LoadStatusTest, TheWaitingFlagIsWrittenOnEveryChangeOfTheRequestCount)
{
    connection->pendingRequestCount.SetValue(1);
    statusObject->SetActive(true);
    EXPECT_EQ(Flag("WaitingForResponseFromServer"), "True");
    connection->pendingRequestCount.SetValue(2);
    connection->pendingRequestCount.SetValue(0);
    EXPECT_EQ(Flag("WaitingForResponseFromServer"), "False");
    // Once disabled, the status object no longer listens, so the new request leaves the flag at
    // its last value.
    statusObject->SetActive(false);
    connection->pendingRequestCount.SetValue(1);
    EXPECT_EQ(Flag("WaitingForResponseFromServer"), "False");
}
