#pragma once
/// The platform store's in-app purchasing: a catalogue, initialisation with a
/// listener, purchases, and the confirmation that ends a transaction. A
/// transaction the game has not confirmed is delivered again, at the next
/// initialisation, until it is.
///
/// Two local stand-ins, neither reaching a store: `SandboxPurchaseStore`, for
/// offline play, sells its catalogue at "no charge" and keeps unconfirmed
/// transactions in a file so they are redelivered after a restart;
/// `UnavailablePurchaseStore`, for online play, fails its initialisation as
/// purchasing unavailable. Purchase records carry no receipt.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Platform
{

enum class ProductType : int
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

enum class InitializationFailureReason : int
{
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

enum class PurchaseFailureReason : int
{
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view ProductTypeName(ProductType type);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

/// A product of the store's default catalogue: its id, type and store-specific ids by store name.
struct CatalogProduct
{
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string, std::less<>> storeIds;
};

/// Reads a product catalogue: a JSON object whose "products" lists objects with an "id", an optional "type"
/// ("Consumable", "NonConsumable" or "Subscription"; Consumable when absent) and optional "storeIds" (store name to
/// that store's id). Throws `std::runtime_error` naming what is wrong when the text is no such catalogue.
std::vector<CatalogProduct> ReadProductCatalog(std::string_view json);
/// Reads the catalogue file; a missing file throws `std::runtime_error` too.
std::vector<CatalogProduct> LoadProductCatalog(const std::filesystem::path& file);

/// A product as the initialised store offers it, with its localised store data.
struct StoreProduct
{
    std::string id;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
    std::string localizedPriceString;
};

struct PurchaseRecord
{
    std::string productId;
    std::string transactionId;
};

enum class ProcessingResult : int
{
    Complete = 0,
    /// The game confirms the transaction later with `ConfirmPendingPurchase`.
    Pending = 1,
};

/// What a store remembers of its last failed purchase, for the developers' diagnostics.
struct TransactionHistory
{
    /// The store's own code of the last failure; "Unknown" before any.
    std::string lastStoreSpecificPurchaseErrorCode = "Unknown";
    /// The store's own words on the last failure, when it gave any.
    std::optional<std::string> lastPurchaseFailureDescription;
};

class IPurchaseListener
{
public:
    virtual ~IPurchaseListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual ProcessingResult ProcessPurchase(const PurchaseRecord& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class IPurchaseStore
{
    QUARRIN_SYSTEM_NAME(IPurchaseStore, "Platform.IPurchaseStore")

public:
    virtual ~IPurchaseStore() = default;
    /// The store's own name, as the developer scenes show it.
    virtual std::string_view StoreName() const = 0;
    virtual std::vector<CatalogProduct> DefaultCatalog() const = 0;
    /// Answers the listener exactly once with `OnInitialized` or `OnInitializeFailed`; after `OnInitialized`, every
    /// unconfirmed transaction is handed to `ProcessPurchase` again. The listener must outlive the store's use.
    virtual void Initialize(std::vector<CatalogProduct> products, IPurchaseListener& listener) = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    /// Starts a purchase; `developerPayload` travels with it to a store that keeps one.
    virtual void InitiatePurchase(std::string_view productId, std::string_view developerPayload) = 0;
    void InitiatePurchase(std::string_view productId) { InitiatePurchase(productId, {}); }
    /// Called with the product of a purchase that the store has put off (one waiting for a parent's consent, say);
    /// its outcome comes later, as any other. Replaces the listener set before.
    virtual void SetDeferredPurchaseListener(std::function<void(const StoreProduct& product)> listener) = 0;
    virtual TransactionHistory History() const = 0;
    virtual void ConfirmPendingPurchase(std::string_view transactionId) = 0;
    /// The version of the store's purchasing service.
    virtual std::string_view Version() const = 0;
    /// Hands the transactions the game has not confirmed to the listener again, then answers whether it could.
    virtual void RestoreTransactions(const std::function<void(bool restored)>& done) = 0;
};

class SandboxPurchaseStore final : public IPurchaseStore, public Core::Object
{
public:
    static constexpr std::string_view PRICE_TEXT = "no charge";

    /// `pendingFile` keeps the unconfirmed transactions across runs.
    SandboxPurchaseStore(std::vector<CatalogProduct> catalog, std::filesystem::path pendingFile);

    std::string_view StoreName() const override { return "Sandbox"; }
    std::vector<CatalogProduct> DefaultCatalog() const override { return m_catalog; }
    void Initialize(std::vector<CatalogProduct> products, IPurchaseListener& listener) override;
    std::vector<StoreProduct> Products() const override;
    using IPurchaseStore::InitiatePurchase;
    /// The sandbox keeps no receipts, so the payload goes nowhere.
    void InitiatePurchase(std::string_view productId, std::string_view developerPayload) override;
    /// The sandbox never puts a purchase off; the listener is kept all the same.
    void SetDeferredPurchaseListener(std::function<void(const StoreProduct& product)> listener) override;
    TransactionHistory History() const override;
    void ConfirmPendingPurchase(std::string_view transactionId) override;
    std::string_view Version() const override { return "sandbox 1"; }
    void RestoreTransactions(const std::function<void(bool restored)>& done) override;

    /// The transactions delivered and not yet confirmed.
    std::vector<PurchaseRecord> Pending() const;

private:
    void Deliver(const PurchaseRecord& purchase);
    void WritePending() const;

    std::vector<CatalogProduct> m_catalog;
    std::filesystem::path m_pendingFile;
    mutable std::recursive_mutex m_mutex;
    std::vector<StoreProduct> m_products;
    std::vector<PurchaseRecord> m_pending;
    IPurchaseListener* m_listener = nullptr;
    std::function<void(const StoreProduct& product)> m_deferredListener;
    TransactionHistory m_history;
};

class UnavailablePurchaseStore final : public IPurchaseStore, public Core::Object
{
public:
    std::string_view StoreName() const override { return "Unavailable"; }
    std::vector<CatalogProduct> DefaultCatalog() const override { return {}; }
    void Initialize(std::vector<CatalogProduct>, IPurchaseListener& listener) override
    {
        listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    }
    std::vector<StoreProduct> Products() const override { return {}; }
    using IPurchaseStore::InitiatePurchase;
    void InitiatePurchase(std::string_view, std::string_view) override {}
    void SetDeferredPurchaseListener(std::function<void(const StoreProduct& product)>) override {}
    TransactionHistory History() const override { return {}; }
    void ConfirmPendingPurchase(std::string_view) override {}
    std::string_view Version() const override { return "none"; }
    void RestoreTransactions(const std::function<void(bool restored)>& done) override { done(false); }
};

} // namespace Platform
