/*
 * Reads a product catalogue from JSON and plays a shop that sells its products at a fixed price
 * text. A purchase joins a pending list that is mirrored in a JSON file, then goes to the
 * listener; it leaves the list when the listener answers Complete or when ConfirmPendingPurchase
 * names its transaction. The constructor reads the file back, and Initialize and
 * RestoreTransactions deliver again what is still pending. Initialize has to come first, because
 * it sets the listener: before it, a purchase request does nothing and a restore reports false.
 */
#include "Platform/Purchases/IPurchaseStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Platform
{

// The number of the enumerator is the index into NAMES, so the texts must stay in the order of the
// enum. A number past the end gives "Unknown": 1 is "NoProductsAvailable", 3 is out of range.
std::string_view InitializationFailureReasonName(InitializationFailureReason reason)
{
    static constexpr std::array<std::string_view, 3> NAMES = {"PurchasingUnavailable", "NoProductsAvailable",
                                                              "AppNotKnown"};
    const auto index = static_cast<std::size_t>(reason);
    return index < NAMES.size() ? NAMES[index] : "Unknown";
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason)
{
    // The last entry is a real reason called "Unknown", which reads the same as the fallback for
    // numbers out of range.
    static constexpr std::array<std::string_view, 8> NAMES = {
        "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
        "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
    const auto index = static_cast<std::size_t>(reason);
    return index < NAMES.size() ? NAMES[index] : "Unknown";
}

std::string_view ProductTypeName(ProductType type)
{
    // These spellings are also the ones ReadProductCatalog accepts in its own table, so a new type
    // has to be added in both places.
    static constexpr std::array<std::string_view, 3> NAMES = {"Consumable", "NonConsumable", "Subscription"};
    const auto index = static_cast<std::size_t>(type);
    return index < NAMES.size() ? NAMES[index] : "Unknown";
}

// Throws when the file cannot be opened. An empty file gets past this point and is refused by
// ReadProductCatalog, as empty text is not JSON.
std::vector<CatalogProduct> LoadProductCatalog(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
    {
        throw std::runtime_error("there is no product catalogue at " + file.string());
    }
    return ReadProductCatalog(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Gives the whole catalogue or throws: one bad product discards the products read before it.
// Members it does not know are ignored.
std::vector<CatalogProduct> ReadProductCatalog(std::string_view json)
{
    // With exceptions off, broken text gives a discarded value, which is no object and so meets
    // the same error as a wrong shape. The test for "products" must come before the [] on the
    // constant document, which requires the key to exist.
    const nlohmann::json catalog = nlohmann::json::parse(json, nullptr, false);
    if (!catalog.is_object() || !catalog.contains("products") || !catalog["products"].is_array())
    {
        throw std::runtime_error("the product catalogue is no JSON object with a list of products");
    }
    static constexpr std::array<std::pair<std::string_view, ProductType>, 3> TYPES = {{
        {"Consumable", ProductType::Consumable},
        {"NonConsumable", ProductType::NonConsumable},
        {"Subscription", ProductType::Subscription},
    }};
    std::vector<CatalogProduct> products;
    for (const nlohmann::json& entry : catalog["products"])
    {
        // The null default makes a missing id fail in the same way as one that is not text. The
        // object test comes first because value() throws on anything else.
        if (!entry.is_object() || !entry.value("id", nlohmann::json()).is_string())
        {
            throw std::runtime_error("a product of the catalogue has no text id");
        }
        // The reference stays valid for this pass, since the list grows again only with the next
        // product.
        CatalogProduct& product = products.emplace_back();
        product.id = entry["id"].get<std::string>();
        // The type may be left out, and the product then keeps the default of CatalogProduct. A
        // type that is present must match exactly, case included.
        if (entry.contains("type"))
        {
            // A type that is not text becomes an empty string, which matches no table entry and so
            // ends in the unknown type error.
            const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : std::string();
            const auto* found =
                std::find_if(TYPES.begin(), TYPES.end(), [&](const auto& known) { return known.first == type; });
            if (found == TYPES.end())
            {
                throw std::runtime_error("the product " + product.id + " has an unknown type");
            }
            product.type = found->second;
        }
        if (entry.contains("storeIds"))
        {
            if (!entry["storeIds"].is_object())
            {
                throw std::runtime_error("the store ids of the product " + product.id + " are no object");
            }
            for (const auto& [store, id] : entry["storeIds"].items())
            {
                if (!id.is_string())
                {
                    throw std::runtime_error("the " + store + " id of the product " + product.id + " is no text");
                }
                product.storeIds.emplace(store, id.get<std::string>());
            }
        }
    }
    return products;
}

// Loads the purchases that an earlier run left unconfirmed. They are only stored here; delivery
// waits for Initialize, when there is a listener.
SandboxPurchaseStore::SandboxPurchaseStore(std::vector<CatalogProduct> catalog, std::filesystem::path pendingFile)
    : m_catalog(std::move(catalog)), m_pendingFile(std::move(pendingFile))
{
    std::ifstream in(m_pendingFile);
    // A file that is missing or unreadable as JSON gives a discarded value instead of an
    // exception, and the list starts empty.
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    if (stored.is_array())
    {
        for (const nlohmann::json& entry : stored)
        {
            // Entries without both texts are skipped one by one, so the remaining purchases are
            // still loaded.
            if (entry.is_object() && entry.value("productId", nlohmann::json()).is_string() &&
                entry.value("transactionId", nlohmann::json()).is_string())
            {
                m_pending.push_back({entry["productId"].get<std::string>(), entry["transactionId"].get<std::string>()});
            }
        }
    }
}

// May be called again: the products are replaced and the new listener takes over. The store keeps
// only a pointer to the listener, which must therefore live as long as the store may call it.
void SandboxPurchaseStore::Initialize(std::vector<CatalogProduct> products, IPurchaseListener& listener)
{
    std::vector<PurchaseRecord> redeliveries;
    {
        const std::lock_guard lock(m_mutex);
        m_listener = &listener;
        m_products.clear();
        for (const CatalogProduct& product : products)
        {
            // The product's id doubles as its title, and every product is available.
            m_products.push_back({.id = product.id,
                                  .type = product.type,
                                  .availableToPurchase = true,
                                  .localizedTitle = product.id,
                                  .localizedDescription = {},
                                  .isoCurrencyCode = {},
                                  .localizedPrice = 0.0,
                                  .localizedPriceString = std::string(PRICE_TEXT)});
        }
        // Copied because a delivery that completes erases its entry from m_pending, which would
        // upset a loop over the list itself.
        redeliveries = m_pending;
    }
    // Called after the lock's scope has ended and before any redelivery, so the listener learns
    // that the store is ready before purchases arrive.
    listener.OnInitialized();
    for (const PurchaseRecord& purchase : redeliveries)
    {
        Deliver(purchase);
    }
}

std::vector<StoreProduct> SandboxPurchaseStore::Products() const
{
    const std::lock_guard lock(m_mutex);
    return m_products;
}

void SandboxPurchaseStore::SetDeferredPurchaseListener(std::function<void(const StoreProduct& product)> listener)
{
    const std::lock_guard lock(m_mutex);
    m_deferredListener = std::move(listener);
}

TransactionHistory SandboxPurchaseStore::History() const
{
    const std::lock_guard lock(m_mutex);
    return m_history;
}

// Looks the product up among those given to Initialize, not in the catalogue given to the
// constructor.
void SandboxPurchaseStore::InitiatePurchase(std::string_view productId, std::string_view /*developerPayload*/)
{
    const std::lock_guard lock(m_mutex);
    if (m_listener == nullptr)
    {
        return;
    }
    const auto product = std::find_if(m_products.begin(), m_products.end(),
                                      [&](const StoreProduct& candidate) { return candidate.id == productId; });
    if (product == m_products.end())
    {
        // The listener expects a product even for an id that is not sold, so it gets one that
        // carries nothing but the id. The history is filled in first, so that it already describes
        // this failure when the listener is told.
        StoreProduct unknown;
        unknown.id = productId;
        m_history.lastStoreSpecificPurchaseErrorCode =
            PurchaseFailureReasonName(PurchaseFailureReason::ProductUnavailable);
        m_history.lastPurchaseFailureDescription = "The sandbox sells no product " + std::string(productId);
        m_listener->OnPurchaseFailed(unknown, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Shared by all stores of the process. It keeps two purchases within the same microsecond
    // apart, while the time keeps apart the ids of different runs, in each of which the counter
    // starts at 0. An id looks like "sandbox-1700000000000000-0".
    static std::atomic<std::uint32_t> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    PurchaseRecord purchase{std::string(productId),
                            "sandbox-" +
                                std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
                                "-" + std::to_string(counter++)};
    // Kept before delivery, so a run that ends before the confirmation sees it again.
    m_pending.push_back(purchase);
    WritePending();
    Deliver(purchase);
}

// Hands one purchase to the listener and confirms it at once when the answer is Complete. With any
// other answer it stays pending until ConfirmPendingPurchase is called, and comes again with the
// next Initialize or RestoreTransactions.
void SandboxPurchaseStore::Deliver(const PurchaseRecord& purchase)
{
    IPurchaseListener* listener = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        listener = m_listener;
    }
    if (listener != nullptr && listener->ProcessPurchase(purchase) == ProcessingResult::Complete)
    {
        ConfirmPendingPurchase(purchase.transactionId);
    }
}

// Delivers every pending purchase again, then reports true, also when there was none or when the
// listener left some unfinished. Purchases confirmed earlier do not come back, as they are no
// longer on the list.
void SandboxPurchaseStore::RestoreTransactions(const std::function<void(bool restored)>& done)
{
    std::vector<PurchaseRecord> redeliveries;
    {
        const std::lock_guard lock(m_mutex);
        if (m_listener == nullptr)
        {
            done(false);
            return;
        }
        redeliveries = m_pending;
    }
    for (const PurchaseRecord& purchase : redeliveries)
    {
        Deliver(purchase);
    }
    done(true);
}

// An unknown or already confirmed id changes nothing, so a second confirmation does no harm.
void SandboxPurchaseStore::ConfirmPendingPurchase(std::string_view transactionId)
{
    const std::lock_guard lock(m_mutex);
    const auto removed = std::erase_if(m_pending, [&](const PurchaseRecord& purchase)
                                       { return purchase.transactionId == transactionId; });
    // The file is rewritten only when an entry was really removed.
    if (removed > 0)
    {
        WritePending();
    }
}

std::vector<PurchaseRecord> SandboxPurchaseStore::Pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending;
}

// Takes no lock itself: its callers hold m_mutex, which keeps the list still while it is written.
// The whole list is written each time, and an empty one becomes "[]".
void SandboxPurchaseStore::WritePending() const
{
    nlohmann::json out = nlohmann::json::array();
    for (const PurchaseRecord& purchase : m_pending)
    {
        // The constructor looks for these two member names when it reads the file back, so both
        // places must change together.
        out.push_back({{"productId", purchase.productId}, {"transactionId", purchase.transactionId}});
    }
    std::error_code error;
    std::filesystem::create_directories(m_pendingFile.parent_path(), error);
    std::filesystem::path temporary = m_pendingFile;
    temporary += ".new";
    {
        // The inner scope closes the file, and so flushes it, before the rename below.
        std::ofstream file(temporary, std::ios::trunc);
        file << out.dump();
    }
    std::filesystem::rename(temporary, m_pendingFile, error);
}

} // namespace Platform
