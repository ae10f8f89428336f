#pragma once
/// The game's side of the platform store: it registers the catalogue's
/// products, lists what can be bought, starts purchases, and grants each
/// completed purchase's real-money offer into the inventory with the source
/// "IAP".
///
/// A transaction is confirmed to the store only after its grant has been
/// saved, and its id is remembered, so a transaction the store delivers again
/// (after a crash or a restart) grants nothing twice. Deliveries wait until the
/// game data and the player's inventory are loaded. A purchase whose offer the
/// game data does not know is a failure and stays unconfirmed.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Values/Object.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Purchases/IPurchaseStore.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Core
{

/// One product of the initialised store with its localised store data. An object, so that a screen's
/// dictionary can carry a copy of it.
struct IAPProductInfo : Object
{
    Platform::StoreProduct product;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
    std::string localizedPriceString;

    /// The info of a product, with its store data.
    static IAPProductInfo Of(const Platform::StoreProduct& product);
};

struct PurchaseFailureEvent
{
    Platform::StoreProduct product;
    Platform::PurchaseFailureReason reason = Platform::PurchaseFailureReason::Unknown;
};

namespace IAPUtils
{
/// The developer's test stores.
enum class TestStoreType : std::int32_t
{
    GooglePlay = 0,
    iTunes = 1,
};
} // namespace IAPUtils

class IIAPManager
{
    QUARRIN_SYSTEM_NAME(IIAPManager, "Core.IIAPManager")

public:
    virtual ~IIAPManager() = default;

    virtual bool Initialized() const = 0;
    /// The store answered its initialisation with a failure: nothing can be bought until the next start.
    virtual bool Unavailable() const { return false; }
    /// Raised once a completed purchase has been granted, saved and confirmed.
    ActionSet<Platform::PurchaseRecord> PurchaseSuccess;
    /// Raised when the store reports a failed purchase, and when a completed one cannot be granted.
    ActionSet<PurchaseFailureEvent> PurchaseFailure;

    virtual void Purchase(const Platform::StoreProduct& product) = 0;
    virtual std::vector<IAPProductInfo> FetchAvailableProductInformation() = 0;
    /// The name of the real-money offer a store product sells.
    virtual std::string OfferName(std::string_view productId) const = 0;
};

class IAPManager final : public IIAPManager, public Platform::IPurchaseListener, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(IAPManager, "Core.IAPManager")

    /// The preference holding the ids of granted transactions, as a JSON array of texts.
    static constexpr std::string_view GRANTED_KEY = "IAPGrantedTransactions";
    /// How many granted ids are kept; a store redelivers only recent transactions.
    static constexpr std::size_t GRANTED_KEPT = 256;

    struct Services
    {
        Platform::IPurchaseStore* store = nullptr;
        std::shared_ptr<DataRef<Data::IGameData>> gameData;
        /// May be null when the registry injects it before the start.
        IInventoryManager* inventory = nullptr;
        Platform::IPreferences* preferences = nullptr;
        IBehaviourUtility* scheduler = nullptr;
        /// The application identifier; product ids are its lower case, a point and the offer name.
        std::string applicationId;
        /// Whether grants may run: by default, once game data is loaded and the inventory has a player.
        std::function<bool()> ready;
        /// Shows what a grant gave (the session's latest rewards and inventory views).
        std::function<void(const std::vector<Data::Obtainable>&)> showGranted;
        /// Pushes a screen by name on the default layer; without it the store cannot be opened.
        std::function<void(const std::string& screenName)> pushScreen;
        /// Loads a scene beside the open ones; the developer's test store is such a scene.
        std::function<void(const std::string& sceneName)> loadSceneAdditive;
    };

    /// The screen of the real-money store.
    static constexpr std::string_view PURCHASE_SCREEN = "PurchaseScreen";
    static constexpr std::string_view TEST_STORE_SCENE = "IAPTest";
    /// The store whose own product id, when a catalogue product names one, replaces the catalogue's id.
    static constexpr std::string_view ID_STORE = "GooglePlay";

    explicit IAPManager(Services services);
    ~IAPManager() override;

    /// Ends when the store has answered its initialisation, either way.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    bool Initialized() const override { return m_initialized; }
    bool Unavailable() const override { return m_unavailable; }
    /// The store's purchasing once it has started; none before.
    Platform::IPurchaseStore* Controller() const { return m_initialized ? m_services.store : nullptr; }
    void Purchase(const Platform::StoreProduct& product) override;
    std::vector<IAPProductInfo> FetchAvailableProductInformation() override;

    ActionSet<> EnginePurchasingInitialized;

    /// Pushes the named store screen on the default layer.
    void OpenStore(const std::string& screenName);
    /// The Google Play test store is a scene loaded beside the others; the iTunes one does nothing.
    void OpenTestStore(IAPUtils::TestStoreType storeType);

    void OnInitialized() override;
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    Platform::ProcessingResult ProcessPurchase(const Platform::PurchaseRecord& purchase) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason) override;

    /// The offer name of a product id: every "<application id in lower case>." taken out.
    std::string OfferName(std::string_view productId) const override;

private:
    bool Ready() const;
    /// Grants the waiting deliveries once grants may run; every update.
    void DrainIfReady();
    void Grant(const Platform::PurchaseRecord& purchase);
    bool StoredAsInMemory(const InventoryRows& rows) const;
    void LoadGranted();
    void RememberGranted(const std::string& transactionId);

    Services m_services;
    IInventoryManager* m_inventory = nullptr;
    bool m_initialized = false;
    bool m_unavailable = false;
    std::shared_ptr<Dependency::JobExecutionState> m_job;
    std::vector<Platform::PurchaseRecord> m_waiting;
    std::vector<std::string> m_granted;
    Subscription m_drain;
};

} // namespace Core
