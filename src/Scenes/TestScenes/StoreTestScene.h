#pragma once
/// The developers' store test: a button that opens the test store, the scene
/// "IAPTest" that lists every product the store sells as a row with a buy
/// button, and a listener of its own over a second sandbox store for the
/// scene "IAPListenerTest". Everything they see goes to the log; none of it
/// is on a player's road.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ClientLib/Purchases/IAPManager.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"
#include "Platform/Purchases/IPurchaseStore.h"

namespace Core::IAPUtils
{
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TestStoreType);
}

namespace Engine
{
class SceneObject;
class UILabel;
} // namespace Engine

namespace EngineLib
{
class ModelContext;
}

namespace Scripts
{
class UICollection;
}

namespace Scenes
{

/// A developer's button: opens the test store of its type through the in-app purchasing manager.
class IAPStoreTestButton final : public Engine::Component
{
    QUARRIN_COMPONENT(IAPStoreTestButton)

public:
    Core::IAPUtils::TestStoreType storeType = Core::IAPUtils::TestStoreType::GooglePlay;

    void OnClick();
    void OpenStore();
};

/// The test store's page: a row per product the store sells, buy, restore and exit.
class IAPStoreTest final : public Engine::Component
{
    QUARRIN_COMPONENT(IAPStoreTest)

public:
    static constexpr const char* SCENE_NAME = "IAPTest";
    /// Keys of a row's model context.
    static constexpr const char* PRODUCT_ID_KEY = "ProductId";
    /// Sent with every purchase the page starts.
    static constexpr const char* DEVELOPER_PAYLOAD = "developerPayload";

    // Set on the template.
    Engine::Handle<Scripts::UICollection> m_rows;
    Engine::Handle<Engine::SceneObject> m_restoreButton;
    Engine::Handle<Engine::SceneObject> m_exitButton;
    Engine::Handle<Engine::SceneObject> m_loginButton;
    Engine::Handle<Engine::SceneObject> m_validationButton;
    Engine::Handle<Engine::UILabel> m_versionLabel;
    Engine::Handle<Engine::UILabel> m_statusLabel;

    /// A row's buy button; the row's context names the product.
    void BuyRow(EngineLib::ModelContext* rowContext);
    void PurchaseButtonClick(const std::string& productId);
    void RestoreButtonClick();
    void LoginButtonClick();
    void ExitButtonClick();

    /// The row text of a product: the offer it sells, its state and what it gives; empty without an offer.
    static Core::Task<std::pair<std::string, std::string>> GenerateOverrideText(Platform::StoreProduct product);

    bool PurchaseInProgress() const { return m_purchaseInProgress; }
    const std::string& LastTransactionId() const { return m_lastTransactionId; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Routine InitializeAsync();
    void Initialize(Core::IAPManager& manager);
    void InitUI();
    Engine::Routine AddProductUIs(std::vector<Core::IAPProductInfo> products);
    Engine::Routine UpdateProductUI(Platform::StoreProduct product);
    void OnProcessPurchase(const Platform::PurchaseRecord& purchase);
    void OnPurchaseFailed(const Core::PurchaseFailureEvent& failure);
    void OnDeferred(const Platform::StoreProduct& product);
    void OnTransactionsRestored(bool success);
    void LogProductDefinitions() const;
    void SetStatus(const std::string& text);

    Core::IAPManager* m_manager = nullptr;
    Platform::IPurchaseStore* m_controller = nullptr;
    std::string m_lastTransactionId;
    bool m_purchaseInProgress = false;
    /// The row of each listed product.
    std::map<std::string, Engine::Handle<Engine::SceneObject>> m_productRows;
};

/// A store listener of its own, as the in-app purchasing manager is one, over a second sandbox store with the
/// pack's catalogue; what it hears goes to the log and to its events.
class EngineIAPTest final : public Engine::Component, public Platform::IPurchaseListener
{
    QUARRIN_COMPONENT(EngineIAPTest)

public:
    /// Where its sandbox keeps the transactions it has not confirmed, in the data folder.
    static constexpr const char* PENDING_FILE = "IAPListenerTest.json";

    Core::ActionSet<> EnginePurchasingInitialized;
    Core::ActionSet<Platform::PurchaseRecord> PurchaseSuccess;
    Core::ActionSet<Core::PurchaseFailureEvent> PurchaseFailure;

    Engine::Handle<Engine::UILabel> m_statusLabel;

    Platform::IPurchaseStore* Controller() const { return m_initialized ? m_store.get() : nullptr; }
    bool Initialized() const { return m_initialized; }

    std::vector<Core::IAPProductInfo> FetchAvailableProductInformation();
    void Purchase(const Platform::StoreProduct& product);
    void OpenStore(const std::string& screenName);
    void OpenTestStore(Core::IAPUtils::TestStoreType storeType);
    /// Buys the first product it sells; bound to the scene's button.
    void PurchaseFirst();

    void OnInitialized() override;
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    Platform::ProcessingResult ProcessPurchase(const Platform::PurchaseRecord& purchase) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason) override;

protected:
    void OnStart() override;

private:
    /// What it sells and the last purchase it heard of.
    void ShowProducts(const std::string& last);

    std::unique_ptr<Platform::IPurchaseStore> m_store;
    bool m_initialized = false;
};

/// The store test's components, for the test scenes' list.
std::span<const Engine::ComponentTypeGetter> StoreTestComponentTypes();

} // namespace Scenes
